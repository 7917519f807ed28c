/*
 * Checks the XOR noise laid over a packet: how far it reaches, when its key rolls, how a seed
 * makes a key and whether two ends stay in step. The four-byte key is an array changed in place,
 * so the tests copy it with memcpy and compare it with SameKey.
 */
#include "net/scrambler/PacketNoise.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

// Counts up from 1 and wraps from 255 to 0 in longer packets.
std::vector<uint8_t> Counting(size_t length)
{
    std::vector<uint8_t> bytes(length);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

bool SameKey(const NoiseKey& a, const NoiseKey& b) { return std::memcmp(a, b, 4) == 0; }

} // namespace

TEST(PacketNoise, XorsWholeGroupsUpToThirtyTwoBytesAndRollsOnlyFromEightBytes)
{
    const NoiseSettings settings;
    const struct {
        size_t length;
        size_t changedUpTo;
        bool rolls;
    } kCases[] = {{3, 0, false}, {4, 4, false}, {7, 4, false}, {8, 8, true}, {40, 32, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.length);
        // No key byte is zero, as a XOR with zero would look like an untouched byte.
        NoiseKey key = {0x11, 0x22, 0x44, 0x88};
        NoiseKey before;
        std::memcpy(before, key, 4);
        std::vector<uint8_t> data = Counting(c.length);
        const std::vector<uint8_t> plain = data;
        EncryptNoise(key, data.data(), static_cast<uint32_t>(data.size()), settings);
        for (size_t i = 0; i < c.length; ++i)
            EXPECT_EQ(data[i] != plain[i], i < c.changedUpTo) << "byte " << i;
        EXPECT_EQ(!SameKey(key, before), c.rolls);
    }
}

TEST(PacketNoise, OneSeedGivesEqualKeysOfItsFourLowestBits)
{
    const NoiseSettings settings;
    NoiseKey send, receive, other;
    InitNoise(0x12345679, send, settings);
    InitNoise(0x12345679, receive, settings);
    EXPECT_TRUE(SameKey(send, receive));
    InitNoise(0x00000009, other, settings);
    EXPECT_TRUE(SameKey(send, other)) << "only the four lowest bits count";
    // 9 is 1001 in binary: key bytes 0 and 3 have one bit set, bytes 1 and 2 none.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(__builtin_popcount(send[i]), (0x9 >> i) & 1) << "key byte " << i;
}

TEST(PacketNoise, TwinKeysRestoreEveryPacketAndStayEqual)
{
    const NoiseSettings settings;
    NoiseKey sender, receiver;
    InitNoise(-7, sender, settings);
    InitNoise(-7, receiver, settings);
    // The lengths lie around the limits of 8 and 32, and the keys carry over, so one missed roll
    // would spoil the next packets.
    for (size_t length : {0u, 3u, 7u, 8u, 9u, 31u, 32u, 33u, 300u}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> data = Counting(length);
        const std::vector<uint8_t> plain = data;
        EncryptNoise(sender, data.data(), static_cast<uint32_t>(length), settings);
        DecryptNoise(receiver, data.data(), static_cast<uint32_t>(length), settings);
        EXPECT_EQ(data, plain);
        EXPECT_TRUE(SameKey(sender, receiver));
    }
}
