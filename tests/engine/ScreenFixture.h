#pragma once
// A test with the engine's screen open (320 x 240, 32 bits, headless) and
// the draw recorder on, and a reader of saved BMP pictures.
#include "EngineTestApp.h"

#include "engine/VLRender.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace enginetest {

constexpr uint32_t kBackground = 0xff0a0a7d;

// A saved BMP read back as 0xRRGGBB pixels.
class Bmp {
public:
    explicit Bmp(const char* file)
    {
        SDL_Surface* loaded = SDL_LoadBMP(file);
        if (!loaded)
            return;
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

// The screen's pixel as 0xRRGGBB.
inline uint32_t ScreenPixel(int x, int y)
{
    SDL_Surface* screen = Vexlor::g_Render.GetScreen();
    const auto* at = static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch + x * 4;
    uint8_t r, g, b;
    SDL_GetRGB(*reinterpret_cast<const uint32_t*>(at), screen->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

class ScreenFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override
    {
        RegisterTestClass();
        ASSERT_TRUE(m_app.Init(nullptr, kClassName, kWidth, kHeight, 32, 0));
        Vexlor::g_Render.SetBackgroundColor(kBackground);
        Vexlor::g_Render.GetRecorder().Enable(true);
    }
    void TearDown() override
    {
        Vexlor::g_Render.GetRecorder().Enable(false);
        m_app.End();
    }

    TestApp m_app;
};

} // namespace enginetest
