// The input script: the lines it reads and refuses, and the whole program
// driven by one from the region form through the account form to the gate,
// headless and in a real window with screenshots.
#include "app/InputScript.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "engine/VLMessageBox.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormCopyPool.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CFramePic.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/WinMsg.h"

#include "support/SampleGateWorld.h"
#include "support/AppFixture.h"
#include "support/GameFolderRun.h"
#include "support/SceneRoad.h"

#include "support/ChildProcess.h"
#include "support/Pictures.h"
#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"
#include "support/ShownBox.h"
#include "support/Xvfb.h"
#include "tools/gate/Gate.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using gamerun::Holds;
using gamerun::RunLog;
using Kind = CInputScript::Kind;

TEST(InputScript, ReadsEveryKindOfStep)
{
    const testsupport::ScopedWorkDir dir;
    const testsupport::ScopedLogDir logs;
    CInputScript script;
    ASSERT_TRUE(script.LoadText("# a comment\n"
                                "key ctrl+Return\r\n"
                                "\n"
                                "type two words\n"
                                "  move 5 6\n"
                                "click 1 2\n"
                                "rclick 3 4\n"
                                "dclick 7 8\n"
                                "wait 12\n"
                                "waitlog connect 3000 OnConnect now\n"
                                "shot a.bmp\n"
                                "quit\n"));
    const std::vector<CInputScript::Step>& steps = script.GetSteps();
    ASSERT_EQ(steps.size(), 10u);
    const std::vector<Kind> kinds = {Kind::Key,        Kind::Type,        Kind::Move, Kind::Click,   Kind::RightClick,
                                     Kind::DoubleClick, Kind::Wait,        Kind::WaitLog, Kind::Shot, Kind::Quit};
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(steps[i].kind, kinds[i]) << i;
    EXPECT_EQ(steps[0].text, "ctrl+Return");
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].text, "two words");
    EXPECT_EQ(steps[2].x, 5);
    EXPECT_EQ(steps[2].y, 6);
    EXPECT_EQ(steps[6].count, 12);
    EXPECT_EQ(steps[7].text, "connect");
    EXPECT_EQ(steps[7].count, 3000);
    EXPECT_EQ(steps[7].pattern, "OnConnect now");
    EXPECT_EQ(steps[8].text, "a.bmp");
}

TEST(InputScript, ABadLineLeavesNoStepAndSaysWhichLine)
{
    const testsupport::ScopedWorkDir dir;
    const testsupport::ScopedLogDir logs;
    for (const char* bad : {"jump 1 2", "key", "key nosuchkey", "key ctrl+", "type", "click 10", "click -1 5",
                            "move 1 x", "drag 1 2 3", "drag 1 2 3 -4", "wait", "wait 2x", "waitlog connect 100", "waitlog connect", "shot", "wheel 1 2", "wheel 1 2 x", "wheel -1 2 120",
                            "dragcell frmItem.grdItem:1", "dragcell frmItem grdItem", "dragcell frmItem.grdItem:x frmA.b",
                            "dragcell .grdItem frmA.b", "dragcell frmItem. frmA.b", "dragcell frmA.b:-1 frmA.c",
                            "click frmA.", "click .btnYes", "box ok 100", "box maybe 100 text", "box ok x text"}) {
        CInputScript script;
        EXPECT_FALSE(script.LoadText(std::string("wait 1\n") + bad + "\n")) << bad;
        EXPECT_TRUE(script.GetSteps().empty()) << bad;
        EXPECT_TRUE(Holds(testsupport::ReadLog("input"), "input script line 2 is not a step")) << bad;
    }
    CInputScript missing;
    EXPECT_FALSE(missing.Load("no-such-script.txt"));
    EXPECT_TRUE(missing.GetSteps().empty());
}

