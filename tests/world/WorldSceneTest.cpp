/*
 * Draws characters, ships, items and marks in a sample harbor and checks the result through the
 * renderer's recorder instead of by pixels. The fixture opens a 320 by 240 screen, builds the
 * scene and turns recording on; a test places characters, aims the camera, renders, and then asks
 * Models which models were drawn. Terrain and camera both decide what appears, so the shown centre
 * and the view must be set before a character is rendered. World positions are in metres, while
 * placing and moving take centimetres. The renderer and the frame pacer are shared by the whole
 * program, so TearDown puts back what SetUp saved.
 */
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "base/FramePacer.h"
#include "engine/VLRender.h"
#include "engine/lwPrimitive.h"
#include "scene/CPathFinder.h"
#include "tables/CShadeSet.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"

#include <SDL/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

using Vexlor::g_Render;

namespace {

// The sample world's harbor with the engine's screen open (headless unless
// the test runs on a display) and the world view looking at the town.
class WorldSceneTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        ASSERT_TRUE(g_Render.OpenScreen(320, 240, 32, false));
        m_nSavedFps = GetFramePacer().GetFPS();
        m_nSavedView = g_Render.GetCurrentView();
        // View 1 is made current before its eye and target are read, so that the saved camera is
        // the one TearDown gives back to view 1.
        g_Render.SetCurrentView(1, 0);
        m_vSavedEye = g_Render.GetEye();
        m_vSavedTarget = g_Render.GetLookTarget();
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("harbor", 4, 0, 4, 0));
        ASSERT_NE(m_scene->GetTerrain(), nullptr);
        // Recording starts last, which keeps the building of the scene out of the recorded calls.
        g_Render.GetRecorder().Enable(true);
    }
    void TearDown() override
    {
        // The order mirrors SetUp: recording stops, the scene goes while the screen is still open,
        // the camera and view are put back, and only then does the screen close.
        g_Render.GetRecorder().Enable(false);
        g_Render.GetRecorder().Clear();
        m_scene.reset();
        GetFramePacer().SetFPS(m_nSavedFps);
        g_Render.LookAt(m_vSavedEye, m_vSavedTarget, 1);
        g_Render.SetCurrentView(m_nSavedView, 0);
        g_Render.CloseScreen();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        WorldSampleTest::TearDown();
    }

    // A sample character taken into use at a point of the map (centimetres).
    CCharacter* Place(int typeId, int x, int y)
    {
        // A failed add is reported but does not end the test, so callers check the returned
        // pointer before using it. The scene keeps the character.
        CCharacter* cha = m_scene->AddCharacter(typeId);
        EXPECT_NE(cha, nullptr);
        if (cha)
            cha->SetPos(x, y);
        return cha;
    }

    // The recorded models, or those of a file.
    static std::vector<const Vexlor::VLDrawCall*> Models(const std::string& file = "")
    {
        // The result points at the recorder's own calls, so it has to be read before the recorder
        // is cleared or a new frame is drawn. A file matches by any part of its name: "sword01"
        // finds the model whatever its extension is.
        std::vector<const Vexlor::VLDrawCall*> models;
        for (const Vexlor::VLDrawCall& call : g_Render.GetRecorder().GetCalls())
            if (call.kind == Vexlor::VLDrawKind::Model && call.world.file.find(file) != std::string::npos)
                models.push_back(&call);
        return models;
    }
    // The character and whatever hangs on it seen from the side, once the
    // items have faded in.
    void DrawAround(CCharacter* cha)
    {
        // The shown part of the map has to follow the character, because one outside it is not
        // drawn.
        m_scene->GetTerrain()->SetShowCenter(cha->GetPos().x, cha->GetPos().y);
        g_Render.LookAt(cha->GetPos() + D3DXVECTOR3(3.0f, -2.0f, 2.0f), cha->GetPos() + D3DXVECTOR3(0.0f, 0.0f, 1.0f), 1);
        // Forty steps move the items only, not the character, so its pose and place stay as the
        // test left them.
        for (int frame = 0; frame < 40; ++frame)
            for (int i = 0; i < m_scene->GetSceneItemCnt(); ++i)
                if (m_scene->GetSceneItem(i)->IsValid())
                    m_scene->GetSceneItem(i)->FrameMove(CGameApp::GetCurTick());
        g_Render.BeginFrame();
        m_scene->GetTerrain()->Render();
        cha->Render();
        for (int i = 0; i < m_scene->GetSceneItemCnt(); ++i)
            if (m_scene->GetSceneItem(i)->IsValid())
                m_scene->GetSceneItem(i)->Render();
        // As the scene's frame ends: the see-through models queued.
        Vexlor::lwUpdateSceneTransparentObject();
    }

    // Where a developer looks at the frame: set GIX_WORLD_SHOT to a BMP path
    // and run the test on a display.
    static void Shoot()
    {
        // Without the variable this does nothing, so the tests can call it freely.
        if (const char* shot = std::getenv("GIX_WORLD_SHOT")) {
            g_Render.Present();
            EXPECT_TRUE(g_Render.CaptureScreen(shot));
        }
    }

    std::unique_ptr<CGameScene> m_scene;
    int m_nSavedView = 1;
    int m_nSavedFps = 30;
    D3DXVECTOR3 m_vSavedEye;
    D3DXVECTOR3 m_vSavedTarget;
};

