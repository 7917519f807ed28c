#pragma once
// Game randomness with the range the game's rules were written for (0..32767),
// seedable so that tests repeat. Keys and session secrets never come from here:
// they come from SecureRandom.
#include <cstddef>
#include <cstdint>

namespace platform {

constexpr int kRandMax = 32767;

int Rand();
void SRand(uint32_t seed);

// Fills the buffer from the kernel's random source; false when it cannot.
[[nodiscard]] bool SecureRandom(void* buffer, size_t size);

} // namespace platform
