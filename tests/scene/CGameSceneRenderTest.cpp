/*
 * Checks what a scene draws in a frame and in which light. The fixture opens a view, loads small
 * object and area tables and builds a scene over a map divided into three areas; a test then
 * places nodes, renders a frame and reads the draw recorder, the device states or the scene's own
 * counters. The recorder notes a model after its triangles, so the helpers take its light and
 * colour from the triangles just before it. Two tests deal with time instead: the keys of a light
 * animation and the sweep of old effects.
 */
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"
#include "support/ScopedScreen.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "engine/VLRender.h"
#include "scene/CLightAnim.h"
#include "scene/CPathFinder.h"
#include "scene/CWorldScene.h"
#include "support/SavedValue.h"
#include "support/ScopedWorkDir.h"
#include "support/TextLines.h"
#include "tables/CAreaSet.h"
#include "tables/CChaRecordSet.h"
#include "tables/CMagicSet.h"
#include "tables/CSceneObjSet.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CHelperBox.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"
#include "world/CShadeEff.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using Vexlor::g_Render;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

// The ambient colours of the two area records as ARGB: 16,32,48 in the table is 10 20 30 in hex,
// and 64,80,96 is 40 50 60, each with full alpha.
constexpr uint32_t kAreaAmbient1 = 0xFF102030;
constexpr uint32_t kAreaAmbient2 = 0xFF405060;

