#pragma once
// The game's rule for names typed by the player (accounts, characters,
// ships, mottos): letters, digits and GBK double-byte characters, nothing
// else; the full-width space is refused.
#include <cstdint>

// Checks the first `length` bytes (taken as an unsigned 16-bit count). An
// empty text passes; a zero byte or a double-byte character left open fails.
bool IsValidName(const char* text, uint16_t length);
