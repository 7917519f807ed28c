// A scene on the sample harbour, with characters, objects, items and a
// position marker, run by the application's loop: headless with the draw
// recorder, and again in a real window under a private X server.
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "app/WinWindow.h"
#include "base/FramePacer.h"
#include "base/GameConfig.h"
#include "base/SoundManager.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "support/GameForms.h"
#include "support/LitTables.h"
#include "support/Pictures.h"
#include "support/SavedValue.h"
#include "support/SourceTree.h"
#include "support/WaitFor.h"
#include "support/WaveFile.h"
#include "support/Xvfb.h"
#include "tables/CSceneObjSet.h"
#include "tables/GameTables.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Vexlor::g_Render;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

// The run's length: the frame step stops the loop at this count, and the drawing of that same
// frame is the one kept.
constexpr int kFrames = 3;
constexpr int kWidth = 480;
constexpr int kHeight = 360;
// Set for the run in a real window: where that run leaves its screenshot.
constexpr const char* kShotVariable = "GIX_SCENE_LOOP_SHOT";

// Carries the run's findings out of the scene, so that the test can check them after the
// application has ended.
struct LoopResult {
    int frames = 0;
    bool shot = false;
    std::vector<VLDrawCall> calls;
};

// The base scene's own frame step and drawing, with its nodes placed around
// the harbour town and the camera over the sea to the south-east.
class HarbourScene : public CGameScene {
public:
    explicit HarbourScene(LoopResult& result)
        : CGameScene(scenetest::MakeDesc("harbor", 3, 3, 2, 0)), out(result)
    {
    }

    // Needs _InitScene to have run, since it takes its nodes from the scene's pools. Positions are
    // in hundredths of the camera's units: the first character at 21800, 17600 stands at 218, 176,
    // about 1.4 from the point the camera looks at.
    void Populate()
    {
        const int chaSpots[][2] = {{21800, 17600}, {22050, 17500}};
        for (int i = 0; i < 2; ++i) {
            CCharacter* cha = GetCha(i);
            cha->Reset();
            EXPECT_EQ(cha->LoadBone("walker.lab"), 0);
            cha->SetPos(chaSpots[i][0], chaSpots[i][1]);
            cha->SetValid(true);
        }
        const int objSpots[][2] = {{21600, 17800}, {22200, 17900}};
        for (int i = 0; i < 2; ++i) {
            CSceneObj* obj = GetSceneObj(i);
            EXPECT_EQ(obj->Load("bench.lmo", 1), 0);
            obj->SetScene(this);
            obj->SetPos(objSpots[i][0], objSpots[i][1]);
            obj->SetValid(true);
            // The object is set up by hand rather than added through the scene, so its pool id has
            // to be entered in the scene's list by hand as well.
            m_SceneObjLists[0].push_back(i);
        }
        CSceneItem* item = GetSceneItem(0);
        EXPECT_EQ(item->Load("coin.lgo", 0), 0);
        item->SetPos(21900, 17350);
        item->SetValid(true);
    }

    // Sets the view anew on each frame before the base step runs, with the terrain centred on the
    // point the camera looks at. The count goes up first, so the third call sees 3 and ends the
    // loop.
    void FrameMove(uint32_t tick) override
    {
        ++out.frames;
        g_Render.SetCurrentView(1, 0);
        g_Render.LookAt(D3DXVECTOR3(226.0f, 168.0f, 9.0f), D3DXVECTOR3(219.0f, 177.0f, 0.5f), 1);
        GetTerrain()->SetShowCenter(219.0f, 177.0f);
        CGameScene::FrameMove(tick);
        if (out.frames == kFrames)
            g_pGameApp->SetIsRun(false);
    }

    // The base overlay is drawn first, so the copied calls and the screenshot hold it too. Frames
    // before the last are passed over; the last still gets here because the loop finishes the
    // frame in which SetIsRun(false) was called.
    void RenderOverlay() override
    {
        CGameScene::RenderOverlay();
        if (out.frames != kFrames)
            return;
        out.calls = g_Render.GetRecorder().GetCalls();
        out.shot = g_Render.CaptureScreen("scene.bmp");
    }

private:
    // The caller's object, not a copy: it must stay alive as long as the loop runs this scene.
    LoopResult& out;
};

