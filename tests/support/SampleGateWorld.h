// The sample world's facts for a test's gate: the people, the map and what
// else the world table of tools/gate/world.lua holds, without the gate's
// own settings (its schedule and accounts) from the gate table.
#pragma once

#include "support/SourceTree.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

// Default gate options with the sample world's facts; a world table the
// loader refuses fails the test with the loader's error.
inline gixgate::GateOptions SampleGateOptions()
{
    gixgate::GateOptions options;
    std::string error;
    EXPECT_TRUE(gixgate::LoadGateWorldFacts(GIX_SOURCE_DIR + "/tools/gate/world.lua", options, error)) << error;
    return options;
}

// The same facts read once, for a test's asserts.
inline const gixgate::GateOptions& SampleWorldFacts()
{
    static const gixgate::GateOptions facts = SampleGateOptions();
    return facts;
}

// The person of the sample world of that role or name.
inline const gixgate::GatePerson& SamplePerson(std::string_view role)
{
    return gixgate::GatePersonWithRole(SampleWorldFacts().people, role);
}
inline const gixgate::GatePerson& SamplePersonNamed(std::string_view name)
{
    return gixgate::GatePersonNamed(SampleWorldFacts().people, name);
}
inline const gixgate::GatePerson& SampleMate() { return SamplePerson(gixgate::kGateMate); }
inline const gixgate::GatePerson& SampleDeckhand() { return SamplePerson(gixgate::kGateDeckhand); }
inline const gixgate::GatePerson& SampleBoothKeeper() { return SamplePerson(gixgate::kGateBoothKeeper); }
// The world id of the other player's ship at sea.
inline uint32_t SampleShipAtSea() { return gixgate::ActorWithRole(SampleWorldFacts().map, gixgate::kGateShipAtSea).worldId; }
// The player's guild and the others of the guild list.
inline const gixgate::GateGuildWorld& SampleGuilds() { return SampleWorldFacts().guild; }
// The job's name of the person of that name, as the gate gives it.
inline const char* SampleJobNameOf(std::string_view name) { return gixgate::GateJobNameOf(SampleWorldFacts().people, name); }

} // namespace testsupport
