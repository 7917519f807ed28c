#pragma once
// A test with the engine's screen open (320 x 240, 32 bits, headless) and
// the draw recorder on.
#include "EngineTestApp.h"
#include "support/Pictures.h"
#include "support/ScreenPixel.h"

#include "engine/VLRender.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace enginetest {

constexpr uint32_t kBackground = 0xff0a0a7d;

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
