/*
 * Tests scene objects on a sample map: how a light colours the tiles around it and follows an
 * effect, how the boxes of an object's parts are tested against the view, and how parts met by a
 * ray fade. The fixture loads the object table, builds the scene and sets a fixed view on the
 * shared render device, so expected values can be worked out by hand. Drawing is judged through
 * the device's recorder, which has to be enabled before a render and read before it is cleared.
 * The last test runs these pieces together over whole scene frames.
 */
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "scene/CGameScene.h"
#include "tables/CSceneObjSet.h"
#include "tables/CShadeSet.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneObj.h"
#include "world/CShadeEff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Vexlor::g_Render;

// Type ids in the sample object table. The tests rely on those records: type 1 has one part with a
// box and one without, and only part 1 is listed as see-through.
constexpr int kPalmType = 1;
constexpr int kLampType = 3;
constexpr int kGlowType = 4;

// The sample harbour with the sample object table. The camera looks along
// +y from the map's origin side, so its view volume is known; the device's
// transforms come back afterwards.
class SceneObjTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        // The table comes before the scene because AddSceneObj looks up the record of the type id
        // it is given.
        m_pObjects = std::make_unique<CSceneObjSet>(0, 1000);
        ASSERT_TRUE(m_pObjects->LoadRawDataInfo("scripts/table/sceneobjinfo", false));
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("harbor", 4, 8, 0, 4));
        ASSERT_NE(m_scene->GetTerrain(), nullptr);
        IDirect3DDevice8* device = g_Render.GetDevice();
        // The device is shared by the tests of the process, so its transforms are saved before the
        // test view replaces them.
        device->GetTransform(D3DTS_VIEW, &m_SavedView);
        device->GetTransform(D3DTS_PROJECTION, &m_SavedProjection);
        D3DXMATRIX view, projection;
        const D3DXVECTOR3 eye(0.0f, 0.0f, 0.0f), at(0.0f, 1.0f, 0.0f), up(0.0f, 0.0f, 1.0f);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // With a 90 degree angle and an aspect of 1, the view reaches as far to each side as the
        // distance ahead: at y = 10 it spans x and z from -10 to 10. It starts at y = 1 and ends
        // at y = 100.
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2.0f, 1.0f, 1.0f, 100.0f);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
    }
    void TearDown() override
    {
        g_Render.GetDevice()->SetTransform(D3DTS_VIEW, &m_SavedView);
        g_Render.GetDevice()->SetTransform(D3DTS_PROJECTION, &m_SavedProjection);
        // The scene's objects were made from the table's records, so the scene goes first and the
        // table after it.
        m_scene.reset();
        m_pObjects.reset();
        WorldSampleTest::TearDown();
    }

    // Draws the object and counts the parts it drew: each part is one
    // triangle list on the device.
    static int DrawnParts(CSceneObj& obj)
    {
        Vexlor::VLDrawRecorder& recorder = g_Render.GetRecorder();
        // Calls left from an earlier render would be counted as parts of this object.
        recorder.Clear();
        recorder.Enable(true);
        obj.Render();
        recorder.Enable(false);
        const std::vector<Vexlor::VLDrawCall>& calls = recorder.GetCalls();
        const auto drawn = std::count_if(calls.begin(), calls.end(), [](const Vexlor::VLDrawCall& call) {
            return call.kind == Vexlor::VLDrawKind::Primitive && call.world.primitiveType == D3DPT_TRIANGLELIST;
        });
        // The calls are held by reference, so the count is taken before the recorder is emptied.
        recorder.Clear();
        return static_cast<int>(drawn);
    }

    std::unique_ptr<CSceneObjSet> m_pObjects;
    std::unique_ptr<CGameScene> m_scene;
    D3DXMATRIX m_SavedView;
    D3DXMATRIX m_SavedProjection;
};

