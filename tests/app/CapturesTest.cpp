// The minimap tile capture walks its area over the sample harbour and
// writes tiles that the pack tool packs and the minimap reads back.
#include "support/AppFixture.h"
#include "support/PlaceCharacter.h"

#include "base/CPackFile.h"
#include "engine/CVLResManger.h"
#include "engine/VLMap.h"
#include "engine/VLPicture.h"
#include "engine/VLRender.h"
#include "platform/MessageBox.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CPoseSet.h"
#include "tables/CRawDataSet.h"
#include "tables/CSceneObjSet.h"
#include "world/CharacterActionTable.h"

#include "support/SavedValue.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWolf = 103;

// Runs a real CGameApp over the sample harbour in a 320 by 240 window and drives the capture by
// hand, on a clock that the test moves itself. Message boxes are collected in m_Boxes and answered
// with OK, so none of them waits for a click.
class CapturesTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The sample's tables and models: a tile draws the harbour's objects,
        // and a wolf may stand in it.
        const fs::path data = fs::path(GIX_SOURCE_DIR) / "gamedata";
        // The targets are relative, so the copies land in the current directory, where the table
        // loads below look for them. Without overwrite_existing the copy would fail on a file that
        // is already there.
        for (const char* folder : {"map", "model", "effect", "scripts/table", "scripts/txt"})
            fs::copy(data / folder, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        g_bBinaryTable = false;
        // A failed ASSERT ends SetUp and skips the test body, but TearDown still runs, so it can
        // meet an app that was never initialised.
        ASSERT_TRUE(m_objectSet.LoadRawDataInfo("scripts/table/sceneobjinfo", false));
        ASSERT_TRUE(m_chaSet.LoadRawDataInfo("scripts/table/Characterinfo", false));
        ASSERT_TRUE(m_itemSet.LoadRawDataInfo("scripts/table/iteminfo", false));
        ASSERT_TRUE(m_poseSet.LoadRawDataInfo("scripts/table/characterposeinfo", false));
        ASSERT_TRUE(LoadChaActionTable());
        // The lambda keeps a pointer to this fixture, so TearDown has to take it out again before
        // the fixture goes.
        platform::SetMessageBoxPresenter([this](const char* text, const char* caption, uint32_t) {
            m_Boxes.push_back(std::string(caption) + ": " + text);
            return int(platform::IDOK);
        });
        g_pGameApp = &m_app;
        ASSERT_TRUE(m_app.Init(nullptr, "Gix", 320, 240, 32, 0));
        SceneDesc desc;
        desc.nMaxCha = 4;
        desc.nMaxObj = 40;
        desc.nMaxEff = 8;
        m_scene = OpenHarbourScene(desc);
        ASSERT_NE(m_scene, nullptr);
        scenetest::PlaceCharacter(*m_scene, 0, 1000, 1000, CCharacter::kCtrlPlayer);
        m_scene->SetMainCha(0);
    }
    void TearDown() override
    {
        // Re-centring the camera hands the renderer the camera's view.
        Vexlor::g_Render.SetWorldViewFOV(m_fSavedFov);
        // The app ends while the presenter is still in place, so a box raised during shutdown also
        // lands in m_Boxes.
        m_app.End();
        platform::SetMessageBoxPresenter(nullptr);
        AppFixture::TearDown();
    }

    // Steps the capture with 0.6 s frames until it switches itself off;
    // the tiles it wrote.
    int CaptureAll()
    {
        int written = 0;
        // Forty steps are 24 seconds of the test's clock. The bound lets a capture that stays on
        // fail the caller's check instead of looping forever.
        for (int step = 0; step < 40 && m_app.IsEnableSpSmMap(); ++step) {
            m_tick += 600;
            Vexlor::ResMgr.FrameMove(m_tick);
            written += m_app.CaptureMinimapTile(m_scene->GetTerrain());
        }
        return written;
    }

    // Members are built before SetUp changes the flag, and destroyed in reverse order, so the
    // tables declared here outlive m_app.
    testsupport::SavedValue<bool> m_savedBinary{g_bBinaryTable};
    CSceneObjSet m_objectSet{0, 1000};
    CChaRecordSet m_chaSet{0, 1200, 128};
    CItemRecordSet m_itemSet{0, 6000, 128};
    CPoseSet m_poseSet{0, 60};
    float m_fSavedFov = Vexlor::g_Render.GetWorldViewFOV();
    CGameApp m_app;
    CGameScene* m_scene = nullptr;
    std::vector<std::string> m_Boxes;
    // In milliseconds. Each test hands this value to FrameMove once before CaptureAll, whose first
    // step then comes at 1600.
    uint32_t m_tick = 1000;
};

