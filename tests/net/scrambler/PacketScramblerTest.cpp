/*
 * Tests the packet scrambler from its settings file up to whole packets passed between two ends.
 * An end is built from a script folder and settings, then needs a seed from the challenge and a
 * login key with a level before it changes anything; after that the noise step and the Lua scripts
 * work on the packet in place. Both ends must hold the same seed and key to understand each other.
 * Tests that write files first make a ScopedWorkDir, since their paths are relative.
 */
#include "ScramblerTwins.h"

#include "net/scrambler/PacketScrambler.h"

#include "support/DamagedCopies.h"
#include "support/LogCapture.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <string>

using scramblertest::Bytes;
using scramblertest::kLoginKey;
using scramblertest::Pattern;
using scramblertest::ScramblerTwins;

namespace {

// A script folder of the test's own: the project's apple.luc and the given
// pear.luc.
std::string ScriptsWithPear(const std::string& pear)
{
    // The project's apple.luc is kept so that only the given pear.luc differs from the real
    // scripts. The returned path is relative and holds only while the caller's work folder is the
    // current one.
    testsupport::WriteFile("lua/apple.luc", testsupport::ReadFile(scramblertest::ProjectScripts() + "/apple.luc"));
    testsupport::WriteFile("lua/pear.luc", pear);
    return "lua";
}

} // namespace

TEST(ScramblerSettings, TheConfigurationOverridesEachKeyAndAWrongValueKeepsItsOwn)
{
    testsupport::ScopedWorkDir dir;
    enginetest::LogCapture log;
    // The wrong lines each break one rule: the key order names 0 twice and so is no permutation, a
    // roll has three or five values instead of four, a bit place of 8 lies beyond 0 to 7, and a
    // number has a letter after it. A trailing note is allowed.
    const struct {
        const char* line;
        bool wrong;
    } kLines[] = {
        {"scrambler_handshake = 1000", false},     {"scrambler_key_order = 3,2,1,0", false},
        {"scrambler_roll = 1,2,3,255 // note", false}, {"scrambler_seed_bits = 7,0,7,0", false},
        {"scrambler_key_order = 0,0,1,2", true},   {"scrambler_roll = 1,2,3", true},
        {"scrambler_seed_bits = 8,0,0,0", true},   {"scrambler_handshake = 12x", true},
        {"scrambler_roll = 1,2,3,4,5", true},
    };
    for (const auto& c : kLines) {
        SCOPED_TRACE(c.line);
        testsupport::WriteFile("gix.cfg", std::string("// a note\n") + c.line + "\n");
        // Without this a warning from an earlier line would count for the next one.
        log.Lines().clear();
        ScramblerSettings settings;
        const ScramblerSettings defaults;
        LoadScramblerSettings("gix.cfg", settings);
        EXPECT_EQ(log.Contains("wrong value"), c.wrong);
        // A wrong value must leave the whole structure at its defaults, a right one must change
        // it. The right lines therefore have to differ from the defaults.
        EXPECT_EQ(std::memcmp(&settings, &defaults, sizeof(settings)) == 0, c.wrong);
    }

    ScramblerSettings settings;
    LoadScramblerSettings("missing.cfg", settings);
    EXPECT_EQ(settings.nHandshakeMultiplier, 753);
    // 133 * 753 = 0x18735: its low 16 bits, taken as signed.
    EXPECT_EQ(settings.HandshakeConstant(), static_cast<int16_t>(0x8735));
}

TEST(ScramblerSettings, ADamagedFileStillGivesUsableSettings)
{
    testsupport::ScopedWorkDir dir;
    enginetest::LogCapture log;
    const std::string valid = "scrambler_handshake = -7\nscrambler_key_order = 1,3,0,2\n"
                              "scrambler_roll = 9,8,7,6\nscrambler_seed_bits = 0,2,5,7\n";
    // A damaged digit can still make a valid line, so the values themselves are not compared, only
    // the rules that hold for any settings: the four key positions are a permutation of 0 to 3 and
    // each seed bit place is below 8.
    testsupport::ForEachDamagedCopy(valid, [](std::string_view copy) {
        testsupport::WriteFile("gix.cfg", std::string(copy));
        ScramblerSettings settings;
        LoadScramblerSettings("gix.cfg", settings);
        bool seen[4] = {};
        for (int i = 0; i < 4; ++i) {
            // Checked first because the value is the index into seen.
            ASSERT_LT(settings.noise.btKeyOfPosition[i], 4);
            seen[settings.noise.btKeyOfPosition[i]] = true;
            ASSERT_LT(settings.noise.btSeedBitPlace[i], 8);
        }
        EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]) << copy;
    });
}

