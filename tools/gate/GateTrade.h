#pragma once
// The test gate's trade partner: the world's booth keeper (GatePeople.h),
// in sight of the start, trades with the player (trade kind 0). He accepts the player's
// request (312) at once and asks himself on a test's word (812, which the
// player's acceptance, 313, answers). When the trade opens (815) he puts
// the goods of world.lua's trade on his side, a ship licence with its boat
// at the shop's price of the licence, offers its money and locks his offer. The player's offers of what his
// bag holds come back on the player's side (316 -> 814, 319 -> 819), a lock
// (317) as 816, a confirmation (318) as 817 of both sides and the result
// (818): 7 when the gate's ledger (Gate::Ledger) exchanged both sides, the
// whole bag and the money following, else 0. A cancel (315) comes back as
// 813 of the player.
//
// The player's own stall: a set-up (330) runs it at once (858) and a close
// (333) takes it down (857). Marco's stall and its sales are the ship
// gate's (GateShip.h).
#include "tools/gate/GateMessage.h"
#include "tools/gate/GatePeople.h"

#include <cstdint>

namespace gixgate {


// The trade message (811) of that sub-command, its fields to follow.
GateMessage TradeMessage(uint16_t sub);
// 814: a plain item comes onto the owner's side of the trade, from the bag
// cell into the trade cell.
GateMessage TradeItemMessage(uint32_t owner, int16_t itemId, uint8_t bagCell, uint8_t tradeCell, uint8_t count);

} // namespace gixgate
