/*
 * Checks what a scene keeps and what it rebuilds when its map changes, and how the data shared by
 * scenes is loaded and cleared. The switch tests write two small maps and their table, switch a
 * scene by map ID and then compare terrain, nodes, kind lists and ambient colour, as well as the
 * message posted to the application. The tests of the statics run InitStatic on copied tables and
 * rely on ClearStatic afterwards, because that data belongs to the process and not to a scene.
 */
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "engine/VLSprite.h"
#include "platform/MessageQueue.h"
#include "scene/CAniClock.h"
#include "scene/CGameScene.h"
#include "support/LitTables.h"
#include "support/SavedValue.h"
#include "support/ScopedScreen.h"
#include "support/ScopedWorkDir.h"
#include "tables/CMapSet.h"
#include "tables/CSceneObjSet.h"
#include "world/CCharacter.h"
#include "world/CSceneObj.h"
#include "world/ItemLitTable.h"
#include "world/LitTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using scenetest::MakeDesc;
using scenetest::MakeScene;

namespace {

// The scene's own map loading, open to the test.
class MapScene : public CGameScene {
public:
    using CGameScene::_LoadMap;
    using CGameScene::CGameScene;
};

// Map records 1 "harbour" and 2 "garner", both test maps, and an
// application object for the messages the switch posts.
class SceneMapSwitchTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        scenetest::WriteTestMap("harbour");
        scenetest::WriteTestMap("garner");
        std::filesystem::create_directories("scripts/table");
        // The stream is a temporary and closes with the statement, so the table is complete on
        // disk when the map set loads it below.
        std::ofstream("scripts/table/mapinfo.txt") << "// ID\tmap\tname\tareas\tstart x,y\n"
                                                      "1\tharbour\tHarbour\t1\t2,2\n"
                                                      "2\tgarner\tGarner\t0\t3,3\n";
        m_maps = std::make_unique<CMapSet>(0, 10);
        ASSERT_TRUE(m_maps->LoadRawDataInfo("scripts/table/mapinfo", false));
        // The message queue is shared, so a switch message left by an earlier test is removed
        // before this one looks for its own.
        DropMessages();
    }
    void TearDown() override
    {
        DropMessages();
        m_maps.reset();
        SceneTestDir::TearDown();
    }

    static void DropMessages()
    {
        platform::MSG msg{};
        // The same number as lower and upper bound takes out switch messages and leaves others
        // queued.
        while (platform::PeekMessage(&msg, nullptr, APP_MSG_MAP_SWITCHED, APP_MSG_MAP_SWITCHED, platform::PM_REMOVE)) {
        }
    }
    static bool TakeSwitchMessage(platform::MSG& msg)
    {
        return platform::PeekMessage(&msg, nullptr, APP_MSG_MAP_SWITCHED, APP_MSG_MAP_SWITCHED, platform::PM_REMOVE);
    }
    // One channel stands for the colour, as the ambient values tested here are white or grey.
    static float Grey(const CGameScene& scene) { return scene.GetAmbient()[0]; }

    CGameApp m_app;
    testsupport::SavedValue<CGameApp*> m_savedApp{g_pGameApp, &m_app};
    testsupport::SavedValue<bool> m_savedBinary{g_bBinaryTable, false};
    std::unique_ptr<CMapSet> m_maps;
};

TEST_F(SceneMapSwitchTest, GarnerIsGreyAnUnknownMapKeepsTheAmbientAndANewSceneIsWhite)
{
    MapScene scene(MakeDesc("garner", 1, 0, 0, 0));
    ASSERT_TRUE(scene._InitScene());
    EXPECT_FLOAT_EQ(Grey(scene), 0.6f);
    EXPECT_FLOAT_EQ(scene.GetAmbient()[3], 1.0f);
    // Garner is loaded first on purpose: its 0.6 differs from the 1.0 of a new scene, so staying
    // at 0.6 shows that harbour changed nothing.
    ASSERT_TRUE(scene._LoadMap("harbour"));
    EXPECT_FLOAT_EQ(Grey(scene), 0.6f) << "not in the colour table: the ambient stays";
    EXPECT_EQ(scene.GetCurMapInfo(), GetMapInfo(1));
    ASSERT_NE(scene.GetTerrain(), nullptr);
    EXPECT_EQ(scene.GetTerrain()->GetShowWidth(), 33);

    MapScene fresh(MakeDesc("harbour", 1, 0, 0, 0));
    ASSERT_TRUE(fresh._InitScene());
    EXPECT_FLOAT_EQ(Grey(fresh), 1.0f);
    EXPECT_FALSE(fresh._LoadMap("")) << "an empty name loads nothing";
    EXPECT_FLOAT_EQ(Grey(fresh), 1.0f);
}

