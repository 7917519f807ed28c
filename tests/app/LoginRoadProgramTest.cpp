// The login road of the whole program against the test gate's sample world,
// driven by an input script: the region and server, the sample account's
// login, its character list, and the creation scene up to the name and the
// city map; headless, and in a real window with screenshots.
#include "GameFolderRun.h"

#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "support/SourceTree.h"
#include "tools/gate/Gate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

using gamerun::Holds;
using gamerun::RunLog;

namespace {

// The positions are those of the sample forms at 800 x 600: the region and
// server lists, the account form, the selection scene's "Create", a body of
// the creation stage, its class form's "Next", the name field and "OK" of
// the choice form.
const char kRoad[] = R"(# from the region form to the creation scene's city map
click 200 152
wait 2
click 310 152
wait 2
type sailor
click 400 260
type sailor
shot login.bmp
click 428 367
waitlog connect 30000 OnConnect
waitlog select 30000 NetLoginSuccess - CharNum:
wait 20
shot select.bmp
click 302 550
wait 40
shot create.bmp
click 540 382
wait 10
click 200 315
wait 10
click 450 432
wait 10
click 690 486
type Skipper
wait 2
shot found.bmp
click 620 518
wait 10
shot city.bmp
quit
)";

int PixelsApart(const testsupport::BmpImage& a, const testsupport::BmpImage& b)
{
    int apart = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            apart += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return apart;
}

class LoginRoadProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamerun::CopyGameFolder();
        m_gate = std::make_unique<gixgate::Gate>(gamerun::SampleWorld());
        ASSERT_TRUE(gamerun::PrepareSampleWorldRun(m_gate->Port())) << testsupport::ReadFile("gix.out");
        std::ofstream("road.txt") << kRoad;
    }

    // What every run of the road must show: the sample account's login
    // with its one character, and the creation scene's city map reached.
    void ExpectTheRoad()
    {
        EXPECT_FALSE(m_gate->Challenge().empty()) << "the gate took a session and sent its challenge";
        EXPECT_TRUE(m_gate->WaitForCommand(kLoginCommand).has_value()) << "the login request";
        const std::string select = RunLog("select");
        EXPECT_TRUE(Holds(select, "NetLoginSuccess - CharNum:1")) << select;
        const std::string input = RunLog("input");
        EXPECT_TRUE(Holds(input, ": quit")) << input;
        EXPECT_EQ(RunLog("error"), "");
    }

    static constexpr uint16_t kLoginCommand = 431;
    const testsupport::ScopedWorkDir m_dir;
    std::unique_ptr<gixgate::Gate> m_gate;
};

} // namespace

TEST_F(LoginRoadProgram, LogsInHeadlessAndReachesTheCreationScene)
{
    EXPECT_EQ(gamerun::RunToTheEnd({"startgame", "input:road.txt"}), 0) << testsupport::ReadFile("gix.out");
    ExpectTheRoad();
}

TEST_F(LoginRoadProgram, ShowsEveryStepInARealWindow)
{
    const int code = gamerun::RunInWindow({"startgame", "input:road.txt"});
    if (code == gamerun::kNoXvfb)
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_NE(code, gamerun::kNoDisplay);
    EXPECT_EQ(code, 0) << testsupport::ReadFile("window-run.log");
    ExpectTheRoad();
    const char* shots[] = {"login.bmp", "select.bmp", "create.bmp", "found.bmp", "city.bmp"};
    testsupport::BmpImage previous;
    for (const char* shot : shots) {
        testsupport::BmpImage image(shot);
        ASSERT_TRUE(image.IsLoaded()) << shot;
        EXPECT_GT(image.CountOtherThan(image.At(0, 0), 0, 0, image.Width(), image.Height()), 1000)
            << shot << " is not blank";
        if (previous.IsLoaded())
            EXPECT_GT(PixelsApart(image, previous), 1000) << shot << " differs from the step before";
        previous = image;
    }
    // The choice form stands at the right of the creation stage; the city
    // map in the middle.
    const testsupport::BmpImage create("create.bmp");
    const testsupport::BmpImage found("found.bmp");
    EXPECT_NE(found.At(700, 100), create.At(700, 100)) << "the choice form";
}
