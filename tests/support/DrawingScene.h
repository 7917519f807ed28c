#pragma once
// A test's scene: it draws what the test hands it (nothing until then) and
// otherwise holds its characters as any scene does. It has no map, so the
// 3D cursor has no ground to lie on.
#include "app/CGameApp.h"
#include "scene/CGameScene.h"

#include <functional>
#include <utility>

namespace guitest {

class DrawingScene : public CGameScene {
public:
    explicit DrawingScene(const SceneDesc& desc) : CGameScene(desc) {}
    void SetDraw(std::function<void()> draw) { m_draw = std::move(draw); }
    bool _Init() override
    {
        if (!CGameScene::_Init())
            return false;
        if (g_pGameApp)
            g_pGameApp->GetCursor3D()->Clear();
        return true;
    }
    void FrameMove(uint32_t) override {}
    void Render() override
    {
        if (m_draw)
            m_draw();
    }

private:
    std::function<void()> m_draw;
};

} // namespace guitest
