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

} // namespace GUI
