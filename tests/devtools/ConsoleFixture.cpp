/*
 * Builds the small world the console tests run in, takes it down again and gives the tests their
 * helpers. SetUp goes from the ground up: samples, clock and log settings, then the lit and refine
 * tables, then the scene with its hero and sword. TearDown leaves the scene before it drops the
 * tables and the clock. The tests reach the command procedure through Command, which skips the
 * console's own typing and echo.
 */
#include "ConsoleFixture.h"

#include "support/SceneRoad.h"
#include "support/SceneSamples.h"

#include "base/LG.h"
#include "devtools/ConsoleCommand.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"
#include "ui/social/ChatChannels.h"
#include "engine/VLKeys.h"
#include "world/ItemLitTable.h"

#include "support/ChatLines.h"

#include <cstdio>

namespace {

// ID, name, lit id, then four slots of (effect base of types 1 to 4, dummy).
std::string RefineRow(int id, int lit, const char* slots)
{
    return std::to_string(id) + "\tfx\t" + std::to_string(lit) + "\t" + slots + "\n";
}

// The log settings the tests write with: on, no message boxes, the test's folder.
void ApplyTestLogSettings(CGameApp& app)
{
    // The folder is read back from the log, so applying these settings does not move it.
    LGInfo info{};
    info.bEnableAll = true;
    std::snprintf(info.szDir, sizeof(info.szDir), "%s", LG_GetDir().c_str());
    app.LG_Config(info);
}

} // namespace

void ConsoleTest::SetUp()
{
    WorldSampleTest::SetUp();
    LoadSampleEffects();
    m_pClock = std::make_unique<TestGameClock>();
    ApplyTestLogSettings(m_app);
    ASSERT_TRUE(LoadItemLitTable("scripts/txt/item.lit"));
    // Each row has 20 slot numbers, five to a slot. Only the first slot is used: 13 for types 1 to
    // 4 at dummy 3 in the first row.
    WriteText("scripts/table/refinetest.txt",
              RefineRow(kSparkleRefine, 0, "13\t13\t13\t13\t3\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0") +
                  RefineRow(kMissingRefine, 0, "150\t150\t150\t150\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0") +
                  RefineRow(kGlowOnlyRefine, 1, "0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"));
    m_pRefineEffects = std::make_unique<CItemRefineEffectSet>(0, 20);
    ASSERT_TRUE(m_pRefineEffects->LoadRawDataInfo("scripts/table/refinetest", false));
    scenetest::WriteTestMap("console");
    apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc("console", 16, 4, 16, 16)));
    CGameScene* scene = CGameApp::GetCurScene();
    m_pHero = scene->AddCharacter(kDeckhand);
    ASSERT_NE(m_pHero, nullptr);
    scene->SetMainCha(m_pHero->GetID());
    m_pHero->SetPos(550, 550);
    m_pHero->ChangePart(kSword, CCharacter::kRightHand);
    ASSERT_NE(Sword(), nullptr);
    // Drops what the set-up itself may have written, so a test counts only its own notices.
    ClearChatLines();
    g_Config.m_bEditor = 0;
    Command("ui off");
}

void ConsoleTest::TearDown()
{
    // The switch and the log settings outlast a test and would carry over into the next one.
    Command("ui off");
    g_Config.m_bEditor = 0;
    ApplyTestLogSettings(m_app);
    apptest::LeaveScene();
    m_pRefineEffects.reset();
    GetItemLitTable().Clear();
    ClearChatLines();
    m_pClock.reset();
    WorldSampleTest::TearDown();
}

std::string ConsoleTest::Command(const std::string& line) { return ConsoleCommandProc(line.c_str()); }

bool ConsoleTest::Matches(const std::string& line) { return Command(line) == Text(120); }

std::vector<std::string> ConsoleTest::NoticeLines() { return testsupport::ChatTexts(); }

// Passes over empty places and characters that are not valid, so a hidden hero is not counted.
int ConsoleTest::ValidChaCount() const
{
    const CGameScene* scene = CGameApp::GetCurScene();
    int count = 0;
    for (int i = 0; i < scene->GetChaCnt(); ++i)
        if (const CCharacter* cha = scene->GetCha(i); cha && cha->IsValid())
            ++count;
    return count;
}

void ConsoleTest::PressCtrlF1()
{
    Vexlor::VLInput& input = m_app.GetInput();
    // Control goes down before F1, and BeginFrame takes both in before the handler looks at them.
    // The second round lets the keys go, so that a later call is a new press.
    input.OnKey(Vexlor::DIK_LCONTROL, true);
    input.OnKey(Vexlor::DIK_F1, true);
    input.BeginFrame();
    m_app.HandleKeyDown();
    input.OnKey(Vexlor::DIK_LCONTROL, false);
    input.OnKey(Vexlor::DIK_F1, false);
    input.BeginFrame();
}