TEST_F(CapturesTest, TheMinimapCaptureWritesTilesThePackToolPacksAndTheMinimapReads)
{
    // Two tiles across the island from (160, 160): 40-metre tiles centred
    // at x 180 and 220, y 180.
    m_app.SetMinimapShotArea(160, 160, 2, 1);
    EXPECT_FLOAT_EQ(m_app.GetMinimapShotCursor().fCurX, 180.0f);
    // The end lies one tile past the last centre: 180 + 2 * 40 = 260, so the centres 180 and 220
    // are taken and 260 is not.
    EXPECT_FLOAT_EQ(m_app.GetMinimapShotCursor().fEndX, 260.0f);
    m_app.EnableSprintSmMap(1);
    Vexlor::ResMgr.FrameMove(m_tick);
    EXPECT_EQ(CaptureAll(), 2);
    EXPECT_FALSE(m_app.IsEnableSpSmMap()) << "the capture ends itself after its area";
    ASSERT_EQ(m_Boxes.size(), 1u) << m_Boxes.front();
    // rfind from position 0 can only match at the start, so this checks the caption that the
    // presenter put before the text.
    EXPECT_EQ(m_Boxes[0].rfind("INFO: ", 0), 0u);
    EXPECT_FLOAT_EQ(CGameScene::GetMainCha()->GetPos().x, 180.0f) << "back at the start point";

    // The numbers match the tile's column and row in 40-metre steps: x 160 / 40 = 4 and 200 / 40 =
    // 5, y 160 / 40 = 4.
    for (const char* tile : {"texture/minimap/harbor/sm_4_4.bmp", "texture/minimap/harbor/sm_5_4.bmp"}) {
        SCOPED_TRACE(tile);
        const Vexlor::VLSurfacePtr picture = Vexlor::LoadPictureFile(tile);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->w, 256);
        EXPECT_EQ(picture->h, 256);
    }
    ASSERT_EQ(RunPackTool("harbor"), 0);
    CPackFile pack;
    ASSERT_TRUE(pack.LoadMiniMap("harbor"));
    for (int x : {4, 5}) {
        const CPackEntry* entry = pack.GetGridEntry(x, 4);
        ASSERT_NE(entry, nullptr) << x;
        const auto bytes = pack.ReadEntry(*entry);
        ASSERT_TRUE(bytes);
        // A BMP file begins with the letters "BM", so the entry comes back as the picture file
        // itself.
        EXPECT_EQ(bytes->front(), 'B');
    }
}

// A tile holds the map alone: its drawing shows no character.
TEST_F(CapturesTest, ATileDrawsTheMapWithoutTheCharacters)
{
    CCharacter* wolf = m_scene->AddCharacter(kWolf);
    ASSERT_NE(wolf, nullptr);
    wolf->SetCtrlType(CCharacter::kCtrlMonster);
    // In centimetres: 182 and 181 metres, inside the single tile that spans 160 to 200 on both
    // axes.
    wolf->SetPos(18200, 18100);
    m_app.SetMinimapShotArea(160, 160, 1, 1);
    m_app.EnableSprintSmMap(1);
    Vexlor::ResMgr.FrameMove(m_tick);
    // Recording is switched on just before the capture and off right after it; the recorded calls
    // stay readable afterwards.
    Vexlor::g_Render.GetRecorder().Enable(true);
    EXPECT_EQ(CaptureAll(), 1);
    Vexlor::g_Render.GetRecorder().Enable(false);
    std::vector<std::string> models;
    for (const Vexlor::VLDrawCall& call : Vexlor::g_Render.GetRecorder().GetCalls())
        if (call.kind == Vexlor::VLDrawKind::Model)
            models.push_back(call.text);
    EXPECT_EQ(std::count(models.begin(), models.end(), std::string(wolf->GetDefaultChaInfo()->szName)), 0)
        << "the wolf stands in the tile";
    // Guards the count above, which would also be zero if nothing had been recorded at all.
    EXPECT_FALSE(Vexlor::g_Render.GetRecorder().GetCalls().empty()) << "the ground was drawn";
}

// A capture that skips its only tile must still reach its end and switch itself off, and must not
// leave an empty folder behind.
TEST_F(CapturesTest, AnAreaOfDefaultTilesWritesNothing)
{
    // Far out at sea every tile is the default one.
    m_app.SetMinimapShotArea(4000, 4000, 1, 1);
    m_app.EnableSprintSmMap(1);
    Vexlor::ResMgr.FrameMove(m_tick);
    EXPECT_EQ(CaptureAll(), 0);
    EXPECT_FALSE(m_app.IsEnableSpSmMap());
    EXPECT_FALSE(fs::exists("texture/minimap/harbor"));
}

} // namespace
