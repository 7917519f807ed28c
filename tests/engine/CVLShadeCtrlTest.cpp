/*
 * Checks ground decals on a small coast map: when creation fails, which height a decal takes, and
 * what it records and paints. The fixture writes a white texture and the map into a working
 * folder, loads the map and opens a frame; the tests then create a decal, place it with MoveTo and
 * render it. Files are found by relative name because WorkDir makes its folder the current one.
 */
#include "MapSamples.h"
#include "ModelSamples.h"
#include "ScreenFixture.h"
#include "support/LogCapture.h"

#include "engine/CVLResManger.h"
#include "engine/CVLShadeCtrl.h"
#include "engine/VLMap.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

using namespace enginetest;
using namespace Vexlor;

namespace {

// Land at 2 m on the west half (x < 8), sea with its bed at -3 m on the east.
void WriteCoast(const WorkDir& dir)
{
    const VLMapData coast = MakeMap(16, 16, [](int x, int) { return x < 8 ? Land(2.0f) : Sea(-3.0f); });
    // Writing an empty file first makes the map folder; WriteMapFile then puts the real map in the
    // same place.
    dir.Write("map/coast.map", std::string());
    ASSERT_TRUE(WriteMapFile("map/coast.map", coast));
}

class Decals : public ScreenFixture {
protected:
    Decals() : m_dir("decals") {}
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // White texels let the decal's own colour through unchanged, so the screen can be checked
        // against it.
        m_dir.Write("texture/effect/ring.tga", testsupport::MakeTga(4, 4, 0xffffffffu));
        WriteCoast(m_dir);
        ASSERT_TRUE(m_map.Load("map/coast.map", 0));
        g_Render.LookAt(D3DXVECTOR3(8.0f, -4.0f, 14.0f), D3DXVECTOR3(8.0f, 8.0f, 0.0f), 1);
        g_Render.SetCurrentView(1, 0);
        g_Render.BeginFrame();
    }

    // The folder is declared before the map, so it is entered before the map is built and removed
    // after the map is gone.
    WorkDir m_dir;
    VLMap m_map;
};

} // namespace

TEST_F(Decals, ADecalWithoutItsTextureOrSizeFailsAndDrawsNothing)
{
    LogCapture log;
    CVLShadeCtrl shade;
    EXPECT_FALSE(shade.Create("missing.tga", &ResMgr, 2.0f, false, 1, 1));
    EXPECT_TRUE(log.Contains("decal [missing.tga]: the texture cannot be read"));
    EXPECT_FALSE(shade.Create(nullptr, &ResMgr, 2.0f, false, 1, 1));
    EXPECT_FALSE(shade.Create("../effect/ring.tga", &ResMgr, 2.0f, false, 1, 1)) << "the name leaves the folder";
    EXPECT_FALSE(shade.Create("ring.tga", &ResMgr, 0.0f, false, 1, 1));
    EXPECT_TRUE(log.Contains("is not above 0"));
    // The same object has failed four times and must still count as not created; MoveTo and Render
    // on it must leave no draw call.
    EXPECT_FALSE(shade.IsCreated());
    const D3DXVECTOR3 at(4, 8, 0);
    shade.MoveTo(&at, &m_map, 0.0f);
    shade.Render();
    EXPECT_TRUE(g_Render.GetRecorder().GetCalls().empty());
    ASSERT_TRUE(shade.Create("RING.TGA", &ResMgr, 2.0f, false, 1, 1)) << "found whatever the letter case";
}

TEST_F(Decals, LiesOnTheTerrainOrOnTheSeaSurfaceWhenAskedTo)
{
    CVLShadeCtrl shade;
    ASSERT_TRUE(shade.Create("ring.tga", &ResMgr, 2.0f, false, 1, 1));
    const struct {
        const char* name;
        D3DXVECTOR3 at;
        bool upSea;
        float height;
    } kCases[] = {
        {"land", {3.5f, 8.0f, 9.0f}, false, 2.0f},
        {"land with the sea on", {3.5f, 8.0f, 9.0f}, true, 2.0f},
        {"sea bed", {12.5f, 8.0f, 9.0f}, false, -3.0f},
        {"sea surface", {12.5f, 8.0f, 9.0f}, true, 0.0f},
    };
    // The z of 9 in each point must not matter, since the height comes from the map. x = 12.5 lies
    // in the sea half, with its bed at -3 and its surface at 0, so only there does SetUpSea change
    // the result.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        shade.GetShadeMap()->SetUpSea(c.upSea);
        shade.MoveTo(&c.at, &m_map, 0.0f);
        EXPECT_FLOAT_EQ(shade.GetGroundHeight(), c.height);
        g_Render.BeginFrame();
        shade.Render();
        const auto& calls = g_Render.GetRecorder().GetCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FLOAT_EQ(calls[0].world.from[2], c.height);
    }
    const D3DXVECTOR3 nowhere(1.0f, 1.0f, 5.0f);
    shade.MoveTo(&nowhere, nullptr, 0.0f);
    EXPECT_FLOAT_EQ(shade.GetGroundHeight(), 5.0f) << "without a map it keeps its height";
}

TEST_F(Decals, IsDrawnInItsColourAndBlendAndRecordedUnlessClear)
{
    CVLShadeCtrl shade;
    ASSERT_TRUE(shade.Create("ring.tga", &ResMgr, 3.0f, false, 1, 1));
    const D3DXVECTOR3 at(4.0f, 8.0f, 0.0f);
    shade.MoveTo(&at, &m_map, 0.5f);
    shade.setColor(D3DXCOLOR(0xffff0000));
    shade.SetAlphaType(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
    shade.SetRenderIndex(4);
    shade.Render();
    const auto& calls = g_Render.GetRecorder().GetCalls();
    ASSERT_EQ(calls.size(), 1u);
    const VLDrawCall& decal = calls[0];
    EXPECT_EQ(decal.kind, VLDrawKind::Decal);
    EXPECT_EQ(decal.world.file, "ring.tga");
    EXPECT_EQ(decal.colour, 0xffff0000u);
    EXPECT_FLOAT_EQ(decal.world.size, 3.0f);
    EXPECT_FLOAT_EQ(decal.world.angle, 0.5f);
    EXPECT_EQ(decal.world.srcBlend, uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(decal.world.destBlend, uint32_t(D3DBLEND_ONE));
    // With D3DBLEND_ONE as destination the opaque red is added in full, so the red byte reaches
    // 0xff whatever the ground had; green and blue still depend on the ground and are masked out.
    const uint32_t shown = ScreenPixel(decal.x1, decal.y1);
    EXPECT_EQ(shown & 0xff0000, 0xff0000u) << "red added to what lay below";

    g_Render.BeginFrame();
    shade.setColor(D3DXCOLOR(0x00ff0000));
    shade.Render();
    EXPECT_TRUE(g_Render.GetRecorder().GetCalls().empty()) << "alpha 0 draws nothing";
    EXPECT_EQ(ScreenPixel(decal.x1, decal.y1), kBackground & 0xffffff);
}
