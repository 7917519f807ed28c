#pragma once
// The test gate's server notices and character state broadcasts that chat
// triggers send (Gate.h, GateChatLine): the player's fall with the fight
// notices and the relive question after it, the ping value, the states of a
// map cell, the barber, a character's event name, side and appended look,
// the team PK challenge, the yes/no question and the repair mode. The
// client's answers (20 to the barber, 22 to the challenge, 24 to the
// question) reach the gate's record; the barber's is answered by
// GateMapWindows.h.
#include "tools/gate/GateMap.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateMessage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gixgate {

struct GateChatLine;

// A state of a map cell: its id (0 for none, which the client skips) and
// level.
struct GateCellState {
    uint8_t id = 0;
    uint8_t level = 0;
};

// 522: the states of the cell; 523: the cell loses them all.
GateMessage CellStatesMessage(int16_t cellX, int16_t cellY, const std::vector<GateCellState>& states);
GateMessage CellClearMessage(int16_t cellX, int16_t cellY);
// 526: A, of level Z, beat B, who lost X gold and Y experience.
GateMessage FightNoticeMessage(const std::string& a, const std::string& b, int32_t x, int32_t y, int32_t z);
// 534: B gained X experience.
GateMessage GainNoticeMessage(const std::string& b, int32_t x);
// 536: the ping the server measured, in milliseconds.
GateMessage PingStatMessage(uint32_t ms);
// 541: the event of the entity (a node's world id) takes the name.
GateMessage EventNameMessage(uint32_t entityId, uint16_t eventId, const std::string& name);
// 542: the character's side.
GateMessage SideMessage(uint32_t worldId, uint8_t side);
// 544: the question of that name and value, answered by 24.
GateMessage QuestionMessage(const std::string& name, uint32_t value);
// 546: the player's repair mode.
GateMessage BeginRepairMessage();
// 547: the character's four appended looks (0 for none), all valid.
GateMessage AppendLookMessage(uint32_t worldId, const std::vector<int16_t>& looks);

// The commands of the chat trigger lines this file sends.
bool IsBroadcastLine(uint16_t cmd);

// A chat trigger's line of one of those commands. The named character in
// sight (the player for an empty name) is the one the message is about:
// 509 its HP falls to the value; 522 its cell takes the state of the value
// (id 0 an entry without a state), 523 its cell is cleared; 535 the relive
// question of the text, of the value's kind; 541 its event of the value's
// id takes the text as its name; 542 its side is the value; 547 its first
// appended look is the value. 526: the speaker beat the text's B, with X,
// Y and Z the line's values; 534: the text gained the value; 536 the value
// is the ping; 539 opens the barber; 543 the sample challenge
// (GateMapWindows.h); 544 the question of the text and value; 546 the
// repair mode. Nothing for another command or a name not in sight.
std::optional<GateMessage> BroadcastLineMessage(const GateChatLine& line, const GateMap& map,
                                                const GatePeople& people);

} // namespace gixgate