// Gives both the loop tests and the sound and pacer tests a working directory with the harbour
// map, its tables, small models and GUI forms. The globals it changes are held in saved values,
// which put them back when the fixture is destroyed, after TearDown.
class SceneLoopTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        // The base goes first because the copies below are written to paths relative to the
        // current directory; the sources are taken from the source tree.
        SceneTestDir::SetUp();
        const fs::path source = fs::path(GIX_SOURCE_DIR) / "gamedata";
        fs::create_directories("scripts/table");
        for (const char* name : {"TerrainInfo.txt", "ResourceInfo.txt"})
            fs::copy_file(source / "scripts/table" / name, fs::path("scripts/table") / name);
        fs::create_directories("map");
        fs::copy_file(source / "map/harbor.map", "map/harbor.map");
        fs::copy_file(source / "map/harbor.obj", "map/harbor.obj");
        g_StringSet.LoadTxt((source / "scripts/table/StringSet.txt").c_str());
        testsupport::WriteGameWindowForms();
        testsupport::CopyLitTables();
        g_Config.SetDefaults();
        // The loop's own nodes only: the harbour's object file stays closed
        // to the map sections.
        g_Config.m_bNoObj = 1;
        // A GUI another test left started would keep its forms and template.
        GUI::CFormMgr::I().Clear();
        GUI::CGuiFont::I().Reset();
        GUI::CGuiFont::I().AddFont("font", 0, 12, 12);
        (void)RegisterWndClass("Gix");
        scenetest::WriteModels();
    }
    void TearDown() override
    {
        GUI::CFormMgr::I().Clear();
        // The scene goes before the tables, so no node is left that could still look up a record
        // in them.
        apptest::LeaveScene();
        ReleaseAllGameTables();
        SceneTestDir::TearDown();
    }

    // Gives the index of the first call of this kind whose model file contains the text, or -1
    // when there is none. The default empty text is found in every name, so then the kind alone
    // decides.
    static int IndexOf(const std::vector<VLDrawCall>& calls, VLDrawKind kind, const std::string& file = "")
    {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].kind == kind && calls[i].world.file.find(file) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }

    testsupport::SavedValue<GameConfig> m_config{g_Config};
    testsupport::SavedValue<StringSet> m_strings{g_StringSet};
    // Starts each test with no current application; a test that needs one sets the pointer itself.
    testsupport::SavedValue<CGameApp*> m_app{g_pGameApp, nullptr};
};

} // namespace

TEST_F(SceneLoopTest, TheLoopDrawsTerrainObjectsCharactersItemsAndMarkersInOrder)
{
    // The loop adapts the pacer's rate to the machine's load; the rate of
    // the tests after it does not depend on that.
    TestGameClock clock;
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", kWidth, kHeight, 32, 0));
    LoopResult result;
    auto scene = std::make_unique<HarbourScene>(result);
    // Populate needs the pools and terrain this makes, and the scene must be filled before
    // ownership moves to the application.
    ASSERT_TRUE(scene->_InitScene());
    ASSERT_NE(scene->GetTerrain(), nullptr);
    scene->Populate();
    apptest::EnterScene(std::move(scene));
    app.GetMarkerList().SetIsShow(true);
    // The label is the position divided by 100 with the fraction dropped: 21950 and 17700 give the
    // "219,177" searched for below.
    app.GetMarkerList().AddMarker(21950, 17700, 0xffff0000, 0.5f);
    g_Render.GetRecorder().Enable(true);
    EXPECT_EQ(app.MainLoop(), 0);
    g_Render.GetRecorder().Enable(false);
    char driver[32] = {};
    // Asked before the application ends, as SDL can name the driver only while its video is up.
    // The buffer starts zeroed, so it is a valid string even if SDL writes nothing.
    SDL_VideoDriverName(driver, sizeof(driver));
    const std::string videoDriver = driver;
    app.GetMarkerList().Clear();
    app.End();
    g_pGameApp = nullptr;

    ASSERT_EQ(result.frames, kFrames);
    const int tile = IndexOf(result.calls, VLDrawKind::Tile);
    const int object = IndexOf(result.calls, VLDrawKind::Model, "bench");
    const int cha = IndexOf(result.calls, VLDrawKind::Model, "walker");
    const int item = IndexOf(result.calls, VLDrawKind::Model, "coin");
    // A missing call has index -1, so this check anchors the chain: with the tile at 0 or later,
    // each following index must be larger and therefore present too.
    ASSERT_GE(tile, 0);
    EXPECT_LT(tile, object);
    EXPECT_LT(object, cha);
    EXPECT_LT(cha, item);
    int label = -1;
    // Runs to the end without a break, so it keeps the last matching label.
    for (size_t i = 0; i < result.calls.size(); ++i)
        if (result.calls[i].kind == VLDrawKind::Text && result.calls[i].text == "219,177")
            label = static_cast<int>(i);
    EXPECT_GT(label, item) << "the marker draws after the scene, with its label";
    ASSERT_TRUE(result.shot);

    // Set only when the test below starts this one again; the screenshot then goes to the path it
    // names, outside this run's own directory.
    if (const char* copy = std::getenv(kShotVariable)) {
        EXPECT_NE(videoDriver, "dummy") << "the run for the real window had no display";
        fs::copy_file("scene.bmp", copy, fs::copy_options::overwrite_existing);
    }
}