// Every tile starts with a marker colour that is neither 0 nor a colour the lamp would write, so a
// coloured, a cleared and an untouched tile can be told apart. ColourTiles is called directly
// here, so the tile range and colour are set by hand instead of by UpdateLightPos.
TEST_F(SceneObjTest, ALightColoursTheTilesWithinItsRangeAndClearsOneTileWider)
{
    Vexlor::VLMap* map = m_scene->GetTerrain();
    CSceneObj* lamp = m_scene->AddSceneObj(kLampType);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->type, SceneLight::SL_LIGHT);
    EXPECT_EQ(lamp->pMap, map);
    EXPECT_FLOAT_EQ(lamp->attenuation1, 1.5f);
    lamp->tileRange = 3.0f;
    lamp->tileColour = D3DXCOLOR(0.2f, 0.2f, 0.2f, 1.0f);
    for (int y = 15; y < 28; ++y)
        for (int x = 5; x < 18; ++x)
            map->GetTile(x, y)->setTempColor(0x01020304);
    const D3DXVECTOR3 at(10.5f, 20.5f, 0.0f);
    lamp->ColourTiles(&at);
    for (int y = 16; y < 26; ++y)
        for (int x = 6; x < 16; ++x) {
            // The area is a square: 8 to 13 are the whole numbers within 3 of 10.5, and likewise
            // 18 to 23 around 20.5. The corner tile (8, 18) is about 3.5 away in a straight line
            // and is still written.
            const bool coloured = x >= 8 && x <= 13 && y >= 18 && y <= 23;
            EXPECT_EQ(map->GetTile(x, y)->getTempColor() != 0x01020304u, coloured) << x << ", " << y;
        }
    lamp->ClearTileColor();
    for (int y = 15; y < 28; ++y)
        for (int x = 5; x < 18; ++x) {
            // Clearing reaches one tile further on each side, 7 to 14 and 17 to 24, and sets 0.
            // Tiles beyond that must keep the marker.
            const bool cleared = x >= 7 && x <= 14 && y >= 17 && y <= 24;
            EXPECT_EQ(map->GetTile(x, y)->getTempColor() == 0u, cleared) << x << ", " << y;
        }
}

TEST_F(SceneObjTest, TheTileAtTheLightGetsTheWholeColourAndOneARangeAwayItsBase)
{
    Vexlor::VLMap* map = m_scene->GetTerrain();
    CSceneObj* lamp = m_scene->AddSceneObj(kLampType);
    ASSERT_NE(lamp, nullptr);
    // Object positions are in hundredths of a tile, so this is tile (200, 180).
    lamp->SetPos(20000, 18000);
    lamp->range = 3.0f;
    map->GetTile(200, 180)->dwColor = 0xFF202020;
    map->GetTile(202, 180)->dwColor = 0xFF202020;
    map->GetTile(203, 180)->dwColor = 0xFF202020;
    // Adds the lamp's colour, weakened by distance, to each tile's own dwColor and stores the sum
    // as the temporary colour. With a range of 3, tile 202 still gets a share and tile 203 gets
    // nothing. At the lamp, green is 32 + 0.7 * 200 = 172 and blue is 32 + 0.7 * 120 = 116.
    lamp->UpdateLightPos();
    // No followed node: 0.7 of the diffuse (255, 200, 120).
    EXPECT_EQ(map->GetTile(200, 180)->getTempColor(), D3DCOLOR(D3DXCOLOR(0xFF202020) + D3DXCOLOR(0.7f, 0.7f * 200 / 255, 0.7f * 120 / 255, 0.0f)));
    EXPECT_EQ(map->GetTile(203, 180)->getTempColor(), 0xFF202020u) << "a range away";
    EXPECT_NE(map->GetTile(202, 180)->getTempColor(), 0xFF202020u);
    EXPECT_EQ(lamp->GetTileColor(), 0xFF202020u) << "the base colour under the object";
}

