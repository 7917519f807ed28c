#pragma once
// The scrambler's choices that both ends of the connection must share, read
// from the developer configuration ("scripts/gix.cfg"):
//   scrambler_handshake = 753        multiplier of the handshake constant
//   scrambler_key_order = 2,0,3,1    key byte of each position of a group
//   scrambler_roll = 90,195,23,158   roll constant of each key byte
//   scrambler_seed_bits = 3,6,1,4    where seed bit i stands in key byte i
// Keys left out keep these values.
#include "net/scrambler/PacketNoise.h"

#include <cstdint>

struct ScramblerSettings {
    static constexpr int32_t kClientVersion = 133;

    int32_t nHandshakeMultiplier = 753;
    NoiseSettings noise;

    // The low 16 bits of the client version times the multiplier, signed.
    int16_t HandshakeConstant() const;
};

// Reads the scrambler's keys of the file over `settings`. A missing file
// keeps them all; a wrong value is logged and keeps its key's value.
void LoadScramblerSettings(const char* path, ScramblerSettings& settings);