// The same run in a real window: this test binary runs the test above again
// on a private X server and finds the scene in that window's screenshot.
TEST_F(SceneLoopTest, TheSceneShowsInARealWindow)
{
    // Made absolute because the second process works in a directory of its own, where a relative
    // name would point elsewhere.
    const std::string shot = (fs::current_path() / "window.bmp").string();
    int code = -1;
    RunTestInRealWindow("SceneLoopTest.TheLoopDrawsTerrainObjectsCharactersItemsAndMarkersInOrder", kShotVariable,
                        shot, code);
    // A skip or a fatal failure inside a helper returns only from that helper, so the caller has
    // to look for it before using the results.
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_EQ(code, 0);
    const testsupport::BmpImage window(shot.c_str());
    ASSERT_TRUE(window.IsLoaded());
    // Samples every eighth pixel both ways, 60 by 45 points. A blank window would give a single
    // colour.
    std::set<uint32_t> colours;
    for (int y = 0; y < kHeight; y += 8)
        for (int x = 0; x < kWidth; x += 8)
            colours.insert(window.At(x, y));
    EXPECT_GT(colours.size(), 8u) << "terrain, sea and the nodes in several colours";
}

namespace {

// Sound objects of record 6 (range 1000 cm) and 7 (range 0), all of kind 6.
class EnvSoundScene : public scenetest::KindListScene {
public:
    // A pool of six objects and no map; the test uses pool ids 0 to 4.
    EnvSoundScene() : KindListScene(scenetest::MakeDesc("", 0, 6, 0, 0)) {}
    CSceneObj* AddSoundObj(int poolId, int typeId, int x, int y)
    {
        CSceneObj* obj = GetSceneObj(poolId);
        obj->SetTypeID(typeId);
        obj->SetPos(x, y);
        obj->SetScene(this);
        obj->SetKind(6);
        obj->SetValid(true);
        return obj;
    }
};

} // namespace