TEST_F(SceneObjTest, ALightFollowsItsEffectAndStaysWhenTheEffectIsGone)
{
    CSceneObj* lamp = m_scene->AddSceneObj(kLampType);
    CEffectObj* effect = m_scene->GetEffect(2);
    ASSERT_TRUE(lamp && effect);
    effect->SetPos(21500, 17000);
    lamp->Follow(SceneLight::kFollowEffect, effect->GetID());
    lamp->UpdateLightPos();
    EXPECT_FLOAT_EQ(lamp->GetLightPos().x, 215.0f);
    // UpdateLightPos brings the tile range in line with the light's range.
    EXPECT_FLOAT_EQ(lamp->tileRange, lamp->range);
    EXPECT_FLOAT_EQ(lamp->tileColour.r, 1.0f) << "an effect's light colours with the whole diffuse";
    // No effect answers to id 99, so the update has no position to take over and the light must
    // keep its last one, 21500 / 100 = 215.
    lamp->Follow(SceneLight::kFollowEffect, 99);
    lamp->UpdateLightPos();
    EXPECT_FLOAT_EQ(lamp->GetLightPos().x, 215.0f);
}

TEST_F(SceneObjTest, LightTypesAndAMissingRecord)
{
    CSceneObj* glow = m_scene->AddSceneObj(kGlowType);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->type, SceneLight::kAmbientOnly);
    EXPECT_FLOAT_EQ(glow->amb.b, 160.0f / 255.0f);
    // An ambient-only light gets no map, unlike the lamp, whose pMap is the scene's terrain.
    EXPECT_EQ(glow->pMap, nullptr);
    CSceneObj* palm = m_scene->AddSceneObj(kPalmType);
    ASSERT_NE(palm, nullptr);
    EXPECT_EQ(palm->type, SceneLight::kNone);

    // A type id without a record makes Create return false and log message 354 with that id.
    for (int typeId : {0, 77}) {
        SCOPED_TRACE(typeId);
        CSceneObj node;
        EXPECT_FALSE(node.Create(typeId, 0));
        EXPECT_NE(ReadLogText("scene").find(FormatMessageText(Text(354), typeId)), std::string::npos);
    }
}