// Collects pose events as short texts such as "begin 4" or "key 4 0", so that a test can compare
// their whole order at once. Proc is static to serve as a plain callback and finds its object
// through the data pointer. The kind indexes the three names directly and must be 0, 1 or 2.
struct PoseEvents {
    std::vector<std::string> list;

    static void Proc(uint32_t kind, uint32_t pose, uint32_t key, void* data)
    {
        static const char* const kKinds[] = {"begin", "end", "key"};
        auto* events = static_cast<PoseEvents*>(data);
        std::string text = std::string(kKinds[kind]) + " " + std::to_string(pose);
        if (kind == Vexlor::POSE_EVENT_KEY)
            text += " " + std::to_string(key);
        events->list.push_back(text);
    }
};

} // namespace

TEST_F(WorldSceneTest, ASampleCharacterStandsOnTheGroundPlaysItsPosesAndDrawsAsAFigure)
{
    // 22000 and 18000 centimetres are 220 and 180 metres, the point where the ground height is
    // read below.
    CCharacter* cha = Place(1, 22000, 18000);
    ASSERT_NE(cha, nullptr);
    EXPECT_FLOAT_EQ(cha->GetPos().z, m_scene->GetGridHeight(220.0f, 180.0f));
    EXPECT_EQ(cha->GetMatrixCtrl()->GetPos().x, 220.0f);

    PoseEvents events;
    cha->SetPoseKeyFrameProc(&PoseEvents::Proc, &events);
    // The qualified calls go straight to the model's own pose and frame code and leave out what
    // CCharacter does under the same names. Played once, pose 4 must begin, pass its key 0 and end
    // within the 40 frames.
    cha->CCharacterModel::PlayPose(4, Vexlor::PLAY_ONCE, -1, 30, 0, 5);
    for (int frame = 0; frame < 40; ++frame)
        cha->CCharacterModel::FrameMove();
    EXPECT_EQ(events.list, (std::vector<std::string>{"begin 4", "key 4 0", "end 4"}));

    g_Render.LookAt(D3DXVECTOR3(214.0f, 174.0f, cha->GetPos().z + 4.0f), cha->GetPos(), 1);
    // The camera already looks at the character, so only the shown centre, far away at 40, 40, can
    // be what keeps it from being drawn.
    m_scene->GetTerrain()->SetShowCenter(40.0f, 40.0f);
    cha->Render();
    EXPECT_TRUE(Models().empty()) << "outside the shown part of the map";
    m_scene->GetTerrain()->SetShowCenter(220.0f, 180.0f);
    g_Render.BeginFrame();
    m_scene->GetTerrain()->Render();
    cha->Render();
    // The named core of the skeleton and the five look parts around it.
    const auto models = Models();
    ASSERT_EQ(models.size(), 6u);
    EXPECT_EQ(models[0]->text, "Deckhand");
    EXPECT_EQ(models[0]->world.file, "0000.lab");
    Shoot();

    // The eye is 40 above the character and looks along (0, 50, 40). The character lies at (0, 0,
    // -40) from the eye, and the product of the two is -1600, so it is behind. The shown centre
    // still covers it, which leaves the camera as the only cause.
    g_Render.LookAt(cha->GetPos() + D3DXVECTOR3(0.0f, 0.0f, 40.0f), cha->GetPos() + D3DXVECTOR3(0.0f, 50.0f, 80.0f),
                    1);
    g_Render.GetRecorder().Clear();
    cha->Render();
    EXPECT_TRUE(Models().empty()) << "a character behind the eye is culled";
}

