#pragma once
// The game's texts are GBK bytes. A byte from 0x81 to 0xFE starts a two-byte
// character; every text helper asks this one test instead of the C locale.

namespace platform {

inline bool IsLeadByte(char c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}

// Whether a byte may follow a lead byte to complete a two-byte character.
inline bool IsTrailByte(char c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

} // namespace platform

#include <cstddef>

namespace platform {

// Whether text[index] starts a two-byte character. Trail bytes share the lead
// byte range, so the text is walked from its start.
inline bool IsLeadByteAt(const char* text, size_t length, size_t index)
{
    size_t i = 0;
    while (i < index && i < length)
        i += IsLeadByte(text[i]) ? 2 : 1;
    return i == index && index < length && IsLeadByte(text[index]);
}

} // namespace platform