// A step that names a control looks it up when it starts: one that finds
// nothing ends the script and logs the name.
TEST(InputScript, AStepNamingAMissingControlEndsTheScript)
{
    const struct {
        const char* script;
        Kind kind;
        const char* from;
        const char* to;
    } kCases[] = {
        {"dragcell frmItem.grdItem:3 frmNPCforge.cmdForgeItem0\nquit\n", Kind::DragCell, "frmItem.grdItem:3",
         "frmNPCforge.cmdForgeItem0"},
        {"click frmNowhere.btnYes\nquit\n", Kind::Click, "frmNowhere.btnYes", ""},
        {"dclick frmNowhere.btnNo:2\nquit\n", Kind::DoubleClick, "frmNowhere.btnNo:2", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        const testsupport::ScopedWorkDir dir;
        const testsupport::ScopedLogDir logs;
        CInputScript script;
        ASSERT_TRUE(script.LoadText(c.script));
        EXPECT_EQ(script.GetSteps()[0].kind, c.kind);
        EXPECT_EQ(script.GetSteps()[0].text, c.from);
        EXPECT_EQ(script.GetSteps()[0].pattern, c.to);
        // No form of that name exists here.
        EXPECT_FALSE(script.Frame(1000));
        EXPECT_TRUE(script.HasFailed());
        EXPECT_TRUE(Holds(testsupport::ReadLog("input"), std::string("line 1: no control at [") + c.from + "]"));
    }
}

// A step waiting for a log line gives up at its deadline and ends the
// script with what it waited for: a waitlog once the frames waited before it
// passed, a headless box step after the box before it counted its line.
TEST(InputScript, AWaitingStepGivesUpOnALogLineThatNeverComes)
{
    const struct {
        const char* script;
        const char* boxAfterFirstFrame;  // the text of a headless box shown then, if any
        std::vector<uint32_t> goingOn;   // the frames' ticks that keep the script running
        uint32_t givingUp;
        const char* logged;
    } kCases[] = {
        {"wait 2\nwaitlog nothing 100 never\nquit\n", nullptr, {1000, 1010, 1020, 1119}, 1120,
         "[never] did not reach log [nothing] within 100 ms"},
        {"box ok 100 first\nbox ok 100 second\nquit\n", "the first box", {1000, 1010, 1050}, 1111,
         "[second] did not reach log [msgbox] within 100 ms"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        const testsupport::ScopedWorkDir dir;
        const testsupport::ScopedLogDir logs;
        CInputScript script;
        ASSERT_TRUE(script.LoadText(c.script));
        for (const uint32_t tick : c.goingOn) {
            EXPECT_TRUE(script.Frame(tick)) << tick;
            if (c.boxAfterFirstFrame && tick == c.goingOn.front())
                platform::MessageBox(c.boxAfterFirstFrame, "Info", platform::MB_OK);
        }
        EXPECT_FALSE(script.Frame(c.givingUp));
        EXPECT_TRUE(script.HasFailed());
        EXPECT_TRUE(Holds(testsupport::ReadLog("input"), c.logged));
    }
}

// A log that grows past its limit is renamed and begun anew; a waitlog after
// the one that matched near the old file's end still finds its line, whether
// it was written just before the renaming or after it.
TEST(InputScript, AWaitOnALogFindsItsLineAcrossTheLogsRenaming)
{
    const std::string filler(1000, 'x');
    int fillerLines = 0;
    const auto fill = [&](auto enough) {
        while (!enough())
            LG("roll", "filler %d %s\n", ++fillerLines, filler.c_str());
    };
    for (const bool beforeRenaming : {true, false}) {
        SCOPED_TRACE(beforeRenaming ? "line before the renaming" : "line after the renaming");
        const testsupport::ScopedWorkDir dir;
        const testsupport::ScopedLogDir logs;
        CInputScript script;
        ASSERT_TRUE(script.LoadText("waitlog roll 100 first\nwaitlog roll 100 second\n"));
        LG("roll", "start\n");
        const std::string path = LG_GetChannelPath("roll");
        fill([&] { return std::filesystem::file_size(path) > static_cast<uintmax_t>(CLog2::kMaxFileBytes - 3000); });
        LG("roll", "first\n");
        EXPECT_TRUE(script.Frame(1000));
        EXPECT_FALSE(script.IsDone());
        if (beforeRenaming)
            LG("roll", "second\n");
        fill([&] { return std::filesystem::exists(path + ".old"); });
        if (!beforeRenaming)
            LG("roll", "second\n");
        EXPECT_TRUE(script.Frame(1010));
        EXPECT_TRUE(script.IsDone());
        EXPECT_FALSE(script.HasFailed());
    }
}

// A box that the next box step (past waits) expects gets that step's
// answer; any other box ends the script with its text.
TEST(InputScript, ABoxIsAnsweredOnlyWhenABoxStepExpectsIt)
{
    const testsupport::ScopedWorkDir dir;
    const testsupport::ScopedLogDir logs;
    CInputScript script;
    ASSERT_TRUE(script.LoadText("wait 5\nbox yes 1000 Quit the game?\nwait 1\nquit\n"));
    EXPECT_EQ(script.GetSteps()[1].kind, Kind::Box);
    EXPECT_EQ(script.AnswerBox("Quit the game?", "Info"), platform::IDYES);
    EXPECT_FALSE(script.HasFailed());
    EXPECT_EQ(script.AnswerBox("ChangePart Error", "LOG"), Vexlor::kBoxRefused) << "only one box was expected";
    EXPECT_TRUE(script.HasFailed());
    EXPECT_FALSE(script.Frame(1000));
    EXPECT_TRUE(Holds(testsupport::ReadLog("input"), "line 4: unexpected box [LOG] ChangePart Error"));
}

namespace {

// The mouse's and the keys' events waiting in the queue, taken from it. A
// key reads as its name, "shifted" with Shift held; a right button as
// "right".
std::vector<std::string> TakeInputEvents()
{
    std::vector<std::string> events;
    SDL_Event event;
    while (SDL_PollEvent(&event) > 0) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            events.push_back(std::string(event.type == SDL_KEYDOWN ? "keydown " : "keyup ") +
                             SDL_GetKeyName(event.key.keysym.sym) +
                             ((event.key.keysym.mod & KMOD_SHIFT) != 0 ? " shifted" : ""));
        else if (event.type == SDL_MOUSEMOTION)
            events.push_back("move " + std::to_string(event.motion.x) + " " + std::to_string(event.motion.y));
        else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
            events.push_back(std::string(event.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") +
                             (event.button.button == SDL_BUTTON_WHEELUP     ? "wheelup "
                              : event.button.button == SDL_BUTTON_WHEELDOWN ? "wheeldown "
                              : event.button.button == SDL_BUTTON_RIGHT     ? "right "
                                                                            : "") +
                             std::to_string(event.button.x) + " " + std::to_string(event.button.y));
    }
    return events;
}

// A script feeding the program's event queue, which starts empty; the video
// part of SDL is up for the queue and goes again if the test raised it.
class InputScriptEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_videoWasUp || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0);
        TakeInputEvents();
    }
    void TearDown() override
    {
        if (!m_videoWasUp)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    const testsupport::ScopedWorkDir m_dir;
    const testsupport::ScopedLogDir m_logs;
    const bool m_videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
};

} // namespace

