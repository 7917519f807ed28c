/*
 * Checks the minimap, the larger chart and the twelve-picture world map, mostly by reading back
 * the draw calls that the render recorder keeps. The fixture writes a small map and plain pictures
 * into the test folder, enters a scene on it and puts the main character at (0, 6000); the
 * expected tiles and pixels follow from that point. World lengths are in hundredths of a metre and
 * a tile is 4000 wide. The chart tests also share the global g_pMapMask, which must be in place
 * before tiles are loaded or the chart is shown.
 */
#include "support/PlaceCharacter.h"
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"
#include "support/ScopedScreen.h"
#include "support/ScreenPixel.h"

#include "app/CGameApp.h"
#include "base/CPackFile.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "scene/CLargerMap.h"
#include "scene/CMapMask.h"
#include "scene/CMinimap.h"
#include "scene/CWorldBigMap.h"
#include "support/Pictures.h"
#include "support/SavedValue.h"
#include "support/SourceTree.h"
#include "world/CCharacter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using Vexlor::g_Render;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

// The recorder gives a picture under the name it was asked for, so these carry backslashes even
// though the fixture writes the same files with forward slashes.
const std::string kSea = "texture\\ui\\minimap\\mapsea.bmp";
const std::string kArrow = "texture\\ui\\minimap\\arraw.tga";
constexpr int kLeft = 100;
constexpr int kTop = 20;

std::string Icon(int index) { return "texture\\ui\\minimap\\" + std::to_string(index) + ".tga"; }
std::string LooseTile(int x, int y)
{
    return "texture\\minimap\\bay\\sm_" + std::to_string(x) + "_" + std::to_string(y) + ".bmp";
}

// The map "bay" with pictures for tiles (0, 0), (0, 1), (1, 1) and (2, 2),
// the sea, the icons and the arrow; a scene on it is current, with room for
// eight characters, character 0 the main one.
class MinimapTest : public SceneTestDir {
protected:
    // The order matters: the screen has to be open before anything draws, and the pictures have to
    // be on disk before a map window is created, because Create already looks for the sea and the
    // arrow.
    void SetUp() override
    {
        SceneTestDir::SetUp();
        m_pScreen = std::make_unique<enginetest::ScopedScreen>();
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, with
        // m_scene left null.
        ASSERT_TRUE(m_pScreen->IsOpen());
        g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str());
        scenetest::WriteTestMap("bay");
        // The sea's colour is read back from the screen by the fading test at the end: 0x2050a0
        // has blue 0xa0, well above the blue 0x40 of the ground there.
        testsupport::WriteFile("texture/ui/minimap/mapsea.bmp", testsupport::MakeBmp(8, 8, 0x2050a0));
        for (int i = 0; i < 16; ++i)
            testsupport::WriteFile("texture/ui/minimap/" + std::to_string(i) + ".tga",
                                   testsupport::MakeTga(4, 4, 0xff000000u | uint32_t(i) * 0x101010u));
        testsupport::WriteFile("texture/ui/minimap/arraw.tga", testsupport::MakeTga(4, 8, 0xffffff00u));
        testsupport::WriteFile("texture/ui/minimap/shop.tga", testsupport::MakeTga(4, 4, 0xff00ffffu));
        // Only these four tiles have a picture. The gaps are wanted: tile (1, 0) lies inside the
        // map but must be drawn as sea.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{2, 2}})
            testsupport::WriteFile("texture/minimap/bay/sm_" + std::to_string(x) + "_" + std::to_string(y) + ".bmp",
                                   testsupport::MakeBmp(16, 16, 0x30a030));
        apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc("bay", 8, 0, 0, 0)));
        m_scene = CGameApp::GetCurScene();
        // At y 6000 the character stands in tile row 1 (6000 / 4000), 20 m into it, and at x 0 on
        // the left edge of column 0. The grid and pixel values in the tests are worked out from
        // this spot.
        AddCha(0, 0, 6000, CCharacter::kCtrlPlayer);
        m_scene->SetMainCha(0);
        // Recording starts last, so that setting up the scene leaves no calls among those of the
        // frames.
        g_Render.GetRecorder().Enable(true);
    }
    void TearDown() override
    {
        g_Render.GetRecorder().Enable(false);
        apptest::LeaveScene();
        m_pScreen.reset();
        SceneTestDir::TearDown();
    }

    // Takes a place of the scene's pool, which has room for eight, so poolId runs from 0 to 7. The
    // tests put their second character at place 1 again and again and so meet one other character
    // per frame.
    CCharacter* AddCha(int poolId, int x, int y, int ctrlType)
    {
        return scenetest::PlaceCharacter(*m_scene, poolId, x, y, ctrlType);
    }
    CCharacter* MainCha() const { return CGameScene::GetMainCha(); }

    // A window of 128 x 128 pixels shows 80 m each way: a tile of 40 m is 64 pixels, which gives
    // the 1.6 pixels a metre used for the icons.
    std::unique_ptr<CMinimap> MakeMinimap() const
    {
        auto minimap = std::make_unique<CMinimap>();
        minimap->Create(g_Render.GetDevice(), kLeft, kTop, kLeft + 128, kTop + 128, m_scene, CMinimap::kPictureSize);
        return minimap;
    }
    // One minimap frame as the application draws it: the primitives only.
    std::vector<VLDrawCall> Draw(CMinimap& minimap, float cameraYaw = 0.0f, int chaYaw = 0) const
    {
        // Clearing first keeps the calls of an earlier frame out of the result. The camera is then
        // set from the main character's present position, so a test needs only SetPos before the
        // next Draw to move the map.
        g_Render.GetRecorder().Clear();
        minimap.SetCamera(MainCha()->GetPos(), cameraYaw, chaYaw);
        minimap.Render();
        std::vector<VLDrawCall> drawn;
        for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
            if (call.kind == VLDrawKind::Primitive)
                drawn.push_back(call);
        return drawn;
    }
    // The character icons of a frame: what lies between the nine tiles and
    // the arrow.
    static std::vector<VLDrawCall> Icons(const std::vector<VLDrawCall>& drawn)
    {
        // A frame without other characters has 12 primitives: nine tiles, the arrow and the two
        // lines of the V. With one character there are 13, and the one at index 9 is its icon.
        // Fewer than 12 gives an empty list, since the iterators would otherwise cross.
        return drawn.size() < 12 ? std::vector<VLDrawCall>{}
                                 : std::vector<VLDrawCall>(drawn.begin() + 9, drawn.end() - 3);
    }

    std::unique_ptr<enginetest::ScopedScreen> m_pScreen;
    // Not owned: it is the application's current scene, valid from EnterScene in SetUp until
    // LeaveScene in TearDown.
    CGameScene* m_scene = nullptr;
};

} // namespace

