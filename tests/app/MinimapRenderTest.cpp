// The application's drawing step draws the minimap of a world scene on the
// sample harbour while the minimap is shown: its tiles from the map's pack,
// the icons of the characters around, the main character's arrow and the V
// of the camera, inside the minimap's viewport.
#include "support/AppFixture.h"
#include "support/PlaceCharacter.h"
#include "support/SceneRoad.h"

#include "app/CCameraCtrl.h"
#include "engine/VLRender.h"
#include "gui/controls/C3DCompent.h"
#include "gui/core/CCompent.h"
#include "gui/core/CForm.h"
#include "scene/CLargerMap.h"
#include "scene/CMinimap.h"
#include "support/SourceTree.h"
#include "ui/CMiniMapMgr.h"
#include "world/CCharacter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Vexlor::g_Render;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

// An initialised 320 by 240 application with the harbour scene, three characters and a minimap
// control. SetUp prepares what a frame needs but leaves the minimap hidden; MinimapDraws renders
// one frame and hands back what fell inside the minimap, which the tests then check entry by
// entry.
class MinimapRenderTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        const fs::path data = fs::path(GIX_SOURCE_DIR) / "gamedata";
        // The folders are relative paths, so the sample data lands in the working directory. It
        // has to be there before Init and the scene start loading.
        for (const char* folder : {"map", "texture/minimap", "texture/ui/minimap"}) {
            fs::create_directories(folder);
            fs::copy(data / folder, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        g_pGameApp = &m_app;
        ASSERT_TRUE(m_app.Init(nullptr, "Gix", 320, 240, 32, 0));
        SceneDesc desc;
        desc.nMaxCha = 4;
        m_scene = OpenHarbourScene(desc);
        ASSERT_NE(m_scene, nullptr);
        // Positions go in as hundredths of a world unit: 22000, 18000 comes back as 220, 180 when
        // the first test checks the minimap's eye.
        AddCha(0, 22000, 18000, CCharacter::kCtrlPlayer);
        m_scene->SetMainCha(0);
        AddCha(1, 22500, 18000, CCharacter::kCtrlNPC)->SetNpcType(3);
        AddCha(2, 21000, 17000, CCharacter::kCtrlMonster);

        // The GUI owns its objects and deletes them when the application ends.
        auto* form = new GUI::CForm("frmMinimapTest");
        auto* rect = new GUI::CCompent(*form);
        rect->SetPos(10, 10);
        rect->SetSize(128, 128);
        form->Refresh();
        rect->Refresh();
        // The control is laid out and registered before OnResetDevice, so that the minimap can
        // take its place and size from it.
        g_stMiniMapMgr.SetControls(rect, nullptr);
        CGameScene::OnResetDevice();
        if (CCameraCtrl* camera = m_app.GetMainCam()) {
            *GetCameraTypeEntry(kCameraLand) = CameraTypeEntry{10, 10, 10, 10, 30, 30, 33, 33, 0};
            // Starting the camera at the main character makes its reference point 220, 180, which
            // the minimap has to follow.
            const D3DXVECTOR3 at = CGameScene::GetMainCha()->GetPos();
            camera->InitType(kCameraLand, &at);
        }
    }
    void TearDown() override
    {
        // The manager was given plain pointers to controls that die with the application, so they
        // are taken out before End.
        g_stMiniMapMgr.SetControls(nullptr, nullptr);
        CGameScene::OnLostDevice();
        m_app.End();
        AppFixture::TearDown();
    }

    CCharacter* AddCha(int poolId, int x, int y, int ctrlType)
    {
        return scenetest::PlaceCharacter(*m_scene, poolId, x, y, ctrlType);
    }

    // What one frame drew inside the minimap's viewport.
    std::vector<VLDrawCall> MinimapDraws()
    {
        g_Render.GetRecorder().Enable(true);
        // The qualified name calls the VLGameApp version directly, without virtual dispatch.
        m_app.VLGameApp::Render();
        g_Render.GetRecorder().Enable(false);
        std::vector<VLDrawCall> inside;
        bool in = false;
        for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls()) {
            // A viewport whose corner is (182, 10) starts the collecting, and one with another
            // corner stops it. The viewport calls themselves are left out, so index 0 is the first
            // thing drawn inside.
            if (call.kind == VLDrawKind::Viewport)
                in = call.x1 == m_minimapLeft && call.y1 == 10;
            else if (in)
                inside.push_back(call);
        }
        return inside;
    }

    CGameApp m_app;
    CGameScene* m_scene = nullptr;
    // Placed from the screen's right edge as far as the control from its left.
    const int m_minimapLeft = 320 - 10 - 128;
};

} // namespace

