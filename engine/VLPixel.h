#pragma once
// One pixel of an SDL surface in its own format, 1 to 4 bytes wide, at an
// address the caller has checked.
#include <cstdint>

namespace Vexlor {

inline uint32_t ReadPixel(const uint8_t* at, int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: return *at;
    case 2: return *reinterpret_cast<const uint16_t*>(at);
    case 3: return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16;
    default: return *reinterpret_cast<const uint32_t*>(at);
    }
}

inline void WritePixel(uint8_t* at, int bytesPerPixel, uint32_t pixel)
{
    switch (bytesPerPixel) {
    case 1:
        *at = uint8_t(pixel);
        break;
    case 2:
        *reinterpret_cast<uint16_t*>(at) = uint16_t(pixel);
        break;
    case 3:
        at[0] = uint8_t(pixel);
        at[1] = uint8_t(pixel >> 8);
        at[2] = uint8_t(pixel >> 16);
        break;
    default:
        *reinterpret_cast<uint32_t*>(at) = pixel;
        break;
    }
}

} // namespace Vexlor
