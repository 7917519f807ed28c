/*
 * Drives a world scene by hand through frame moves, key presses and mouse presses, and checks what
 * comes out: chat lines, captions, requests to the server and the option file. The fixture writes
 * a small map and its table record, builds the scene on them and puts its own application behind
 * the global pointer. Ticks are passed in by the tests, so time limits can be met to the
 * millisecond. Much of the state involved is static or global, which is why it is reset around
 * each test or kept in saved values.
 */
#include "support/PlaceCharacter.h"
#include "support/RequestRecorder.h"
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"
#include "support/ScopedWorkDir.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "devtools/CTerrainEditor.h"
#include "engine/VLInterfaceMgr.h"
#include "engine/VLKeys.h"
#include "engine/VLRender.h"
#include "platform/WinMsg.h"
#include "scene/CWorldScene.h"
#include "support/HudForms.h"
#include "support/SavedValue.h"
#include "tables/CChaRecordSet.h"
#include "tables/CMapSet.h"
#include "tables/CSkillRecord.h"
#include "ui/CEquipMgr.h"
#include "ui/CMiniMapMgr.h"
#include "ui/CStartMgr.h"
#include "ui/CSystemMgr.h"
#include "ui/social/CCozeForm.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/OtherStates.h"

#include "support/ChatLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A world scene on the test map with room for two characters, character 0
// the main one at tile (0, 0), outside the flagged area; map record 1
// "harbour" names its areas.
class CWorldSceneTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str());
        scenetest::WriteTestMap("harbour");
        std::filesystem::create_directories("scripts/table");
        // The table has to be on disk before LoadRawDataInfo reads it below. Its columns are
        // separated by tabs, so the spacing inside the string matters.
        std::ofstream("scripts/table/mapinfo.txt") << "// ID\tmap\tname\tareas\tstart x,y\n"
                                                      "1\tharbour\tHarbour\t1\t2,2\n";
        m_maps = std::make_unique<CMapSet>(0, 10);
        ASSERT_TRUE(m_maps->LoadRawDataInfo("scripts/table/mapinfo", false));
        CWorldScene::ResetProcessState();
        SceneDesc desc = scenetest::MakeDesc("harbour", 2, 0, 0, 0);
        desc.nType = 1;
        m_scene = std::make_unique<CWorldScene>(desc);
        ASSERT_TRUE(m_scene->_InitScene());
        m_main = scenetest::PlaceCharacter(*m_scene, 0, 50, 50, CCharacter::kCtrlPlayer);
        m_scene->SetMainCha(0);
        // The chat is shared by all tests, so it is emptied as the last step, and the line counts
        // in the tests start from zero.
        ClearChatLines();
    }
    void TearDown() override
    {
        // The scene goes before the map records, because it takes the map's name from them.
        m_scene.reset();
        CWorldScene::ResetProcessState();
        m_maps.reset();
        SceneTestDir::TearDown();
    }

    static std::vector<std::string> SysLines() { return testsupport::ChatTexts(); }
    // One area check, due at the tick.
    void Check(uint32_t tick) { m_scene->FrameMove(tick); }
    void Key(int key, std::initializer_list<uint8_t> held = {})
    {
        // The modifier keys are already down when OnKeyDown looks at them and are released
        // straight after. No BeginFrame comes between, so this tests the key message alone and not
        // a frame.
        for (uint8_t code : held)
            m_app.GetInput().OnKey(code, true);
        m_scene->OnKeyDown(key);
        for (uint8_t code : held)
            m_app.GetInput().OnKey(code, false);
    }

    CGameApp m_app;
    testsupport::SavedValue<CGameApp*> m_savedApp{g_pGameApp, &m_app};
    // The map table is written as text, so binary tables are switched off while the test runs.
    testsupport::SavedValue<bool> m_savedBinary{g_bBinaryTable, false};
    std::unique_ptr<CMapSet> m_maps;
    std::unique_ptr<CWorldScene> m_scene;
    CCharacter* m_main = nullptr;
};

