/*
 * Sends lines to the console command procedure and judges them by the reply text, by the settings
 * they write and by the rows they leave in the console or the chat. A reply equal to Text(120)
 * counts as a command that ran, and Matches is that comparison. The fixture starts each test with
 * editor mode and the ui switch off, so a test turns on just what its words need. The last tests
 * cover a thrown exception, the masking of an echoed line and the end of the process.
 */
#include "ConsoleFixture.h"

#include "base/FramePacer.h"
#include "base/StringSet.h"
#include "devtools/ConsoleCommand.h"
#include "devtools/ConsoleEffectTests.h"
#include "devtools/ConsoleMonsterCommand.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiData.h"
#include "ui/social/InviteForms.h"
#include "world/MoveValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

bool HasLine(const std::vector<std::string>& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST_F(ConsoleTest, EachWordRunsOnlyUnderItsConditionAndAFailedConditionIsNoMatch)
{
    // The reply: the console's reply text for a command that ran, an empty
    // text for a few, and the monster words' reply (empty outside editor
    // mode, their usage text in it) for a line that matched nothing.
    constexpr int kEmpty = 0;
    // Number of a text in the string set, looked up with Text when a case is checked. kEmpty is
    // not looked up, it stands for the empty reply.
    constexpr int kRan = 120;
    constexpr int kMonsterUsage = 116;
    // A reply tells that a word matched, not that it changed something: "refine left 0" runs with
    // an empty left hand. An empty reply in editor mode is a match too, as with "createcha 5 5",
    // because an unmatched line would bring the usage text there.
    const struct {
        const char* line;
        bool editor;
        int reply;
    } kCases[] = {
        {"reload", false, kRan},
        {"Reload", false, kEmpty},
        {"Reload", true, kMonsterUsage},
        {"", false, kEmpty},
        {"   ", false, kEmpty},
        {"\t reload", false, kEmpty},
        {"\t reload", true, kMonsterUsage},
        {"?", false, kEmpty},
        {"?", true, kMonsterUsage},
        {"show frmMain", false, kEmpty},
        {"hide frmMain", false, kEmpty},
        {"frame 1", false, kEmpty},
        {"close", false, kEmpty},
        {"background 1", false, kEmpty},
        {"unstate 5", false, kEmpty},
        {"refine left 0", false, kEmpty},
        {"refine left 0", true, kRan},
        {"forge left 0", false, kRan},
        {"take bag 1", false, kEmpty},
        {"take bag 1", true, kRan},
        {"ShowAllObjects", false, kEmpty},
        {"createcha 5 5", false, kEmpty},
        {"createcha 5 5", true, kEmpty},
        {"testeffect 1 2 3", false, kRan},
        {"nonsense word", true, kMonsterUsage},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("[") + c.line + "] editor " + std::to_string(c.editor));
        g_Config.m_bEditor = c.editor;
        EXPECT_EQ(Command(c.line), c.reply == kEmpty ? "" : Text(c.reply));
    }
}

TEST_F(ConsoleTest, HelpPrintsItsTwoRowsAndGoesOnAsUnmatched)
{
    // Counted first, so the rows are found by their offset whatever the console already holds.
    const size_t before = m_app.GetConsole()->GetLines().size();
    EXPECT_EQ(Command("?"), "");
    const auto& lines = m_app.GetConsole()->GetLines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before], "command       param    detail");
    EXPECT_EQ(lines[before + 1], "brushheight   0.6");
}

TEST_F(ConsoleTest, OnlyOneOnYAndYesTurnTheUISwitchOn)
{
    // The comparison is exact, case included. "On" comes right after "yes", so it also shows that
    // an unknown flag turns the switch off and does not just leave it as it was.
    const struct {
        const char* flag;
        bool on;
    } kCases[] = {{"1", true}, {"on", true}, {"y", true}, {"yes", true}, {"On", false},
                  {"YES", false}, {"2", false}, {"", false}, {"true", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.flag);
        Command(std::string("ui ") + c.flag);
        // The switch is seen through two words that run only while it is on.
        EXPECT_EQ(Matches("show frmNone"), c.on);
        EXPECT_EQ(Matches("close"), c.on);
    }
}

TEST_F(ConsoleTest, UnstateNeedsTheStatisticsFlag)
{
    EXPECT_FALSE(Matches("unstate 43"));
    g_Config.m_btConsole = 1;
    PressCtrlF1();
    // Stops here if the keys did not flip the flag, since the match below would then prove
    // nothing.
    ASSERT_TRUE(m_app.IsShowStatistics());
    EXPECT_TRUE(Matches("unstate 43"));
    // The second press flips the flag back to where the test found it.
    PressCtrlF1();
}

