#pragma once
// A test with the engine's screen open (320 x 240, 32 bits, headless) and
// the draw recorder on.
#include "EngineTestApp.h"
#include "support/Pictures.h"

#include "engine/VLRender.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace enginetest {

constexpr uint32_t kBackground = 0xff0a0a7d;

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
