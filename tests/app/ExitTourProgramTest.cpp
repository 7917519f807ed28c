// Leaving the world in the whole program, in a real window, against the test
// gate's sample world: the gate's leave countdown (937) and its cancellation
// (938) show their lines; Esc opens the system menu, whose "Change character"
// and "Log in again" ask their questions and "No" keeps the player in the
// world; "Quit the game" asks the exit question, and its "Yes" logs out at
// the gate (432) and ends the program with exit status 0 before the tour's
// further steps. Each question leaves a screenshot.
#include "GateTour.h"

#include "support/Pictures.h"
#include "support/Xvfb.h"
#include "tools/gate/GateShip.h"
#include "ui/SystemSetting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

using gamerun::PixelsApart;
using gamerun::Holds;

namespace {

constexpr uint16_t kLogout = 432;
constexpr uint16_t kEndPlay = 434;
constexpr uint32_t kCountdownMs = 15000;

// After the login road: "Bye" of the newcomer's talk window closes it; the
// gate's countdown and its cancellation come in behind the shots before
// them; Escape opens the system menu, whose "Change character" and "Log in
// again" each ask their question, answered "No", and whose "Quit the game"
// asks its own, answered "Yes". The steps after the last "Yes" are never
// reached.
const char kTour[] = R"(shot world.bmp
click frmNPCchat.btnNo
waitlog FromGateServer 60000 ]937
wait 5
shot countdown.bmp
waitlog FromGateServer 60000 ]938
wait 5
shot cancelled.bmp
key Escape
wait 10
shot menu.bmp
click frmSystem.btnChange
wait 10
shot ask-change.bmp
click frmAskChange.btnNo
wait 10
key Escape
wait 10
click frmSystem.btnRelogin
wait 10
shot ask-relogin.bmp
click frmAskRelogin.btnNo
wait 10
key Escape
wait 10
click frmSystem.btnExit
wait 10
shot ask-exit.bmp
click frmAskExit.btnYes
wait 60
shot still-running.bmp
quit
)";

class ExitTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour(kTour); }

    // The gate's side: the countdown once the world is shown, its
    // cancellation once the countdown's line was taken.
    void DriveGate()
    {
        if (!gamerun::WaitForShot("world.bmp"))
            return;
        m_gate->Send(gixgate::ExitCountdown(kCountdownMs));
        if (!gamerun::WaitForShot("countdown.bmp"))
            return;
        m_gate->Send(gixgate::ExitCancelled());
    }
};

} // namespace

TEST_F(ExitTourProgram, TheQuestionsShowAndYesToTheExitQuestionEndsTheProgramInARealWindow)
{
    std::thread gate([this] { DriveGate(); });
    const int code = gamerun::RunInWindow({"startgame", "input:tour.txt"});
    gate.join();
    if (code == gamerun::kNoXvfb)
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_NE(code, gamerun::kNoDisplay);
    const char* const shots[] = {"world.bmp",      "countdown.bmp",   "cancelled.bmp", "menu.bmp",
                                 "ask-change.bmp", "ask-relogin.bmp", "ask-exit.bmp"};
    KeepShots("GIX_EXIT_SHOTS", shots);
    EXPECT_EQ(code, 0) << testsupport::ReadFile("window-run.log");
    EXPECT_FALSE(Received(kLogout).empty()) << "the exit question's yes logged out";
    EXPECT_TRUE(Received(kEndPlay).empty()) << "no to the character change sent nothing";
    EXPECT_FALSE(Holds(gamerun::RunLog("input"), ": quit")) << "the program ended with the yes";
    EXPECT_FALSE(std::filesystem::exists("still-running.bmp")) << "the program ended with the yes";

    // The system lines stand at the left, from y 396 down.
    const testsupport::BmpImage world("world.bmp");
    const testsupport::BmpImage countdown("countdown.bmp");
    const testsupport::BmpImage cancelled("cancelled.bmp");
    const testsupport::BmpImage menu("menu.bmp");
    ASSERT_TRUE(world.IsLoaded() && countdown.IsLoaded() && cancelled.IsLoaded() && menu.IsLoaded());
    EXPECT_GT(PixelsApart(world, countdown, 8, 396, 200, 460), 50) << "the countdown's line";
    EXPECT_GT(PixelsApart(countdown, cancelled, 8, 396, 200, 460), 50) << "the cancellation's line";
    for (const char* shot : {"ask-change.bmp", "ask-relogin.bmp", "ask-exit.bmp"}) {
        const testsupport::BmpImage ask(shot);
        ASSERT_TRUE(ask.IsLoaded()) << shot;
        EXPECT_GT(PixelsApart(menu, ask, 275, 240, 525, 350), 2000) << shot << ": the question stands in the middle";
    }
}

namespace {

// The tour only reaches the harbour and waits there: its end is the lost
// window's.
class LostWindowProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour("shot world.bmp\nwait 100000\nquit\n"); }

    // The id of the program's window on the display ("0x..."), empty when
    // none is found.
    static std::string GixWindowId(const std::string& xwininfo, const std::string& display)
    {
        const std::string command = xwininfo + " -display " + display + " -root -tree > windows.txt 2>&1";
        if (std::system(command.c_str()) != 0)
            return {};
        std::istringstream windows(testsupport::ReadFile("windows.txt"));
        for (std::string line; std::getline(windows, line);)
            if (Holds(line, "(\"gix\" \"gix\")")) {
                std::istringstream words(line);
                std::string id;
                words >> id;
                return id;
            }
        return {};
    }
};

} // namespace

// Another program destroys the window (xkill): the client ends as a closed
// window ends it, with status 0 and its options saved.
TEST_F(LostWindowProgram, AWindowDestroyedUnderTheProgramEndsItAsAClosedWindow)
{
    const std::string xvfb = testsupport::FindProgram("Xvfb");
    const std::string xkill = testsupport::FindProgram("xkill");
    const std::string xwininfo = testsupport::FindProgram("xwininfo");
    if (xvfb.empty() || xkill.empty() || xwininfo.empty())
        GTEST_SKIP() << "Xvfb, xkill or xwininfo is not installed";
    const testsupport::Xvfb server(xvfb, "800x600x24");
    ASSERT_FALSE(server.Display().empty());
    std::string killed;
    std::thread killer([&] {
        if (!gamerun::WaitForShot("world.bmp"))
            return;
        const std::string id = GixWindowId(xwininfo, server.Display());
        if (!id.empty() && std::system((xkill + " -display " + server.Display() + " -id " + id).c_str()) == 0)
            killed = id;
    });
    const int code = server.Run(GIX_PROGRAM, {"startgame", "input:tour.txt"}, {"SDL_AUDIODRIVER=dummy"});
    killer.join();
    ASSERT_FALSE(killed.empty()) << testsupport::ReadFile("windows.txt");
    EXPECT_EQ(code, 0) << testsupport::Xvfb::RunOutputTail();
    EXPECT_FALSE(Holds(gamerun::RunLog("input"), ": quit")) << "the window's loss ended the run, not the tour";
    SystemSetting written;
    EXPECT_EQ(written.Load("user/system.ini"), 0) << "the options were saved";
}
