/*
 * Serves the attribute window from one set of points, created when the handler is installed and
 * shared by the requests it serves. A request is spent against that set under a file-wide lock,
 * and the answer is built from the result before the lock is released.
 */
#include "tools/gate/GateOptions.h"

#include "tools/gate/Gate.h"
#include "tools/gate/GateWire.h"
#include "net/NetCommands.h"

#include <memory>
#include <mutex>
#include <vector>

namespace gixgate {
namespace {

// Sessions run on threads of their own.
std::mutex g_pointsLock;

// Spends one free point per requested attribute among 25 to 29; false when
// the request is cut short.
bool SpendPoints(GatePacket& packet, GateAttrPoints& points)
{
    const uint8_t count = packet.Byte();
    for (uint8_t i = 0; i < count && !packet.IsShort(); ++i) {
        const uint16_t id = packet.Short();
        const uint32_t raise = packet.Long();
        const int slot = static_cast<int>(id) - GateAttrPoints::kFirst;
        // The id and raise are read before this test, so a skipped entry still leaves the packet
        // at the next one. A raise of 10 adds 1 like a raise of 1, and 0 is skipped.
        if (packet.IsShort() || slot < 0 || slot >= GateAttrPoints::kCount || raise == 0 || points.freePoints <= 0)
            continue;
        points.base[slot] += 1;
        points.freePoints -= 1;
    }
    return !packet.IsShort();
}

} // namespace

GateMessage AttrPointsMessage(uint32_t worldId, const GateAttrPoints& points)
{
    GateMessage message(CMD_SC_SYN_ATTR);
    // The count is six: the five base attributes, then the free points.
    message.Long(worldId).Byte(kKindChange).Short(GateAttrPoints::kCount + 1);
    for (int i = 0; i < GateAttrPoints::kCount; ++i)
        message.Byte(static_cast<uint8_t>(GateAttrPoints::kFirst + i)).Long(static_cast<uint32_t>(points.base[i]));
    message.Byte(kAttrFreePoints).Long(static_cast<uint32_t>(points.freePoints));
    return message;
}

void InstallOptionsHandlers(Gate& gate)
{
    auto points = std::make_shared<GateAttrPoints>();
    gate.Serve(CMD_CS_SYN_ATTR, GateStep::kOptions, [&gate, points](GatePacket& packet) {
        const uint32_t playerWorldId = gate.Player().worldId;
        std::lock_guard<std::mutex> hold(g_pointsLock);
        if (!SpendPoints(packet, *points))
            return std::vector<GateMessage>{};
        return std::vector<GateMessage>{AttrPointsMessage(playerWorldId, *points)};
    });
}

} // namespace gixgate
