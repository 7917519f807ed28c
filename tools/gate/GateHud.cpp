#include "tools/gate/GateHud.h"

#include "tools/gate/Gate.h"
#include "tools/gate/GateWire.h"
#include "net/NetCommands.h"

namespace gixgate {
namespace {

// The HP the sample player is revived with.
constexpr int32_t kRevivedHP = 100;

} // namespace

GateMessage HudAttrMessage(uint32_t worldId, uint8_t kind, const std::vector<std::pair<uint8_t, int32_t>>& attrs)
{
    GateMessage message(CMD_SC_SYN_ATTR);
    message.Long(worldId).Byte(kind).Short(static_cast<uint16_t>(attrs.size()));
    for (const auto& [attr, value] : attrs)
        message.Byte(attr).Long(static_cast<uint32_t>(value));
    return message;
}

GateMessage HudBarsMessage(uint32_t worldId, int32_t hp, int32_t maxHp, int32_t sp, int32_t maxSp, int32_t exp,
                           int32_t level)
{
    return HudAttrMessage(worldId, kKindChange,
                          {{kAttrMaxHP, maxHp}, {kAttrHP, hp}, {kAttrMaxSP, maxSp}, {kAttrSP, sp}, {kAttrExp, exp},
                           {kAttrLevel, level}});
}

GateMessage HudKillMessage(uint32_t worldId) { return HudAttrMessage(worldId, kKindChange, {{kAttrHP, 0}}); }

GateMessage HudReliveAskMessage(uint32_t value, uint8_t kind, const std::string& text)
{
    GateMessage message(CMD_SC_HUD_NOTICE);
    message.Long(value).String(text).Byte(kind);
    return message;
}

void InstallHudHandlers(Gate& gate)
{
    // The character is made again where it entered, alive and with its
    // goods, as the map's entry makes it; before a begin play only its HP
    // comes back.
    gate.Serve(CMD_CS_DIE_RETURN, GateStep::kHud, [&gate](GatePacket&, GateTurn& turn) {
        const std::vector<GateMessage> again = gate.EnterAgain();
        turn.entered = !again.empty();
        if (turn.entered)
            turn.Answer(again);
        else
            turn.Answer({HudAttrMessage(gate.Player().worldId, kKindChange, {{kAttrHP, kRevivedHP}})});
    });
}

} // namespace gixgate