TEST(PacketScrambler, TwinEndsRestoreEveryLengthInBothDirectionsAndTheWireDiffers)
{
    ScramblerTwins twins;
    // The same twins carry all the packets in both directions, so ends that fell out of step at
    // one length would fail at the following ones.
    for (size_t length = 0; length <= 300; ++length) {
        SCOPED_TRACE(length);
        const Bytes plain = Pattern(length, static_cast<uint32_t>(length));
        Bytes wire;
        EXPECT_EQ(ScramblerTwins::Pass(*twins.client, *twins.gate, plain, &wire), plain);
        // An empty packet has nothing to change. From one byte on the wire must differ, even below
        // four bytes, where the noise step does nothing and the scripts alone act.
        if (length >= 1) {
            EXPECT_NE(wire, plain);
        }
        EXPECT_EQ(ScramblerTwins::Pass(*twins.gate, *twins.client, plain), plain);
    }
}

TEST(PacketScrambler, AtLevelZeroOrBeforeTheLoginNothingIsScrambled)
{
    // Two ways to be inactive: the first end has its login key but level 0 and counts as on, the
    // second has only a seed and is off. In both, Encrypt reports success and leaves the bytes
    // alone, so sending goes on.
    ScramblerTwins levelZero(0);
    PacketScrambler off(scramblertest::ProjectScripts(), ScramblerSettings{});
    off.Seed("Kq7ZpW2mXy9RtB4n");
    for (PacketScrambler* end : {levelZero.client.get(), &off}) {
        const Bytes plain = Pattern(40, 1);
        Bytes bytes = plain;
        EXPECT_TRUE(end->Encrypt(bytes.data(), static_cast<uint32_t>(bytes.size())));
        EXPECT_EQ(bytes, plain);
        end->Decrypt(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(bytes, plain);
    }
    EXPECT_TRUE(levelZero.client->IsOn());
    EXPECT_FALSE(off.IsOn());
}

TEST(PacketScrambler, EndsSeededByDifferentChallengesOrKeysDoNotUnderstandEachOther)
{
    const Bytes plain = Pattern(64, 9);
    ScramblerTwins otherSeed;
    // Only the lowest bits of the seed reach the keys: the fourth character from
    // the end (the lowest byte of the tail) counts.
    otherSeed.gate->Seed("Kq7ZpW2mXy9RsB4n");
    // The s is 0x73 with the lowest bits 0011; a t in that place would be 0x74 with 0100, so the
    // keys start out different.
    EXPECT_NE(ScramblerTwins::Pass(*otherSeed.client, *otherSeed.gate, plain), plain);

    ScramblerTwins otherKey;
    const uint8_t key[PacketScrambler::kLoginKeyBytes] = {0x13, 0xA7, 0x5C, 0xF0, 0x81, 0x2F};
    // Only the gate gets the new key; the seeds still agree, so the failure comes from the login
    // key alone.
    otherKey.gate->SetLoginKey(1, key);
    EXPECT_NE(ScramblerTwins::Pass(*otherKey.client, *otherKey.gate, plain), plain);

    enginetest::LogCapture log;
    // The seed is taken from the last four characters, so a shorter text or none is refused.
    EXPECT_FALSE(otherKey.client->Seed("abc"));
    EXPECT_TRUE(log.Contains("fewer than four"));
    EXPECT_FALSE(otherKey.client->Seed(nullptr));
}

TEST(PacketScrambler, APrimitiveOnlyTouchesThePacketInHandWithinItsLength)
{
    testsupport::ScopedWorkDir dir;
    // Three bytes pass the noise step untouched: only the script acts.
    const std::string folder = ScriptsWithPear(R"(
function apple_eat2(data, length, outgoing)
    assert(select('#', lua_cat_fish(7, 0)) == 0)
    local q, r = lua_cat_fish(-1, 16)
    assert(q == 268435455 and r == 15)
    lua_fox_boff(data, length, 255)
    lua_fox_boff(data, -1, 255)
    lua_fox_boff(data, 0, 1, 2)
    lua_fox_boff(data, "0", 1)
    lua_fox_boff(data, length - 1, 256 + 15)
    lua_dog_blog(data, 0, 9)
    lua_dog_brog(data, 1, 2)
end
)");
    enginetest::LogCapture log;
    ScramblerTwins twins(1, folder);
    Bytes bytes = {0x81, 0x07, 0xF0};
    EXPECT_TRUE(twins.client->Encrypt(bytes.data(), 3));
    // Byte 0 is turned left by 9, which is 1 in a byte: 0x81 gives 0x03, the two XOR calls on it
    // leaving no net change. Byte 1 is turned right by 2: 0x07 gives 0xC1. Byte 2 is XORed with
    // the low byte of 256 + 15: 0xF0 gives 0xFF.
    EXPECT_EQ(bytes, (Bytes{0x03, 0xC1, 0xFF}));
    EXPECT_TRUE(log.Contains("index 3 outside the packet of 3 bytes"));
    EXPECT_TRUE(log.Contains("index -1 outside"));
}

TEST(PacketScrambler, AFailingScriptStopsTheSendingSideAndOnlyLogsOnTheReceivingSide)
{
    testsupport::ScopedWorkDir dir;
    const std::string folder = ScriptsWithPear("function apple_eat2(data, length, outgoing) error('broken') end\n");
    ScramblerTwins twins(1, folder);
    enginetest::LogCapture log;
    Bytes bytes = Pattern(12, 3);
    // The false result tells the sender not to use the packet. Decrypt has no result, so on the
    // receiving side the log is the only sign of the failure.
    EXPECT_FALSE(twins.client->Encrypt(bytes.data(), 12));
    EXPECT_TRUE(log.Contains("apple_eat2"));
    EXPECT_TRUE(log.Contains("broken"));

    log.Lines().clear();
    twins.gate->Decrypt(bytes.data(), 12);
    EXPECT_TRUE(log.Contains("Exception raised from OnDecrypt()"));
}

TEST(PacketScrambler, MissingScriptsAreReportedAtLoadAndTheirCallsFail)
{
    testsupport::ScopedWorkDir dir;
    enginetest::LogCapture log;
    // The load errors are printed while the scrambler is being built, so the capture has to
    // surround the constructor.
    testing::internal::CaptureStdout();
    PacketScrambler scrambler("nowhere", ScramblerSettings{});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("load luc file nowhere/apple.luc error\n"), std::string::npos);
    EXPECT_NE(out.find("load luc file nowhere/pear.luc error\n"), std::string::npos);
    EXPECT_TRUE(log.Contains("script state A lacks apple_allot"));
    EXPECT_TRUE(log.Contains("script state B lacks apple_eat2"));

    // Seed and key switch the scrambler on; without them Encrypt would pass the packet through and
    // succeed, and the lacking functions would not be noticed.
    scrambler.Seed("ABCDEFGH");
    scrambler.SetLoginKey(1, kLoginKey);
    Bytes bytes = Pattern(8, 1);
    EXPECT_FALSE(scrambler.Encrypt(bytes.data(), 8));
}

TEST(LoadLucFile, ARunTimeErrorGoesToTheScriptsAlertOrElseToStandardError)
{
    testsupport::ScopedWorkDir dir;
    testsupport::WriteFile("fails.lua", "error('at run time')\n");
    // This file does not even compile, while the other compiles and fails when run. The two
    // failures are reported in different places.
    testsupport::WriteFile("broken.lua", "function (\n");
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadLucFile(L, "broken.lua"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "load luc file broken.lua error\n");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadLucFile(L, "fails.lua"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("at run time\n"), std::string::npos);

    // Once the script state defines _ALERT, the run-time message goes to it; here it is gathered
    // in a global string.
    luaL_dostring(L, "alerts = '' function _ALERT(m) alerts = alerts .. m end");
    EXPECT_FALSE(LoadLucFile(L, "fails.lua"));
    lua_getglobal(L, "alerts");
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("at run time"), std::string::npos);
    // Only the string just fetched is on the stack, so the failed loads left nothing behind.
    EXPECT_EQ(lua_gettop(L), 1);
    lua_close(L);
}