// The points have heights 1 and 9, yet the eye stays at 40: only x and y are taken over. The
// second call repeats x and y with new yaws, which must still be stored. The view matrix then has
// to put the ground point on the axis, 40 in front of the eye.
TEST_F(MinimapTest, SetCameraFollowsThePointAtItsOwnHeightAndKeepsBothYaws)
{
    CMinimap minimap;
    minimap.Create(g_Render.GetDevice(), 0, 0, 128, 128, m_scene, CMinimap::kPictureSize);
    EXPECT_EQ(minimap.GetEye(), D3DXVECTOR3(0, 0, 40));
    minimap.SetCamera(D3DXVECTOR3(5, 6, 1), 0.5f, 30);
    EXPECT_EQ(minimap.GetEye(), D3DXVECTOR3(5, 6, 40));
    EXPECT_EQ(minimap.GetLookAt(), D3DXVECTOR3(5, 6, 0));
    minimap.SetCamera(D3DXVECTOR3(5, 6, 9), 1.5f, 45);
    EXPECT_EQ(minimap.GetEye(), D3DXVECTOR3(5, 6, 40)) << "same x and y: still the camera's height";
    EXPECT_EQ(minimap.GetCameraYaw(), 1.5f);
    EXPECT_EQ(minimap.GetChaYaw(), 45);
    D3DXVECTOR3 below;
    const D3DXVECTOR3 ground(5, 6, 0);
    D3DXVec3TransformCoord(&below, &ground, &minimap.GetViewMatrix());
    EXPECT_NEAR(below.x, 0.0f, 1e-4f);
    EXPECT_NEAR(below.y, 0.0f, 1e-4f);
    EXPECT_NEAR(below.z, 40.0f, 1e-4f) << "looking straight down";
}

TEST_F(MinimapTest, RenderDrawsInsideItsViewportAndAHiddenWindowLeavesTheDeviceAlone)
{
    auto minimap = MakeMinimap();
    D3DVIEWPORT8 before;
    g_Render.GetDevice()->GetViewport(&before);
    Draw(*minimap);
    // The full list is read here instead of Draw's result, which leaves out the viewport calls.
    // The first call must set the window's rectangle, x from 100 and y down to 148, and the last
    // must put the device's own back, or whatever is drawn next would be confined to the minimap.
    const auto& calls = g_Render.GetRecorder().GetCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front().kind, VLDrawKind::Viewport);
    EXPECT_EQ(calls.front().x1, kLeft);
    EXPECT_EQ(calls.front().y2, kTop + 128);
    EXPECT_EQ(calls.back().kind, VLDrawKind::Viewport);
    EXPECT_EQ(calls.back().x2, int(before.Width)) << "the device's own viewport is back";

    auto hidden = std::make_unique<CSMallWnd>();
    hidden->Create(g_Render.GetDevice(), kLeft, kTop, kLeft + 128, kTop + 128, m_scene, 128);
    g_Render.GetRecorder().Clear();
    hidden->Render();
    EXPECT_TRUE(g_Render.GetRecorder().GetCalls().empty()) << "a window is hidden until its Init shows it";
}

