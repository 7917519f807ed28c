#pragma once
// The test gate's guild world, as the world script gives it
// (GateGuildWorld). A character plays in the world's own guild only when the
// world says so (its leader, or one of the members among the world's
// people, GatePeople.h); the guild a character plays in is its own state
// (Gate::CharacterState). The group service sends the roster of that guild
// when play begins (the character and the members), together with the
// guild's labels of the character (913); to a character in no guild, an
// empty roster of guild 0. The people marked as applicants
// have applied to join the world's guild. The other guilds stand in the
// guild list, which the gate sends in chunks of twenty; a guild a
// character founds joins it, and is that character's. The challenge board
// has the world's slots taken.
//
// The gate answers the guild requests: founding (401) ends the membership
// and makes the character the leader of the new guild; applying (402) is
// refused while the character plays in a guild, and to a second guild asks
// (903) whether the application replaces the first, and the answer (403)
// decides (an application is the character's own); 404 gets the guild's
// information and applicants (904); approving (405) makes the applicant a member, rejecting
// (406) drops him; kicking (407) removes a member; leaving (408) and
// disbanding with the guild's password (409) end the membership; a motto
// (410) comes back (910); a bid (411, 412) the player's money covers is
// paid through the ledger (GateBag.h), takes its slot as the challenger of
// the guild there and the board is sent again (905); one it does not cover
// is refused with the message box of a purchase and changes nothing.
#include "tools/gate/GatePeople.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gixgate {

// A guild of the guild list as the world script gives it.
struct GateGuildFacts {
    uint32_t id = 0;
    std::string name;
    std::string leader;
    std::string motto;
    // The members the list shows; the player's own guild counts its roster.
    uint16_t members = 0;
    uint64_t exp = 0;
};

// A taken slot of the challenge board: the guild that holds it, its
// challenger and the bid.
struct GateBoardFacts {
    std::string guild;
    std::string challenger;
    uint32_t money = 0;
};

// The slots of the challenge board.
inline constexpr size_t kGateBoardSlots = 3;

// The world's guilds: the player's own, with the password that disbands it
// and the money it has gathered, and the others of the guild list.
struct GateGuildWorld {
    GateGuildFacts own;
    std::string password;
    // The crew line of its guild window.
    std::string crew;
    uint64_t money = 0;
    // The first id the gate gives a guild the player founds.
    uint32_t foundedId = 0;
    std::vector<GateGuildFacts> others;
    std::vector<GateBoardFacts> board;
};

} // namespace gixgate
