#pragma once
// The dispatcher's world in the sample harbour (see DispatcherWorld) with
// the player's bag grid (6 columns) and the bank grid built in code, the
// chat lines emptied and every log channel on. The tests of the item, text
// and state messages dispatch their messages here.
#include "DispatcherWorld.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "net/NetIF.h"
#include "tools/gate/GateMessage.h"

#include <memory>
#include <string>

namespace GUI {
class CForm;
class CGoodsGrid;
} // namespace GUI

class WorldMessagesFixture : public WorldSampleTest {
protected:
    static constexpr uint32_t kHeroID = DispatcherWorld::kHeroID;
    static constexpr uint32_t kWolfID = DispatcherWorld::kWolfID;
    static constexpr int kBagColumns = 6;

    void SetUp() override;
    void TearDown() override;

    int Dispatch(const gixgate::GateMessage& message);
    // The raw bytes of a message: command id and fields.
    static std::string Bytes(const gixgate::GateMessage& message);
    int DispatchBytes(const std::string& bytes);
    // A message box without the UI scripts is only logged.
    bool MsgBoxShown(const std::string& text) const
    {
        return LogHas("gui", "ShowMsgBox: no form for the box \"" + text + "\"");
    }
    // The world made anew, with the bag bound to the new hero.
    void MakeWorld();

    CGameApp m_App;
    CCharacter* m_pHero = nullptr;
    CCharacter* m_pWolf = nullptr;
    GUI::CGoodsGrid* m_pBag = nullptr;
    GUI::CGoodsGrid* m_pBank = nullptr;

private:
    GUI::CGoodsGrid* _MakeGrid(const char* formName, int rows);

    CGameApp* m_pSavedApp = nullptr;
    GUI::CForm* m_pSavedItemForm = nullptr;
    GUI::CGoodsGrid* m_pSavedBag = nullptr;
    CCharacter* m_pSavedHuman = nullptr;
    std::unique_ptr<NetIF> m_pNet;
    DispatcherWorld m_World;
};