TEST_F(WorldSceneTest, RenderForUIDrawsThroughTheGuiViewAndPutsTheWorldBack)
{
    CCharacterModel model;
    ASSERT_TRUE(model.LoadChaByType(103));
    // The fixture saves the camera of view 1 only, so the test keeps that of view 3 and gives it
    // back at the end.
    g_Render.SetCurrentView(3, 0);
    const D3DXVECTOR3 savedEye = g_Render.GetEye();
    const D3DXVECTOR3 savedTarget = g_Render.GetLookTarget();
    g_Render.LookAt(D3DXVECTOR3(0.0f, -10.0f, 1.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f), 3);
    // View 1 is current again before drawing, so that the check below shows RenderForUI returning
    // to it by itself.
    g_Render.SetCurrentView(1, 0);
    IDirect3DDevice8* device = g_Render.GetDevice();
    // An unusual ambient colour and lighting switched on make it visible if the drawing leaves its
    // own states behind.
    g_Render.SetRenderState(D3DRS_AMBIENT, 0xFF102030);
    g_Render.SetRenderState(D3DRS_LIGHTING, 1);
    g_Render.BeginFrame();
    model.SetUIScale(2.0f);
    model.SetUIYaw(30);
    // The point is the middle of the 320 by 240 screen; the recorded box must reach to both sides
    // of x 160.
    model.RenderForUI(160, 120);

    EXPECT_EQ(g_Render.GetCurrentView(), 1);
    uint32_t ambient = 0, lighting = 0;
    device->GetRenderState(D3DRS_AMBIENT, &ambient);
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(ambient, 0xFF102030u);
    EXPECT_EQ(lighting, 1u);
    // The legs under the skeleton's name, the body and the head.
    const auto models = Models();
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[0]->text, "Forest Wolf");
    EXPECT_LE(models[0]->x1, 160);
    EXPECT_GE(models[0]->x2, 160) << "the model stands under the point it was drawn at";
    g_Render.LookAt(savedEye, savedTarget, 3);
}

// A ship made from part ids, as the shipyard's preview draws it: the yaw
// turns it about the vertical axis and the roll tilts it along its length.
TEST_F(WorldSceneTest, RenderForUITurnsAShipOfPartsByTheEnginesAngles)
{
    CCharacterModel ship;
    // Zeros stand for places without a part. Five of the eight ids are set, hence the five models
    // expected below.
    const int parts[CCharacterModel::kNamedParts] = {1001, 2001, 3001, 0, 4001, 5001, 0, 0};
    ASSERT_TRUE(ship.LoadShipParts(301, parts));
    ship.SetUIScale(1.0f);
    g_Render.SetCurrentView(3, 0);
    const D3DXVECTOR3 savedEye = g_Render.GetEye();
    const D3DXVECTOR3 savedTarget = g_Render.GetLookTarget();
    g_Render.LookAt(D3DXVECTOR3(0.0f, 10.0f, 10.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f), 3);
    g_Render.SetCurrentView(1, 0);
    // Each row gives the angles and where the ship's own x and z axes must point afterwards. The
    // last row fixes the order, roll before yaw: the roll takes z to (1, 0, 0) and the yaw then
    // takes that to (0, 1, 0), while x goes to (0, 0, -1) and the yaw leaves it there.
    const struct {
        int yaw, roll;
        D3DXVECTOR3 xAxis, zAxis;
    } kTurns[] = {{0, 0, {1, 0, 0}, {0, 0, 1}},
                  {90, 0, {0, 1, 0}, {0, 0, 1}},
                  {0, 90, {0, 0, -1}, {1, 0, 0}},
                  {90, 90, {0, 0, -1}, {0, 1, 0}}};
    for (const auto& t : kTurns) {
        SCOPED_TRACE(testing::Message() << t.yaw << " " << t.roll);
        ship.SetUIYaw(t.yaw);
        ship.SetUIRoll(t.roll);
        // Cleared for each turn, or the models of the earlier turns would be counted too.
        g_Render.GetRecorder().Clear();
        ship.RenderForUI(160, 120);
        EXPECT_EQ(Models().size(), 5u) << "each loaded part";
        // The first and third rows of the matrix are the turned x and z axes. They have length 1
        // because the scale is 1, and the small tolerance allows for rounding in the sines and
        // cosines.
        const D3DXMATRIX& m = *ship.GetMatrixCtrl()->GetMatrix();
        EXPECT_NEAR(m._11, t.xAxis.x, 1e-4f);
        EXPECT_NEAR(m._12, t.xAxis.y, 1e-4f);
        EXPECT_NEAR(m._13, t.xAxis.z, 1e-4f);
        EXPECT_NEAR(m._31, t.zAxis.x, 1e-4f);
        EXPECT_NEAR(m._32, t.zAxis.y, 1e-4f);
        EXPECT_NEAR(m._33, t.zAxis.z, 1e-4f);
    }
    g_Render.LookAt(savedEye, savedTarget, 3);
}

