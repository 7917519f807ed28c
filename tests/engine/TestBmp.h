/*
 * Loads a saved BMP through SDL and converts it to one fixed 32-bit layout, so pixel reads and
 * counts work alike whatever depth the file had; after a failed load the surface stays null and
 * IsLoaded has to be asked before the size or the pixels.
 */
#pragma once
// A saved BMP picture read back for a test.
#include <SDL.h>

#include <cstdint>

namespace enginetest {

// A saved BMP read back as 0xRRGGBB pixels.
class Bmp {
public:
    explicit Bmp(const char* file)
    {
        SDL_Surface* loaded = SDL_LoadBMP(file);
        if (!loaded)
            return;
        // This 1 x 1 surface only lends its pixel format to the conversion, with red in bits 16 to
        // 23 and no alpha mask.
        SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xff0000, 0xff00, 0xff, 0);
        m_surface = SDL_ConvertSurface(loaded, rgb->format, SDL_SWSURFACE);
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(loaded);
    }
    ~Bmp() { SDL_FreeSurface(m_surface); }
    Bmp(const Bmp&) = delete;
    Bmp& operator=(const Bmp&) = delete;

    bool IsLoaded() const { return m_surface != nullptr; }
    int Width() const { return m_surface->w; }
    int Height() const { return m_surface->h; }
    uint32_t At(int x, int y) const
    {
        const auto* row = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
    }
    // The right and lower edges are left out, so (0, 0, 2, 3) looks at 6 pixels; the rectangle
    // must lie inside the picture.
    int CountOtherThan(uint32_t rgb, int x1, int y1, int x2, int y2) const
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += At(x, y) != rgb;
        return n;
    }

private:
    SDL_Surface* m_surface = nullptr;
};

} // namespace enginetest
