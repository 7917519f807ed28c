// The window tour of the NPC windows in the world's templates: the gate's
// function page in frmNPCchat with a mission row answered at the gate, its
// offer page in frmNPCMission accepted there, and its log list in
// frmMission. The same tour runs once more in a real window on a private X
// server, which leaves a screenshot of each window.
#include "NpcWindowsFixture.h"
#include "support/SceneRoad.h"

#include "engine/VLRender.h"
#include "gui/controls/CColorItem.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/NetMisPage.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/ReadableColor.h"
#include "net/NetCommands.h"
#include "scene/CWorldScene.h"
#include "tools/gate/GateNpc.h"
#include "ui/CMisLogForm.h"
#include "ui/CMissionMgr.h"
#include "ui/CNpcTalkMgr.h"

#include "support/Pictures.h"
#include "support/SampleGateWorld.h"
#include "support/Xvfb.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kPress = 0x01 | 0x08;

// The keeper's page as the sample's new player finds it: the delivery on
// offer, the errand ready to hand in, the hunt under way.
gixgate::GateNpcPage KeeperPage()
{
    const gixgate::GateKeeper& keeper = testsupport::SampleWorldFacts().keeper;
    gixgate::GateNpcPage page = keeper.page;
    const uint8_t states[] = {1, 4, 2};
    for (size_t i = 0; i < std::size(states); ++i)
        page.missions.push_back({keeper.missions.at(i).name, states[i]});
    return page;
}
constexpr uint32_t kRelease = 0x10;
constexpr uint32_t kMove = 0x80;
// The state of a talk page's mission row under way.
constexpr uint8_t kRowUnderWay = 2;
constexpr int kWorldTemplete = 1;
// Set for the run in a real window: the folder where it leaves its screenshots.
constexpr const char* kShotVariable = "GIX_NPC_WINDOWS_SHOT";

// The gate's sample mission as the client's quest page record.
GUI::stNetMisPage MisPage(const gixgate::GateMission& mission)
{
    GUI::stNetMisPage page{};
    std::strncpy(page.szName, mission.name.c_str(), sizeof(page.szName) - 1);
    std::strncpy(page.szDesp, mission.description.c_str(), sizeof(page.szDesp) - 1);
    page.byNeedNum = static_cast<uint8_t>(mission.needs.size());
    for (size_t i = 0; i < mission.needs.size(); ++i) {
        const gixgate::GateMisNeed& need = mission.needs[i];
        page.MisNeed[i].byType = need.type;
        if (need.type == GUI::stNetMisNeed::kDesp)
            std::strncpy(page.MisNeed[i].szNeed, need.text.c_str(), sizeof(page.MisNeed[i].szNeed) - 1);
        else
            page.MisNeed[i].stData = {need.id, need.required, need.current};
    }
    page.byPrizeSelType = mission.prizeSelect;
    page.byPrizeNum = static_cast<uint8_t>(mission.prizes.size());
    for (size_t i = 0; i < mission.prizes.size(); ++i)
        page.MisPrize[i] = {mission.prizes[i].kind, mission.prizes[i].param1, mission.prizes[i].param2};
    return page;
}

class NpcWindowsTourTest : public NpcWindowsFixture {
protected:
    void SetUp() override
    {
        NpcWindowsFixture::SetUp();
        GUI::CFormMgr::I().SetEnabled(true);
        apptest::EnterScene(std::make_unique<CWorldScene>(SceneDesc{}));
        ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kWorldTemplete));
    }
    void Frame(const char* name) { NpcWindowsFixture::Frame(kShotVariable, name); }
};