TEST_F(MinimapTest, AtXZeroTheLeftColumnIsSeaAndTilesComeFromTheirFiles)
{
    auto minimap = MakeMinimap();
    const std::vector<VLDrawCall> drawn = Draw(*minimap);
    // The grid numbers name the top left of the nine tiles, one before the character's own tile
    // each way: column 0 - 1 = -1 and row 1 - 1 = 0.
    EXPECT_EQ(minimap->GetGridX(), -1);
    EXPECT_EQ(minimap->GetGridY(), 0);
    ASSERT_GE(drawn.size(), 9u);
    // Row by row; the map starts in the middle column.
    const std::string kWant[9] = {kSea, LooseTile(0, 0), kSea, kSea, LooseTile(0, 1), LooseTile(1, 1),
                                  kSea, kSea,            kSea};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].text, kWant[i]);
        EXPECT_EQ(drawn[i].world.primitiveType, uint32_t(D3DPT_TRIANGLEFAN));
        EXPECT_EQ(drawn[i].world.alphaBlend, 0u);
        // 20 m into the tile: the grid moves up by 32 pixels.
        EXPECT_EQ(drawn[i].x1, kLeft + 64 * (i % 3));
        // The character's row starts at kTop + 32, as the window's middle, kTop + 64, lies 32
        // pixels into it (20 m at 1.6). The row above it therefore starts at kTop - 32, partly
        // outside the viewport.
        EXPECT_EQ(drawn[i].y1, kTop - 32 + 64 * (i / 3));
        EXPECT_EQ(drawn[i].x2 - drawn[i].x1, 64);
    }
}

TEST_F(MinimapTest, TilesComeFromTheMapsPackWhenItHasOne)
{
    CPackFile writer;
    ASSERT_TRUE(writer.Pack("texture\\minimap\\bay", "texture\\minimap\\bay\\bay.pk", "*.bmp"));
    // Removed only after packing, so the tile at index 5 can come from nowhere but the pack. Names
    // from a pack have no folder, which is how the test tells them from loose files.
    std::filesystem::remove("texture/minimap/bay/sm_1_1.bmp");
    auto minimap = MakeMinimap();
    ASSERT_NE(minimap->GetPack(), nullptr);
    const std::vector<VLDrawCall> drawn = Draw(*minimap);
    ASSERT_GE(drawn.size(), 9u);
    EXPECT_EQ(drawn[1].text, "sm_0_0.bmp");
    EXPECT_EQ(drawn[5].text, "sm_1_1.bmp") << "the pack's copy, though the loose file is gone";
    EXPECT_EQ(drawn[2].text, kSea) << "the pack has no (1, 0)";

    testsupport::WriteFile("texture/minimap/bay/bay.pk", "broken");
    EXPECT_EQ(MakeMinimap()->GetPack(), nullptr) << "a pack that cannot be read is dropped";
}

// The counter goes up for pictures loaded, not for sea slots. The first frame loads (0, 0), (0, 1)
// and (1, 1), and a second frame at the same place must add nothing.
TEST_F(MinimapTest, ASlotReloadsOnlyWhenItsTileChanges)
{
    auto minimap = MakeMinimap();
    Draw(*minimap);
    EXPECT_EQ(minimap->GetPictureLoads(), 3) << "three slots hold pictures";
    Draw(*minimap);
    // Both coordinates stay inside tile (0, 1), which ends at x 4000 and y 8000, so the grid does
    // not move.
    MainCha()->SetPos(1500, 7900);
    Draw(*minimap);
    EXPECT_EQ(minimap->GetPictureLoads(), 3) << "walking inside the tile loads nothing";
    // Crossing x 4000 shifts the grid one column. Three tiles that were already shown move to
    // another slot and count as loads again, and (2, 2) comes into view: 3 + 4 = 7.
    MainCha()->SetPos(4100, 7900);
    const std::vector<VLDrawCall> drawn = Draw(*minimap);
    // Grid (0, 0): slots (0, 0), (0, 1), (1, 1) and (2, 2) now hold other tiles.
    EXPECT_EQ(minimap->GetPictureLoads(), 7);
    EXPECT_EQ(minimap->GetSlot(2, 2).nX, 2);
    EXPECT_EQ(drawn[8].text, LooseTile(2, 2));
}

