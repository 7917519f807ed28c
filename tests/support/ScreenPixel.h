/*
 * Reads a pixel back from the engine's screen.
 */
#pragma once
#include "engine/VLRender.h"

#include <SDL.h>

#include <cstdint>

namespace enginetest {

// The screen's pixel as 0xRRGGBB.
inline uint32_t ScreenPixel(int x, int y)
{
    SDL_Surface* screen = Vexlor::g_Render.GetScreen();
    // Rows are pitch bytes apart, pixels 4 bytes; the caller keeps x and y inside the surface.
    const auto* at = static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch + x * 4;
    uint8_t r, g, b;
    SDL_GetRGB(*reinterpret_cast<const uint32_t*>(at), screen->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

} // namespace enginetest