TEST_F(InputScriptEvents, ADragPressesMovesAFrameAtATimeAndReleasesAtItsEnd)
{
    CInputScript script;
    // Backwards and slanted: 20 pixels to the left make three moves, the last
    // on the end point; the next step waits for the release's frame.
    ASSERT_TRUE(script.LoadText("drag 100 50 80 60\nclick 5 5\n"));
    ASSERT_EQ(script.GetSteps()[0].kind, Kind::Drag);
    EXPECT_EQ(script.GetSteps()[0].x2, 80);
    EXPECT_EQ(script.GetSteps()[0].y2, 60);
    const std::vector<std::vector<std::string>> frames = {
        {"move 100 50", "down 100 50"}, {"move 94 53"}, {"move 87 56"}, {"move 80 60"}, {"up 80 60"}, {"move 5 5", "down 5 5"}};
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        EXPECT_TRUE(script.Frame(static_cast<uint32_t>(frame)));
        EXPECT_EQ(TakeInputEvents(), frames[frame]) << "frame " << frame;
    }
    // A drag that goes nowhere still presses, moves once and releases.
    ASSERT_TRUE(script.LoadText("drag 7 7 7 7\n"));
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(script.Frame(10));
    EXPECT_EQ(TakeInputEvents(), (std::vector<std::string>{"move 7 7", "down 7 7", "move 7 7", "up 7 7"}));
    EXPECT_TRUE(script.IsDone());
}