TEST_F(SceneMapSwitchTest, AnUnknownMapIdIsLoggedAndChangesNothing)
{
    std::unique_ptr<CGameScene> scene = MakeScene(MakeDesc("harbour", 2, 0, 0, 0));
    // Remembered so that a rebuild can be noticed: after the refused switch the same terrain,
    // character and map ID must still be there.
    const Vexlor::VLMap* terrain = scene->GetTerrain();
    const CCharacter* cha = scene->GetCha(0);
    const int mapId = scene->GetMapID();
    EXPECT_FALSE(scene->SwitchMap(7));
    EXPECT_NE(ReadLog("switchmap").find("CGameScene::SwitchMap - GetMapInfo(7) return NULL"), std::string::npos);
    EXPECT_EQ(scene->GetTerrain(), terrain);
    EXPECT_EQ(scene->GetCha(0), cha);
    EXPECT_EQ(scene->GetMapID(), mapId);
    EXPECT_EQ(scene->GetTerrainName(), "harbour");
    platform::MSG msg{};
    EXPECT_FALSE(TakeSwitchMessage(msg));
}

// The player rising in the harbour enters the same map again: the objects
// come back in new places of the new pool, and the lists by kind name only
// those.
TEST_F(SceneMapSwitchTest, TheKindListsStartEmptyOnTheMapEnteredAgainSoALightsOldPlaceHoldsNoLight)
{
    enginetest::ScopedScreen screen;
    ASSERT_TRUE(screen.IsOpen());
    scenetest::WriteModels();
    // The fourth column decides the list: the lamp's 3 puts it among the lights, the bench's 0
    // into list 0.
    testsupport::WriteFile("o.txt", "1\tbench.lmo\tLamp\t3\t0\t0\t0\t0\t1\t0\t0\t1\t0\n"
                                    "2\tbench.lmo\tBench\t0\t0\t0\t0\t0\t1\t0\t0\t1\t0\n");
    CSceneObjSet objects(0, 10);
    ASSERT_TRUE(objects.LoadRawDataInfo("o", false));
    std::unique_ptr<CGameScene> scene = MakeScene(MakeDesc("harbour", 1, 2, 1, 1));
    const CSceneObj* lamp = scene->AddSceneObj(1);
    ASSERT_NE(lamp, nullptr);
    ASSERT_EQ(scene->GetSceneObjList(CGameScene::kLightObjListKind), std::vector<int>{lamp->GetID()});

    // The scene is already on map 1. Entering it again must still rebuild the nodes and empty each
    // kind list.
    ASSERT_TRUE(scene->SwitchMap(1));
    for (int kind = 0; kind < CGameScene::kSceneObjKinds; ++kind)
        EXPECT_TRUE(scene->GetSceneObjList(kind).empty()) << "kind " << kind;
    CSceneObj* bench = scene->AddSceneObj(2);
    ASSERT_NE(bench, nullptr);
    // Both objects get ID 0, one before the switch and one after. If the light list had kept its
    // 0, it would now name the bench as a light.
    ASSERT_EQ(bench->GetID(), 0) << "the bench takes the lamp's old place";
    EXPECT_EQ(scene->GetSceneObjList(0), std::vector<int>{0});
    EXPECT_TRUE(scene->GetSceneObjList(CGameScene::kLightObjListKind).empty());

    // Reads the light list, so a leftover entry would lead it to an object without light data and
    // show up as the error looked for below.
    scene->ApplyNearLights(bench, true);
    EXPECT_EQ(ReadLogText("msgbox").find("SceneLight::SL_LIGHT error"), std::string::npos);
}