TEST_F(CWorldSceneTest, TheFlaggedAreaShowsItsNoticesOnceOnEachCrossing)
{
    // If the two notices were the same text, the checks below could not tell entering from
    // leaving.
    ASSERT_STRNE(Text(CWorldScene::kTextOutside), Text(CWorldScene::kTextInside));
    Check(1000);
    ASSERT_EQ(SysLines(), std::vector<std::string>{Text(CWorldScene::kTextOutside)})
        << "the state starts inside: entering outside tells so at the first check";
    Check(1100);
    EXPECT_EQ(SysLines().size(), 1u) << "not due yet";
    Check(1500);
    EXPECT_EQ(SysLines().size(), 1u) << "still outside";
    // Tiles are 100 cm wide, so (350, 150) falls in tile (3, 1). Two checks are made there, and a
    // single new line shows that staying inside is not announced again.
    m_main->SetPos(350, 150);  // tile (3, 1): attribute 0x3
    Check(2000);
    Check(3000);
    ASSERT_EQ(SysLines().size(), 2u);
    EXPECT_EQ(SysLines()[1], Text(CWorldScene::kTextInside));
    m_main->SetPos(50, 50);
    Check(4000);
    ASSERT_EQ(SysLines().size(), 3u);
    EXPECT_EQ(SysLines()[2], Text(CWorldScene::kTextOutside));
    EXPECT_EQ(g_stMiniMapMgr.GetPosText(), "0,0");
}

TEST_F(CWorldSceneTest, AnIslandWithoutARecordShowsTheMapNameAndText790)
{
    testsupport::HudForms hud;
    ASSERT_TRUE(hud.IsStarted());
    // No area record exists for island 7, so the caption falls back to the map's name followed by
    // the stock text.
    m_scene->GetTerrain()->GetTile(0, 0)->setIsland(7);
    Check(1000);
    EXPECT_EQ(m_scene->GetIslandID(), 7);
    const std::string caption = std::string("Harbour") + Text(CWorldScene::kTextNoArea);
    EXPECT_EQ(g_stMiniMapMgr.GetMapName(), caption);
    auto* city = hud.Control<GUI::CTitle>("frmMain800", "tlCity");
    EXPECT_STREQ(city->GetCaption(), caption.c_str());
    EXPECT_TRUE(city->GetIsShow());
}

TEST_F(CWorldSceneTest, CtrlKeysSwitchTheGuildBarsAutoPickAndBoothModels)
{
    Key('S', {Vexlor::DIK_LCONTROL});
    EXPECT_TRUE(m_scene->IsGuildLife());
    Key('A', {Vexlor::DIK_LCONTROL});
    EXPECT_TRUE(SysLines().empty()) << "nothing to pick up, and without Shift the auto-pick stays";
    // Pressed twice, so the static auto-pick ends switched off again, and both messages are seen
    // in order.
    Key('A', {Vexlor::DIK_LCONTROL, Vexlor::DIK_LSHIFT});
    Key('A', {Vexlor::DIK_LCONTROL, Vexlor::DIK_LSHIFT});
    EXPECT_EQ(SysLines(), (std::vector<std::string>{Text(CWorldScene::kTextAutoPickOn),
                                                    Text(CWorldScene::kTextAutoPickOff)}));
    Key('B', {Vexlor::DIK_LCONTROL});
    EXPECT_FALSE(CWorldScene::IsBoothModel());
    EXPECT_EQ(SysLines().back(), Text(CWorldScene::kTextBoothModelOff));

    const testsupport::SavedValue<GameConfig> savedConfig(g_Config);
    // The starting mode comes from the configuration, so the expected messages are chosen from it:
    // when running, the first switch announces 142 and the second 141.
    const bool run = g_Config.m_btRunMode != 0;
    Key('M', {Vexlor::DIK_LCONTROL});
    EXPECT_EQ(g_Config.m_btRunMode != 0, run) << "M needs Alt";
    Key('M', {Vexlor::DIK_LCONTROL, Vexlor::DIK_LMENU});
    EXPECT_NE(g_Config.m_btRunMode != 0, run);
    EXPECT_EQ(SysLines().back(), Text(run ? 142 : 141)) << "\"Now walking\" or \"Now running\"";
    Key('M', {Vexlor::DIK_LCONTROL, Vexlor::DIK_LMENU});
    EXPECT_EQ(SysLines().back(), Text(run ? 141 : 142));
}