TEST_F(MinimapTest, AMissingSeaPictureOrIconLogsItsLineAndDrawsUntextured)
{
    // The files go before the minimap is made because Create reports them: the log is read below
    // before the first frame is drawn. The frame must still have its 12 primitives, so a missing
    // picture does not change the order the other tests index by.
    std::filesystem::remove("texture/ui/minimap/mapsea.bmp");
    std::filesystem::remove("texture/ui/minimap/arraw.tga");
    auto minimap = MakeMinimap();
    const std::string errors = ReadLogText("ERROR");
    EXPECT_NE(errors.find("[MSG]mapsea.bmp"), std::string::npos) << errors;
    EXPECT_NE(errors.find("arraw.tga"), std::string::npos) << errors;
    const std::vector<VLDrawCall> drawn = Draw(*minimap);
    ASSERT_EQ(drawn.size(), 12u);
    EXPECT_EQ(drawn[0].text, "") << "the sea without a texture";
    EXPECT_EQ(drawn[9].text, "") << "the arrow without a texture";
}

// The table fixes which rule wins. Sides are compared first when the main character has one, so a
// team mate of another side is red. With side 0 the teams decide, and two team numbers of 0 do not
// make a team: that pair is cyan.
TEST_F(MinimapTest, CharactersWithin40MetresShowInTheirSideTeamAndKindColours)
{
    constexpr uint32_t kGreen = 0xFF00FF00, kRed = 0xFFFF0000, kCyan = 0xFF00DCDC, kOrange = 0xFFFFB400;
    const struct {
        const char* what;
        int mainSide, mainLeader;
        int side, leader, ctrl;
        uint32_t colour;
    } kCases[] = {
        {"player of the same side", 2, 0, 2, 0, 1, kGreen},
        {"another side, same team", 2, 7, 3, 7, 1, kRed},
        {"no side, same team", 0, 7, 0, 7, 1, kGreen},
        {"no side, another team", 0, 7, 0, 8, 1, kCyan},
        {"neither", 0, 0, 5, 0, 1, kCyan},
        {"monster", 0, 0, 0, 0, CCharacter::kCtrlMonster, kRed},
        {"control type 6", 2, 0, 2, 0, 6, kOrange},
        {"control type 9", 0, 0, 0, 0, 9, kOrange},
        {"control type 10", 0, 0, 0, 0, 10, kRed},
    };
    auto minimap = MakeMinimap();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        MainCha()->SetSideID(c.mainSide);
        MainCha()->SetTeamID(uint32_t(c.mainLeader));
        CCharacter* other = AddCha(1, 1000, 5000, c.ctrl);
        other->SetSideID(c.side);
        other->SetTeamID(uint32_t(c.leader));
        const std::vector<VLDrawCall> icons = Icons(Draw(*minimap));
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0].colour, c.colour);
        EXPECT_EQ(icons[0].text, Icon(0));
        // 10 m right, 10 m up of the main character, at 1.6 pixels a metre.
        EXPECT_EQ(icons[0].x1, kLeft + 64 + 16 - 5);
        EXPECT_EQ(icons[0].y1, kTop + 64 - 16 - 5);
        EXPECT_EQ(icons[0].x2 - icons[0].x1, 10);
    }
}

// The main character stands at (0, 6000), so x 4000 and y 2000 are both exactly 40 m away and must
// not show, while 3999 does. Types 0 and 18 lie outside the types with an icon of their own here
// and fall back to icon 10.
TEST_F(MinimapTest, NpcIconsFollowTheirTypeAndTheRangeIsStrict)
{
    const struct {
        int x, y;
        int npcType;
        bool shown;
        std::string icon;
    } kCases[] = {
        {500, 6000, 3, true, Icon(3)},
        {500, 6000, 0, true, Icon(10)},
        {500, 6000, 17, true, "texture\\ui\\minimap\\shop.tga"},
        {500, 6000, 18, true, Icon(10)},
        {4000, 6000, 3, false, ""},
        {3999, 6000, 3, true, Icon(3)},
        {0, 2000, 3, false, ""},
    };
    auto minimap = MakeMinimap();
    for (const auto& c : kCases) {
        // Gives each row its own number in a failure message: position (500, 6000) with type 17
        // reads 50017.
        SCOPED_TRACE(c.x * 100 + c.npcType);
        AddCha(1, c.x, c.y, CCharacter::kCtrlNPC)->SetNpcType(c.npcType);
        const std::vector<VLDrawCall> icons = Icons(Draw(*minimap));
        ASSERT_EQ(icons.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(icons[0].text, c.icon);
            EXPECT_EQ(icons[0].colour, 0xFFFFFFFFu);
            EXPECT_EQ(icons[0].x2 - icons[0].x1, 12);
        }
    }

    CCharacter* hidden = AddCha(1, 500, 6000, CCharacter::kCtrlNPC);
    hidden->SetHide(true);
    EXPECT_TRUE(Icons(Draw(*minimap)).empty()) << "a hidden character";
}