// Object records: 1 sun-lit, 2 point-lit, 3 unlit, 4 tinted with the area
// ambient, 5 a sound object of range 0. Areas 1 and 2 have records, 3 none.
class SceneRenderTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        // The screen has to stand before the model files and the scene that draws with them.
        m_pScreen = std::make_unique<enginetest::ScopedWorldView>(D3DXVECTOR3(2, 2, 12), D3DXVECTOR3(8, 8, 0));
        ASSERT_TRUE(m_pScreen->IsOpen());
        scenetest::WriteModels();
        scenetest::WriteTestMap("t");
        // The rows differ in the type and in the three switches for sun light, point light and
        // tint, so a test chooses the lighting through the type number it gives an object.
        testsupport::WriteFile("o.txt", ObjRow(1, 0, 1, 0, 0) + ObjRow(2, 0, 0, 1, 0) + ObjRow(3, 0, 0, 0, 0) +
                                            ObjRow(4, 0, 0, 0, 1) + ObjRow(5, 6, 0, 0, 0));
        m_pObjSet = std::make_unique<CSceneObjSet>(0, 10);
        ASSERT_TRUE(m_pObjSet->LoadRawDataInfo("o", false));
        testsupport::WriteFile("a.txt", "1\tOne\t1,2,3\t0\t16,32,48\t255,0,0\t0,0,-1\t0\n"
                                        "2\tTwo\t1,2,3\t0\t64,80,96\t0,0,255\t1,0,0\t0\n");
        m_pAreaSet = std::make_unique<CAreaSet>(0, 10);
        ASSERT_TRUE(m_pAreaSet->LoadRawDataInfo("a", false));
        // Made after the tables, from which it takes its objects' and areas' records.
        m_scene = std::make_unique<scenetest::KindListScene>(scenetest::MakeDesc("t", 4, 8, 3, 2));
        ASSERT_TRUE(m_scene->_InitScene());
        ASSERT_TRUE(m_scene->_Init());
        ASSERT_NE(m_scene->GetTerrain(), nullptr);
        // Gives each tile its area number: 1 in the left half, 2 in the right half below row 8,
        // and 3 in the rest. A spot at (10, 2) is therefore in area 2 and one at (10, 10) in area
        // 3.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                m_scene->GetTerrain()->GetTile(x, y)->setIsland(static_cast<uint8_t>(x < 8 ? 1 : (y < 8 ? 2 : 3)));
        // Switched on last, so that nothing from the setup is recorded.
        g_Render.GetRecorder().Enable(true);
    }
    void TearDown() override
    {
        g_Render.GetRecorder().Enable(false);
        g_Render.GetRecorder().Clear();
        // These two switches are static and outlive the scene; left changed, they would carry over
        // into the next test.
        CWorldScene::SetShowOtherPlayers(true);
        CGameScene::SetShowPath(false);
        // Taken down against the order of the setup: the scene first, then the tables it reads,
        // and the screen last.
        m_scene.reset();
        m_pAreaSet.reset();
        m_pObjSet.reset();
        m_pScreen.reset();
        SceneTestDir::TearDown();
    }

    // One line of the object table. The flags have to stay in the columns the loader reads, with
    // the tint as the last one.
    static std::string ObjRow(int id, int type, int sunLit, int pointLit, int tint)
    {
        return std::to_string(id) + "\tbench.lmo\tName\t" + std::to_string(type) + "\t0\t0\t0\t" +
               std::to_string(sunLit) + "\t" + std::to_string(pointLit) + "\t0\t0\t1\t" + std::to_string(tint) + "\n";
    }

    static void Place(CSceneNode* node, float x, float y)
    {
        node->SetPos(static_cast<int>(std::lround(x * 100.0f)), static_cast<int>(std::lround(y * 100.0f)));
        node->SetValid(true);
    }
    CSceneObj* AddObj(int poolId, int kind, int typeId, float x, float y)
    {
        CSceneObj* obj = m_scene->GetSceneObj(poolId);
        EXPECT_EQ(obj->Load("bench.lmo", typeId), 0);
        obj->SetTypeID(typeId);
        obj->SetScene(m_scene.get());
        // Taken into use, the object joins the list of its kind.
        obj->SetKind(kind);
        Place(obj, x, y);
        return obj;
    }
    // A light is an ordinary object in kind list 3 that also carries the light's values. It
    // therefore has a bench model of its own, which shows up in the draw counts when that list is
    // drawn.
    CSceneObj* AddLight(int poolId, float x, float y, int type = SceneLight::SL_LIGHT)
    {
        CSceneObj* light = AddObj(poolId, 3, 3, x, y);
        light->type = type;
        light->range = 2.0f;
        light->dif = {1.0f, 1.0f, 1.0f, 1.0f};
        // The light colours the tiles around it, so it needs the map.
        light->pMap = m_scene->GetTerrain();
        return light;
    }
    CCharacter* AddCha(int poolId, float x, float y)
    {
        CCharacter* cha = m_scene->GetCha(poolId);
        cha->Reset();
        EXPECT_EQ(cha->LoadBone("walker.lab"), 0);
        Place(cha, x, y);
        return cha;
    }
    CSceneItem* AddItem(int poolId, float x, float y)
    {
        CSceneItem* item = m_scene->GetSceneItem(poolId);
        EXPECT_EQ(item->Load("coin.lgo", 0), 0);
        Place(item, x, y);
        return item;
    }

    // Clears the record first, so each check sees one frame only.
    void RenderFrame()
    {
        g_Render.GetRecorder().Clear();
        m_scene->Render();
    }
    // The recorded models of a file, in drawing order, each with the
    // lighting state of the triangles drawn just before its record.
    static std::vector<VLDrawCall> Models(const std::string& file)
    {
        std::vector<VLDrawCall> out;
        // Holds the state of the latest triangles until the record of the model they belong to
        // comes up.
        uint32_t lighting = 0;
        for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls()) {
            if (call.kind == VLDrawKind::Primitive)
                lighting = call.world.lighting;
            if (call.kind == VLDrawKind::Model && call.world.file.find(file) != std::string::npos) {
                out.push_back(call);
                out.back().world.lighting = lighting;
            }
        }
        return out;
    }
    // The colour the device shaded each recorded model of a file with: the
    // first vertex of the triangles drawn just before its record.
    static std::vector<uint32_t> LitColours(const std::string& file)
    {
        std::vector<uint32_t> out;
        uint32_t colour = 0;
        for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls()) {
            if (call.kind == VLDrawKind::Primitive)
                colour = call.colour;
            if (call.kind == VLDrawKind::Model && call.world.file.find(file) != std::string::npos)
                out.push_back(colour);
        }
        return out;
    }
    static int FirstIndex(VLDrawKind kind, const std::string& file = "")
    {
        // Position of the first matching record, or -1. The order test compares these positions,
        // so a pass that drew nothing gives -1 and would pass for the earliest; the tile's
        // position is therefore checked against 0 first.
        const auto& calls = g_Render.GetRecorder().GetCalls();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].kind == kind && calls[i].world.file.find(file) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
    // This and the two helpers below ask the device itself, which shows what a frame left behind
    // and not what it drew with.
    static uint32_t State(uint32_t state)
    {
        uint32_t value = 0;
        g_Render.GetDevice()->GetRenderState(state, &value);
        return value;
    }
    static bool LightOn(uint32_t index)
    {
        bool on = false;
        g_Render.GetDevice()->GetLightEnable(index, &on);
        return on;
    }
    static D3DLIGHT8 Light(uint32_t index)
    {
        D3DLIGHT8 light;
        g_Render.GetDevice()->GetLight(index, &light);
        return light;
    }

    // The tables are written as text, so the binary format is switched off. As a member it takes
    // effect before SetUp() loads them, and the old value comes back with the fixture's end.
    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    std::unique_ptr<enginetest::ScopedWorldView> m_pScreen;
    std::unique_ptr<CSceneObjSet> m_pObjSet;
    std::unique_ptr<CAreaSet> m_pAreaSet;
    std::unique_ptr<scenetest::KindListScene> m_scene;
};

} // namespace

