/*
 * XORs a packet in place with a four-byte key and takes the key of the next packet from the
 * scrambled bytes. InitNoise sets a key once; from then on each EncryptNoise or DecryptNoise may
 * advance it, so both ends must handle the same packets in the same order.
 */
#include "net/scrambler/PacketNoise.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kMaxGroups = 8;
constexpr uint32_t kRollLength = 8;

void XorGroups(const NoiseKey& key, uint8_t* data, uint32_t length, const NoiseSettings& settings)
{
    // Length 10 gives 2 groups and leaves the last 2 bytes as they are; length 40 is capped at 8
    // groups.
    const uint32_t groups = std::min(length / 4, kMaxGroups);
    for (uint32_t g = 0; g < groups; ++g)
        for (uint32_t p = 0; p < 4; ++p)
            data[g * 4 + p] ^= key[settings.btKeyOfPosition[p] & 3];
}

// The next key from the scrambled bytes of the first two groups.
void NextKey(const uint8_t* scrambled, const NoiseSettings& settings, NoiseKey& next)
{
    for (uint32_t p = 0; p < 4; ++p) {
        // The order must be a permutation of 0 to 3, or some byte of next is never written.
        const uint8_t k = settings.btKeyOfPosition[p] & 3;
        next[k] = static_cast<uint8_t>(scrambled[p] ^ scrambled[4 + p] ^ settings.btRoll[k]);
    }
}

} // namespace

void InitNoise(int32_t seed, NoiseKey& key, const NoiseSettings& settings)
{
    for (uint32_t i = 0; i < 4; ++i) {
        // Seed 5 has bits 0 and 2 set; with the default places 3, 6, 1, 4 the key becomes {8, 0,
        // 2, 0}.
        const uint32_t bit = (static_cast<uint32_t>(seed) >> i) & 1u;
        key[i] = static_cast<uint8_t>(bit << (settings.btSeedBitPlace[i] & 7));
    }
}

void EncryptNoise(NoiseKey& key, uint8_t* data, uint32_t length, const NoiseSettings& settings)
{
    XorGroups(key, data, length, settings);
    if (length >= kRollLength)
        NextKey(data, settings, key);
}

void DecryptNoise(NoiseKey& key, uint8_t* data, uint32_t length, const NoiseSettings& settings)
{
    NoiseKey next;
    // Taken before the XOR below overwrites the scrambled bytes, and stored only once the old key
    // has been used.
    if (length >= kRollLength)
        NextKey(data, settings, next);
    XorGroups(key, data, length, settings);
    if (length >= kRollLength)
        std::memcpy(key, next, sizeof(next));
}
