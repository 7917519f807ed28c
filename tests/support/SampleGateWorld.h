// The sample world of tools/gate/world.lua for a test's gate and its
// asserts: read once for the whole test binary, whichever test asks first.
#pragma once

#include "support/SourceTree.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The options a world script gives the default gate, read at the first ask
// of its path and kept. A script the loader refuses fails every test that
// asks for it with the loader's error, not only the first, and gives the
// default options.
inline const gixgate::GateOptions& ReadWorldOnce(const std::string& path)
{
    struct Reading {
        bool ok = false;
        gixgate::GateOptions options;
        std::string error;
    };
    static std::map<std::string, Reading> readings;
    const auto [at, first] = readings.try_emplace(std::filesystem::absolute(path).string());
    Reading& reading = at->second;
    if (first) {
        gixgate::GateOptions options;
        reading.ok = gixgate::LoadGateWorld(path, options, reading.error);
        if (reading.ok)
            reading.options = std::move(options);
    }
    EXPECT_TRUE(reading.ok) << path << ": " << reading.error;
    return reading.options;
}

// The whole sample world, as ./run.sh's gate plays it: the gate table's
// settings (its schedule, accounts and chat triggers) and the world table's
// facts, on a free port.
inline const gixgate::GateOptions& SampleGateWorld()
{
    return ReadWorldOnce(GIX_SOURCE_DIR + "/tools/gate/world.lua");
}

// Default gate options with the sample world's facts: the people, the map
// and what else the world table holds, the gate table's settings left at
// the gate's own.
inline gixgate::GateOptions SampleGateOptions()
{
    gixgate::GateOptions options = SampleGateWorld();
    const gixgate::GateOptions defaults;
    options.sendChallenge = defaults.sendChallenge;
    options.keepAliveMs = defaults.keepAliveMs;
    options.scheduleMs = defaults.scheduleMs;
    options.accounts = defaults.accounts;
    options.chatTriggers = defaults.chatTriggers;
    return options;
}

// The same with the world's accounts, each unscrambled (cipher level 0), so
// that a raw client of a test logs in and plays as any of their characters.
inline gixgate::GateOptions SampleGateOptionsWithAccounts()
{
    gixgate::GateOptions options = SampleGateOptions();
    options.accounts = SampleGateWorld().accounts;
    for (auto& [name, account] : options.accounts)
        account.cipherLevel = 0;
    return options;
}

// The sample world's facts, for a test's asserts.
inline const gixgate::GateOptions& SampleWorldFacts() { return SampleGateWorld(); }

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
// What the other player's ship at sea carries when the world starts.
inline const std::vector<gixgate::GateItem>& SampleTernCargo()
{
    return gixgate::ActorWithRole(SampleWorldFacts().map, gixgate::kGateShipAtSea).cargo;
}
// The sloop, the start kit, the booth's goods and the forge's offer.
inline const gixgate::GateWares& SampleWares() { return SampleWorldFacts().wares; }
// What the booth keeper puts on his side of a trade: a sword first, then a
// ship licence with its boat.
inline const gixgate::GateTradeOffer& SampleTrade() { return SampleWares().trade; }
// The player's guild and the others of the guild list.
inline const gixgate::GateGuildWorld& SampleGuilds() { return SampleWorldFacts().guild; }
// The world's own character: he leads its guild and has its friends on shore.
inline const std::string& SampleOwnCharacter() { return SampleGuilds().own.leader; }
// The job's name of the person of that name, as the gate gives it.
inline const char* SampleJobNameOf(std::string_view name) { return gixgate::GateJobNameOf(SampleWorldFacts().people, name); }

} // namespace testsupport
