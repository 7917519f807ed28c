#include "support/SceneRoad.h"

#include <gtest/gtest.h>

namespace apptest {

namespace {

template <class Step> auto WithApp(Step step)
{
    if (g_pGameApp)
        return step(*g_pGameApp);
    CGameApp bare;
    return step(bare);
}

} // namespace

CGameScene* EnterScene(std::unique_ptr<CGameScene> scene, bool showLoading)
{
    CGameScene* entering = scene.get();
    const bool entered = WithApp([&](CGameApp& app) { return app.GotoScene(entering, true, showLoading); });
    // The switch owns the scene once it is current, whether or not it started.
    if (CGameApp::GetCurScene() == entering)
        (void)scene.release();
    EXPECT_TRUE(entered);
    return entered ? entering : nullptr;
}

void LeaveScene()
{
    WithApp([](CGameApp& app) { app.End(); });
}

} // namespace apptest
