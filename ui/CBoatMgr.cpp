#include "ui/CBoatMgr.h"

#include "world/CCharacter.h"

namespace GUI {

CShipRoom* CBoatMgr::FindShipRoom(uint32_t worldId)
{
    for (CShipRoom& room : m_Rooms)
        if (room.GetBoat() && room.GetBoat()->GetWorldID() == worldId)
            return &room;
    return nullptr;
}

CCharacter* CBoatMgr::FindCha(uint32_t worldId)
{
    if (m_pHuman && m_pHuman->GetWorldID() == worldId)
        return m_pHuman;
    CShipRoom* room = FindShipRoom(worldId);
    return room ? room->GetBoat() : nullptr;
}

} // namespace GUI
