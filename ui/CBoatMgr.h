#pragma once
// The player's own characters: the human and up to three boats, each boat
// with the cargo room whose goods grid shows its hold. Item requests go out
// in the name of the human even while a boat is the main character.
//
// FIXME: the cargo room forms are not bound yet. Until they are, a room's
// grid and panel are the ones handed to CShipRoom::SetGoodsGrid and
// CShipRoom::SetForm, and the spare room holds no boat.
#include "ui/CEquipMgr.h"

#include <cstdint>

class CCharacter;

namespace GUI {

class CShipRoom {
public:
    CCharacter* GetBoat() const { return m_pBoat; }
    void SetBoat(CCharacter* boat) { m_pBoat = boat; }
    CGoodsGrid* GetGoodsGrid() const { return m_pGoodsGrid; }
    void SetGoodsGrid(CGoodsGrid* grid) { m_pGoodsGrid = grid; }
    // The cargo panel that shows the grid.
    CForm* GetForm() const { return m_pForm; }
    void SetForm(CForm* form) { m_pForm = form; }

private:
    CCharacter* m_pBoat = nullptr;
    CGoodsGrid* m_pGoodsGrid = nullptr;
    CForm* m_pForm = nullptr;
};

class CBoatMgr : public CUIInterface {
public:
    static constexpr int kShipRooms = 3;

    CCharacter* GetHuman() const { return m_pHuman; }
    void SetHuman(CCharacter* human) { m_pHuman = human; }
    // The first free room takes the boat; false when all are used.
    bool AddBoat(CCharacter* boat)
    {
        for (CShipRoom& room : m_Rooms)
            if (!room.GetBoat()) {
                room.SetBoat(boat);
                return true;
            }
        return false;
    }
    // Forgets the human and empties the rooms.
    void Reset()
    {
        m_pHuman = nullptr;
        for (CShipRoom& room : m_Rooms)
            room.SetBoat(nullptr);
    }
    // Room n (0 to 2); null for any other n.
    CShipRoom* GetShipRoom(int n) { return n >= 0 && n < kShipRooms ? &m_Rooms[n] : nullptr; }
    // The room whose boat has that world id, else null.
    CShipRoom* FindShipRoom(uint32_t worldId);
    // The human or the boat with that world id, else null.
    CCharacter* FindCha(uint32_t worldId);
    // The player's own character or boat of that id becomes the main
    // character: shown and made the scene's main character; an unknown id
    // is logged on "error" and changes nothing.
    // FIXME: the ship-sail HUD, the trade cancel and the closing of the
    // skill and bag windows come with the own boats' issue.
    void ChangeMainCha(uint32_t worldId);
    // The room that shows a boat outside the player's three.
    CShipRoom* GetSpareRoom() { return &m_SpareRoom; }
    // The character whose items the grid shows: the human for the bag, the
    // boat of the room whose cargo grid it is, else null.
    CCharacter* GetChaByGrid(const CGoodsGrid* grid) const
    {
        if (!grid)
            return nullptr;
        if (grid == g_stEquipMgr.GetGoodsGrid())
            return m_pHuman;
        for (const CShipRoom& room : m_Rooms)
            if (room.GetBoat() && room.GetGoodsGrid() == grid)
                return room.GetBoat();
        return nullptr;
    }

private:
    CCharacter* m_pHuman = nullptr;
    CShipRoom m_Rooms[kShipRooms];
    CShipRoom m_SpareRoom;
};

} // namespace GUI

extern GUI::CBoatMgr g_stBoatMgr;