// Two clicks at one place are two clicks: the second waits until its press
// can no longer complete a double click with the first, unless it is
// another button or another place; a double click presses at once.
TEST_F(InputScriptEvents, AClickWaitsUntilItsPressCannotMakeADoubleClickWithTheOneBefore)
{
    CInputScript script;
    ASSERT_TRUE(script.LoadText("click 40 40\nclick 42 38\nrclick 42 38\nclick 60 40\ndclick 60 40\n"));
    const struct {
        uint32_t tick;
        std::vector<std::string> events;
    } kFrames[] = {
        {1000, {"move 40 40", "down 40 40"}},
        {1033, {"up 40 40"}},
        {1066, {}},
        {1500, {}},
        {1700, {"move 42 38", "down 42 38"}},
        {1733, {"up 42 38"}},
        {1766, {"move 42 38", "down right 42 38"}},
        {1800, {"up right 42 38"}},
        {1833, {"move 60 40", "down 60 40"}},
        {1866, {"up 60 40"}},
        {1900, {}},
        {2500, {"move 60 40", "down 60 40"}},
        {2533, {"up 60 40"}},
        {2566, {"down 60 40"}},
        {2600, {"up 60 40"}},
    };
    for (const auto& frame : kFrames) {
        EXPECT_TRUE(script.Frame(frame.tick));
        EXPECT_EQ(TakeInputEvents(), frame.events) << "tick " << frame.tick;
    }
    EXPECT_TRUE(script.IsDone());
}

TEST_F(InputScriptEvents, AHeldKeySpansTheFramesBetweenItsDownAndUpStepsAndARightDragUsesTheRightButton)
{
    CInputScript script;
    // Shift goes down a frame before Up and comes up a frame after it; Up
    // stays down through the waits between.
    ASSERT_TRUE(script.LoadText("keydown shift+up\nwait 2\nkeyup shift+up\nkeydown PrintScreen\n"
                                "keyup PrintScreen\nrdrag 10 10 10 20\n"));
    EXPECT_EQ(script.GetSteps()[0].kind, Kind::KeyDown);
    EXPECT_EQ(script.GetSteps()[2].kind, Kind::KeyUp);
    EXPECT_EQ(script.GetSteps()[5].kind, Kind::RightDrag);
    const std::vector<std::vector<std::string>> frames = {{"keydown left shift shifted"},
                                                          {"keydown up shifted"},
                                                          {},
                                                          {},
                                                          {"keyup up shifted"},
                                                          {"keyup left shift"},
                                                          {"keydown print screen"},
                                                          {"keyup print screen"},
                                                          {"move 10 10", "down right 10 10"},
                                                          {"move 10 15"},
                                                          {"move 10 20"},
                                                          {"up right 10 20"}};
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        EXPECT_TRUE(script.Frame(static_cast<uint32_t>(frame)));
        EXPECT_EQ(TakeInputEvents(), frames[frame]) << "frame " << frame;
    }
    EXPECT_TRUE(script.IsDone());
    for (const char* bad : {"keydown", "keyup nosuchkey", "keydown shift+", "rdrag 1 2 3"})
        EXPECT_FALSE(script.LoadText(bad)) << bad;
}

