#pragma once
// The two ends of a connection as two scramblers over the project's scripts,
// seeded by one challenge and switched on with one login key.
#include "net/scrambler/PacketScrambler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scramblertest {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kLoginKey[PacketScrambler::kLoginKeyBytes] = {0x13, 0xA7, 0x5C, 0xF0, 0x81, 0x2E};

std::string ProjectScripts();

struct ScramblerTwins {
    explicit ScramblerTwins(int32_t level = 1, const std::string& folder = ProjectScripts());

    // Scrambles on `from`, unscrambles on `to`; the wire bytes stay in `wire`.
    static Bytes Pass(PacketScrambler& from, PacketScrambler& to, const Bytes& plain, Bytes* wire = nullptr);

    std::unique_ptr<PacketScrambler> client;
    std::unique_ptr<PacketScrambler> gate;
};

// Bytes of that length with a pattern of the seed.
Bytes Pattern(size_t length, uint32_t seed);

} // namespace scramblertest