TEST_F(SceneMapSwitchTest, ASceneWithoutAMapIsRebuiltSilentlyAndOneWithAMapTellsTheApplication)
{
    std::unique_ptr<CGameScene> scene = MakeScene(MakeDesc("", 2, 0, 0, 0));
    ASSERT_EQ(scene->GetTerrain(), nullptr);
    const uint32_t handle = scene->GetScriptID();
    ASSERT_TRUE(scene->SwitchMap(1));
    platform::MSG msg{};
    EXPECT_FALSE(TakeSwitchMessage(msg)) << "no map before: no message";
    EXPECT_EQ(scene->GetMapID(), 1);
    EXPECT_EQ(scene->GetTerrainName(), "harbour");
    ASSERT_NE(scene->GetTerrain(), nullptr);
    EXPECT_EQ(scene->GetChaCnt(), 2) << "the nodes come back with the old capacities";

    // A mark on the old node; the allocator may give its address to the new one.
    scene->GetCha(0)->SetName("old node");
    // Now the scene has a map, so this switch posts a message, with the new map's ID 2 in wParam.
    ASSERT_TRUE(scene->SwitchMap(2));
    ASSERT_TRUE(TakeSwitchMessage(msg));
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_EQ(msg.lParam, 0);
    EXPECT_EQ(scene->GetTerrainName(), "garner");
    EXPECT_FLOAT_EQ(Grey(*scene), 0.6f);
    EXPECT_EQ(scene->GetScriptID(), handle) << "the scene and its handle stay";
    ASSERT_NE(scene->GetCha(0), nullptr);
    EXPECT_STRNE(scene->GetCha(0)->GetName(), "old node") << "every node is new";
    // The order of the two lines matters: the old nodes are cleared before memory for garner's is
    // created.
    EXPECT_NE(ReadLogText("scene init").find("CGameScene::_Clear\nCreatememory garner\n"), std::string::npos);
}

class SceneStaticsTest : public SceneTestDir {
protected:
    void TearDown() override
    {
        // The statics belong to the process, which starts without them.
        CGameScene::ClearStatic();
        SceneTestDir::TearDown();
    }
};

TEST_F(SceneStaticsTest, TheStaticsLoadTheLitTablesRegisterTheDeviceProcsAndTenClocks)
{
    // InitStatic reads the lit tables from the working directory, so they must be copied first.
    testsupport::CopyLitTables();
    ASSERT_TRUE(CGameScene::InitStatic());
    EXPECT_GT(GetLitTable().GetCount(), 0u);
    EXPECT_GT(GetItemLitTable().GetCount(), 0u);
    const auto& lose = Vexlor::lwGetOutputLoseDeviceProcs();
    const auto& reset = Vexlor::lwGetOutputResetDeviceProcs();
    EXPECT_NE(std::find(lose.begin(), lose.end(), &CGameScene::OnLostDevice), lose.end());
    EXPECT_NE(std::find(reset.begin(), reset.end(), &CGameScene::OnResetDevice), reset.end());

    // Each clock is started. With kAniClockCount of them running, the next request gets null and a
    // log line.
    for (int i = 0; i < CGameScene::kAniClockCount; ++i) {
        CAniClock* clock = CGameScene::AddAniClock();
        ASSERT_NE(clock, nullptr);
        clock->Start(1000);
    }
    EXPECT_EQ(CGameScene::AddAniClock(), nullptr);
    EXPECT_NE(ReadLog("AddAniClock").find("CGameScene::AddAniClock return NULL"), std::string::npos);

    // TearDown calls ClearStatic again, so it must bear being called twice in a row.
    EXPECT_TRUE(CGameScene::ClearStatic());
    EXPECT_EQ(GetItemLitTable().GetCount(), 0u);
    EXPECT_EQ(CGameScene::GetMinimap(), nullptr);
    EXPECT_EQ(CGameScene::GetLargerMap(), nullptr);
}

TEST_F(SceneStaticsTest, WithoutTheItemLitTableTheStaticsFail)
{
    testsupport::CopyLitTables();
    // The other tables stay in place, so the failure can be put down to this one file.
    std::filesystem::remove("scripts/txt/item.lit");
    EXPECT_FALSE(CGameScene::InitStatic());
    EXPECT_NE(ReadLog("error").find("item.lit"), std::string::npos);
}

} // namespace
