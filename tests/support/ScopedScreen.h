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

// The screen open with the world view looking from an eye at a target; the
// view, eye and target that were current come back when it ends.
class ScopedWorldView : public ScopedScreen {
public:
    ScopedWorldView(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
    {
        using Vexlor::g_Render;
        m_savedView = g_Render.GetCurrentView();
        g_Render.SetCurrentView(1, 0);
        m_savedEye = g_Render.GetEye();
        m_savedTarget = g_Render.GetLookTarget();
        g_Render.LookAt(eye, target, 1);
    }
    ~ScopedWorldView()
    {
        using Vexlor::g_Render;
        g_Render.LookAt(m_savedEye, m_savedTarget, 1);
        g_Render.SetCurrentView(m_savedView, 0);
    }

private:
    int m_savedView = 1;
    D3DXVECTOR3 m_savedEye;
    D3DXVECTOR3 m_savedTarget;
};

} // namespace enginetest