// One node for each pass, the see-through bench among them, which has to be held back from the
// object pass.
TEST_F(SceneRenderTest, PassesDrawTerrainObjectsCharactersItemsAndTransparentObjectsInOrder)
{
    AddObj(0, 0, 1, 4, 4);
    CSceneObj* glass = AddObj(1, 0, 3, 5, 10);
    glass->SetOpacity(0.5f);
    AddCha(0, 6, 6);
    AddItem(0, 7, 7);
    RenderFrame();

    const int tile = FirstIndex(VLDrawKind::Tile);
    const int object = FirstIndex(VLDrawKind::Model, "bench");
    const int cha = FirstIndex(VLDrawKind::Model, "walker");
    const int item = FirstIndex(VLDrawKind::Model, "coin");
    ASSERT_GE(tile, 0);
    EXPECT_LT(tile, object);
    EXPECT_LT(object, cha);
    EXPECT_LT(cha, item);
    // The bench drawn first is the solid one; the see-through one follows as the second record.
    const std::vector<VLDrawCall> benches = Models("bench");
    ASSERT_EQ(benches.size(), 2u);
    EXPECT_EQ(benches[0].world.lighting, 1u) << "a sun-lit object draws lit";
    EXPECT_LT(benches[1].world.opacity, 1.0f) << "the see-through object waits for the transparent pass";
    EXPECT_GT(&benches[1] - &benches[0], 0);
    EXPECT_EQ(Models("walker")[0].world.lighting, 0u) << "a character without a record draws unlit";
    EXPECT_EQ(Models("coin")[0].world.lighting, 0u);
    // The held-back object counts as drawn as well, so the counter shows both benches.
    EXPECT_EQ(m_scene->GetSceneObjDrawCnt(), 2);
    EXPECT_EQ(m_scene->GetChaDrawCnt(), 1);
    // After the frame the device is back at its resting states: no lighting, a white texture
    // factor and no fog.
    EXPECT_EQ(State(D3DRS_LIGHTING), 0u);
    EXPECT_EQ(State(D3DRS_TEXTUREFACTOR), 0xFFFFFFFFu);
    EXPECT_EQ(State(D3DRS_FOGENABLE), 0u);
}