// The fast test may miss a box that crosses the view, while the exact one may not. The bar shows
// the difference: it passes through the view at y = 10, yet its ends lie at x = -500 and 500, far
// outside the 10 units visible to each side.
TEST_F(SceneObjTest, AStraddlingBoxIsCulledByTheFastTestAndSeenByTheExactOne)
{
    CSceneObj* palm = m_scene->AddSceneObj(kPalmType);
    ASSERT_NE(palm, nullptr);
    const struct {
        const char* what;
        D3DXVECTOR3 low, high;
        bool fast, exact;
    } kCases[] = {
        {"a corner inside", {-1.0f, 9.0f, -1.0f}, {1.0f, 11.0f, 1.0f}, true, true},
        {"a long bar across the view", {-500.0f, 10.0f, -0.1f}, {500.0f, 10.2f, 0.1f}, false, true},
        {"behind the camera", {-1.0f, -11.0f, -1.0f}, {1.0f, -9.0f, 1.0f}, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        int cached = 0;
        EXPECT_EQ(palm->IsBoxSeenFast(c.low, c.high, cached), c.fast);
        // The exact test starts from another cached value, since its answer must not depend on
        // that value being 0.
        cached = 5;
        EXPECT_EQ(palm->IsBoxSeen(c.low, c.high, cached), c.exact);
    }
    // The same cached variable goes through both calls, so a value left by the first must not
    // change the second answer.
    int cached = 0;
    ASSERT_TRUE(palm->IsBoxSeenFast(D3DXVECTOR3(-1, 9, -1), D3DXVECTOR3(1, 11, 1), cached));
    EXPECT_TRUE(palm->IsBoxSeenFast(D3DXVECTOR3(-1, 9, -1), D3DXVECTOR3(1, 11, 1), cached));
}

TEST_F(SceneObjTest, PartsOutsideTheViewAreLeftOutAndWithoutAMapThePlaneTestsStillRun)
{
    CSceneObj* ahead = m_scene->AddSceneObj(kPalmType);
    ASSERT_NE(ahead, nullptr);
    // Position 1000 is y = 10, inside the view; -1000 further down is y = -10, behind the camera.
    ahead->SetPos(0, 1000);
    m_scene->GetTerrain()->SetShowCenter(0.0f, 10.0f);
    EXPECT_EQ(DrawnParts(*ahead), 2) << "the boxed part is seen, the unboxed one always drawn";
    ahead->SetPos(0, -1000);
    EXPECT_EQ(DrawnParts(*ahead), 1) << "behind the camera only the unboxed part";

    // A scene without terrain leaves only the view planes to cull by, and the counts must match
    // those with a map.
    auto bare = scenetest::MakeScene(scenetest::MakeDesc("", 0, 2, 0, 0));
    ASSERT_EQ(bare->GetTerrain(), nullptr);
    CSceneObj* obj = bare->AddSceneObj(kPalmType);
    ASSERT_NE(obj, nullptr);
    obj->SetPos(0, 1000);
    EXPECT_EQ(DrawnParts(*obj), 2);
    obj->SetPos(0, -1000);
    EXPECT_EQ(DrawnParts(*obj), 1) << "the plane tests cull without a map too";
}

TEST_F(SceneObjTest, SeeThroughPartsFadeToTheRecordsOpacityAndBack)
{
    // The record is changed before the object is added. SetUp loads a new table for each test, so
    // the change stays within this one.
    GetSceneObjInfo(kPalmType)->fFadeMin = 0.4f;
    CSceneObj* palm = m_scene->AddSceneObj(kPalmType);
    ASSERT_NE(palm, nullptr);
    palm->SetPos(21000, 18000);
    // The first ray drops straight onto the palm at (210, 180). The other starts over (100, 100)
    // and misses it.
    const D3DXVECTOR3 above(210.0f, 180.0f, 100.0f), down(0.0f, 0.0f, -1.0f);
    const D3DXVECTOR3 away(100.0f, 100.0f, 100.0f);
    int frames = 0;
    // UpdateTransparent moves the opacity by one step and returns true while it is still changing,
    // so the loop counts the frames of the fade. From 1.0 to 0.4 that is 0.6 / 0.012 = 50, and the
    // tolerance of one frame allows for float rounding.
    while (palm->UpdateTransparent(&above, &down))
        ++frames;
    EXPECT_NEAR(frames, 50, 1) << "0.012 a frame";
    EXPECT_NEAR(palm->GetFadeOpacity(), 0.4f, 0.012f);
    EXPECT_FLOAT_EQ(palm->GetPrimitive(1)->GetOpacity(), palm->GetFadeOpacity()) << "part 1 is listed";
    EXPECT_FLOAT_EQ(palm->GetPrimitive(0)->GetOpacity(), 1.0f) << "part 0 is not";
    frames = 0;
    // Once the ray misses, the same step leads back up, and the opacity must end on exactly 1.0.
    while (palm->UpdateTransparent(&away, &down))
        ++frames;
    EXPECT_NEAR(frames, 50, 1);
    EXPECT_FLOAT_EQ(palm->GetFadeOpacity(), 1.0f);
    EXPECT_FALSE(palm->IsFading());

    CSceneObj* rock = m_scene->AddSceneObj(2);
    ASSERT_NE(rock, nullptr);
    rock->SetPos(21000, 18000);
    EXPECT_FALSE(rock->UpdateTransparent(&above, &down)) << "no see-through part listed";
}

} // namespace