TEST_F(WorldSceneTest, TheMainCharacterWalksUpTheHillFrameByFrameInItsWalkingPose)
{
    // The pace is fixed so that the 300 frames below stand for 10 seconds. The way is 8 metres
    // along each axis, about 11.3 in all.
    GetFramePacer().SetFPS(30);
    CCharacter* cha = Place(1, 20200, 17800);
    ASSERT_NE(cha, nullptr);
    m_scene->SetMainCha(cha->GetID());
    cha->PlayPose(5, Vexlor::PLAY_LOOP, -1, 30, false);
    cha->MoveTo(21000, 17000);
    // Without this check a character that never set out would pass the loop at once.
    ASSERT_FALSE(cha->IsArrive());
    const float startHeight = cha->GetPos().z;
    for (int frame = 0; frame < 300 && !cha->IsArrive(); ++frame) {
        cha->FrameMove(CGameApp::GetCurTick());
        // The height is compared after every step, so a character that floats or sinks on the
        // slope fails at that frame and not only at the end.
        ASSERT_FLOAT_EQ(cha->GetPos().z, m_scene->GetGridHeight(cha->GetPos().x, cha->GetPos().y));
    }
    EXPECT_TRUE(cha->IsArrive());
    EXPECT_GT(cha->GetPos().z, startHeight + 1.0f) << "the hill top stands above the town";
    // The walk itself must not replace the looping pose started before it.
    EXPECT_EQ(cha->GetPoseCtrl()->GetCurPose(), 5u);

    m_scene->GetTerrain()->SetShowCenter(210.0f, 170.0f);
    g_Render.LookAt(cha->GetPos() + D3DXVECTOR3(-6.0f, -6.0f, 4.0f), cha->GetPos(), 1);
    g_Render.BeginFrame();
    m_scene->GetTerrain()->Render();
    cha->Render();
    ASSERT_EQ(Models().size(), 6u);
    Shoot();
}

// The harbor's rock stands between the main character and a deckhand: the
// deckhand carries the target mark and its circle, and the way round the
// rock shows as the path boxes.
TEST_F(WorldSceneTest, TheTargetMarkAndTheWayRoundTheRockShowInTheFrame)
{
    // The shade table is loaded before the scene is made anew and the target mark is set up, so
    // the fixture's first scene is replaced here.
    CShadeSet shades(0, 100);
    ASSERT_TRUE(shades.LoadRawDataInfo("scripts/table/shadeinfo", false));
    m_scene = scenetest::MakeScene(scenetest::MakeDesc("harbor", 4, 0, 4, 0));
    // Both stand at y 185.75, five metres apart, so the straight line between them runs into the
    // rock and the path needs extra points.
    CCharacter* hero = Place(1, 21250, 18575);
    CCharacter* mate = Place(1, 21750, 18575);
    ASSERT_TRUE(hero && mate);
    m_scene->GetTerrain()->SetShowCenter(215.0f, 186.0f);
    ASSERT_TRUE(m_scene->GetTargetMark()->Init(m_scene.get()));
    ASSERT_TRUE(g_PathFinder.FindPath(m_scene.get(), hero, 21250, 18575, 21750, 18575, nullptr));
    EXPECT_GT(g_PathFinder.GetPathCount(), 2) << "round the rock";
    m_scene->GetTargetMark()->SetTargetCha(mate);

    CGameScene::SetShowPath(true);
    g_Render.LookAt(D3DXVECTOR3(215.0f, 176.0f, 10.0f), D3DXVECTOR3(215.0f, 186.0f, 1.0f), 1);
    g_Render.BeginFrame();
    m_scene->Render();
    // The switch is static and would carry over into other scenes, so it is turned off right after
    // the one frame that needs it.
    CGameScene::SetShowPath(false);
    int marks = 0;
    for (const Vexlor::VLDrawCall* model : Models())
        marks += model->world.file == "targeta.lgo";
    EXPECT_EQ(marks, 1);
    Shoot();
}