namespace {

// Pixels of the rectangle that differ from the pixel just left of it on
// their row: what a field shows over a background that changes only from
// row to row.
int InkIn(const testsupport::BmpImage& image, int x1, int y1, int x2, int y2)
{
    int ink = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            ink += image.At(x, y) != image.At(x1 - 4, y) ? 1 : 0;
    return ink;
}

// Region "Local", then a click on server "Local one" opens the account
// form; a password of three letters is refused before any connection (Enter
// closes the message box that says so), then
// the account logs in and the selection scene shows its character list.
const char kLoginRoad[] = R"(# from the region form to the gate
click frmArea.lstRegion0:0
wait 2
click frmServer.lvServer0:0
wait 2
shot account.bmp
type sail
key Backspace
type lor
click frmAccount.edtPassword
type sea
click frmAccount.btnYes
wait 2
key Return
wait 2
shot refused.bmp
click frmAccount.edtPassword
key Backspace
key Backspace
key Backspace
type sailor
click frmAccount.btnYes
waitlog connect 30000 OnConnect
waitlog select 30000 NetLoginSuccess - CharNum:
wait 20
shot select.bmp
quit
)";

gixgate::GateOptions SampleAccount()
{
    gixgate::GateOptions options = testsupport::SampleGateOptions();
    options.accounts = {{"sailor", "sailor"}};
    return options;
}

class LoginRoadScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamerun::CopyGameFolder();
        ASSERT_EQ(gamerun::RunToTheEnd({"startgame", "table_bin"}), 0) << testsupport::ReadFile("gix.out");
        gamerun::RemoveRunLogs();
        std::ofstream("scripts/gix.cfg", std::ios::app) << "\ngate_port = " << m_gate.Port() << "\n";
        std::ofstream("road.txt") << kLoginRoad;
    }

    // What every run of the road must show: one connection, made after the
    // refused password, with the typed account.
    void ExpectTheRoad()
    {
        EXPECT_FALSE(m_gate.Challenge().empty()) << "the gate took a session and sent its challenge";
        const std::string connect = RunLog("connect");
        EXPECT_TRUE(Holds(connect, "Connect: 127.0.0.1, " + std::to_string(m_gate.Port()))) << connect;
        EXPECT_EQ(connect.find("Connect: "), connect.rfind("Connect: ")) << "one connection only";
        EXPECT_TRUE(Holds(RunLog("input"), "line 27: quit"));
        EXPECT_TRUE(m_gate.WaitForCommand(kLoginCommand).has_value()) << "the login request";
        EXPECT_EQ(testsupport::ReadFile("user/username.txt").find("sailor"), 0u);
    }

    static constexpr uint16_t kLoginCommand = 431;
    const testsupport::ScopedWorkDir m_dir;
    gixgate::Gate m_gate{SampleAccount()};
};

} // namespace

TEST_F(LoginRoadScript, DrivesTheLoginFormsHeadlessToTheGate)
{
    const int code =
        testsupport::WaitChild(testsupport::StartChild(GIX_PROGRAM, {"startgame", "input:road.txt"},
                                                       gamerun::kHeadless, "gix.out"),
                               gamerun::kStartDeadline);
    EXPECT_EQ(code, 0) << testsupport::ReadFile("gix.out");
    ExpectTheRoad();
}

TEST_F(LoginRoadScript, DrivesTheLoginFormsInARealWindowWithScreenshots)
{
    const std::string xvfb = testsupport::FindProgram("Xvfb");
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    const testsupport::Xvfb server(xvfb, "800x600x24");
    ASSERT_FALSE(server.Display().empty());
    EXPECT_EQ(server.Run(GIX_PROGRAM, {"startgame", "input:road.txt"}, {"SDL_AUDIODRIVER=dummy"}), 0)
        << testsupport::ReadFile("window-run.log");
    ExpectTheRoad();
    const testsupport::BmpImage account("account.bmp");
    const testsupport::BmpImage refused("refused.bmp");
    ASSERT_TRUE(account.IsLoaded());
    ASSERT_TRUE(refused.IsLoaded());
    // The account form's panel stands over the login picture; the refused
    // try shows the typed account and the password's stars in its fields.
    EXPECT_NE(account.At(210, 330), account.At(100, 330));
    EXPECT_EQ(InkIn(account, 330, 208, 420, 226), 0) << "the account field starts empty";
    EXPECT_GT(InkIn(refused, 330, 208, 420, 226), 20) << "the typed account";
    EXPECT_GT(InkIn(refused, 330, 248, 420, 266), 5) << "the password's stars";
    const testsupport::BmpImage select("select.bmp");
    ASSERT_TRUE(select.IsLoaded());
    // The selection scene's password boxes stand on the same solid ground
    // as the account form, which also covered the scene below them.
    EXPECT_NE(select.At(560, 370), account.At(560, 370)) << "the account form is gone";
}

