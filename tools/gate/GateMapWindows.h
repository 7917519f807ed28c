#pragma once
// The gate's barber and team PK messages: 539 opens the barber, a haircut
// request (20) with a style is answered with its result (540 "ok"), a
// cancel (style 0) with nothing; 543 challenges the player's team, whose
// answer (22) the gate's record keeps. The chat trigger's line 543 brings
// the same challenge.
#include "tools/gate/Gate.h"
#include "tools/gate/GateMessage.h"
#include "tools/gate/GatePeople.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gixgate {

struct GatePkMember {
    std::string name;
    uint8_t level = 0;
    std::string job;
    uint16_t value1 = 0;
    uint16_t value2 = 0;
};

GateMessage OpenBarberMessage();
GateMessage HairResultMessage(uint32_t worldId, const std::string& result);
// Team A's members first, then team B's; the two counts end the message.
GateMessage TeamPkInviteMessage(const std::vector<GatePkMember>& teamA, const std::vector<GatePkMember>& teamB);
// The rivals in a team fight: the characters of those names, the first
// leading, with the levels and jobs their accounts give them; one that no
// account holds, and the character playing, stay out.
std::vector<GatePkMember> TeamPkRivals(const std::vector<std::string>& names,
                                       const std::map<std::string, GateAccount>& accounts, const std::string& playing);
// The challenge to the player's team (Gate::Team), its leader first, or to
// the player alone outside a team: the player with the level and job its
// account gives it, each mate as the world's people give him; against the
// world's rivals (Gate::TeamFightRivals).
GateMessage TeamPkChallenge(Gate& gate);

// The answer to 20 for the character playing, and to the team fight and
// the duel of a player's menu (21).
void InstallMapWindowHandlers(Gate& gate);

} // namespace gixgate