TEST_F(SceneRenderTest, WithTheF8SwitchOffLightsStillFollowButNoObjectOrNearLightIsProcessed)
{
    // Placed first in the pool, within reach of the object below, so that the near light would
    // have work to do if the switch did not stop it.
    CSceneObj* light = AddLight(0, 3, 3);
    AddObj(1, 0, 2, 4, 4);
    m_scene->SetF8Switch(0);
    // Turned off by hand, so that a light found on afterwards can only come from the frame.
    g_Render.GetDevice()->LightEnable(1, false);
    RenderFrame();
    EXPECT_TRUE(Models("bench").empty());
    EXPECT_FALSE(LightOn(1));
    // The first column of tiles it coloured lies one metre below its own place: 3 gives 2 here,
    // and 6 gives 5 after the move. The second value shows that the light is followed anew in each
    // frame.
    EXPECT_FLOAT_EQ(light->tileX0, 2.0f) << "the light coloured the tiles round (3, 3)";
    EXPECT_EQ(m_scene->GetTerrain()->GetTile(3, 3)->getTempColor(), 0u) << "and cleared them after the terrain";
    EXPECT_EQ(m_scene->GetSceneObjDrawCnt(), 0);

    Place(light, 6, 6);
    m_scene->SetF8Switch(1);
    RenderFrame();
    EXPECT_EQ(Models("bench").size(), 1u) << "kind list 3 draws only with the F11 switch";
    EXPECT_FLOAT_EQ(light->tileX0, 5.0f);
    // Now the light's own bench draws too, which makes two.
    m_scene->SetIsShowSceneObj(1);
    RenderFrame();
    EXPECT_EQ(Models("bench").size(), 2u);
}

TEST_F(SceneRenderTest, AreaAmbientChangesOnlyWithAnAreaThatHasARecordAndRecordsRestartEachFrame)
{
    // Areas: 1 at x < 8; 2 at x >= 8, y < 8; 3 (no record) at x >= 8, y >= 8.
    const float spots[][2] = {{2, 2}, {3, 3}, {10, 10}, {10, 2}};
    // Pool order is the order of the records, so the object in area 3 comes after two in area 1
    // and has to take over their ambient.
    for (int i = 0; i < 4; ++i)
        AddObj(i, 0, 3, spots[i][0], spots[i][1])->SetOpacity(0.5f);
    // The second frame has to give four records again and not eight, and its first object has to
    // get the ambient of area 1 although the frame before ended in area 2.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        RenderFrame();
        ASSERT_EQ(m_scene->GetTransparentCount(), 4);
        EXPECT_EQ(m_scene->GetTransparentRecord(0)->dwAmbient, kAreaAmbient1);
        EXPECT_EQ(m_scene->GetTransparentRecord(1)->dwAmbient, kAreaAmbient1);
        EXPECT_EQ(m_scene->GetTransparentRecord(2)->dwAmbient, kAreaAmbient1) << "an area without record keeps it";
        EXPECT_EQ(m_scene->GetTransparentRecord(3)->dwAmbient, kAreaAmbient2);
        EXPECT_EQ(m_scene->GetTransparentRecord(3)->nLightOn[0], 0) << "record 3 is not sun-lit";
        EXPECT_EQ(m_scene->GetTransparentRecord(4), nullptr);
    }
}

// Characters with a record draw lit: light 0 is the area's light mixed with
// the tile's colour by "lgt_factor". Boxes at (6, 6), (10, 10) and (12, 10)
// show the eye the same faces, so under one light they draw one colour.
TEST_F(SceneRenderTest, ACharacterOnAnAreaWithoutARecordKeepsThePreviousLight)
{
    testsupport::SavedValue<GameConfig> config(g_Config);
    // A factor of 0 leaves the tile's colour out, so differences can only come from the area's
    // light.
    g_Config.m_fLgtFactor = 0.0f;
    CChaRecord record;
    record.chOpacity = 100;
    // Pool order is drawing order: the first stands on area 3 (no record),
    // the second on area 1, the third on area 3 again.
    const float spots[][2] = {{10, 10}, {6, 6}, {12, 10}};
    for (int i = 0; i < 3; ++i)
        AddCha(i, spots[i][0], spots[i][1])->SetDefaultChaInfo(&record);
    // A green light left in slot 0 before the frame. The first character stands where no area
    // record replaces it, so it has to be drawn in this light.
    D3DLIGHT8 before{};
    before.Type = D3DLIGHT_DIRECTIONAL;
    before.Direction = {0.0f, 0.0f, -1.0f};
    before.Diffuse = {0.0f, 1.0f, 0.0f, 1.0f};
    g_Render.GetDevice()->SetLight(0, &before);
    g_Render.GetDevice()->LightEnable(0, true);
    RenderFrame();
    // In drawing order: found light, area 1's light, and area 1's light kept in area 3.
    const std::vector<uint32_t> colours = LitColours("walker");
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[2], colours[1]) << "area 3 keeps area 1's light";
    EXPECT_NE(colours[0], colours[1]) << "the first keeps the light the pass found";
    EXPECT_EQ(Light(0).Diffuse.g, 1.0f) << "the pass puts light 0 back";
}