TEST_F(MinimapRenderTest, TheDrawingStepDrawsTheShownMinimapOfTheWorldScene)
{
    ASSERT_NE(CGameScene::GetMinimap(), nullptr);
    EXPECT_NE(CGameScene::GetMinimap()->GetPack(), nullptr) << "the sample harbour's pack";
    EXPECT_TRUE(MinimapDraws().empty()) << "not shown";

    m_scene->ShowMinimap(1);
    const std::vector<VLDrawCall> drawn = MinimapDraws();
    // The 14 draws come in a fixed order: tiles at 0 to 8, with the middle one at 4, icons at 9
    // and 10, the arrow at 11 and the two line lists at 12 and 13. One more character near the
    // player would shift the later indices.
    ASSERT_EQ(drawn.size(), 9u + 2u + 1u + 2u);
    // Tile (5, 4) of the start point in the middle, its neighbours around.
    EXPECT_EQ(drawn[4].text, "sm_5_4.bmp");
    EXPECT_EQ(drawn[0].text, "sm_4_3.bmp");
    EXPECT_EQ(drawn[8].text, "texture\\ui\\minimap\\mapsea.bmp") << "east of the island: no tile";
    EXPECT_EQ(drawn[9].text, "texture\\ui\\minimap\\3.tga") << "the NPC";
    EXPECT_EQ(drawn[10].colour, 0xFFFF0000u) << "the monster";
    EXPECT_EQ(drawn[11].text, "texture\\ui\\minimap\\arraw.tga");
    EXPECT_EQ(drawn[12].world.primitiveType, uint32_t(D3DPT_LINELIST));
    EXPECT_EQ(drawn[13].world.primitiveType, uint32_t(D3DPT_LINELIST));
    const D3DXVECTOR3& eye = CGameScene::GetMinimap()->GetEye();
    EXPECT_FLOAT_EQ(eye.x, 220.0f) << "the minimap follows the camera's reference point";
    EXPECT_FLOAT_EQ(eye.y, 180.0f);

    apptest::LeaveScene();
    EXPECT_TRUE(MinimapDraws().empty()) << "no scene, no minimap";
}

TEST_F(MinimapRenderTest, TheLoadingEndMakesTheMapWindowsAndPutsTheCameraBehindTheMainCharacter)
{
    auto* form = new GUI::CForm("frmBigmapTest");
    auto* big = new GUI::C3DCompent(*form);
    big->SetPos(20, 30);
    big->SetSize(200, 150);
    form->Refresh();
    big->Refresh();
    // SetControls sets both controls at once, so the minimap's is passed again; a null there would
    // take it away.
    g_stMiniMapMgr.SetControls(g_stMiniMapMgr.GetMinimapRect(), big);
    // With the minimap dropped first, the one found after LoadingCall must have been made by it.
    CGameScene::OnLostDevice();
    ASSERT_EQ(CGameScene::GetMinimap(), nullptr);

    // The second round starts with the map windows of the first still in place, so LoadingCall is
    // also checked when repeated.
    for (const auto& [chaType, cameraType] : {std::pair{1, int(kCameraLandRotate)}, std::pair{2, int(kCameraShipRotate)}}) {
        SCOPED_TRACE(chaType);
        CGameScene::GetMainCha()->SetChaType(chaType);
        m_scene->LoadingCall();
        ASSERT_NE(CGameScene::GetMinimap(), nullptr);
        EXPECT_EQ(CGameScene::GetMinimap()->GetLeft(), m_minimapLeft);
        ASSERT_NE(CGameScene::GetLargerMap(), nullptr);
        // Left 20 plus width 200.
        EXPECT_EQ(CGameScene::GetLargerMap()->GetRight(), 220);
        CCameraCtrl* camera = m_app.GetMainCam();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->GetType(), cameraType);
        EXPECT_EQ(camera->GetFollowID(), 0);
    }

    // The loop left a minimap behind, so the null below shows that LoadingCall drops the old one
    // too.
    g_stMiniMapMgr.SetControls(nullptr, big);
    m_scene->LoadingCall();
    EXPECT_EQ(CGameScene::GetMinimap(), nullptr) << "no minimap control: no minimap";
    EXPECT_NE(CGameScene::GetLargerMap(), nullptr);
}