namespace {

// A frame of the sample harbour seen from above the town: a lamp lights the
// ground, a palm stands over the main character, a side ring follows him.
TEST_F(SceneObjTest, InTheHarbourFrameALampLightsTilesARoofFadesAndARingFollowsThePlayer)
{
    // The camera looks down at (210, 180), where both the character and the palm stand, so the
    // palm is in the way.
    const D3DXVECTOR3 eye(210.0f, 165.0f, 25.0f), at(210.0f, 180.0f, 0.0f), up(0.0f, 0.0f, 1.0f);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    g_Render.GetDevice()->SetTransform(D3DTS_VIEW, &view);
    m_scene->GetTerrain()->SetShowCenter(210.0f, 180.0f);
    CShadeSet shades(0, 100);
    ASSERT_TRUE(shades.LoadRawDataInfo("scripts/table/shadeinfo", false));

    CCharacter* hero = m_scene->AddCharacter(1);
    ASSERT_NE(hero, nullptr);
    hero->SetPos(21000, 18000);
    m_scene->SetMainCha(hero->GetID());
    CSceneObj* palm = m_scene->AddSceneObj(kPalmType);
    CSceneObj* lamp = m_scene->AddSceneObj(kLampType);
    ASSERT_TRUE(palm && lamp);
    palm->SetPos(21000, 18000);
    // This puts the lamp on tile (205, 180), the one whose drawn colour is compared below.
    lamp->SetPos(20500, 18000);
    CShadeEff* ring = m_scene->GetFreeShadeEff();
    ASSERT_TRUE(ring->CreateShade(2));
    ring->SetFollowID(hero->GetID());
    ring->SetUpSea(true);
    ring->PlayAt(0, &hero->GetPos());
    ring->SetValid(true);

    // Finds the colour a tile was drawn with in the recorded calls. 0 means the tile was not
    // drawn, which is why the unlit colour is first asserted to be nonzero.
    auto tileColour = [](int x, int y) {
        for (const Vexlor::VLDrawCall& call : g_Render.GetRecorder().GetCalls())
            if (call.kind == Vexlor::VLDrawKind::Tile && call.x1 == x && call.y1 == y)
                return call.colour;
        return 0u;
    };
    g_Render.GetRecorder().Enable(true);
    // One frame with the lamp hidden gives the colour to compare the lit tile with.
    lamp->SetHide(true);
    g_Render.GetRecorder().Clear();
    m_scene->Render();
    const uint32_t unlit = tileColour(205, 180);
    ASSERT_NE(unlit, 0u);
    lamp->SetHide(false);
    // Fading from 1.0 to 0.3 at 0.012 a frame takes 59 frames, so 80 are enough to finish. The
    // character moves a hundredth of a tile each time, so a ring that did not follow him would be
    // left behind.
    for (int frame = 0; frame < 80; ++frame) {
        hero->SetPos(21000 + frame, 18000);
        // Emptied for each frame, so the checks after the loop see the last frame only.
        g_Render.GetRecorder().Clear();
        m_scene->Render();
    }
    EXPECT_NE(tileColour(205, 180), unlit) << "the lamp brightens the tile it stands on";
    // The light's colour is on the tile only while the terrain is drawn. If it stayed, a lamp that
    // moved or was hidden would leave its light behind.
    EXPECT_EQ(m_scene->GetTerrain()->GetTile(205, 180)->getTempColor(), 0u) << "and gives it back after the terrain";
    EXPECT_NEAR(palm->GetFadeOpacity(), 0.3f, 0.012f) << "the palm's roof fades to the record's 0.3";
    EXPECT_FLOAT_EQ(ring->GetPos().x, hero->GetPos().x);
    EXPECT_TRUE(std::any_of(g_Render.GetRecorder().GetCalls().begin(), g_Render.GetRecorder().GetCalls().end(),
                            [](const Vexlor::VLDrawCall& call) { return call.kind == Vexlor::VLDrawKind::Model; }))
        << "the scene objects are drawn";
    g_Render.GetRecorder().Enable(false);
    g_Render.GetRecorder().Clear();
}

} // namespace