// Two characters share the area but not the tile colour, so equal or different results show which
// of the two the light comes from.
TEST_F(SceneRenderTest, LightFactorZeroGivesTheAreaColourAndOneTheTileColour)
{
    testsupport::SavedValue<GameConfig> config(g_Config);
    CChaRecord record;
    record.chOpacity = 100;
    // Both on area 1 (its light shines down on the faces the eye sees), on
    // tiles of different colours.
    CCharacter* first = AddCha(0, 3.5f, 5.5f);
    CCharacter* second = AddCha(1, 5.5f, 5.5f);
    first->SetDefaultChaInfo(&record);
    second->SetDefaultChaInfo(&record);
    // Green under the first character and white under the second, so the results must part once
    // the factor is 1.
    m_scene->GetTerrain()->GetTile(3, 5)->dwColor = 0xFF00FF00;
    m_scene->GetTerrain()->GetTile(5, 5)->dwColor = 0xFFFFFFFF;
    g_Render.GetDevice()->LightEnable(0, true);
    const struct {
        float factor;
        bool same;
    } kCases[] = {{0.0f, true}, {1.0f, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.factor);
        g_Config.m_fLgtFactor = c.factor;
        // White highlights keep the tiles' tint off the models' own colour,
        // so only the light tells the two apart.
        first->SetColor(255, 255, 255);
        // A highlight holds for one frame only, so both have to be set again for each case.
        second->SetColor(255, 255, 255);
        RenderFrame();
        const std::vector<uint32_t> colours = LitColours("walker");
        ASSERT_EQ(colours.size(), 2u);
        EXPECT_EQ(colours[0] == colours[1], c.same) << "only the tile colour differs";
    }
}

// The tile's colour is applied anew in each frame, a highlight replaces it for a single frame, and
// off the map white takes its place.
TEST_F(SceneRenderTest, ACharacterTakesItsTilesColourEachFrameUnlessHighlightedInThatFrame)
{
    CCharacter* cha = AddCha(0, 3.5f, 5.5f);
    Vexlor::VLTile* tile = m_scene->GetTerrain()->GetTile(3, 5);
    tile->dwColor = 0xFF80A0C0;
    // Read back through getColor() instead of reusing the number above, so the expectation follows
    // whatever the tile itself makes of its colour.
    const uint32_t argb = tile->getColor();
    // The mean of the channel and full white, cut down to a whole step of 1/255. A channel of 128
    // gives 191.5, cut to 191, so about 0.749.
    const auto half = [](uint32_t c) {
        return static_cast<float>(static_cast<int>(255.0f * (c / 255.0f + 1.0f) / 2.0f)) / 255.0f;
    };
    RenderFrame();
    EXPECT_FLOAT_EQ(cha->GetMaterial().Ambient.r, half(argb >> 16 & 0xFF));
    EXPECT_FLOAT_EQ(cha->GetMaterial().Ambient.g, half(argb >> 8 & 0xFF));
    EXPECT_FLOAT_EQ(cha->GetMaterial().Ambient.b, half(argb & 0xFF));

    // The hover tints the character under the mouse every frame it stays.
    cha->SetColor(255, 0, 0);
    RenderFrame();
    EXPECT_FLOAT_EQ(cha->GetMaterial().Ambient.g, 0.0f) << "the highlight of this frame is drawn";
    RenderFrame();
    EXPECT_FLOAT_EQ(cha->GetMaterial().Ambient.g, half(argb >> 8 & 0xFF)) << "the mouse left: the tile's colour again";

    // Five metres outside the map in both directions, where there is no tile to take a colour
    // from.
    cha->SetPos(-500, -500);
    RenderFrame();
    EXPECT_FLOAT_EQ(cha->GetMaterial().Ambient.g, 1.0f) << "off the map: white";
}

