#pragma once
// The gate's side of the player's HUD: the attribute updates that move its
// bars (509), the hit that kills the player, the relive question (535), and
// the revival that answers a die-return request (10): the character made
// again in the map, as a server does when it lives again. The requests the HUD's
// menus send (trade 312, player-menu action 21, team and friend
// invitations 6001 and 6011) are only recorded, as every request is.
#include "tools/gate/GateMessage.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gixgate {

class Gate;

// A synchronisation of the character's attributes (id, value) of that kind
// (0 initial, 1 a plain change).
GateMessage HudAttrMessage(uint32_t worldId, uint8_t kind, const std::vector<std::pair<uint8_t, int32_t>>& attrs);
// The player's HP, SP, experience and level.
GateMessage HudBarsMessage(uint32_t worldId, int32_t hp, int32_t maxHp, int32_t sp, int32_t maxSp, int32_t exp,
                           int32_t level);
// A hit that leaves the player without HP.
GateMessage HudKillMessage(uint32_t worldId);
// The relive question of that kind; the value only reaches the log.
GateMessage HudReliveAskMessage(uint32_t value, uint8_t kind, const std::string& text);

// A die-return request is answered by the map's entry of the character
// playing (Gate::EnterAgain), or its HP back at 100 before a begin play.
void InstallHudHandlers(Gate& gate);

} // namespace gixgate