TEST_F(ConsoleTest, FreefpsOfZeroOrNoNumberSetsForty)
{
    // 25 is set before each odd value, so the 40 that follows must come from that line and not
    // from an earlier one.
    for (const char* line : {"freefps 25", "freefps 0", "freefps 25", "freefps x"}) {
        SCOPED_TRACE(line);
        Command(line);
        EXPECT_EQ(GetFramePacer().GetFPS(), std::string(line) == "freefps 25" ? 25 : 40);
    }
}

TEST_F(ConsoleTest, ValueWordsWriteTheirSettings)
{
    // This global is not among the values the fixture saves, so the test restores it itself.
    const testsupport::SavedValue<int> segment(g_nMoveSegmentLen);
    Command("brushheight 120");
    EXPECT_EQ(g_TerrainEditor.m_nBrushValue, 120);
    Command("move 700");
    EXPECT_EQ(g_nMoveSegmentLen, 700);
    // 5 is stored as 1: the setting keeps on or off, not the number typed.
    Command("client_move 5");
    EXPECT_EQ(g_Config.m_btRunMode, 1);
    Command("client_move 0");
    EXPECT_EQ(g_Config.m_btRunMode, 0);
    Command("showpath 12");
    EXPECT_EQ(m_app.GetMarkerList().GetMaxCount(), 12);
    Command("lgmsg 1");
    EXPECT_TRUE(m_app.GetLGConfig().bMsgBox);
    Command("lgmsg 0");
    EXPECT_FALSE(m_app.GetLGConfig().bMsgBox);
}

TEST_F(ConsoleTest, SystemLinesTellTheLogNumberTheGateAndTheSceneState)
{
    Command("logno");
    Command("gate");
    Command("state");
    const auto lines = NoticeLines();
    EXPECT_TRUE(HasLine(lines, "LogNo:0"));
    EXPECT_TRUE(HasLine(lines, Text(124))) << "no gate is connected";
    // One line for each command; the state line is checked by this count alone.
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(ConsoleTest, ThanksPrintsItsTextsAndFiveCreditLines)
{
    const size_t before = m_app.GetConsole()->GetLines().size();
    Command("thanks");
    const auto& lines = m_app.GetConsole()->GetLines();
    // The first and the last of the eight rows are compared, the six between them are only
    // counted.
    ASSERT_EQ(lines.size(), before + 8);
    EXPECT_EQ(lines[before], Text(121));
    EXPECT_EQ(lines.back(), Text(123));
}

TEST_F(ConsoleTest, InviteShowsTwoTeamInvitationsAndRefuseClosesThem)
{
    // The popups' template, as the world's GUI holds it.
    ForgetInviteForms();
    new GUI::CForm("frmAcceptGroup");
    // Closes invitations from the front until none is left, so the two counted below come from
    // this command. The loop ends because each close takes its entry off the list.
    while (!GetTeamInvites().empty())
        CloseTeamInviteForm(GetTeamInvites().front().commId);
    Command("invite");
    ASSERT_EQ(GetTeamInvites().size(), 2u);
    EXPECT_EQ(GetTeamInvites()[0].commId, 213u);
    EXPECT_EQ(GetTeamInvites()[0].name, "abcdef");
    EXPECT_EQ(GetTeamInvites()[1].commId, 214u);
    EXPECT_EQ(GetTeamInvites()[1].name, "435223");
    Command("refuse");
    EXPECT_TRUE(GetTeamInvites().empty());
    ForgetInviteForms();
    GUI::CFormMgr::I().Clear();
    GUI::CGuiData::ClearAllGui();
}

TEST_F(ConsoleTest, Th3ThrowsALogicErrorToTheCaller)
{
    // Command catches nothing, so the exception arrives here with its type intact.
    EXPECT_THROW(Command("th3"), std::logic_error);
}

TEST_F(ConsoleTest, TheNetloginPasswordIsShownAsStars)
{
    // One star for each character: six for "secret", three for "bob" in the next line, with the
    // spaces and the tab kept.
    EXPECT_EQ(MaskConsoleLine("netlogin bob secret"), "netlogin bob ******");
    // Account and password are the same word, so a mask that searched for the password's text
    // would hit the account first.
    EXPECT_EQ(MaskConsoleLine("netlogin  bob\tbob"), "netlogin  bob\t***") << "the account is left alone";
    EXPECT_EQ(MaskConsoleLine("netlogin bob"), "netlogin bob");
    EXPECT_EQ(MaskConsoleLine("copy 3"), "copy 3");
}

TEST_F(ConsoleTest, ExitEndsTheProcessWithItsCode)
{
    // This style runs the test program anew for the child instead of going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Command("exit 3"), ::testing::ExitedWithCode(3), "");
}

} // namespace