// The arrow's first corner lies at (-5, -10) from the middle before turning. Yaw 0 plus the half
// turn puts it at (5, 10), yaw 180 brings it back, and yaw 90 makes 270 degrees in all, which
// gives (-10, 5).
TEST_F(MinimapTest, TheArrowTurnsWithTheCharacterPlusHalfATurnAndTheVWithTheCamera)
{
    auto minimap = MakeMinimap();
    const float cx = kLeft + 64, cy = kTop + 64;
    const struct {
        int chaYaw;
        float cameraYaw;
        float arrowX, arrowY;  // the arrow's first corner
        float apexX, apexY;
        float endX, endY;  // the V's left end
    } kCases[] = {
        {0, 0.0f, cx + 5, cy + 10, cx, cy + 24, kLeft + 38, kTop + 38},
        {180, 0.0f, cx - 5, cy - 10, cx, cy + 24, kLeft + 38, kTop + 38},
        {90, D3DX_PI / 2, cx - 10, cy + 5, cx - 24, cy, cx + 26, cy - 26},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.chaYaw);
        const std::vector<VLDrawCall> drawn = Draw(*minimap, c.cameraYaw, c.chaYaw);
        ASSERT_EQ(drawn.size(), 12u);
        const VLDrawCall& arrow = drawn[9];
        EXPECT_EQ(arrow.text, kArrow);
        EXPECT_NEAR(arrow.world.from[0], c.arrowX, 1e-3f);
        EXPECT_NEAR(arrow.world.from[1], c.arrowY, 1e-3f);
        for (int i : {10, 11}) {
            EXPECT_EQ(drawn[i].world.primitiveType, uint32_t(D3DPT_LINELIST));
            EXPECT_EQ(drawn[i].colour, 0xFFFFFFFFu) << "the texture factor";
            EXPECT_EQ(drawn[i].text, "");
            EXPECT_NEAR(drawn[i].world.from[0], c.apexX, 1e-3f);
            EXPECT_NEAR(drawn[i].world.from[1], c.apexY, 1e-3f);
        }
        EXPECT_NEAR(drawn[10].world.to[0], c.endX, 1e-3f);
        EXPECT_NEAR(drawn[10].world.to[1], c.endY, 1e-3f);
    }
}

// The mask is a global that the minimap does not create in this test, yet its destructor must
// empty it. A mask set before a minimap is deleted is therefore gone afterwards.
TEST_F(MinimapTest, DeletingTheMinimapDeletesTheExploredAreaMask)
{
    auto minimap = MakeMinimap();
    g_pMapMask = std::make_unique<CMapMask>();
    minimap.reset();
    EXPECT_EQ(g_pMapMask, nullptr);
}

namespace {

// A mask of 4 x 4 cells with the bits given as the bytes after the 48.
std::unique_ptr<CMapMask> MakeMask(std::vector<uint8_t> bits, uint32_t dataCount = 0)
{
    // The header bytes are zero, so a test that read its bits from too early an offset would find
    // nothing explored. A dataCount of 0 stands for the real size; another value makes the mask
    // claim less data than it has.
    auto mask = std::make_unique<CMapMask>();
    mask->m_nWidth = 4;
    mask->m_nHeight = 4;
    mask->m_Data.assign(CMapMask::kBitsOffset, 0);
    mask->m_Data.insert(mask->m_Data.end(), bits.begin(), bits.end());
    mask->m_nDataCount = dataCount ? dataCount : uint32_t(mask->m_Data.size());
    return mask;
}

} // namespace

TEST(CMapMask, CellBitsBeginAtByte48LeastSignificantFirst)
{
    // A cell's bit number is y * 4 + x. In 0x21 bits 0 and 5 are set, cells (0, 0) and (1, 1); bit
    // 7 of the second byte is cell 15, (3, 3). Coordinates outside the 4 x 4 cells must give
    // false, not the bit of a neighbouring row.
    const auto mask = MakeMask({0x21, 0x80});  // cells 0, 5 and 15
    const struct {
        int x, y;
        bool explored;
    } kCases[] = {{0, 0, true}, {1, 1, true}, {3, 3, true}, {1, 0, false}, {2, 1, false},
                  {-1, 0, false}, {4, 0, false}, {0, 4, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.x * 10 + c.y);
        EXPECT_EQ(mask->IsExplored(c.x, c.y), c.explored);
    }
    // With a count of 49 only byte 48 is valid, and cell 15 lies in byte 49. The vector does hold
    // that byte, so the answer must come from the count.
    EXPECT_FALSE(MakeMask({0x21, 0x80}, 49)->IsExplored(3, 3)) << "a bit past the data count";
    EXPECT_FALSE(CMapMask{}.IsExplored(0, 0));
}

