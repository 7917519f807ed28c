/*
 * Runs the terrain editor's draws and statistics text on a headless screen and checks the calls
 * and strings they leave behind, not pixels. The fixture opens a view and switches the render
 * recorder on; its helpers then filter the recorded primitives by colour or the pending prints by
 * style. The recorder and the print list both hang off the global g_Render, so they are emptied
 * before and after each test, and a count is only meaningful against the last clear.
 */
#include "EditorFixture.h"
#include "support/SceneRoad.h"
#include "support/ScopedScreen.h"

#include "base/MessageFormat.h"
#include "engine/VLKeys.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "world/CCharacter.h"
#include "world/CHelperBox.h"



#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using Vexlor::g_Render;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

constexpr uint32_t kCursor = 0x7d50ff50;
constexpr uint32_t kRegion5 = 0x8cff00ff;

// The editor's draws with the recorder on, on a headless screen looking
// down on the map; prints pending from elsewhere are dropped first and
// after.
class EditorDrawTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        m_view.emplace(D3DXVECTOR3(8, -6, 24), D3DXVECTOR3(8, 8, 0));
        // A failure here skips the rest of SetUp and the test body, but GoogleTest still runs
        // TearDown, so TearDown must cope with a half-finished setup.
        ASSERT_TRUE(m_view->IsOpen());
        g_Render.DrawPrints();
        g_Render.GetRecorder().Clear();
        g_Render.GetRecorder().Enable(true);
        m_app.EnableCameraFollow(true);
    }
    void TearDown() override
    {
        g_Render.GetRecorder().Enable(false);
        g_Render.GetRecorder().Clear();
        g_Render.DrawPrints();
        // The statistics test switches clearing off. Restoring it here works even when an ASSERT
        // leaves that test early.
        g_Render.EnableClearTarget(1);
        // The view goes before the base fixture is torn down, the reverse of the order in SetUp.
        m_view.reset();
        EditorTest::TearDown();
    }

    std::optional<enginetest::ScopedWorldView> m_view;

    // Quads of a colour. Only its red, green and blue are compared: what
    // alpha comes out depends on the stage's alpha operation, which the
    // editor leaves as the drawing before it set it.
    int Quads(uint32_t colour)
    {
        int count = 0;
        for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls()) {
            // The XOR leaves the bits that differ and the mask drops alpha: 0x7d50ff50 against
            // 0xff50ff50 gives 0x82000000, masked to 0, so they match.
            if (call.kind != VLDrawKind::Primitive || ((call.colour ^ colour) & 0xffffff) != 0)
                continue;
            // Each match must be a two-triangle strip, blended by source alpha and drawn without
            // depth testing. These are EXPECTs, so the count goes on after a mismatch.
            EXPECT_EQ(call.world.primitiveType, uint32_t(D3DPT_TRIANGLESTRIP));
            EXPECT_EQ(call.world.primitiveCount, 2u);
            EXPECT_EQ(call.world.zEnable, 0u);
            EXPECT_EQ(call.world.alphaBlend, 1u);
            EXPECT_EQ(call.world.srcBlend, uint32_t(D3DBLEND_SRCALPHA));
            EXPECT_EQ(call.world.destBlend, uint32_t(D3DBLEND_INVSRCALPHA));
            ++count;
        }
        return count;
    }

    int RenderedQuads(uint32_t colour)
    {
        // Clearing first limits the count to one frame. The calls stay recorded afterwards, so a
        // test can ask Quads for a second colour without rendering again.
        g_Render.GetRecorder().Clear();
        m_editor.Render();
        return Quads(colour);
    }

    void ShowStatistics()
    {
        g_Config.m_btConsole = 1;
        HoldKeys({Vexlor::DIK_LCONTROL, Vexlor::DIK_F1});
        m_app.HandleKeyDown();
        // The keys are let go again so that later key handling in the test doesn't see Ctrl+F1 as
        // still held.
        HoldKeys({});
        ASSERT_TRUE(m_app.IsShowStatistics());
    }

    // The pending prints of a style, as "x,y:text".
    static std::vector<std::string> Prints(int style)
    {
        std::vector<std::string> lines;
        for (const auto& print : g_Render.GetPrints())
            if (print.style == style)
                lines.push_back(std::to_string(print.x) + "," + std::to_string(print.y) + ":" + print.text);
        return lines;
    }
};

} // namespace

