#pragma once
// The built-in noise step of the packet scrambler. Each direction keeps a
// four-byte key, seeded by the login challenge. The step XORs the first
// min(length / 4, 8) four-byte groups with the key; a packet of eight bytes
// or more then rolls the key on, from the scrambled bytes of its first two
// groups, so that both ends derive the same next key. The step never
// changes a packet's length.
#include <cstdint>

// The choices both ends of the connection must share.
struct NoiseSettings {
    // The key byte that scrambles each position of a group.
    uint8_t btKeyOfPosition[4] = {2, 0, 3, 1};
    // A constant of each key byte that enters its roll.
    uint8_t btRoll[4] = {0x5A, 0xC3, 0x17, 0x9E};
    // Where seed bit i stands in key byte i.
    uint8_t btSeedBitPlace[4] = {3, 6, 1, 4};
};

using NoiseKey = uint8_t[4];

// Key byte i keeps seed bit i at its place and is 0 elsewhere.
void InitNoise(int32_t seed, NoiseKey& key, const NoiseSettings& settings);
void EncryptNoise(NoiseKey& key, uint8_t* data, uint32_t length, const NoiseSettings& settings);
void DecryptNoise(NoiseKey& key, uint8_t* data, uint32_t length, const NoiseSettings& settings);
