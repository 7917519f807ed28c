// The NPC talk window on the sample form: function, link and mission rows
// answered at the test gate, link safety, the help queue and its file, and
// which closes touch the window.
#include "NpcWindowsFixture.h"
#include "support/SceneRoad.h"

#include "base/GameConfig.h"
#include "gui/controls/CMemo.h"
#include "gui/core/CForm.h"
#include "net/NetCommands.h"
#include "platform/Process.h"
#include "scene/CWorldScene.h"
#include "tools/gate/GateNpc.h"
#include "ui/CNpcTalkMgr.h"

#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"
#include "support/WaitFor.h"

#include <cstring>
#include <filesystem>
#include <string>

using GUI::CNpcTalkMgr;
using GUI::stHelpInfo;
using GUI::stNpcTalkPage;

namespace {

constexpr uint32_t kNpc = 5001;

// All tests work on the one global g_stNpcTalkMgr, so its queue and talk mode carry over from test
// to test; the base SetUp drains the queue and resets the mode.
class NpcTalkTest : public NpcWindowsFixture {
protected:
    CNpcTalkMgr& Talk() { return g_stNpcTalkMgr; }
    GUI::CMemo* Memo() { return Talk().GetMemo(); }
    bool Shown() { return Talk().GetForm()->GetIsShow(); }

    // A page of the given function rows and (text, state) mission rows.
    static stNpcTalkPage Page(std::vector<std::string> functions,
                              std::vector<std::pair<std::string, uint8_t>> missions = {})
    {
        gixgate::GateNpcPage page;
        page.text = "Ahoy!";
        page.functions = std::move(functions);
        page.missions = std::move(missions);
        return TalkRecord(page);
    }
    // The row counts travel apart from the page, so a test can claim more rows than the record
    // holds. Page 7 is fixed here and comes back in the answer to a function row.
    void ShowPage(const stNpcTalkPage& page, int functions, int missions)
    {
        Talk().ShowTalkPage(7, static_cast<uint8_t>(functions), static_cast<uint8_t>(missions), page, kNpc);
    }
    // Compares whole rows, so a trailing blank counts: "Shop " and "Shop" are different rows.
    bool HasRow(const std::string& text)
    {
        for (int i = 0; i < Memo()->GetRowCount(); ++i)
            if (Memo()->GetRow(i) == text)
                return true;
        return false;
    }
    static stHelpInfo Help(uint8_t kind, const char* text)
    {
        stHelpInfo info;
        info.byType = kind;
        std::snprintf(info.szDesp, sizeof(info.szDesp), "%s", text);
        return info;
    }
    // The browser as a script that writes the address it was given.
    static void RecordBrowser()
    {
        // printf '%s' adds no newline, so the file can be compared with the bare address.
        testsupport::WriteFile("browser.sh", "#!/bin/sh\nprintf '%s' \"$1\" > browser.txt\n");
        std::filesystem::permissions("browser.sh", std::filesystem::perms::owner_all);
        platform::SetProgramCommand(GameConfig::kBrowserProgram, std::filesystem::absolute("browser.sh").string());
    }
};

TEST_F(NpcTalkTest, ALinkRowShowsItsLabelAndAClickOpensTheBrowserWithTheAddressAlone)
{
    RecordBrowser();
    ShowPage(Page({"@Shop http://x.example", "Trade"}), 2, 0);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Talk().IsTalkOpen());
    EXPECT_TRUE(HasRow("Shop ")) << "the label keeps its blank";
    EXPECT_TRUE(HasRow("Trade"));

    ASSERT_TRUE(PressRow(Memo(), false, 0));
    EXPECT_FALSE(Shown()) << "the window closes after the click";
    // The script runs in its own process, and its shell creates browser.txt before printf fills
    // it: the first wait may end on an empty file, the second waits for the content.
    EXPECT_TRUE(testsupport::WaitFor([] { return std::filesystem::exists("browser.txt"); }));
    EXPECT_TRUE(testsupport::WaitFor([] { return testsupport::ReadFile("browser.txt") == "http://x.example"; }));
    EXPECT_TRUE(Sent(CMD_CS_NPC_REQUEST).empty()) << "a link row asks the server nothing";
    platform::SetProgramCommand(GameConfig::kBrowserProgram, "");
}

