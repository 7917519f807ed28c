/*
 * Checks what the scene does when the output device is lost and reset: the pick box, the marker
 * box and the two map windows are released or made again. The fixture opens a headless screen and
 * registers the scene's two device callbacks, so one test drives them through the engine's reset
 * while the other calls them directly. The map windows take their places from the controls held by
 * the global map manager, which the tests share, so each test must end with that manager emptied.
 */
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"
#include "support/ScopedScreen.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "engine/VLSprite.h"
#include "gui/controls/C3DCompent.h"
#include "gui/core/CForm.h"
#include "scene/CLargerMap.h"
#include "scene/CMinimap.h"
#include "support/SavedValue.h"
#include "ui/CMiniMapMgr.h"
#include "world/CHelperBox.h"

#include <memory>

using Vexlor::g_Render;

namespace {

// The engine's screen open (headless, 320 pixels wide) and the map
// controls put back when the test ends.
class SceneDeviceTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        m_pScreen = std::make_unique<enginetest::ScopedScreen>();
        ASSERT_TRUE(m_pScreen->IsOpen());
        // The callbacks are what carry lwResetOutputDevice over to the scene; without them the
        // first test's reset would leave the boxes and maps untouched.
        Vexlor::lwRegisterOutputLoseDeviceProc(&CGameScene::OnLostDevice);
        Vexlor::lwRegisterOutputResetDeviceProc(&CGameScene::OnResetDevice);
    }
    void TearDown() override
    {
        // The controls are locals of the test body and already gone here, so the global manager
        // must not keep their addresses. The device objects go next, while the screen is still
        // open.
        g_stMiniMapMgr.SetControls(nullptr, nullptr);
        CGameScene::OnLostDevice();
        m_pScreen.reset();
        SceneTestDir::TearDown();
    }

    std::unique_ptr<enginetest::ScopedScreen> m_pScreen;
};

} // namespace

TEST_F(SceneDeviceTest, AResetMakesThePickBoxAndTheMapWindowsAgainForTheCurrentScene)
{
    GUI::CForm form;
    GUI::CCompent minimapRect(form);
    minimapRect.SetPos(20, 30);
    minimapRect.SetSize(100, 60);
    GUI::C3DCompent bigmap(form);
    bigmap.SetPos(40, 50);
    bigmap.SetSize(200, 150);
    form.SetPos(5, 6);
    form.Refresh();
    minimapRect.Refresh();
    bigmap.Refresh();
    g_stMiniMapMgr.SetControls(&minimapRect, &bigmap);

    testsupport::SavedValue<CGameApp*> noApp(g_pGameApp, nullptr);
    // The maps must come back both without a scene, where GetCurScene is the expected value too,
    // and with one.
    for (bool withScene : {false, true}) {
        SCOPED_TRACE(withScene);
        if (withScene)
            apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc("", 0, 0, 0, 0)));
        // These settings differ from the ones checked below, so the checks pass only if the reset
        // set the box up anew.
        g_PickBox.SetColor(0xff00ff00);
        g_PickBox.SetIsWireframe(1);
        g_PickBox.SetShowLine(false);
        Vexlor::lwResetOutputDevice();

        ASSERT_TRUE(g_PickBox.GetVertexBuffer());
        EXPECT_EQ(reinterpret_cast<const CHelperBox::Vertex*>(g_PickBox.GetVertexBuffer()->GetBytes())->z, 1.0f)
            << "half-size 0.5";
        EXPECT_EQ(g_PickBox.GetColor(), 0xffff0000u);
        EXPECT_EQ(g_PickBox.GetIsWireframe(), 0);
        EXPECT_TRUE(g_PickBox.IsShowLine());

        const CMinimap* minimap = CGameScene::GetMinimap();
        ASSERT_NE(minimap, nullptr);
        EXPECT_EQ(minimap->GetScene(), CGameApp::GetCurScene());
        EXPECT_EQ(minimap->GetDevice(), g_Render.GetDevice());
        // A square as wide as the control, placed from the screen's right.
        EXPECT_EQ(minimap->GetLeft(), 320 - 20 - 100);
        EXPECT_EQ(minimap->GetTop(), 30);
        EXPECT_EQ(minimap->GetRight(), 320 - 20);
        // 30 + 100: the control's width sets the height too, as its own height of 60 would give
        // 90.
        EXPECT_EQ(minimap->GetBottom(), 130);
        const CLargerMap* larger = CGameScene::GetLargerMap();
        ASSERT_NE(larger, nullptr);
        EXPECT_EQ(larger->GetScene(), CGameApp::GetCurScene());
        // The form's position is added to the control's: 40 + 5 and 50 + 6, then 200 and 150 for
        // the far edges.
        EXPECT_EQ(larger->GetLeft(), 45);
        EXPECT_EQ(larger->GetTop(), 56);
        EXPECT_EQ(larger->GetRight(), 245);
        EXPECT_EQ(larger->GetBottom(), 206);
    }
    apptest::LeaveScene();
}

TEST_F(SceneDeviceTest, ALossLetsGoOfEverythingAndAMissingControlLeavesItsWindowAbsent)
{
    CGameApp app;
    testsupport::SavedValue<CGameApp*> savedApp(g_pGameApp, &app);
    // This test hands no controls to the map manager, so the boxes are made while both map
    // pointers stay null.
    CGameScene::OnResetDevice();
    EXPECT_TRUE(g_PickBox.GetVertexBuffer());
    EXPECT_TRUE(g_MarkerBox.GetVertexBuffer()) << "the marker list made its box again";
    EXPECT_EQ(g_MarkerBox.GetColor(), 0xff00ffffu);
    EXPECT_EQ(CGameScene::GetMinimap(), nullptr);
    EXPECT_EQ(CGameScene::GetLargerMap(), nullptr);

    EXPECT_EQ(CGameScene::OnLostDevice(), 1);
    EXPECT_FALSE(g_PickBox.GetVertexBuffer());
    EXPECT_FALSE(g_MarkerBox.GetVertexBuffer());
}
