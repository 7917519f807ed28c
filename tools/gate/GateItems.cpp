/*
 * Builds the messages for ground items, the explored-area mask and the texts that chat triggers
 * send. The builders keep no state; ServerLineMessage passes commands it does not handle itself to
 * BroadcastLineMessage. Only SendDeathDrop and InstallItemHandlers touch a Gate, the first to send
 * at once, the second to register an answer for later requests.
 */
#include "tools/gate/GateItems.h"

#include "tools/gate/Gate.h"
#include "tools/gate/GateBroadcast.h"
#include "net/NetCommands.h"

#include <algorithm>
#include <vector>

namespace gixgate {

namespace {

constexpr uint8_t kDropOnDeath = 0;
constexpr uint8_t kPlaced = 2;
// The handle the gate gives every ground item.
constexpr uint32_t kItemHandle = 1;

// The mask block: its header (width at 32, height at 36, byte count at 44,
// little-endian) and the cell bits from byte 48. A cell covers 80 x 80
// metres (two map pictures of 4000 cm a side); 8 x 8 cells hold the sample
// maps.
constexpr uint32_t kMaskWidth = 8;
constexpr uint32_t kMaskHeight = 8;
constexpr size_t kMaskHeader = 48;
constexpr int32_t kMaskCellCm = 8000;

void PutLittleEndian(Bytes& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

GateMessage ItemCreateMessage(const GateGroundItem& item)
{
    GateMessage message(CMD_SC_ITEM_CREATE);
    message.Long(item.worldId).Long(kItemHandle).Long(static_cast<uint32_t>(item.itemId));
    message.Long(static_cast<uint32_t>(item.x)).Long(static_cast<uint32_t>(item.y)).Short(0).Short(0);
    // A source of 0 means that no monster dropped the item, so the same field decides the drop
    // kind and is sent after it.
    message.Byte(item.sourceId ? kDropOnDeath : kPlaced).Long(item.sourceId);
    // No event: entity, event type, event id and an empty name.
    return message.Long(0).Byte(0).Short(0).String("");
}

GateMessage ItemDestroyMessage(uint32_t worldId) { return GateMessage(CMD_SC_ITEM_DESTROY).Long(worldId); }

GateMessage MapMaskMessage(int32_t x, int32_t y)
{
    // One bit a cell: 64 cells take 8 bytes, which makes the block 56 bytes. Width times height
    // must stay a multiple of 8, or the division loses the last cells.
    const size_t cellBytes = kMaskWidth * kMaskHeight / 8;
    Bytes block(kMaskHeader + cellBytes, 0);
    PutLittleEndian(block, 32, kMaskWidth);
    PutLittleEndian(block, 36, kMaskHeight);
    PutLittleEndian(block, 44, static_cast<uint32_t>(block.size()));
    // The point 20000, 4000 lies in cell 2, 0, so columns 1 to 3 and rows 0 to 1 are marked; the
    // clamps keep the loops inside the grid.
    const int32_t cellX = x / kMaskCellCm;
    const int32_t cellY = y / kMaskCellCm;
    const int32_t lastRow = std::min<int32_t>(cellY + 1, kMaskHeight - 1);
    const int32_t lastColumn = std::min<int32_t>(cellX + 1, kMaskWidth - 1);
    for (int32_t row = std::max(cellY - 1, 0); row <= lastRow; ++row)
        for (int32_t column = std::max(cellX - 1, 0); column <= lastColumn; ++column) {
            // Cells count row by row, lowest bit first: row 1, column 3 is bit 11, so bit 3 of
            // byte 49 is set.
            const size_t bit = static_cast<size_t>(row) * kMaskWidth + static_cast<size_t>(column);
            block[kMaskHeader + bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
        }
    return GateMessage(CMD_SC_MAP_MASK).Long(0).Byte(1).Sequence(block.data(), block.size());
}

std::optional<GateMessage> ServerLineMessage(const GateChatLine& line, const GateMap& map, const GatePeople& people)
{
    switch (line.cmd) {
    case CMD_SC_MESSAGE:
    case CMD_SC_SCREEN_TEXT: return GateMessage(line.cmd).String(line.text);
    case CMD_SC_NOTIFY: return GateMessage(CMD_SC_NOTIFY).Long(0).Long(static_cast<uint32_t>(line.value));
    case CMD_SC_CHA_EMOTION:
    case CMD_SC_ITEM_EFFECT:
        // A world id of 0 stands for a speaker not in sight.
        if (const uint32_t worldId = WorldIdInSight(map, line.speaker))
            return GateMessage(line.cmd).Long(worldId).Short(static_cast<uint16_t>(line.value));
        return std::nullopt;
    default: return BroadcastLineMessage(line, map, people);
    }
}

bool SendDeathDrop(Gate& gate, const GateGroundItem& item) { return gate.Send(ItemCreateMessage(item)); }

void InstallItemHandlers(Gate& gate, int32_t startX, int32_t startY)
{
    // The point is captured by value, so each request gets the mask round the start, wherever the
    // player has walked since.
    gate.Serve(CMD_CS_MAP_MASK, GateStep::kItems, [startX, startY](GatePacket&) {
        return std::vector<GateMessage>{MapMaskMessage(startX, startY)};
    });
}

} // namespace gixgate