TEST_F(SceneRenderTest, TintedObjectsModulateTheTileColourWithTheAreaAmbient)
{
    CSceneObj* tinted = AddObj(0, 0, 4, 2, 2);
    tinted->SetOpacity(0.5f);
    // Half grey: with the ambient channels 16, 32 and 48 of area 1 the products over 255 are 8.03,
    // 16.06 and 24.09, cut to 08, 10 and 18 in hex.
    m_scene->GetTerrain()->GetTile(2, 2)->dwColor = 0xFF808080;
    RenderFrame();
    ASSERT_EQ(m_scene->GetTransparentCount(), 1);
    EXPECT_EQ(m_scene->GetTransparentRecord(0)->dwAmbient, 0xFF081018u) << "0x80 x channel / 255";
    EXPECT_EQ(m_scene->GetTransparentRecord(0)->dwLighting, 1u);
}

// A see-through object is drawn later than it is queued, when the lights may have changed. Its
// record therefore carries the lighting and the lights that were on, and drawing it must leave no
// trace on the device.
TEST_F(SceneRenderTest, TheTransparentCallbackDrawsWithTheRecordAndPutsTheStatesBack)
{
    AddLight(0, 2.5f, 2.5f);
    // Record 2 is point-lit, so the light nearby applies to it.
    AddObj(1, 0, 2, 2, 2)->SetOpacity(0.5f);
    RenderFrame();
    ASSERT_EQ(m_scene->GetTransparentCount(), 1);
    const TransparentRecord& record = *m_scene->GetTransparentRecord(0);
    EXPECT_EQ(record.dwLighting, 1u);
    EXPECT_EQ(record.nLightOn[1], 1) << "the near light was on when the object was queued";
    const std::vector<VLDrawCall> drawn = Models("bench");
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().world.lighting, 1u) << "the primitive drew with the record's lighting";
    // Lighting and both near-light slots are off again after the drawing.
    EXPECT_EQ(State(D3DRS_LIGHTING), 0u);
    EXPECT_FALSE(LightOn(1));
    EXPECT_FALSE(LightOn(2));
}

// Device lights 1 and 2 take the nearest and the second nearest light; the test follows them
// through a tie, a light of another kind and a call without the flag.
TEST_F(SceneRenderTest, NearLightsAreTheNearestAndSecondNearestAndAnotherKindIsReportedButCounts)
{
    CSceneObj* obj = AddObj(0, 0, 2, 5, 5);
    // The distances from the object at (5, 5) are 4, 2, 1 and 1 m. The last two tie for the
    // nearest, and the second one is of another kind.
    const struct {
        float x;
        float y;
        int type;
    } kLights[] = {{9, 5, SceneLight::SL_LIGHT}, {5, 7, SceneLight::kAmbientOnly}, {6, 5, SceneLight::SL_LIGHT},
                   {6, 5, SceneLight::SL_LIGHT}};
    std::vector<CSceneObj*> lights;
    for (int i = 0; i < 4; ++i) {
        lights.push_back(AddLight(i + 1, kLights[i].x, kLights[i].y, kLights[i].type));
        // The range is used as a mark: each light gets its own, from 1 to 4, so a value read from
        // the device tells which light was chosen.
        lights.back()->range = static_cast<float>(i + 1);
    }
    EXPECT_EQ(m_scene->ApplyNearLights(obj, true), 1);
    EXPECT_TRUE(LightOn(1));
    EXPECT_TRUE(LightOn(2));
    EXPECT_EQ(Light(1).Type, D3DLIGHT_POINT);
    // Light 3 came first in the list and keeps slot 1; the equally near light 4 goes to slot 2.
    EXPECT_EQ(Light(1).Range, 3.0f) << "an equally near light does not replace the nearest";
    EXPECT_EQ(Light(2).Range, 4.0f);
    EXPECT_EQ(Light(1).Position.x, 6.0f);

    EXPECT_EQ(m_scene->ClearNearLights(obj), 1);
    EXPECT_FALSE(LightOn(1));
    EXPECT_FALSE(LightOn(2));
    // Moves the two nearest ones to (15, 15), some 14 m away, which leaves the light at 2 m and
    // the one at 4 m as the next pair.
    lights[2]->SetPos(1500, 1500);
    lights[3]->SetPos(1500, 1500);
    EXPECT_EQ(m_scene->ApplyNearLights(obj, true), 1);
    EXPECT_EQ(Light(1).Range, 2.0f) << "the light of another kind still counts";
    EXPECT_EQ(Light(2).Range, 1.0f);
    // Applied for every lit model of every frame, the fault is told once.
    const std::string box = "[x] SceneLight::SL_LIGHT error";
    EXPECT_EQ(testsupport::CountOf(ReadLogText("msgbox"), box), 1u);
    EXPECT_EQ(testsupport::CountOf(ReadLogText("scene"), "scene object 2 in the light list has light kind 0"), 1u);

    // Out of the list and back in, it is a fault again.
    lights[1]->SetValid(false);
    // Leaving the list and joining it again makes the report due once more.
    lights[1]->SetValid(true);
    m_scene->ApplyNearLights(obj, true);
    EXPECT_EQ(testsupport::CountOf(ReadLogText("msgbox"), box), 2u);

    m_scene->ClearNearLights(obj);
    // The call still answers 1, that there is a light near, but switches none on.
    EXPECT_EQ(m_scene->ApplyNearLights(obj, false), 1);
    EXPECT_FALSE(LightOn(1)) << "without the flag nothing changes";
}