TEST_F(InputScriptEvents, AWheelStepMovesTheMouseAndTurnsTheWheelANotchPer120)
{
    CInputScript script;
    ASSERT_TRUE(script.LoadText("wheel 30 40 -240\nwheel 5 6 130\nwheel 7 8 100\n"));
    ASSERT_EQ(script.GetSteps()[0].kind, Kind::Wheel);
    const std::vector<std::vector<std::string>> frames = {
        {"move 30 40", "down wheeldown 30 40", "up wheeldown 30 40", "down wheeldown 30 40", "up wheeldown 30 40"},
        {"move 5 6", "down wheelup 5 6", "up wheelup 5 6"},
        {"move 7 8"}};
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        EXPECT_TRUE(script.Frame(static_cast<uint32_t>(frame)));
        EXPECT_EQ(TakeInputEvents(), frames[frame]) << "frame " << frame;
    }
    EXPECT_TRUE(script.IsDone());
}

namespace {

// The application up, headless, with the game's forms and boxes; the
// input events it queued on the way are taken.
class InputScriptOnForms : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(StartApp(m_app));
        TakeInputEvents();
    }
    void TearDown() override
    {
        testsupport::CloseMsgBoxes();
        m_app.End();
        AppFixture::TearDown();
    }

    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    CGameApp m_app;
};

} // namespace

// A box is no form of the scene's own: a click named by the box's OK presses
// that OK where the box's layout put it.
TEST_F(InputScriptOnForms, AClickNamedByTheShownMessageBoxsOkPressesIt)
{
    SceneDesc login;
    login.strName = "login";
    login.nUITemplete = 0;
    apptest::EnterScene(std::make_unique<CGameScene>(login));
    CGameApp::MsgBox("%s", "Incorrect Password");
    GUI::CForm* box = testsupport::ShownMsgBox().form;
    ASSERT_NE(box, nullptr);
    const GUI::CGuiData* ok = box->Find("btnYes");
    ASSERT_NE(ok, nullptr);
    CInputScript script;
    ASSERT_TRUE(script.LoadText("click frmError.btnYes\nquit\n"));
    ASSERT_TRUE(script.Frame(0)) << testsupport::ReadLog("input");
    const std::string at = std::to_string(ok->GetX() + ok->GetWidth() / 2) + " " +
                           std::to_string(ok->GetY() + ok->GetHeight() / 2);
    EXPECT_EQ(TakeInputEvents(), (std::vector<std::string>{"move " + at, "down " + at}));
}