TEST_F(MinimapTest, TheLargerMapClampsItsCentreAndLeavesCellsLeftOfTheMapUndrawn)
{
    CLargerMap larger;
    larger.Create(g_Render.GetDevice(), 10, 10, 266, 266, m_scene, CLargerMap::kPictureSize);
    ASSERT_EQ(larger.GetColumns(), 10);
    ASSERT_NE(g_pMapMask, nullptr) << "an empty mask for a scene with a map";
    EXPECT_FALSE(larger.IsVisible());
    larger.LoadTiles(-5, 500000);
    EXPECT_EQ(larger.GetCentreX(), 0);
    EXPECT_EQ(larger.GetCentreY(), CLargerMap::kMaxCentre);

    // The centre falls in tile 1 and the ten columns start five tiles before it: 1 - 5 = -4.
    // Columns 0 to 3 are then left of the map and stay null, unlike the minimap, which shows sea
    // there.
    larger.LoadTiles(6000, 6000);
    EXPECT_EQ(larger.GetGridX(), -4);
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(larger.GetCellTexture(5, c) == nullptr, c < 4) << "out of the map: nothing drawn";
    }
    EXPECT_EQ(larger.GetCellTexture(4, 5), larger.GetSeaTexture()) << "tile (1, 0) has no picture";
    ASSERT_NE(larger.GetCellTexture(4, 4), nullptr);
    EXPECT_EQ(larger.GetCellTexture(4, 4)->GetName(), LooseTile(0, 0));
    EXPECT_EQ(larger.GetExplored(), 0.0f) << "an empty mask: no cells, nothing explored";
}

TEST_F(MinimapTest, AnExploredCellLightsItsCornersAndTheNextOnesRightAndBelow)
{
    CLargerMap larger;
    larger.Create(g_Render.GetDevice(), 10, 10, 266, 266, m_scene, CLargerMap::kPictureSize);
    // Set after Create, which leaves a mask of its own in g_pMapMask. Bit 5 of 0x20 is cell 5, x 1
    // and y 1, and LoadTiles has to run after the change for the corners to follow it.
    g_pMapMask = MakeMask({0x20, 0x00});  // mask cell (1, 1): tiles 2 and 3 both ways
    larger.LoadTiles(5 * 4000, 5 * 4000);
    ASSERT_EQ(larger.GetGridX(), 0);
    ASSERT_EQ(larger.GetGridY(), 0);
    // Ten tiles have eleven corners each way, hence the <= in both loops. One explored cell of two
    // by two tiles lights four by four corners, 2 to 5, and is one of 16 cells, 6.25 percent.
    for (int r = 0; r <= 10; ++r)
        for (int c = 0; c <= 10; ++c) {
            SCOPED_TRACE(r * 100 + c);
            const bool lit = r >= 2 && r <= 5 && c >= 2 && c <= 5;
            EXPECT_EQ(larger.GetCornerColour(r, c), lit ? 0xFFFFFFFFu : 0u);
        }
    EXPECT_FLOAT_EQ(larger.GetExplored(), 100.0f / 16.0f);
}

// The explored share counts the cells the data holds, whatever size the mask
// announces, and a size past what an int holds does not overflow.
TEST_F(MinimapTest, TheExploredShareCountsOnlyTheCellsTheDataHolds)
{
    CLargerMap larger;
    larger.Create(g_Render.GetDevice(), 10, 10, 266, 266, m_scene, CLargerMap::kPictureSize);
    g_pMapMask = MakeMask({0xFF, 0x01});
    // The product of the two sizes is about 4.6e18, far past an int. Nine set bits against it make
    // a share of about 2e-16 percent: above zero but below the limit checked.
    g_pMapMask->m_nWidth = 0x7FFFFFFF;
    g_pMapMask->m_nHeight = 0x7FFFFFFF;
    larger.LoadTiles(6000, 6000);
    EXPECT_GT(larger.GetExplored(), 0.0f);
    EXPECT_LT(larger.GetExplored(), 1e-9f);

    // Three full bytes hold 24 set bits for nine cells. Counting them all would give about 267
    // percent.
    g_pMapMask = MakeMask({0xFF, 0xFF, 0xFF});
    g_pMapMask->m_nWidth = 3;
    g_pMapMask->m_nHeight = 3;
    larger.LoadTiles(6000, 6000);
    EXPECT_FLOAT_EQ(larger.GetExplored(), 100.0f) << "the bits past the nine cells count for nothing";
}