TEST_F(SceneRenderTest, OtherPlayersShowOnlyInTheMainCharactersTeamWhileTheSwitchIsOff)
{
    CCharacter* main = AddCha(0, 4, 4);
    m_scene->SetMainCha(0);
    CCharacter* other = AddCha(1, 5, 5);
    CCharacter* monster = AddCha(2, 6, 6);
    monster->SetCtrlType(CCharacter::kCtrlMonster);
    // With the switch off, the main character and the monster always remain, which gives 2. The
    // other player joins them only with the same leader: 7 and 7 gives 3. Two leaders of 0 are
    // equal as well, but mean no team.
    const struct {
        bool show;
        uint32_t mainLeader;
        uint32_t otherLeader;
        int drawn;
    } kCases[] = {{true, 0, 0, 3}, {false, 0, 0, 2}, {false, 7, 7, 3}, {false, 7, 8, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.show << " " << c.mainLeader << " " << c.otherLeader);
        CWorldScene::SetShowOtherPlayers(c.show);
        main->SetTeamID(c.mainLeader);
        other->SetTeamID(c.otherLeader);
        RenderFrame();
        EXPECT_EQ(m_scene->GetChaDrawCnt(), c.drawn);
    }
}

TEST_F(SceneRenderTest, DeferredShadesEmptyTheirListEveryFrameAndThePathDrawsWhenAsked)
{
    CShadeEff* shade = m_scene->GetShadeEff(0);
    shade->SetValid(true);
    shade->SetUpSea(true);
    // A straight way with two way points, the number the box count below relies on.
    ASSERT_TRUE(g_PathFinder.FindPath(m_scene.get(), nullptr, 325, 825, 725, 825, nullptr));
    ASSERT_EQ(g_PathFinder.GetPathCount(), 2);
    auto primitives = [] {
        int count = 0;
        for (const auto& call : g_Render.GetRecorder().GetCalls())
            count += call.kind == VLDrawKind::Primitive;
        return count;
    };
    g_Render.GetRecorder().Clear();
    // Draws the marker box once by itself to learn how many primitives one box takes, so the test
    // does not depend on how the box is built.
    g_MarkerBox.SetIsShow(true);
    g_MarkerBox.SetShowLine(true);
    g_MarkerBox.SetShowFace(true);
    g_MarkerBox.Render();
    const int perBox = primitives();
    ASSERT_GT(perBox, 0);
    RenderFrame();
    // The list is filled and emptied within the frame, so nothing may be left for the next one.
    EXPECT_EQ(m_scene->GetDeferredShadeCount(), 0);
    const int withoutPath = primitives();
    CGameScene::SetShowPath(true);
    RenderFrame();
    // The two frames differ only in the path, so the extra primitives are its boxes.
    EXPECT_EQ(primitives() - withoutPath, 2 * perBox) << "a box at each way point";
}