TEST_F(CWorldSceneTest, InsertSwitchesTheInsertStateOnFootAndOtherKeysGoToTheFastBar)
{
    Key(platform::VK_INSERT);
    ASSERT_NE(m_main->GetActor(), nullptr);
    EXPECT_NE(dynamic_cast<CInsertState*>(m_main->GetActor()->GetCurState()), nullptr);
    // The equipment manager is global and may be on another page, so the test compares with the
    // page found here and not with a fixed number.
    const int page = g_stEquipMgr.GetFastPage();
    Key(platform::VK_F12);
    EXPECT_NE(g_stEquipMgr.GetFastPage(), page);
    Key(platform::VK_F12);
}

TEST_F(CWorldSceneTest, ARightClickWithin200MsDropsTheReadySkillAndASlowerOneDoesNot)
{
    CSkillRecord skill;
    // Makes the skill ready, presses and releases the right button at the given ticks and tells
    // whether the skill was dropped. The last BeginFrame uses up the release, so the next click
    // starts fresh.
    const auto click = [&](uint32_t press, uint32_t release) {
        CCharacter::SetReadySkill(&skill);
        Vexlor::VLInput& input = m_app.GetInput();
        input.OnButton(1, true, false, 10, 10);
        input.BeginFrame();
        m_scene->FrameMove(press);
        input.OnButton(1, false, false, 10, 10);
        input.BeginFrame();
        m_scene->FrameMove(release);
        input.BeginFrame();
        return CCharacter::GetReadySkill() == nullptr;
    };
    // Exactly 200 ms still counts as a quick click, and 201 ms does not.
    EXPECT_TRUE(click(1000, 1200));
    EXPECT_FALSE(click(2000, 2201));
    // The slow click leaves the static pointer on the local record, so it is cleared before that
    // record goes away.
    CCharacter::ResetReadySkill();
}

TEST_F(CWorldSceneTest, ANewCharacterTurnsTheHelpModeOnAndTheOptionFileKeepsIt)
{
    testsupport::HudForms hud;
    ASSERT_TRUE(hud.IsStarted());
    std::filesystem::create_directories("user");
    // The file also holds another section and uses CRLF line ends. The comparison below is of the
    // whole text, so saving may change the helpMode value and nothing else.
    std::ofstream("user/system.ini") << "[video]\r\ntexture=1\r\n[gameOption]\r\nhelpMode=0\r\n";
    SystemSetting& setting = g_stSystemMgr.GetSystemSetting();
    const testsupport::SavedValue<SystemSetting> saved(setting);
    setting.helpMode = false;
    m_scene->LoadingCall();
    EXPECT_TRUE(setting.helpMode);
    const std::string text = testsupport::ReadFile("user/system.ini");
    EXPECT_EQ(text, "[video]\r\ntexture=1\r\n[gameOption]\r\nhelpMode=1\r\n");
    EXPECT_TRUE(hud.Control<GUI::CTextButton>("frmMainFun", "btnInfoCenter")->GetIsShow());
    EXPECT_FALSE(hud.Control<GUI::CTextButton>("frmMainFun", "btnLevelUpHelp")->GetIsShow())
        << "level 0: the level-up help waits for level 1";
}

TEST_F(CWorldSceneTest, AWorldSceneWithoutCapacitiesTakesThePoolSizesOfTheConfiguration)
{
    // Zero capacities are what make a scene of type 1 take its sizes from the configuration; for
    // type 3 they stay 0.
    SceneDesc desc = scenetest::MakeDesc("harbour", 0, 0, 0, 0);
    desc.nType = 1;
    std::unique_ptr<CGameScene> scene(m_app.CreateScene(&desc));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetChaCnt(), g_Config.m_nMaxChaNum);
    EXPECT_EQ(scene->GetSceneDesc().nMaxObj, g_Config.m_nMaxObjNum);
    EXPECT_EQ(scene->GetSceneDesc().nMaxEff, g_Config.m_nMaxEffNum);
    EXPECT_EQ(scene->GetSceneItemCnt(), g_Config.m_nMaxItemNum);
    desc.nType = 3;
    std::unique_ptr<CGameScene> other(m_app.CreateScene(&desc));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetChaCnt(), 0) << "other kinds keep no arrays";
}

} // namespace