TEST_F(NpcTalkTest, OnlyAPlainWebAddressReachesTheBrowser)
{
    const struct {
        const char* text;
        bool ok;
    } kCases[] = {
        {"http://x.example", true},       {"https://x.example/a?b=1", true}, {"http://", false},
        {"https://", false},              {"ftp://x.example", false},        {"httpx://x.example", false},
        {"http://x.example/a b", false},  {"http://x.example\n-x", false},   {"http://x\x7f", false},
        {"http://\xc4\xe3.example", false}, {"javascript:alert(1)", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GUI::IsWebAddress(c.text), c.ok);
    }

    RecordBrowser();
    // The row is still a link, but its address fails the check: the click closes the window as
    // usual, yet neither starts the browser nor falls back to a request to the server.
    ShowPage(Page({"@Shop httpx://evil;rm -rf x"}), 1, 0);
    ASSERT_TRUE(PressRow(Memo(), false, 0));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Sent(CMD_CS_NPC_REQUEST).empty());
    EXPECT_FALSE(std::filesystem::exists("browser.txt")) << "nothing opened";
    // The log line shows that the refusal branch ran; a missing browser.txt alone would not tell.
    EXPECT_NE(testsupport::ReadLog("gui").find("no plain web address"), std::string::npos);
    platform::SetProgramCommand(GameConfig::kBrowserProgram, "");
}

TEST_F(NpcTalkTest, FunctionAndMissionRowsAnswerTheNpcAndCloseTheWindow)
{
    const stNpcTalkPage page = Page({"@Shop", "Trade"}, {{"Find the cat", 1}, {"Bring salt", 3}, {"Go home", 4}});
    ShowPage(page, 2, 3);
    EXPECT_TRUE(HasRow("Shop")) << "a label without an address";
    EXPECT_EQ(Talk().GetPage(), 7);
    EXPECT_EQ(Talk().GetNpcID(), kNpc);
    ASSERT_TRUE(PressRow(Memo(), false, 0));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Talk().GetTalkMode(), 0);

    ShowPage(page, 2, 3);
    ASSERT_TRUE(PressRow(Memo(), true, 1));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Talk().GetTalkMode(), 1);
    EXPECT_EQ(Talk().GetSelectRow(), 1);

    std::vector<gixgate::GatePacket> sent = Sent(CMD_CS_NPC_REQUEST);
    ASSERT_EQ(sent.size(), 2u);
    // Each read takes the packet's next field, so the calls must keep the wire order: the NPC id,
    // the sub-command, then single bytes. The mission answer does not echo the page: its first
    // byte is 4, though page 7 was shown and the pressed row "Bring salt" has state 3.
    EXPECT_EQ(sent[0].Long(), kNpc);
    EXPECT_EQ(sent[0].Short(), CMD_CS_NPC_SUB_FUNCTION);
    EXPECT_EQ(sent[0].Byte(), 7) << "the page echoed";
    EXPECT_EQ(sent[0].Byte(), 0) << "the row";
    EXPECT_EQ(sent[1].Long(), kNpc);
    EXPECT_EQ(sent[1].Short(), CMD_CS_NPC_SUB_MISSION);
    EXPECT_EQ(sent[1].Byte(), 4);
    EXPECT_EQ(sent[1].Byte(), 1) << "the mission row";
    EXPECT_FALSE(sent[1].IsShort());
}

TEST_F(NpcTalkTest, APageOfFullFieldsAndCountsPastTheRecordStaysWithinIt)
{
    stNpcTalkPage page;
    // Filling the whole record with 'x' leaves no terminator in its text fields, so a reader that
    // relies on one would run on into the next field. The fill also hits the state bytes, hence
    // the loop that sets them to 1.
    std::memset(&page, 'x', sizeof(page));
    for (stNpcTalkPage::stMisRow& row : page.MisRow)
        row.byState = 1;
    ShowPage(page, 255, 255);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(HasRow(std::string(stNpcTalkPage::kRowSize, 'x'))) << "a row without its end reads its field";
    EXPECT_LE(Memo()->GetRowCount(), GUI::CMemo::kMaxRows);
}