TEST_F(MinimapTest, TheLargerMapShowsOnlyWithAMaskAndKeepsAnUnknownTitle)
{
    CLargerMap larger;
    larger.Create(g_Render.GetDevice(), 10, 10, 266, 266, m_scene, CLargerMap::kPictureSize);
    g_pMapMask.reset();
    larger.Show(true);
    EXPECT_FALSE(larger.IsVisible()) << "no mask";
    g_pMapMask = MakeMask({0x00, 0x00});
    larger.Show(true);
    EXPECT_TRUE(larger.IsVisible());
    EXPECT_EQ(larger.GetCentreX(), 0);
    EXPECT_EQ(larger.GetCentreY(), 6000);
    // Row 4 and column 5 are tile (0, 0) here because Show centres on the character at x 0, so the
    // columns start at -5. With the centre at x 6000 the same cell was tile (1, 0).
    EXPECT_NE(larger.GetCellTexture(4, 5), nullptr) << "tile (0, 0)";
    larger.Show(false);
    EXPECT_EQ(larger.GetCellTexture(4, 5), nullptr) << "hiding lets go of the pictures";

    EXPECT_EQ(larger.GetTitle(), "");
    larger.SetTitle("garner");
    EXPECT_EQ(larger.GetTitle(), Text(56));
    // A name without a title leaves the one set before in place; it neither clears it nor reports
    // the raw name.
    larger.SetTitle("nowhere");
    EXPECT_EQ(larger.GetTitle(), Text(56));
}

// The world drawn in the next frame beside the open chart: an untextured
// model there would take the texels of a picture the chart left bound.
TEST_F(MinimapTest, TheChartLeavesNoPictureForTheWorldDrawnAfterIt)
{
    CGameApp app;
    // Declared after app, so it is destroyed first and g_pGameApp is put back before the
    // application it points to goes away.
    const testsupport::SavedValue<CGameApp*> savedApp(g_pGameApp, &app);
    CLargerMap larger;
    larger.Create(g_Render.GetDevice(), 10, 10, 266, 266, m_scene, CLargerMap::kPictureSize);
    g_pMapMask = MakeMask({0xff, 0xff});
    larger.Show(true);
    ASSERT_TRUE(larger.IsVisible());
    g_Render.GetRecorder().Enable(true);
    larger.Render();
    g_Render.GetRecorder().Enable(false);
    // Without this check the test would also pass for a chart that drew no pictures at all and so
    // had none to leave bound.
    bool pictured = false;
    for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
        pictured = pictured || (call.kind == VLDrawKind::Primitive && !call.text.empty());
    ASSERT_TRUE(pictured) << "the chart drew its pictures";
    IDirect3DBaseTexture8* left = nullptr;
    g_Render.GetDevice()->GetTexture(0, &left);
    EXPECT_EQ(left, nullptr);
}

TEST_F(MinimapTest, TheLeftButtonScrollsTowardsTheMouseAtMostEvery100MsAndARightPressGoesBack)
{
    CGameApp app;
    const testsupport::SavedValue<CGameApp*> savedApp(g_pGameApp, &app);
    // The tick is static and outlives the test, so its old value is put back even when an ASSERT
    // leaves the body early.
    const struct TickGuard {
        uint32_t saved = CGameApp::GetCurTick();
        ~TickGuard() { CGameApp::SetCurTick(saved); }
    } tickGuard;
    CLargerMap larger;
    larger.Create(g_Render.GetDevice(), 10, 10, 266, 266, m_scene, CLargerMap::kPictureSize);
    g_pMapMask = MakeMask({0x00, 0x00});
    larger.Show(true);
    ASSERT_EQ(larger.GetCentreX(), 0);
    ASSERT_EQ(larger.GetCentreY(), 6000);
    Vexlor::VLInput& input = app.GetInput();
    // A left press 20 pixels right of and 10 above the scroll origin.
    const auto frame = [&](uint32_t tick, int button) {
        // The press and its release are both fed before BeginFrame, so the frame sees a click and
        // the next one starts with the button up. A button of -1 feeds nothing.
        CGameApp::SetCurTick(tick);
        if (button >= 0) {
            input.OnButton(button, true, false, 420, 290);
            input.OnButton(button, false, false, 420, 290);
        }
        input.BeginFrame();
        larger.RenderWnd();
    };
    // The step grows with the distance from the scroll origin, 50 units a pixel: 20 to the right
    // adds 1000 to x, and 10 above takes 500 from y, which leaves 5500.
    frame(1000, 0);
    EXPECT_EQ(larger.GetCentreX(), 1000);
    EXPECT_EQ(larger.GetCentreY(), 5500);
    frame(1099, 0);
    EXPECT_EQ(larger.GetCentreX(), 1000) << "99 ms after the last step";
    frame(1100, 0);
    EXPECT_EQ(larger.GetCentreX(), 2000);
    frame(1300, -1);
    EXPECT_EQ(larger.GetCentreX(), 2000) << "no button, no scrolling";
    frame(1400, 1);
    EXPECT_EQ(larger.GetCentreX(), 0) << "the right press re-centres on the opening position";
    EXPECT_EQ(larger.GetCentreY(), 6000);
}

