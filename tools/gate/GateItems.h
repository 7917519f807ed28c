#pragma once
// The test gate's ground items, server texts and state broadcasts: a
// monster's drop that waits for its death (506, drop kind 0 with the
// monster as its source) and the item taken from the ground (507); the
// texts and broadcasts that chat triggers send; the answer to the
// explored-area request (18 -> 538, a sample mask of the map).
#include "tools/gate/GateMap.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateMessage.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gixgate {

class Gate;
struct GateChatLine;

// 506: an item of a monster's death (drop kind 0), or placed without a
// source when the item has none.
GateMessage ItemCreateMessage(const GateGroundItem& item);
// 507: the item leaves the ground.
GateMessage ItemDestroyMessage(uint32_t worldId);
// 538 with the sample mask: 8 x 8 cells of 80 m, explored in the cell of the
// point (cm) and the cells round it, the sample island's whole coast.
GateMessage MapMaskMessage(int32_t x, int32_t y);

// A chat trigger's line (Gate.h) that is a server text or a state
// broadcast: a message box (503, the text), a notice of the sample notify
// table (521, the value its id), an expression (525, the value) or an item
// effect (550, the value the effect's item) on the named character in sight
// or the player, a text across the screen (860); the notices and broadcasts
// of GateBroadcast.h. Nothing for another command, or a speaker not in
// sight.
std::optional<GateMessage> ServerLineMessage(const GateChatLine& line, const GateMap& map, const GatePeople& people);

// The monster's drop, sent as its death is announced: the client shows it
// when the monster's death actions run. False without a session.
bool SendDeathDrop(Gate& gate, const GateGroundItem& item);

// The map mask request (18) is answered with the sample mask round the
// point (cm) where the player enters.
void InstallItemHandlers(Gate& gate, int32_t startX, int32_t startY);

} // namespace gixgate
