#pragma once
// The test gate's guild world. The player's character plays as the leader
// of the guild Gulls, whose roster (the player and the members among the
// world's people, GatePeople.h) the group service sends when play begins,
// together with the guild's labels of the player (913). The people marked
// as applicants have applied to join it. Forty-three other guilds stand in
// the guild list, which the gate sends in chunks of twenty; a guild the
// player founds joins it, and the forty-five then take three chunks. The challenge board has its first slot taken.
//
// The gate answers the guild requests: founding (401) ends the membership
// and makes the player the leader of the new guild; applying (402) is
// refused while the player plays in a guild, and to a second guild asks
// (903) whether the application replaces the first, and the answer (403)
// decides; 404 gets the guild's information and
// applicants (904); approving (405) makes the applicant a member, rejecting
// (406) drops him; kicking (407) removes a member; leaving (408) and
// disbanding with the guild's password (409) end the membership; a motto
// (410) comes back (910); a bid (411, 412) the player's money covers is
// paid through the ledger (GateBag.h), takes its slot as the challenger of
// the guild there and the board is sent again (905); one it does not cover
// is refused with the message box of a purchase and changes nothing.
#include "tools/gate/GatePeople.h"

#include <cstdint>

namespace gixgate {

constexpr uint32_t kGateGuildID = 12;
constexpr const char* kGateGuildName = "Gulls";
// A motto takes letters and digits only, as the guild window checks it.
constexpr const char* kGateGuildMotto = "Together";
// The leader's "Leave" disbands the guild with it; the README names it.
constexpr const char* kGateGuildPassword = "anchor";
// The guilds of the list besides the player's own.
constexpr int kGateOtherGuilds = 43;
// The first id the gate gives a founded guild.
constexpr uint32_t kGateFoundedGuildID = 500;

} // namespace gixgate