// Follows one sword through two places. On a tile without attribute bit 2 it hangs on the
// right-hand dummy; on a tile with the bit it moves to dummy 21 on the back. It is the same item
// in both cases, and the drawn model is compared with the dummy's matrix to show that it really
// follows. A stall state is then applied and ended on the same character.
TEST_F(WorldSceneTest, TheSwordIsDrawnInHandOnAFightTileOnTheBackElsewhereAndAStallStateShowsItsModel)
{
    // The sample map's start point lies on the harbour's peaceful ground
    // (region 2, attribute 0x2), which covers the town; the shallows off it
    // are for fighting.
    const int fightX = 228;
    const int fightY = 196;
    const int townX = 220;
    const int townY = 180;
    ASSERT_EQ(m_scene->GetTileAttr(fightX, fightY) & 2, 0);
    ASSERT_NE(m_scene->GetTileAttr(townX, townY) & 2, 0);
    // Tile numbers become centimetres, and the added 50 puts the character in the middle of the
    // tile: 228 gives 22850.
    CCharacter* cha = Place(1, fightX * 100 + 50, fightY * 100 + 50);
    ASSERT_NE(cha, nullptr);
    stNetChangeChaPart look{};
    look.sTypeID = 1;
    look.sHairID = 2000;
    look.SLink[CCharacter::kRightHand].sID = 1;
    cha->UpdateLook(look);
    CSceneItem* sword = cha->GetSlotItem(CCharacter::kRightHand);
    ASSERT_NE(sword, nullptr);
    ASSERT_EQ(cha->GetDummyItem(CCharacter::kRightHand), sword);
    DrawAround(cha);
    auto swords = Models("sword01");
    ASSERT_EQ(swords.size(), 1u) << "the sword in hand";
    D3DXMATRIX hand;
    // The fourth row of the matrix holds the dummy's position, which the model's recorded place
    // must match.
    ASSERT_GE(cha->GetDummyRunTimeMatrix(&hand, CCharacter::kRightHand, -1), 0);
    EXPECT_NEAR(swords[0]->world.from[0], hand._41, 0.01f);
    EXPECT_NEAR(swords[0]->world.from[1], hand._42, 0.01f);
    // Kept relative to the character's feet, since the ground at the two places need not be
    // equally high.
    const float handHeight = hand._43 - cha->GetPos().z;
    Shoot();

    cha->SetPos(townX * 100 + 50, townY * 100 + 50);
    // The sword's place is worked out anew here, after the move, so that the new tile's attribute
    // counts.
    cha->RefreshFightPose(true);
    ASSERT_EQ(cha->GetDummyItem(21), sword);
    DrawAround(cha);
    // Fetched again because the earlier pointers belong to the frame drawn before.
    swords = Models("sword01");
    ASSERT_EQ(swords.size(), 1u) << "the sword on the back";
    D3DXMATRIX back;
    ASSERT_GE(cha->GetDummyRunTimeMatrix(&back, 21, -1), 0);
    EXPECT_NEAR(swords[0]->world.from[0], back._41, 0.01f);
    EXPECT_NEAR(swords[0]->world.from[1], back._42, 0.01f);
    EXPECT_GT(back._43 - cha->GetPos().z, handHeight) << "the back dummy sits above the hand";

    const stNetSkillStateEntry stall[] = {{99, 2}};
    cha->ApplySkillStates(stall, 1);
    DrawAround(cha);
    EXPECT_EQ(Models("baitan2.lgo").size(), 1u);
    // A count of 0 ends the stall state, and the next frame must no longer hold its model.
    cha->ApplySkillStates(nullptr, 0);
    DrawAround(cha);
    EXPECT_TRUE(Models("baitan2.lgo").empty());
}