// The animation adds each step to its own clock and writes to the light only while that clock lies
// between its keys.
TEST(CLightAnim, InterpolatesBetweenKeysAndLeavesTheLightOutsideThem)
{
    CLightAnim anim;
    SceneLight light;
    // A value that no key holds, so a light left alone can be told from one that was written to.
    light.range = 99.0f;
    anim.Apply(&light, 10.0f);
    EXPECT_EQ(light.range, 99.0f) << "no keys";

    CLightAnim::Key keys[2];
    keys[0].dwTime = 100;
    keys[0].light.type = SceneLight::SL_LIGHT;
    keys[0].light.range = 10.0f;
    keys[0].light.dif = {1.0f, 0.0f, 0.0f, 1.0f};
    keys[1].dwTime = 300;
    keys[1].light.range = 30.0f;
    keys[1].light.dif = {0.0f, 0.0f, 1.0f, 1.0f};
    anim.SetKeys(2, keys);
    // The clock runs to 50, 100, 250 and 300. At 50 it is before the first key and nothing
    // changes; at 100 the first key applies. At 250 three quarters of the way are done: 10 + 0.75
    // x 20 = 25. At 300 the last key is reached and the light keeps its 25.
    const struct {
        float step;
        float range;
    } kSteps[] = {{50.0f, 99.0f}, {50.0f, 10.0f}, {150.0f, 25.0f}, {50.0f, 25.0f}};
    for (const auto& s : kSteps) {
        SCOPED_TRACE(anim.GetTime() + s.step);
        anim.Apply(&light, s.step);
        EXPECT_FLOAT_EQ(light.range, s.range);
    }
    EXPECT_EQ(light.type, SceneLight::SL_LIGHT);
    // Still the mix at 250: a quarter of the first key's red and three quarters of the second
    // key's blue.
    EXPECT_FLOAT_EQ(light.dif.r, 0.25f);
    EXPECT_FLOAT_EQ(light.dif.b, 0.75f);

    anim.SetKeys(2, keys);
    EXPECT_EQ(anim.GetTime(), 0.0f) << "new keys start the clock again";
}

TEST_F(SceneRenderTest, TheEffectSweepEveryFiveMinutesEndsEffectsOlderThanTenMinutes)
{
    // The test works in a folder of its own, so the effect files have to be copied there before
    // the effect can be made.
    std::filesystem::copy(std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/effect", "effect",
                          std::filesystem::copy_options::recursive);
    testsupport::WriteFile("e.txt", "500\tsplash.par\tSplash\tsplash\t0\t0\t-1\t-1\t0\t1\t0\t0\n");
    CMagicSet magics(0, 1000);
    ASSERT_TRUE(magics.LoadRawDataInfo("e", false));
    // Puts the global tick back in its destructor, so it is restored even when an ASSERT leaves
    // the test early.
    struct TickKeeper {
        uint32_t saved = CGameApp::GetCurTick();
        ~TickKeeper() { CGameApp::SetCurTick(saved); }
    } keeper;
    CGameApp::SetCurTick(1000);
    // The timers are shared by all scenes; without the reset, the time of the first sweep would
    // depend on the tests run before.
    CGameScene::ResetFrameTimers();
    CEffectObj* old = m_scene->GetEffect(0);
    ASSERT_TRUE(old->CreateEffect(500));
    old->SetValid(true);

    // The effect was made at tick 1000. At 601000 it is exactly 600000 ms old, which is not yet
    // older than ten minutes. At 700000 it is, but less than five minutes have passed since the
    // sweep at 601000, so it stays.
    const struct {
        uint32_t tick;
        bool oldValid;
    } kFrames[] = {{300001, true}, {601000, true}, {700000, true}};
    for (const auto& f : kFrames) {
        SCOPED_TRACE(f.tick);
        m_scene->FrameMove(f.tick);
        EXPECT_EQ(old->IsValid(), f.oldValid);
    }
    // 300001 ms after the sweep at 601000 the next one is due, and it finds the effect 900001 ms
    // old.
    m_scene->FrameMove(901001);
    EXPECT_FALSE(old->IsValid()) << "the sweep after five more minutes ends it";
    EXPECT_EQ(m_scene->GetValidEffectCnt(), 1) << "counted before the sweep";
    EXPECT_NE(ReadLogText("effect").find("SetInvalidByTime _iIdxID:500"), std::string::npos);
    EXPECT_NE(ReadLogText("aalidEff").find("num==1"), std::string::npos);
}
