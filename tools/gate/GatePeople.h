#pragma once
// The people of the sample world and their jobs: the one place every
// answer of the gate that names someone's job (the guild roster and
// applicants, a friend's details, the team fight challenge, a player in
// sight) takes it from. A character of the world's accounts is not listed:
// it is an Explorer, the job the gate gives it at its entry (kGateJob).
#include <cstdint>
#include <string_view>

namespace gixgate {

struct GatePerson {
    const char* name;
    // The job's number in the game's job table.
    int32_t job;
};

inline constexpr GatePerson kGatePeople[] = {
    {"Marco", 3},  // Sailor
    {"Marlin", 3}, // Sailor
    {"Gull", 2},   // Hunter
    {"Wren", 5},   // Herbalist
    {"Tern", 7},   // Merchant
    {"Skua", 4},   // Explorer
    {"Petrel", 5}, // Herbalist
    {"Puffin", 1}, // Swordsman
    {"Auk", 6},    // Artisan
};

// The job of the person of that name; kGateJob for anyone else.
int32_t GateJobOf(std::string_view name);
// That job's name, as the job table gives it.
const char* GateJobNameOf(std::string_view name);

} // namespace gixgate
