#pragma once
// The people of the sample world, their jobs and levels: the one place every
// answer of the gate that names someone's job or level (the guild roster and
// applicants, a friend's details, a team member, the team fight challenge,
// a player in sight) takes it from. A character of the world's accounts is
// not listed: it is an Explorer, the job the gate gives it at its entry
// (kGateJob), of the level its account gives it.
#include <cstdint>
#include <string_view>

namespace gixgate {

struct GatePerson {
    const char* name;
    // The job's number in the game's job table.
    int32_t job;
    uint16_t level;
};

inline constexpr GatePerson kGatePeople[] = {
    {"Marco", 3, 8},   // Sailor
    {"Marlin", 3, 12}, // Sailor
    {"Coral", 4, 14},  // Explorer
    {"Gull", 2, 15},   // Hunter
    {"Wren", 5, 10},   // Herbalist
    {"Tern", 7, 11},   // Merchant
    {"Skua", 4, 30},   // Explorer
    {"Petrel", 5, 22}, // Herbalist
    {"Puffin", 1, 11}, // Swordsman
    {"Auk", 6, 14},    // Artisan
};

// The job of the person of that name; kGateJob for anyone else.
int32_t GateJobOf(std::string_view name);
// That job's name, as the job table gives it.
const char* GateJobNameOf(std::string_view name);
// The level of the person of that name; 0 for anyone else.
uint16_t GateLevelOf(std::string_view name);

} // namespace gixgate