TEST_F(CWorldSceneTest, APressIsTakenOnlyWithAPickPointAndTheLeftButton)
{
    // An x of 0 means that there is no pick point, even though y is 5 here.
    m_scene->SetPickPos(D3DXVECTOR3(0.0f, 5.0f, 0.0f));
    EXPECT_FALSE(m_scene->MouseDown(0)) << "no pick point";
    m_scene->SetPickPos(D3DXVECTOR3(5.0f, 5.0f, 0.0f));
    EXPECT_FALSE(m_scene->MouseDown(1)) << "right button";
    EXPECT_TRUE(m_scene->MouseDown(0));
}

// The editor must be enabled, because outside it F12 turns the fast bar's page instead. One model
// is copied under three names, which decide the parts that F12 finds.
TEST_F(CWorldSceneTest, InTheEditorF11SpinsTheMainCharacterAndF12TriesItsModelFilesInTurn)
{
    RequestRecorder requests;
    testsupport::SavedValue<int> savedEditor(g_TerrainEditor.m_bEnable, 1);
    std::filesystem::create_directories("model/character");
    const auto model = (std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/model/rot.lgo");
    std::filesystem::copy_file(model, "model/rot.lgo");
    for (const char* file : {"0012010000.lgo", "0012010004.lgo", "0012000000.lgo"})
        std::filesystem::copy_file(model, std::string("model/character/") + file);

    Key(platform::VK_F11);
    EXPECT_TRUE(m_main->GetIsShowRot());
    Key(platform::VK_F11);
    EXPECT_FALSE(m_main->GetIsShowRot());

    CChaRecord record;
    // Bone 12, variant and part make up the file name: 0012, 01 and 0000 give 0012010000, or
    // 12010000 as a model id.
    record.sBoneID = 12;
    record.sPartSetNum = 2;
    m_main->SetDefaultChaInfo(&record);
    Vexlor::VLOptionSet* res = Vexlor::g_Render.GetInterfaceMgr()->GetResourceMgr();
    const testsupport::SavedValue<Vexlor::VLOptionSet> savedOptions(*res);
    // The value 7 is a marker: the key's model load may change this option but has to put it back.
    res->SetOption(1, 7);
    Key(platform::VK_F12);
    ASSERT_EQ(requests.Get().nBeginCount, 1);
    EXPECT_EQ(requests.Get().nKind, kActionTemp);
    EXPECT_EQ(requests.Get().Last<stNetTemp>().lModelID, 12010000) << "variant 1, part 0 first";
    EXPECT_EQ(res->GetOption(1), 7) << "the load option comes back";
    // Each press goes one part further. These five try parts 1 to 4 of variant 1 and then part 0
    // of variant 0; only part 4 and the last have files, so the count rises from 1 to 3.
    for (int i = 0; i < 5; ++i)
        Key(platform::VK_F12);
    EXPECT_EQ(requests.Get().nBeginCount, 3) << "parts without a file are skipped";
    EXPECT_EQ(requests.Get().Last<stNetTemp>().lModelID, 12000000) << "after the last variant: variant 0";
    EXPECT_EQ(requests.Get().Last<stNetTemp>().lPartIndex, 0);

    m_main->SetChaType(2);
    Key(platform::VK_F12);
    EXPECT_EQ(requests.Get().nBeginCount, 3) << "boats change no parts";
    // The record is local to the test, so the character must let go of it before the test returns.
    m_main->SetDefaultChaInfo(nullptr);
}

TEST_F(CWorldSceneTest, TheRDebugKeyAsksForALookChange)
{
    RequestRecorder requests;
    m_app.GetInput().OnKey(Vexlor::DIK_R, true);
    // HandleKeyDown gets no key code, unlike OnKeyDown, and reads the frame's key state instead,
    // so the press has to be taken into a frame first.
    m_app.GetInput().BeginFrame();
    m_scene->HandleKeyDown();
    m_app.GetInput().OnKey(Vexlor::DIK_R, false);
    m_app.GetInput().BeginFrame();
    ASSERT_EQ(requests.Get().nKind, kActionLook);
    const stNetLookChange look = requests.Get().Last<stNetLookChange>();
    EXPECT_EQ(look.sTypeID, 201);
    EXPECT_EQ(look.sItemID[0], 0);
}