TEST_F(MinimapTest, TheWorldBigMapLoadsTwelvePicturesByRowAndColumnAndFreesThem)
{
    // The file name is the row from 0 and then the column from 1, so GetPicture(2, 3) is 24.bmp.
    // Only 12.bmp is left out; it is row 1, column 1, and its slot is drawn at index 1 * 4 + 1 =
    // 5.
    for (int i = 0; i < 3; ++i)
        for (int j = 1; j <= 4; ++j)
            if (i != 1 || j != 2)
                testsupport::WriteFile("texture/bigmap/" + std::to_string(i) + std::to_string(j) + ".bmp",
                                       testsupport::MakeBmp(8, 6, 0x102030u * uint32_t(i + j)));
    CWorldBigMap bigMap;
    bigMap.Load();
    // One missing picture does not make the load fail: the map counts as loaded and its slot keeps
    // a null picture.
    ASSERT_TRUE(bigMap.IsLoaded());
    EXPECT_EQ(bigMap.GetPictureWidth(), 320 / 4);
    EXPECT_EQ(bigMap.GetPicture(2, 3)->GetName(), "texture\\bigmap\\24.bmp");
    EXPECT_EQ(bigMap.GetPicture(1, 1), nullptr) << "12.bmp is missing";
    g_Render.GetRecorder().Clear();
    bigMap.Render();
    std::vector<std::string> drawn;
    for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
        if (call.kind == VLDrawKind::Primitive)
            drawn.push_back(call.text);
    ASSERT_EQ(drawn.size(), 12u);
    EXPECT_EQ(drawn[0], "texture\\bigmap\\01.bmp");
    EXPECT_EQ(drawn[5], "") << "the missing picture's slot untextured";
    bigMap.Free();
    EXPECT_FALSE(bigMap.IsLoaded());
}

// The device colours a triangle by its first corner, so the larger map draws
// a cell on the explored area's edge in pieces: from the ground beside it to
// its picture, each piece a little nearer the picture, none black.
TEST_F(MinimapTest, TheExploredAreasEdgeFadesFromTheGroundToThePictureAcrossOneCell)
{
    CGameApp app;
    const testsupport::SavedValue<CGameApp*> savedApp(g_pGameApp, &app);
    CLargerMap larger;
    larger.Create(g_Render.GetDevice(), 10, 10, 266, 266, m_scene, CLargerMap::kPictureSize);
    g_pMapMask = MakeMask({0x20, 0x00});  // mask cell (1, 1): tiles 2 and 3 both ways
    larger.Show(true);
    // Comes after Show, which centres on the character. The window's middle, 138, is then the left
    // edge of tile 5, and tiles are 32 pixels wide, so tile 2 starts at 138 - 96 = 42 and tile 1
    // at 10.
    larger.LoadTiles(5 * 4000, 5 * 4000);
    constexpr uint32_t kGround = 0x404040;
    g_Render.GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | kGround, 1.0f, 0);
    larger.RenderWnd();

    // Row 3 of tiles lies at y 74..105; tile 1, the sea, at x 10..41 fades
    // in, tile 2 at x 42..73 is the sea in full.
    constexpr int kY = 90;
    // Blue is compared because it rises clearly across the edge, from 0x40 in the ground to 0xa0
    // in the sea, while red falls from 0x40 to 0x20.
    const auto blue = [](uint32_t pixel) { return static_cast<int>(pixel & 0xFF); };
    EXPECT_EQ(enginetest::ScreenPixel(60, kY), 0x2050a0u);
    int last = blue(kGround);
    // Eight samples cross the 32 pixels of tile 1. Equal neighbours are allowed, as two samples
    // can fall in the same piece, but a darker one would mean that the fade runs backwards.
    for (int x = 10; x < 42; x += 4) {
        SCOPED_TRACE(x);
        const uint32_t pixel = enginetest::ScreenPixel(x, kY);
        EXPECT_NE(pixel, 0u) << std::hex << pixel;
        EXPECT_GE(blue(pixel), last);
        last = blue(pixel);
    }
    EXPECT_LT(blue(enginetest::ScreenPixel(10, kY)), blue(kGround) + 0x10);
    EXPECT_GT(blue(enginetest::ScreenPixel(41, kY)), 0xa0 - 0x10);
    EXPECT_LT(blue(enginetest::ScreenPixel(26, kY)), 0xa0 - 0x10) << "halfway";
    EXPECT_GT(blue(enginetest::ScreenPixel(26, kY)), blue(kGround) + 0x10) << "halfway";
}
