// The parsers of the items on the ground and of the bag's size, values and
// lock.
#include "net/NetGroundItems.h"
#include "net/NetKitbag.h"
#include "net/NetChaReaders.h"
#include "net/NetParsers.h"

#include "base/LG.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kValueTriples = 4;

} // namespace

int SC_ItemCreate(RPacket& packet)
{
    stNetItemCreate item;
    // The reads follow the order of the fields on the wire. Each one moves the packet on, so none
    // can be swapped or left out.
    item.lWorldID = packet.ReadLong();
    item.lHandle = packet.ReadLong();
    item.lID = static_cast<int32_t>(packet.ReadLong());
    item.SPos[0] = static_cast<int32_t>(packet.ReadLong());
    item.SPos[1] = static_cast<int32_t>(packet.ReadLong());
    item.sAngle = static_cast<int16_t>(packet.ReadShort());
    // Read only to step over it; without this the type, the source id and the event would be taken
    // from the wrong bytes.
    packet.ReadShort();
    item.chAppeType = packet.ReadChar();
    item.lFromID = packet.ReadLong();
    ReadEntityEvent(packet, item.SEvent, nullptr);
    // An item that is not created ends the parser with 0, before the log line.
    if (!NetCreateItem(item))
        return 0;
    LG("SC_Item", "CreateType = %d, WorldID:%u, ItemID = %d, Pos = [%d,%d], SrcID = %u, \n", item.chAppeType,
       item.lWorldID, item.lID, item.SPos[0], item.SPos[1], item.lFromID);
    return 1;
}

int SC_ItemDestroy(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    NetItemDisappear(worldId);
    LG("SC_Item", "Item Destroy[%u]\n", worldId);
    return 1;
}

int SC_KitbagCapacity(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    // The size is taken as signed: 65535 on the wire becomes -1.
    const int16_t cells = static_cast<int16_t>(packet.ReadShort());
    NetKitbagCapacity(worldId, cells);
    return 1;
}

// Four triples are always on the wire; the count says how many are meant.
int SC_ItemUpdate(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    // Capped to the array, so that the span below stays inside it: a count of 9 gives 4, a count
    // of 2 hands on the first two triples and leaves the rest unused.
    const int count = std::min<int>(packet.ReadChar(), kValueTriples);
    std::array<stNetItemValue, kValueTriples> values{};
    for (stNetItemValue& value : values) {
        value.sGridID = static_cast<int16_t>(packet.ReadShort());
        value.sEndure = static_cast<int16_t>(packet.ReadShort());
        value.sEnergy = static_cast<int16_t>(packet.ReadShort());
    }
    NetItemValues(worldId, std::span<const stNetItemValue>(values.data(), static_cast<size_t>(count)));
    return 1;
}

int SC_KitbagLockState(RPacket& packet)
{
    // Any byte other than 0 means locked.
    NetKitbagLock(packet.ReadChar() != 0);
    return 1;
}