TEST_F(NpcWindowsTourTest, TheGatesPagesOpenTheNpcWindowsAndTheirAnswersReachTheGate)
{
    const gixgate::GateNpcPage page = KeeperPage();
    g_stNpcTalkMgr.ShowTalkPage(page.page, static_cast<uint8_t>(page.functions.size()),
                                static_cast<uint8_t>(page.missions.size()), TalkRecord(page), page.npcId);
    ASSERT_TRUE(g_stNpcTalkMgr.GetForm()->GetIsShow());
    Frame("npc-talk.bmp");
    ASSERT_TRUE(PressRow(g_stNpcTalkMgr.GetMemo(), true, 2));
    EXPECT_FALSE(g_stNpcTalkMgr.GetForm()->GetIsShow());

    const gixgate::GateMission& offer = *testsupport::SampleWorldFacts().keeper.Mission(1);
    g_stMissionMgr.ShowMissionPage(page.npcId, GUI::CMissionMgr::kOffer, MisPage(offer));
    ASSERT_TRUE(g_stMissionMgr.GetForm()->GetIsShow());
    Frame("npc-mission.bmp");
    g_stMissionMgr.GetYesButton()->DoClick();

    std::vector<gixgate::GatePacket> sent = Sent(CMD_CS_NPC_REQUEST);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Fields(), (std::vector<uint8_t>{0, 0, 0x13, 0x89, 0x01, 0x42, 4, 2})) << "mission row 2";
    EXPECT_EQ(sent[1].Fields(), (std::vector<uint8_t>{0, 0, 0x13, 0x89, 0x01, 0x42, 6, 0, 0})) << "accepted";

    GUI::stMisLogList list{};
    const std::pair<uint16_t, uint8_t> entries[] = {{1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 2}};
    for (const auto& [id, state] : entries)
        list.MisLog[list.byNum++] = {0, state, id};
    g_stMisLogForm.GetForm()->Show();
    g_stMisLogForm.SetMisLogList(list);
    EXPECT_EQ(g_stMisLogForm.GetTree()->GetRootNode()->GetChildCount(), 4) << "main, side, trade and other";
    ASSERT_TRUE(m_gate->WaitForCommand(CMD_CS_MISLOG_INFO).has_value());
    g_stMisLogForm.SetMisInfo(1, MisPage(offer));
    PressNode(g_stMisLogForm.FindMisNode(1));
    Frame("npc-log.bmp");
}

// The gate's page holds more rows than its box: the memo's scroll bar shows
// at its right edge, and clicks on its lower step button bring up the last
// function row, which then answers the gate like any other.
TEST_F(NpcWindowsTourTest, TheKeepersLongPageShowsAScrollBarThatBringsUpItsLastRows)
{
    const gixgate::GateNpcPage page = KeeperPage();
    g_stNpcTalkMgr.ShowTalkPage(page.page, static_cast<uint8_t>(page.functions.size()),
                                static_cast<uint8_t>(page.missions.size()), TalkRecord(page), page.npcId);
    GUI::CMemo* memo = g_stNpcTalkMgr.GetMemo();
    ASSERT_GT(memo->GetRowCount(), memo->GetEndShowRow()) << "the page is longer than its box";
    GUI::CScroll* bar = memo->GetScroll();
    ASSERT_TRUE(bar->GetIsShow());
    EXPECT_GT(bar->GetWidth(), 0);
    EXPECT_EQ(bar->GetX2(), memo->GetX2());
    EXPECT_EQ(bar->GetHeight(), memo->GetHeight());

    GUI::CTextButton* down = bar->GetForwardButton();
    const int x = down->GetX() + down->GetWidth() / 2;
    const int y = down->GetY() + down->GetHeight() / 2;
    for (int click = 0; click < memo->GetRowCount() && memo->GetEndShowRow() < memo->GetRowCount(); ++click) {
        memo->MouseRun(x, y, kPress);
        memo->MouseRun(x, y, kRelease);
    }
    EXPECT_GE(memo->GetEndShowRow(), memo->GetRowCount()) << "the last rows are in view";
    Frame("npc-talk-end.bmp");

    const int last = static_cast<int>(page.functions.size()) - 1;
    ASSERT_TRUE(PressRow(memo, false, last));
    std::vector<gixgate::GatePacket> sent = Sent(CMD_CS_NPC_REQUEST);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Fields().back(), last) << "the last function row";
}

