/*
 * Checks the two keys a GameConfig carries: their built-in values, their replacement from the
 * configuration text, and the refusal of a malformed stringset_key.
 */
#include "base/GameConfig.h"

#include "ConfigText.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GameConfigKeys, DefaultsAreTheBuiltInKeys)
{
    const GameConfig config;
    const uint8_t kKey[8] = {0xA7, 0x3C, 0xE1, 0x09, 0x5B, 0xD4, 0x62, 0xF8};
    EXPECT_EQ(std::memcmp(config.m_StringSetKey, kKey, 8), 0);
    EXPECT_STREQ(config.m_szPasswordKey,
                 "Qx7Lm2Tz9Wv4Rk8Hn3Gp6Jd1Yb5Fs0Nc7Uq2Mh9Ze4Ko8Xr3Bt6Iw1Pa5Ev0Sy8Oj2Dl7Cf4Ag9H");
}

TEST(GameConfigKeys, FileSetsBothKeysAndABadMessageTableKeyKeepsTheDefault)
{
    const GameConfig set = LoadConfigText("stringset_key = 0011223344556677\npassword_key = abc\n");
    // Sixteen hex digits give eight raw bytes. The first is zero, so only memcmp can compare them;
    // a string comparison would stop there.
    const uint8_t kSet[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    EXPECT_EQ(std::memcmp(set.m_StringSetKey, kSet, 8), 0);
    EXPECT_STREQ(set.m_szPasswordKey, "abc");

    // The first value is one byte short; the second has the right length but ends in a pair that
    // is not hex.
    for (const char* bad : {"stringset_key = 00112233445566\n", "stringset_key = 00112233445566zz\n"}) {
        SCOPED_TRACE(bad);
        const GameConfig kept = LoadConfigText(bad);
        EXPECT_EQ(std::memcmp(kept.m_StringSetKey, GameConfig().m_StringSetKey, 8), 0);
    }
}