// Follows sound slots through a full round: taken in order, refused when busy, freed by distance,
// then taken by the object that waited.
TEST_F(SceneLoopTest, AmbientSoundsTakeTheThreeSlotsInRangeAndLetGoWhenLeft)
{
    // Makes the table loader read the text file written below instead of a binary one.
    testsupport::SavedValue<bool> textTables(g_bBinaryTable, false);
    fs::create_directories("music/sound");
    testsupport::WriteFile("music/sound/surf.wav", testsupport::MakeWave(2000));
    testsupport::WriteFile("o.txt", "6\tx.lmo\tSurf\t6\tsurf\t1000\t0\t0\t0\t0\t0\t0\t0\n"
                                    "7\tx.lmo\tMute\t6\tsurf\t0\t0\t0\t0\t0\t0\t0\t0\n");
    CGameApp app;
    g_pGameApp = &app;
    // The sound manager's threads end with the application, also when an
    // assertion leaves the test early.
    struct AppEnd {
        // Declared after the application and before the table and the scene, so it is destroyed
        // after those two but while the application still exists.
        CGameApp& app;
        ~AppEnd()
        {
            app.End();
            g_pGameApp = nullptr;
        }
    } end{app};
    ASSERT_TRUE(app.Init(nullptr, "Gix", kWidth, kHeight, 32, 0));
    CSceneObjSet objects(0, 10);
    ASSERT_TRUE(objects.LoadRawDataInfo("o", false));
    ASSERT_TRUE(CGameApp::IsSoundValid());
    mus_mgr_enable(true);
    {
        EnvSoundScene scene;
        ASSERT_TRUE(scene._InitScene());
        std::vector<CSceneObj*> near;
        // The objects stand at 0, 100, 200 and 300 from the listener, all within the range of
        // 1000, so only the number of slots can leave one out.
        for (int i = 0; i < 4; ++i)
            near.push_back(scene.AddSoundObj(i, 6, 100 * i, 0));
        CSceneObj* mute = scene.AddSoundObj(4, 7, 0, 0);
        scene.PlayEnvSound(0, 0);
        EXPECT_EQ(near[0]->GetEnvSoundSlot(), 0);
        EXPECT_EQ(near[1]->GetEnvSoundSlot(), 1);
        EXPECT_EQ(near[2]->GetEnvSoundSlot(), 2);
        EXPECT_EQ(near[3]->GetEnvSoundSlot(), -1) << "three slots are busy";
        EXPECT_EQ(mute->GetEnvSoundSlot(), -1) << "range 0 never plays";

        // The sound manager drops a stop that comes before its slot has
        // started; a frame later the slots play.
        ASSERT_TRUE(testsupport::WaitFor([] { return mus_mgr_slot(0).playing; }));
        // About 7071 away from the listener, far beyond the range of 1000.
        near[0]->SetPos(5000, 5000);
        scene.PlayEnvSound(0, 0);
        EXPECT_EQ(near[0]->GetEnvSoundSlot(), -1) << "out of range: silenced";
        // The slot may still be busy when its object lets go, so the scene's step is repeated on
        // each poll until the fourth object gets one.
        ASSERT_TRUE(testsupport::WaitFor([&] {
            scene.PlayEnvSound(0, 0);
            return near[3]->GetEnvSoundSlot() >= 0;
        })) << "the waiting object takes a freed slot on a later frame";
        EXPECT_EQ(mute->GetEnvSoundSlot(), -1);
        // Moves the four out of range so that the last step lets go of their slots before the
        // scene, and the objects with it, is destroyed.
        for (CSceneObj* obj : near)
            obj->SetPos(9000, 9000);
        scene.PlayEnvSound(0, 0);
    }
}

// Each row sets a rate the pacer does not suggest, runs one frame at a given tick and looks
// whether the suggested rate was put in its place.
TEST_F(SceneLoopTest, TheFramePacerAdaptsAtMostEveryTwoSecondsAndNeverWhileTheMainCharacterWalks)
{
    FramePacer& pacer = GetFramePacer();
    const int savedRate = pacer.GetFPS();
    const int suggested = pacer.GetSuggestedRate();
    // A neighbour of the suggested rate that stays within the lower limit: one less, or one more
    // when the suggestion is already the minimum.
    const int other = suggested == FramePacer::kMinRate ? suggested + 1 : suggested - 1;
    // Clears the time left by earlier scenes, so that the first tick, 5000, counts as due.
    CGameScene::ResetFrameTimers();
    auto scene = scenetest::MakeScene(scenetest::MakeDesc("harbor", 2, 0, 0, 0));
    // The interval runs from the last due check: 6999 is 1999 after 5000 and too early, 7000 is
    // 2000 after and due. At 9000 the check is due but the walk holds it back, and it still
    // restarts the interval: 10000 is only 1000 later, 11000 is 2000 later and applies.
    const struct {
        uint32_t tick;
        bool walking;
        bool applied;
    } kFrames[] = {{5000, false, true}, {6999, false, false}, {7000, false, true},
                   {9000, true, false}, {10000, false, false}, {11000, false, true}};
    CCharacter* main = scene->GetCha(0);
    main->Reset();
    ASSERT_EQ(main->LoadBone("walker.lab"), 0);
    main->SetPos(21800, 17600);
    main->SetMoveSpeed(100);
    main->SetValid(true);
    scene->SetMainCha(0);
    for (const auto& f : kFrames) {
        SCOPED_TRACE(f.tick);
        // Starting a walk applies the pacer's rate itself.
        if (f.walking)
            main->MoveTo(23000, 17600);
        else
            main->StopMove();
        // Must follow MoveTo, which would otherwise overwrite the rate, and is repeated in each
        // row so that an applied suggestion can be told from one left over.
        ASSERT_TRUE(pacer.SetFPS(other));
        scene->FrameMove(f.tick);
        EXPECT_EQ(pacer.GetFPS(), f.applied ? suggested : other);
    }
    // The pacer is shared by the whole process, so its rate is put back for the tests that follow.
    pacer.SetFPS(savedRate);
}
