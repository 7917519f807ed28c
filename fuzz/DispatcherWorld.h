#pragma once
// The world a dispatcher input runs in, so that its handler finds the
// characters it names and runs to its end: the sample harbour as the current
// scene with the main character (a deckhand, world id 11, the player's
// human), another player (a swordsman, 2001) and a wolf (77), the hero and
// the wolf at 100 HP, room for eight ground items, with the sample skill,
// map and ship tables. The character, item and pose tables, the working
// folder with the sample models and maps, and the application (g_pGameApp)
// that enters the scene are the caller's. The fuzz target and the tests that
// replay its saved inputs share it.
#include "tables/CMapSet.h"
#include "tables/CSkillRecord.h"
#include "tables/xShipSet.h"

#include <cstdint>
#include <memory>
#include <string>

class CCharacter;

class DispatcherWorld {
public:
    static constexpr int kDeckhand = 1;
    static constexpr int kSwordsman = 2;
    static constexpr int kWolf = 103;
    static constexpr uint32_t kHeroID = 11;
    static constexpr uint32_t kWolfID = 77;
    static constexpr uint32_t kSailorID = 2001;
    static constexpr uint16_t kSlash = 1;

    DispatcherWorld() = default;
    ~DispatcherWorld();
    DispatcherWorld(const DispatcherWorld&) = delete;
    DispatcherWorld& operator=(const DispatcherWorld&) = delete;

    // Reads the skill, map and ship tables of the table folder (ending in
    // '/'); false, with a log line, when one cannot be read.
    bool LoadTables(const std::string& tableDir);
    // Makes the world anew and puts back what an input may have changed
    // around it: the scene before goes with its updates, and the boat
    // manager, the forms, the default skill, the character log table and
    // the time of entering a map start again. False, with a log line, when the scene
    // or a character cannot be made.
    bool Make();
    // Takes the world down and releases the tables; the application ends,
    // and with it the current scene.
    void Clear();

    CCharacter* Hero() const { return m_pHero; }
    CCharacter* Wolf() const { return m_pWolf; }

private:
    CCharacter* m_pHero = nullptr;
    CCharacter* m_pWolf = nullptr;
    std::unique_ptr<CSkillRecordSet> m_pSkills;
    std::unique_ptr<CMapSet> m_pMaps;
    std::unique_ptr<xShipSet> m_pShips;
    std::unique_ptr<xShipPartSet> m_pShipParts;
};
