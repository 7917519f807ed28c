/*
 * Builds two scramblers with the same seed and login key, and passes packets from one to the
 * other.
 */
#include "ScramblerTwins.h"

namespace scramblertest {

std::string ProjectScripts() { return GIX_SOURCE_DIR + "/gamedata/scripts/lua"; }

ScramblerTwins::ScramblerTwins(int32_t level, const std::string& folder)
    : client(std::make_unique<PacketScrambler>(folder, ScramblerSettings{})),
      gate(std::make_unique<PacketScrambler>(folder, ScramblerSettings{}))
{
    for (PacketScrambler* end : {client.get(), gate.get()}) {
        end->Seed("Kq7ZpW2mXy9RtB4n");
        end->SetLoginKey(level, kLoginKey);
    }
}

Bytes ScramblerTwins::Pass(PacketScrambler& from, PacketScrambler& to, const Bytes& plain, Bytes* wire)
{
    Bytes bytes = plain;
    if (!from.Encrypt(bytes.data(), static_cast<uint32_t>(bytes.size())))
        return {};
    // Decrypt works in place on the same buffer, so the scrambled bytes must be copied out first.
    if (wire)
        *wire = bytes;
    to.Decrypt(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

Bytes Pattern(size_t length, uint32_t seed)
{
    Bytes bytes(length);
    // Fixed 32-bit arithmetic makes the bytes repeatable: seed 0 starts at x = 1, and the first
    // byte is 0xC6.
    uint32_t x = seed * 2654435761u + 1;
    for (uint8_t& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

} // namespace scramblertest