TEST_F(NpcTalkTest, HelpTextsShowOneAtATimeWhileTheWindowIsHiddenAndOtherKindsGoUnseen)
{
    // The queue holds kinds 0, 2, 3, 1, 0 in that order: kinds 0 and 1 open the window, while 2
    // and 3 are taken off without showing.
    Talk().AddHelpInfo(Help(0, "first"));
    stHelpInfo number;
    number.byType = 2;
    number.wData = 12;
    Talk().AddHelpInfo(number);
    Talk().AddHelpInfo(Help(3, "silent"));
    Talk().AddHelpInfo(Help(1, "second"));
    Talk().AddHelpInfo(Help(0, "third"));

    uint32_t tick = NextTick();
    Talk().FrameMove(tick);
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(Talk().IsTalkOpen());
    EXPECT_TRUE(HasRow("first"));
    Talk().FrameMove(tick += 200);
    EXPECT_EQ(Talk().GetHelpQueue().size(), 4u) << "nothing while the window is shown";

    Talk().GetForm()->Close();
    // This is 250 ms after "first" was taken but only 50 ms after the previous call: a pass with
    // the window shown restarts the interval too.
    Talk().FrameMove(tick += 50);
    EXPECT_EQ(Talk().GetHelpQueue().size(), 4u) << "one entry per 100 ms";
    for (int pass = 0; pass < 2; ++pass) {
        // 101 ms is just past the interval, so each pass takes one entry: 4 become 3, then 2.
        Talk().FrameMove(tick += 101);
        EXPECT_FALSE(Shown()) << "kinds 2 and 3 leave unseen";
    }
    EXPECT_EQ(Talk().GetHelpQueue().size(), 2u);
    Talk().FrameMove(tick += 101);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(HasRow("second"));

    Talk().CloseForm();
    EXPECT_TRUE(Shown()) << "the walker's close leaves a help text";
    Talk().GetForm()->Close();
    Talk().FrameMove(tick += 101);
    EXPECT_TRUE(HasRow("third"));
    EXPECT_TRUE(Talk().GetHelpQueue().empty());
}

TEST_F(NpcTalkTest, TheHelpFileIsQueuedOnceOnTheFirstWorldMapSwitchCutTo1023Bytes)
{
    const std::string text = std::string(1500, 'a') + std::string(500, 'b');
    testsupport::WriteFile("scripts/txt/HelpInfo.tx", text);
    // A switch outside the world must not use up the single read, or the one after EnterScene
    // would queue nothing.
    Talk().SwitchMap();
    EXPECT_TRUE(Talk().GetHelpQueue().empty()) << "outside the world nothing is read";

    apptest::EnterScene(std::make_unique<CWorldScene>(SceneDesc{}));
    Talk().SwitchMap();
    ASSERT_EQ(Talk().GetHelpQueue().size(), 1u);
    EXPECT_EQ(Talk().GetHelpQueue().front().byType, 0);
    EXPECT_EQ(std::string(Talk().GetHelpQueue().front().szDesp), text.substr(0, 1023));
    Talk().SwitchMap();
    EXPECT_EQ(Talk().GetHelpQueue().size(), 1u) << "once per process";
}

TEST_F(NpcTalkTest, AMissingHelpFileIsSilentAndNotTriedAgain)
{
    std::filesystem::remove("scripts/txt/HelpInfo.tx");
    apptest::EnterScene(std::make_unique<CWorldScene>(SceneDesc{}));
    Talk().SwitchMap();
    EXPECT_TRUE(Talk().GetHelpQueue().empty());
    // The failed try counts as the one read, so a file that turns up afterwards stays unread.
    testsupport::WriteFile("scripts/txt/HelpInfo.tx", "late");
    Talk().SwitchMap();
    EXPECT_TRUE(Talk().GetHelpQueue().empty());
}

TEST_F(NpcTalkTest, TheWalkersCloseClosesOnlyATalkAndTheCloseButtonEmptiesThePage)
{
    // The underscore breaks the line in a talk text: this one string becomes two rows.
    Talk().ShowTalkText("Fair winds._Come back soon.", 9, kNpc + 1);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Talk().IsTalkOpen());
    EXPECT_EQ(Talk().GetNpcID(), kNpc + 1);
    EXPECT_TRUE(HasRow("Fair winds."));
    EXPECT_TRUE(HasRow("Come back soon."));
    Talk().CloseForm();
    EXPECT_FALSE(Shown());

    Talk().ShowTalkText("Again", 0, kNpc);
    auto* close = Talk().GetForm()->Find("btnNo");
    ASSERT_NE(close, nullptr);
    // Calls the form's mouse handler directly with btnNo as the sender, so no screen position has
    // to be hit.
    Talk().GetForm()->evtEntrustMouseEvent(dynamic_cast<GUI::CCompent*>(close), 0, 0, 0, 0);
    EXPECT_FALSE(Shown());

    Talk().ShowTalkPage(1, 1, 0, Page({"Trade"}), kNpc);
    Talk().CloseTalk(kNpc);
    EXPECT_FALSE(Shown());
    // Closing by CloseForm, by the button or by NPC id sends the server no answer.
    EXPECT_TRUE(Sent(CMD_CS_NPC_REQUEST).empty());
}

} // namespace
