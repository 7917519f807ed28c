#pragma once
// Damaged copies of a valid sample: cut at every length, and with each byte
// flipped. Every copy is its own heap block of exactly its length, so that a
// read past its end shows under AddressSanitizer.
#include <string_view>
#include <vector>

template <typename Check>
void ForEachDamagedSample(std::string_view valid, Check check)
{
    for (size_t cut = 0; cut <= valid.size(); ++cut) {
        const std::vector<char> sample(valid.begin(), valid.begin() + cut);
        check(sample);
    }
    for (size_t at = 0; at < valid.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<char> sample(valid.begin(), valid.end());
            sample[at] = static_cast<char>(sample[at] ^ (1 << bit));
            check(sample);
        }
}
