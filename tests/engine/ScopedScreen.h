#pragma once
// The engine's screen open (headless unless the test runs on a display)
// while it lives; closed again, with SDL's video, when it ends.
#include "engine/VLRender.h"

#include <SDL.h>

namespace enginetest {

class ScopedScreen {
public:
    ScopedScreen(int width = 320, int height = 240)
        : m_open(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && Vexlor::g_Render.OpenScreen(width, height, 32, false))
    {
    }
    ~ScopedScreen()
    {
        Vexlor::g_Render.CloseScreen();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

} // namespace enginetest