// The region view looks 30 tiles around the cursor but stops at width - 2
// and height - 2; the cursor quads follow the brush and the height mode,
// and take the region view's shapes while it is shown.
TEST_F(EditorDrawTest, RegionViewAndCursorQuads)
{
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            Map().GetTile(x, y)->setRegion(5, 1);
    Enable();
    Scene().SetPickPos(D3DXVECTOR3(14.2f, 3.2f, 0.0f));
    m_editor.SetRegion(5);
    // From the cursor at (14, 3), 30 tiles reach past every side of the map, so the view is cut to
    // tiles 0 to 14: 15 a side.
    EXPECT_EQ(RenderedQuads(kRegion5), 15 * 15);
    EXPECT_EQ(Quads(kCursor), 1);
    ASSERT_FALSE(g_Render.GetRecorder().GetCalls().empty());
    // With no depth test the later draw wins, so the cursor has to be the last call to stay
    // visible.
    EXPECT_EQ(g_Render.GetRecorder().GetCalls().back().colour & 0xffffff, kCursor & 0xffffff)
        << "the cursor over the regions";

    // In the rows with island 201 only the brush counts: 1, 4 and 16 quads for brushes 1, 2 and 3.
    // In those with island 7 the height mode adds a row and a column, so brush 1 goes from 1 to 4
    // and brush 2 from 4 to 9.
    const struct {
        int region;
        int island;
        int brush;
        int height;
        int quads;
    } kCases[] = {
        {0, 201, 1, 0, 1}, {0, 201, 1, 1, 1}, {0, 201, 2, 0, 4}, {0, 201, 2, 1, 4}, {0, 201, 3, 1, 16},
        {0, 7, 1, 0, 1},   {0, 7, 1, 1, 4},   {0, 7, 2, 0, 4},   {0, 7, 2, 1, 9},   {5, 201, 3, 0, 16},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "region " << c.region << " island " << c.island << " brush " << c.brush
                                        << " height " << c.height);
        m_editor.SetRegion(c.region);
        // Written to the field directly, because SetIslandIndex ignores 201 and would keep the
        // previous index.
        m_editor.m_btIslandIndex = static_cast<uint8_t>(c.island);
        m_editor.m_nBrushSize = c.brush;
        m_editor.m_bModifyHeight = c.height;
        EXPECT_EQ(RenderedQuads(kCursor), c.quads);
        EXPECT_EQ(Quads(kRegion5), c.region == 5 ? 15 * 15 : 0) << "island tiles get no mark";
    }

    m_editor.m_nPreviewType = 3;
    EXPECT_EQ(RenderedQuads(kCursor), 0) << "a placement preview hides the cursor";
    m_editor.m_nPreviewType = 0;
    m_editor.SetEnable(0);
    EXPECT_EQ(RenderedQuads(kCursor), 0);
    EXPECT_EQ(m_editor.m_nCursorX, 14) << "the cursor stays where it was last worked out";
}

TEST_F(EditorDrawTest, StatisticsRefreshTheScreenTwiceASecondAndLogEveryCall)
{
    // Clearing starts off, so the later check shows that the statistics themselves switch it on,
    // and only while their flag is set.
    g_Render.EnableClearTarget(0);
    m_editor.UpdateStatistics(1000);
    EXPECT_TRUE(g_Render.GetPrints().empty()) << "nothing while the flag is off";
    EXPECT_FALSE(g_Render.IsClearTarget());

    ShowStatistics();
    std::filesystem::create_directory("log");
    {
        // A fresh editor starts its refresh timer from zero. The block destroys it before the log
        // is read back.
        CTerrainEditor editor;
        editor.UpdateStatistics(400);
        EXPECT_TRUE(Prints(1).empty()) << "400 ms after the start is not yet due";
        EXPECT_TRUE(g_Render.IsClearTarget());
        editor.UpdateStatistics(501);
        const std::vector<std::string> lines = Prints(1);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("10,5:FPS: 0-", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(" CH: 0"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1].rfind("200,200:VB total:", 0), 0u) << lines[1];
        EXPECT_NE(lines[1].find("\nIB total:"), std::string::npos) << lines[1];
        editor.UpdateStatistics(901);
        EXPECT_EQ(Prints(1).size(), 2u) << "400 ms later the screen is not refreshed";
        // Refreshes fall at 501 and 1002, each more than 500 ms after the last, and each adds two
        // prints. The calls at 400 and 901 only add a log line.
        editor.UpdateStatistics(1002);
        EXPECT_EQ(Prints(1).size(), 4u);
    }
    std::ifstream log("log/fps.log");
    std::string line;
    int count = 0;
    while (std::getline(log, line)) {
        ++count;
        EXPECT_EQ(line.rfind("FPS:  0-", 0), 0u) << line;
        EXPECT_NE(line.find(", ST:  0, SS:  0, SU:"), std::string::npos) << line;
        EXPECT_NE(line.find(", M:  0"), std::string::npos) << line;
    }
    EXPECT_EQ(count, 4) << "one line for every call";

    apptest::LeaveScene();
    m_editor.UpdateStatistics(5000);
    EXPECT_EQ(Prints(1).size(), 4u) << "nothing without a scene";
}