// The mission log's selected row lies on the bar of the log's selection
// colour: the glyphs of each run of its text (the name, the dots, the
// state) stand out from the bar at least 4.5:1.
TEST_F(NpcWindowsTourTest, TheLogsSelectedRowReadsOnItsSelectionBar)
{
    ASSERT_NEAR(GUI::ContrastRatio(0xff000000, 0xffffffff), 21.0, 0.01);
    ASSERT_NEAR(GUI::ContrastRatio(0xff00ffff, 0xff00ffff), 1.0, 0.01);
    // The world scene's first frame passes before the log is filled.
    Frame("npc-world.bmp");
    GUI::stMisLogList list{};
    list.MisLog[list.byNum++] = {0, 0, 1};
    g_stMisLogForm.GetForm()->Show();
    g_stMisLogForm.SetMisLogList(list);
    GUI::CTreeNode* node = g_stMisLogForm.FindMisNode(1);
    ASSERT_NE(node, nullptr);
    PressNode(node);
    ASSERT_EQ(g_stMisLogForm.GetTree()->GetSelectNode(), node);
    Frame("npc-log-selected.bmp");
    ASSERT_TRUE(Vexlor::g_Render.CaptureScreen("selected.bmp"));
    const testsupport::BmpImage shot("selected.bmp");

    const uint32_t bar = g_stMisLogForm.GetTree()->GetSelectColor() & 0xffffff;
    EXPECT_EQ(shot.At(node->GetLeft(), node->GetTop() - 1), bar) << "the bar in the log's selection colour";
    auto* item = dynamic_cast<GUI::CColorItem*>(node->GetItem());
    ASSERT_NE(item, nullptr);
    const int column = GUI::CGuiFont::I().GetWidth("a");
    for (const GUI::CColorItem::stPart& part : item->GetParts()) {
        SCOPED_TRACE(part.strText);
        const int left = node->GetLeft() + part.wCol * column;
        const int right = left + static_cast<int>(part.strText.size()) * column;
        double glyphs = 1.0;
        for (int y = node->GetTop(); y < node->GetBottom(); ++y)
            for (int x = left; x < right; ++x)
                glyphs = std::max(glyphs, GUI::ContrastRatio(shot.At(x, y), bar));
        EXPECT_GE(glyphs, GUI::kReadableContrast);
    }
}

// The keeper's mission rows carry their state icons on the white page: each
// icon stands out from the paper at least 3:1, as a graphic must, and keeps
// its colour: yellow for a mission to accept or hand in, grey for one under way.
TEST_F(NpcWindowsTourTest, TheMissionStateIconsStandOutOnTheKeepersPage)
{
    const gixgate::GateNpcPage page = KeeperPage();
    g_stNpcTalkMgr.ShowTalkPage(page.page, static_cast<uint8_t>(page.functions.size()),
                                static_cast<uint8_t>(page.missions.size()), TalkRecord(page), page.npcId);
    GUI::CMemo* memo = g_stNpcTalkMgr.GetMemo();
    Frame("npc-talk-icons.bmp");
    ASSERT_TRUE(Vexlor::g_Render.CaptureScreen("icons.bmp"));
    const testsupport::BmpImage shot("icons.bmp");

    const int left = memo->GetX() + 10;
    const uint32_t paper = shot.At(memo->GetX() + 2, memo->GetY() + 2);
    EXPECT_EQ(paper, GUI::kPageGround & 0xffffff);
    // The middle line of each mission's row; its icon stands from 13 lines above it to 2 below.
    std::vector<int> rows(page.missions.size(), -1);
    for (int i = 0; i < memo->GetRowCount(); ++i)
        for (size_t k = 0; k < rows.size(); ++k) {
            int x = 0;
            if (memo->GetRow(i) == page.missions[k].first)
                memo->GetRowCentre(i, x, rows[k]);
        }
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(page.missions[k].first);
        ASSERT_GE(rows[k], 0) << "the row is in view";
        double contrast = 1.0;
        bool yellow = false;
        bool grey = false;
        for (int y = rows[k] - 13; y < rows[k] + 3; ++y)
            for (int x = left; x < left + 12; ++x) {
                const uint32_t rgb = shot.At(x, y);
                const int r = rgb >> 16 & 0xff;
                const int g = rgb >> 8 & 0xff;
                const int b = rgb & 0xff;
                contrast = std::max(contrast, GUI::ContrastRatio(rgb, paper));
                yellow = yellow || (r > 200 && g > 150 && b < 80);
                grey = grey || (r == g && g == b && r > 100 && r < 200);
            }
        EXPECT_GE(contrast, 3.0);
        const bool underWay = page.missions[k].second == kRowUnderWay;
        EXPECT_EQ(yellow, !underWay);
        EXPECT_EQ(grey, underWay);
    }
}

TEST_F(NpcWindowsTourTest, TheNpcWindowsShowInARealWindow)
{
    const std::string folder = std::filesystem::current_path().string();
    int code = -1;
    RunTestInRealWindow("NpcWindowsTourTest.TheGatesPagesOpenTheNpcWindowsAndTheirAnswersReachTheGate:"
                        "NpcWindowsTourTest.TheKeepersLongPageShowsAScrollBarThatBringsUpItsLastRows",
                        kShotVariable, folder, code);
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_EQ(code, 0);
    for (const char* shot : {"npc-talk.bmp", "npc-mission.bmp", "npc-log.bmp", "npc-talk-end.bmp"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + shot)) << shot;
}

} // namespace
