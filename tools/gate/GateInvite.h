#pragma once
// The gate's invitations: the mate and a third player, the deckhand (the
// people of those roles, GatePeople.h), ask the player into a team and onto
// the friend list when the player says a trigger in the local chat, accept the player's own invitations, report
// their HP (519) as it changes, and leave the team again.
//
// Local says:
//   "team up"       the mate invites the player to a team (5001)
//   "deckhand on"   the deckhand invites the player to a team (5001)
//   "be my friend"  each of the two not yet on the friend list invites the
//                   player as a friend (5011); with both on it, a system
//                   line (517) says so
//   "hp"            every teammate's state, HP lower by a step each time
//   "deckhand off"  the deckhand leaves the team
#include "tools/gate/GateMessage.h"
#include "tools/gate/GatePeople.h"

#include <cstdint>

namespace gixgate {

class Gate;

constexpr const char* kSayTeamUp = "team up";
constexpr const char* kSayDeckhandJoins = "deckhand on";
constexpr const char* kSayBefriend = "be my friend";
constexpr const char* kSayTeamHP = "hp";
constexpr const char* kSayDeckhandLeaves = "deckhand off";
// The teammates' HP out of this, lowered by the step on each "hp".
constexpr uint32_t kInviteMaxHP = 100;
constexpr uint32_t kInviteHPStep = 15;

// Wraps the local say, begin play and the team and friend requests.
void InstallInviteHandlers(Gate& gate);

} // namespace gixgate