TEST_F(EditorDrawTest, TheCensusCountsValidCharactersByTypeAndLabelsThemAll)
{
    // Type 12 is there three times. Type 7 is there twice, but the last one is made invalid, and
    // the single 1000 is not counted, so the total is 1 + 3 = 4.
    const int types[] = {12, 7, 12, 1000, 12, 7};
    for (int i = 0; i < 6; ++i) {
        CCharacter* cha = Scene().GetCha(i);
        ASSERT_NE(cha, nullptr);
        cha->SetTypeID(types[i]);
        cha->SetValid(i != 5);
    }
    Scene().GetCha(3)->SetSpawnValue(77);
    m_editor.UpdateCensus();
    const std::vector<std::string> expected = {
        "600,300:[7]  1", "600,320:[12]  3", "600,340:" + FormatMessageText(Text(206), 4)};
    EXPECT_EQ(Prints(0), expected);
    EXPECT_EQ(std::string(Scene().GetCha(3)->GetMottoName()), FormatMessageText(Text(205), 77))
        << "left out of the count but labelled";
    EXPECT_EQ(std::string(Scene().GetCha(0)->GetMottoName()), FormatMessageText(Text(205), 60));
    EXPECT_EQ(std::string(Scene().GetCha(5)->GetMottoName()), "");
}

// The grid view puts the marker box on the 40 x 40 half-metre cells from
// (0.25, 0.25) for the show centre (3, 3): cyan wireframe until the first
// blocked cell, the first past the map's edge at x = 16.25, and solid red
// from there on. It draws while the editor is off too.
TEST_F(EditorDrawTest, GridViewDrawsSixteenHundredBoxesFromTheClampedStart)
{
    ASSERT_TRUE(g_MarkerBox.Create(g_Render.GetDevice(), kMarkerBoxHalfSize));
    Map().SetShowCenter(3.0f, 3.0f);
    m_editor.m_bGridView = 1;
    g_Render.GetRecorder().Clear();
    m_editor.Render();
    std::vector<uint32_t> faces;
    // A box is drawn as six triangle fans, one for each face, which sets these calls apart from
    // the strips of the cursor quads.
    for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
        if (call.kind == VLDrawKind::Primitive && call.world.primitiveType == uint32_t(D3DPT_TRIANGLEFAN))
            faces.push_back(call.colour);
    ASSERT_EQ(faces.size(), 1600u * 6u);
    // Boxes run along x first: box 31 stands at 0.25 + 31 * 0.5 = 15.75, still on the map, and box
    // 32 at 16.25.
    constexpr size_t kFirstBlocked = 32;
    for (size_t box = 0; box < 1600; ++box) {
        const uint32_t expected = box < kFirstBlocked ? 0xff00ffff : 0xffff0000;
        ASSERT_EQ(faces[box * 6], expected) << "box " << box;
    }
    EXPECT_EQ(g_MarkerBox.GetColor(), 0xff00ff00u);
    g_MarkerBox.SetIsShow(false);
    // The marker box is a global made on this test's device, so it is hidden and released before
    // the fixture goes.
    g_MarkerBox.Release();
}
