#pragma once
// The people of the sample world: the one place that names each of them
// with the CommID, job, level, motto and icon every answer of the gate gives
// (the guild roster and applicants, the friends on shore, a friend's
// details, a team member, the team fight challenge, a player in sight), and
// says who plays in the guild and who stands on the player's friend list.
// A character of the world's accounts is not listed: it has the job and the
// level its account gives it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace gixgate {

// Where a person stands in the player's guild (GateGuild.h).
enum class GateGuildRole : uint8_t { kNone, kMember, kApplicant };
// Where a person stands among the friends on shore (GateSocial.h): on the
// player's friend list at entry, or one the player may add.
enum class GateShoreRole : uint8_t { kNone, kListed, kAddable };

struct GatePerson {
    const char* name;
    // The CommID of the group service and the friend list; Marco's is also
    // his world id in sight of the start.
    uint32_t id;
    // The job's number in the game's job table.
    int32_t job;
    uint16_t level;
    const char* motto;
    uint16_t icon;
    GateGuildRole guild;
    bool online;
    GateShoreRole shore;
};

inline constexpr GatePerson kGatePeople[] = {
    {"Marco", 2001, 3, 8, "Old salt", 1, GateGuildRole::kMember, true, GateShoreRole::kNone},      // Sailor
    {"Marlin", 9002, 3, 12, "Fair winds", 2, GateGuildRole::kMember, true, GateShoreRole::kNone},  // Sailor
    {"Coral", 9003, 4, 14, "Sea legs", 3, GateGuildRole::kNone, true, GateShoreRole::kNone},       // Explorer
    {"Gull", 9011, 2, 15, "Gone fishing", 3, GateGuildRole::kMember, false, GateShoreRole::kListed}, // Hunter
    {"Wren", 9012, 5, 10, "", 4, GateGuildRole::kMember, false, GateShoreRole::kListed},           // Herbalist
    {"Tern", 9013, 7, 11, "New in port", 3, GateGuildRole::kMember, true, GateShoreRole::kAddable},  // Merchant
    {"Skua", 9021, 4, 30, "First to the wreck and last to leave", 2, GateGuildRole::kMember, true,
     GateShoreRole::kNone},                                                                       // Explorer
    {"Petrel", 9022, 5, 22, "", 1, GateGuildRole::kMember, false, GateShoreRole::kNone},           // Herbalist
    {"Puffin", 9031, 1, 11, "", 1, GateGuildRole::kApplicant, true, GateShoreRole::kNone},         // Swordsman
    {"Auk", 9032, 6, 14, "", 1, GateGuildRole::kApplicant, true, GateShoreRole::kNone},            // Artisan
};

// The sailor in sight of the start who keeps the booth and trades; the
// second player of the group service, the mate; the harbour's deckhand.
inline constexpr const GatePerson& kGateMarco = kGatePeople[0];
inline constexpr const GatePerson& kGateMarlin = kGatePeople[1];
inline constexpr const GatePerson& kGateCoral = kGatePeople[2];

// The job of the person of that name; kGateJob for anyone else.
int32_t GateJobOf(std::string_view name);
// That job's name, as the job table gives it.
const char* GateJobNameOf(std::string_view name);
// The number of the job of that name in the game's job table; nothing for
// a name the table does not hold.
std::optional<int32_t> GateJobNumber(std::string_view jobName);
// The level of the person of that name; 0 for anyone else.
uint16_t GateLevelOf(std::string_view name);

} // namespace gixgate
