#include "tools/gate/GateItems.h"

#include "tools/gate/Gate.h"
#include "tools/gate/GateBroadcast.h"

#include <vector>

namespace gixgate {

namespace {

constexpr uint16_t kCmdMapMask = 18;
constexpr uint16_t kCmdItemCreate = 506;
constexpr uint16_t kCmdItemDestroy = 507;
constexpr uint16_t kCmdMapMaskAnswer = 538;
constexpr uint16_t kCmdMessageBox = 503;
constexpr uint16_t kCmdNotify = 521;
constexpr uint16_t kCmdEmotion = 525;
constexpr uint16_t kCmdItemEffect = 550;
constexpr uint16_t kCmdScreenText = 860;

constexpr uint8_t kDropOnDeath = 0;
constexpr uint8_t kPlaced = 2;
// The handle the gate gives every ground item.
constexpr uint32_t kItemHandle = 1;

// The mask block: its header (width at 32, height at 36, byte count at 44,
// little-endian) and the cell bits from byte 48.
constexpr uint32_t kMaskWidth = 16;
constexpr uint32_t kMaskHeight = 8;
constexpr size_t kMaskHeader = 48;

void PutLittleEndian(Bytes& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

GateMessage ItemCreateMessage(const GateGroundItem& item)
{
    GateMessage message(kCmdItemCreate);
    message.Long(item.worldId).Long(kItemHandle).Long(static_cast<uint32_t>(item.itemId));
    message.Long(static_cast<uint32_t>(item.x)).Long(static_cast<uint32_t>(item.y)).Short(0).Short(0);
    message.Byte(item.sourceId ? kDropOnDeath : kPlaced).Long(item.sourceId);
    // No event: entity, event type, event id and an empty name.
    return message.Long(0).Byte(0).Short(0).String("");
}

GateMessage ItemDestroyMessage(uint32_t worldId) { return GateMessage(kCmdItemDestroy).Long(worldId); }

GateMessage MapMaskMessage()
{
    const size_t cellBytes = kMaskWidth * kMaskHeight / 8;
    Bytes block(kMaskHeader + cellBytes, 0);
    PutLittleEndian(block, 32, kMaskWidth);
    PutLittleEndian(block, 36, kMaskHeight);
    PutLittleEndian(block, 44, static_cast<uint32_t>(block.size()));
    block[kMaskHeader] = 0xFF;
    block[kMaskHeader + 1] = 0xFF;
    return GateMessage(kCmdMapMaskAnswer).Long(0).Byte(1).Sequence(block.data(), block.size());
}

std::optional<GateMessage> ServerLineMessage(const GateChatLine& line, const GateMap& map)
{
    switch (line.cmd) {
    case kCmdMessageBox:
    case kCmdScreenText: return GateMessage(line.cmd).String(line.text);
    case kCmdNotify: return GateMessage(kCmdNotify).Long(0).Long(static_cast<uint32_t>(line.value));
    case kCmdEmotion:
    case kCmdItemEffect:
        if (const uint32_t worldId = WorldIdInSight(map, line.speaker))
            return GateMessage(line.cmd).Long(worldId).Short(static_cast<uint16_t>(line.value));
        return std::nullopt;
    default: return BroadcastLineMessage(line, map);
    }
}

bool SendDeathDrop(Gate& gate, const GateGroundItem& item) { return gate.Send(ItemCreateMessage(item)); }

void InstallItemHandlers(Gate& gate)
{
    gate.OnCommand(kCmdMapMask, [](GatePacket&) { return std::vector<GateMessage>{MapMaskMessage()}; });
}

} // namespace gixgate
