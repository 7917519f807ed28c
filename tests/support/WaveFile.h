#pragma once
// A short WAV sound built in memory: a quiet tone of the given length, 16-bit
// mono PCM. Sound tests write it to a file or hand it over as bytes.
#include <cmath>
#include <cstdint>
#include <string>

namespace testsupport {

inline std::string MakeWave(int milliseconds, int rate = 22050, double frequency = 440.0)
{
    const uint32_t samples = static_cast<uint32_t>(static_cast<int64_t>(rate) * milliseconds / 1000);
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        const int16_t v = static_cast<int16_t>(3000 * std::sin(2 * M_PI * frequency * i / rate));
        data += static_cast<char>(v & 0xff);
        data += static_cast<char>((v >> 8) & 0xff);
    }
    const auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    const auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
        u32(static_cast<uint32_t>(rate)) + u32(static_cast<uint32_t>(rate) * 2) + u16(2) + u16(16) + "data" +
        u32(static_cast<uint32_t>(data.size())) + data;
}

} // namespace testsupport
