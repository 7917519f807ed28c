#pragma once
// The player's own characters: the human and up to three boats, each boat
// with the cargo room whose goods grid shows its hold. Item requests go out
// in the name of the human even while a boat is the main character.
//
// Four rooms: frmShipRoom of the UI script and its copies frmShipRoom1 and
// frmShipRoom2 are the three boats' rooms; the copy frmShipRoom3 is the
// spare room that shows a boat outside the player's three and never takes
// one.
#include "ui/CEquipMgr.h"

#include <array>
#include <cstdint>

class CCharacter;

namespace GUI {

class CShipRoom {
public:
    // Binds the form's grdRoom; the boats' rooms also get the bag's item
    // handlers. False, logged, when the grid is missing.
    bool Init(int index, CForm* form, bool itemHandlers);

    int GetIndex() const { return m_nIndex; }
    CCharacter* GetBoat() const { return m_pBoat; }
    void SetBoat(CCharacter* boat) { m_pBoat = boat; }
    // A room built in code (without the UI scripts) hands its own grid and
    // form.
    CGoodsGrid* GetGoodsGrid() const { return m_pGoodsGrid; }
    void SetGoodsGrid(CGoodsGrid* grid) { m_pGoodsGrid = grid; }
    CForm* GetForm() const { return m_pForm; }
    void SetForm(CForm* form) { m_pForm = form; }

private:
    static void _evtEscClose(CForm* pForm);
    static void _evtSellToBourse(CGoodsGrid* pSender, CCommandObj* pCommand, int nIndex);

    int m_nIndex = 0;
    CCharacter* m_pBoat = nullptr;
    CForm* m_pForm = nullptr;
    CGoodsGrid* m_pGoodsGrid = nullptr;
};

class CBoatMgr : public CUIInterface {
public:
    static constexpr int kShipRooms = 3;

    bool Init() override;
    // The room forms are gone with the GUI after the end.
    void End() override;
    void SwitchMap() override { Reset(); }

    CCharacter* GetHuman() const { return m_pHuman; }
    void SetHuman(CCharacter* human) { m_pHuman = human; }
    // The first free room takes the boat; false when all three are used.
    bool AddBoat(CCharacter* boat);
    // Forgets the human and empties the three rooms.
    void Reset();
    // Room n (0 to 2); null for any other n.
    CShipRoom* GetShipRoom(int n) { return n >= 0 && n < kShipRooms ? &m_Rooms[static_cast<size_t>(n)] : nullptr; }
    // The room whose boat has that world id, else null.
    CShipRoom* FindShipRoom(uint32_t worldId);
    // The human or the boat with that world id, else null.
    CCharacter* FindCha(uint32_t worldId);
    // grdItem for the human's id, the boat's cargo grid for a boat's, else null.
    CGoodsGrid* FindGoodsGrid(uint32_t worldId);
    // The room that shows a boat outside the player's three.
    CShipRoom* GetSpareRoom() { return &m_Rooms[kShipRooms]; }
    // The character whose items the grid shows: the human for the bag, the
    // boat of the room whose cargo grid it is, else null.
    CCharacter* GetChaByGrid(const CGoodsGrid* grid) const;
    // Makes that own character the main character; null (logged) when the
    // id is neither the human's nor one of the boats'.
    CCharacter* ChangeMainCha(uint32_t worldId);

private:
    CCharacter* m_pHuman = nullptr;
    std::array<CShipRoom, kShipRooms + 1> m_Rooms;
};

} // namespace GUI

extern GUI::CBoatMgr g_stBoatMgr;
