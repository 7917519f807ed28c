#pragma once
// The engine's screen open headless with the world view looking from an eye
// at a target; the view, eye and target that were current come back when it
// goes. For the tests that link the engine.
#include "engine/VLRender.h"

#include <SDL.h>

namespace testsupport {

class ScopedHeadlessView {
public:
    ScopedHeadlessView(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
    {
        using Vexlor::g_Render;
        m_open = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && g_Render.OpenScreen(320, 240, 32, false);
        m_savedView = g_Render.GetCurrentView();
        g_Render.SetCurrentView(1, 0);
        m_savedEye = g_Render.GetEye();
        m_savedTarget = g_Render.GetLookTarget();
        g_Render.LookAt(eye, target, 1);
    }
    ~ScopedHeadlessView()
    {
        using Vexlor::g_Render;
        g_Render.LookAt(m_savedEye, m_savedTarget, 1);
        g_Render.SetCurrentView(m_savedView, 0);
        g_Render.CloseScreen();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    ScopedHeadlessView(const ScopedHeadlessView&) = delete;
    ScopedHeadlessView& operator=(const ScopedHeadlessView&) = delete;

    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
    int m_savedView = 1;
    D3DXVECTOR3 m_savedEye;
    D3DXVECTOR3 m_savedTarget;
};

} // namespace testsupport