// A control the player cannot see is no target: a click or a drag named by a
// hidden control of a shown form, or by a control of a hidden form, ends the
// script with the control's name, where it once pressed the screen at the
// control's place.
TEST_F(InputScriptOnForms, AStepNamingAHiddenControlEndsTheScript)
{
    // A scene of the forms every scene shows, the game windows'.
    SceneDesc windows;
    windows.strName = "windows";
    windows.nUITemplete = -1;
    apptest::EnterScene(std::make_unique<CGameScene>(windows));
    GUI::CForm* chat = GUI::CFormMgr::I().Find("frmMain800");
    const GUI::CForm* filter = GUI::CFormMgr::I().Find("frmForbid");
    ASSERT_TRUE(chat && filter);
    // The chat box shown as the world shows it, with its say line's buttons
    // hidden as its forms here build them; the chat filter waits for its
    // check box.
    chat->Show();
    ASSERT_FALSE(filter->GetIsShow());
    const struct {
        const char* script;
        const char* hidden;
    } kCases[] = {
        {"click frmMain800.btnChatFace\nquit\n", "frmMain800.btnChatFace"},
        {"dclick frmForbid.chkNear\nquit\n", "frmForbid.chkNear"},
        {"dragcell frmMain800.grdFace:0 frmForbid.chkNear\nquit\n", "frmMain800.grdFace:0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        CInputScript script;
        ASSERT_TRUE(script.LoadText(c.script));
        EXPECT_FALSE(script.Frame(0));
        EXPECT_TRUE(script.HasFailed());
        EXPECT_EQ(TakeInputEvents(), std::vector<std::string>{}) << "no press where the control would be";
        EXPECT_TRUE(Holds(ReadLog("input"), std::string("line 1: control [") + c.hidden + "] is not shown"))
            << ReadLog("input");
    }
}

// A window the game copies from a form of the scene (a private chat, say)
// is named by that form: the click finds the shown copy where it stands,
// not the hidden form it was copied from.
TEST_F(InputScriptOnForms, AClickNamedByAFormFindsItsShownCopy)
{
    SceneDesc windows;
    windows.strName = "windows";
    windows.nUITemplete = -1;
    apptest::EnterScene(std::make_unique<CGameScene>(windows));
    GUI::CFormCopyPool pool;
    pool.SetTemplete(GUI::CFormMgr::I().Find("frmNPCchat"));
    GUI::CForm* copy = pool.GetForm();
    ASSERT_NE(copy, nullptr);
    copy->SetPos(20, 30);
    copy->Refresh();
    copy->Show();
    const GUI::CGuiData* memo = copy->Find("memCtrl");
    ASSERT_NE(memo, nullptr);
    CInputScript script;
    ASSERT_TRUE(script.LoadText("click frmNPCchat.memCtrl\nquit\n"));
    ASSERT_TRUE(script.Frame(0)) << testsupport::ReadLog("input");
    const std::string at = std::to_string(memo->GetX() + memo->GetWidth() / 2) + " " +
                           std::to_string(memo->GetY() + memo->GetHeight() / 2);
    EXPECT_EQ(TakeInputEvents(), (std::vector<std::string>{"move " + at, "down " + at}));
}

namespace {

// A window of a list and a tree in the game windows' scene: the list of ten
// rows shows five, scrolled down by the wheel; the tree holds a group of
// three people under its caption, then a leaf.
class InputScriptOnRows : public InputScriptOnForms {
protected:
    void SetUp() override
    {
        InputScriptOnForms::SetUp();
        SceneDesc windows;
        windows.strName = "windows";
        windows.nUITemplete = -1;
        apptest::EnterScene(std::make_unique<CGameScene>(windows));
        auto* form = new GUI::CForm("frmRows");
        form->SetSize(320, 240);
        // A ground, as the scripts give a window.
        form->GetFrameImage()->SetImage(GUI::CFramePic::ppCenter, 0, 0, 0, 8, 8);
        m_list = _AddList(*form);
        m_tree = _AddTree(*form);
        form->Init();
        form->Refresh();
        form->Show();
        const std::string onList = std::to_string(m_list->GetX() + 20) + " " + std::to_string(m_list->GetY() + 20);
        // The engine's first move only tells where the mouse is.
        ASSERT_TRUE(Run("move 300 230\nmove " + onList + "\nwheel " + onList + " -120\n")) << ReadLog("input");
        ASSERT_GT(m_list->GetItems()->GetFirstShowRow(), 0u) << "the list scrolled";
    }

    // Runs the script frame by frame through the program's input, as its
    // loop does, and a few frames more for the input of its last step to
    // arrive; whether the script ran to its end without failing.
    bool Run(const std::string& text)
    {
        CInputScript script;
        if (!script.LoadText(text))
            return false;
        constexpr int kFramesAfter = 3;
        for (int after = 0, frame = 0; after < kFramesAfter && frame < 30; ++frame) {
            m_tick += 33;
            if (script.IsDone())
                ++after;
            else if (!script.Frame(m_tick))
                return false;
            platform::MSG msg{};
            while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
                platform::DispatchMessage(&msg);
            CGameApp::SetCurTick(m_tick);
            m_app.VLGameApp::FrameMove(m_tick);
        }
        return script.IsDone() && !script.HasFailed();
    }

    GUI::CList* m_list = nullptr;
    GUI::CTreeView* m_tree = nullptr;
    GUI::CTreeGridNode* m_group = nullptr;
    uint32_t m_tick = 1000;

private:
    static GUI::CList* _AddList(GUI::CForm& form)
    {
        auto* list = new GUI::CList(form);
        list->SetName("lstRows");
        list->SetPos(10, 10);
        list->SetSize(140, 5 * list->GetRowHeight() + 10);
        list->AddToForm();
        _SizeBar(*list->GetScroll(), list->GetHeight());
        for (int i = 0; i < 10; ++i)
            list->Add(("row " + std::to_string(i)).c_str());
        return list;
    }

    GUI::CTreeView* _AddTree(GUI::CForm& form)
    {
        auto* tree = new GUI::CTreeView(form);
        tree->SetName("trvRows");
        tree->SetPos(160, 10);
        tree->SetSize(150, 200);
        tree->AddToForm();
        _SizeBar(*tree->GetScroll(), tree->GetHeight());
        m_group = new GUI::CTreeGridNode(tree, new GUI::CItem("group", 0xff000000));
        m_group->SetColNum(1);
        m_group->SetUnitSize(100, 20);
        for (const char* name : {"Anna", "Bosun", "Coral"})
            m_group->AddItem(new GUI::CItem(name, 0xff000000));
        tree->GetRootNode()->AddNode(m_group);
        tree->GetRootNode()->AddNode(new GUI::CTreeNode(tree, new GUI::CItem("leaf", 0xff000000)));
        return tree;
    }

    static void _SizeBar(GUI::CScroll& bar, int height)
    {
        bar.SetSize(16, height);
        for (GUI::CTextButton* step : {bar.GetBackButton(), bar.GetForwardButton()})
            step->SetSize(16, 16);
    }
};

} // namespace

// A row is counted from the first one the control shows: a click on the
// second row of the scrolled list selects the row below its top one; the
// tree's rows are the group's caption, its people, then the leaf.
TEST_F(InputScriptOnRows, ARowClickLandsOnTheRowTheControlShowsThere)
{
    GUI::CListItems* rows = m_list->GetItems();
    ASSERT_TRUE(Run("click frmRows.lstRows:1\n")) << ReadLog("input");
    EXPECT_EQ(rows->GetSelect()->GetIndex(), static_cast<int>(rows->GetFirstShowRow()) + 1);
    ASSERT_TRUE(Run("click frmRows.trvRows:2\n")) << ReadLog("input");
    EXPECT_EQ(m_tree->GetSelect()->GetSelectItem(), m_group->GetItemByIndex(1)) << "Bosun";
    ASSERT_TRUE(Run("click frmRows.trvRows:4\n")) << ReadLog("input");
    EXPECT_EQ(m_tree->GetSelectNode(), m_tree->GetRootNode()->GetChild(1)) << "the leaf";
    ASSERT_TRUE(Run("click frmRows.trvRows:0\n")) << ReadLog("input");
    EXPECT_FALSE(m_group->GetIsExpand()) << "the group's caption row is pressed on its prefix";
}

// A row past the last one the control shows is no target, as a hidden
// control is not: the script ends with the name and presses nothing.
TEST_F(InputScriptOnRows, ARowPastTheShownOnesEndsTheScript)
{
    for (const char* name : {"frmRows.lstRows:5", "frmRows.trvRows:5"}) {
        SCOPED_TRACE(name);
        TakeInputEvents();
        CInputScript script;
        ASSERT_TRUE(script.LoadText(std::string("dclick ") + name + "\nquit\n"));
        EXPECT_FALSE(script.Frame(m_tick));
        EXPECT_TRUE(script.HasFailed());
        EXPECT_EQ(TakeInputEvents(), std::vector<std::string>{}) << "no press below the last row";
        EXPECT_TRUE(Holds(ReadLog("input"), std::string("line 1: control [") + name + "] is not shown"))
            << ReadLog("input");
    }
}
