// The HUD in the whole program, in a real window, against the test gate's
// sample world: the login road into the harbour, the gate's attribute update
// moving the bars, the hit that kills the player with the relive form and its
// click, and the server's relive question answered yes. Each step leaves a
// screenshot; the gate drives its side from a thread of the test, each step
// started when the program's previous screenshot or request is there.
#include "GameFolderRun.h"

#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "support/SourceTree.h"
#include "support/WaitFor.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateHud.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using gamerun::Holds;
using gamerun::RunLog;

namespace {

constexpr uint32_t kPlayer = 1001;
constexpr uint16_t kDieReturn = 10;
constexpr std::chrono::milliseconds kStepLimit(90000);

// The positions are those of the sample forms at 800 x 600: the login road
// of the sample account, its character on the selection stage and "Play";
// then the relive form's button where the HUD centres the form, and the
// yes/no box's "OK".
const char kTour[] = R"(# from the region form into the harbour, then the HUD's steps
click 200 152
wait 2
click 310 152
wait 2
type sailor
click 400 260
type sailor
click 428 367
waitlog connect 30000 OnConnect
waitlog select 30000 NetLoginSuccess - CharNum:
wait 20
click 200 380
wait 10
click 204 550
wait 60
shot world.bmp
waitlog exp 60000 1234
wait 10
shot bars.bmp
wait 60
shot relive.bmp
click 400 249
waitlog Marin+1001 60000 4242
wait 10
shot ask.bmp
click 360 332
wait 10
shot answered.bmp
quit
)";

bool Exists(const char* file) { return std::filesystem::exists(file); }

// The first die-return request after those already seen, with its way.
std::optional<int> NextWay(gixgate::Gate& gate, size_t& seen)
{
    std::optional<int> way;
    testsupport::WaitFor(
        [&] {
            size_t count = 0;
            for (gixgate::GatePacket packet : gate.Received())
                if (packet.Cmd() == kDieReturn && ++count > seen) {
                    way = packet.Byte();
                    seen = count;
                    return true;
                }
            return false;
        },
        kStepLimit);
    return way;
}

class HudTourProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamerun::CopyGameFolder();
        m_gate = std::make_unique<gixgate::Gate>(gamerun::SampleWorld());
        ASSERT_TRUE(gamerun::PrepareSampleWorldRun(m_gate->Port())) << testsupport::ReadFile("gix.out");
        std::ofstream("tour.txt") << kTour;
    }

    // The gate's side of the tour, step by step behind the program's.
    void DriveGate()
    {
        if (!testsupport::WaitFor([] { return Exists("world.bmp"); }, kStepLimit))
            return;
        m_gate->Send(gixgate::HudBarsMessage(kPlayer, 40, 100, 5, 20, 1234, 11));
        if (!testsupport::WaitFor([] { return Exists("bars.bmp"); }, kStepLimit))
            return;
        m_gate->Send(gixgate::HudKillMessage(kPlayer));
        m_firstWay = NextWay(*m_gate, m_seen);
        m_gate->Send(gixgate::HudReliveAskMessage(4242, 2, "Rise where you fell?"));
        m_secondWay = NextWay(*m_gate, m_seen);
    }

    const testsupport::ScopedWorkDir m_dir;
    std::unique_ptr<gixgate::Gate> m_gate;
    size_t m_seen = 0;
    std::optional<int> m_firstWay;
    std::optional<int> m_secondWay;
};

} // namespace

TEST_F(HudTourProgram, TheBarsMoveThePlayerDiesAndIsAskedBackInARealWindow)
{
    std::thread gate([this] { DriveGate(); });
    const int code = gamerun::RunInWindow({"startgame", "input:tour.txt"});
    gate.join();
    if (code == gamerun::kNoXvfb)
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_NE(code, gamerun::kNoDisplay);
    EXPECT_EQ(code, 0) << testsupport::ReadFile("window-run.log");
    EXPECT_TRUE(Holds(RunLog("input"), ": quit")) << RunLog("input");
    EXPECT_EQ(m_firstWay, 1) << "the relive form's click";
    EXPECT_EQ(m_secondWay, 2) << "yes to the question of kind 2";

    // A developer who sets the variable keeps the screenshots there.
    if (const char* keep = std::getenv("GIX_HUD_SHOTS"))
        for (const char* shot : {"world.bmp", "bars.bmp", "relive.bmp", "ask.bmp", "answered.bmp"})
            if (Exists(shot))
                std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot,
                                           std::filesystem::copy_options::overwrite_existing);
    const testsupport::BmpImage world("world.bmp");
    const testsupport::BmpImage bars("bars.bmp");
    const testsupport::BmpImage relive("relive.bmp");
    ASSERT_TRUE(world.IsLoaded() && bars.IsLoaded() && relive.IsLoaded());
    // The HP bar of the status panel, 146 pixels from x 78 at y 28..38,
    // shortens to 40 percent.
    int changed = 0;
    for (int y = 28; y < 38; ++y)
        for (int x = 78; x < 224; ++x)
            changed += world.At(x, y) != bars.At(x, y) ? 1 : 0;
    EXPECT_GT(changed, 500) << "the HP bar moved";
    EXPECT_NE(relive.At(400, 220), bars.At(400, 220)) << "the relive form stands in the middle";
}
