// The team frames in the whole program, in a real window, against the test
// gate's sample world: the player asks the gate's two players for a team in
// the local chat, accepts both invitation popups, sees the two teammates'
// frames on the HUD, their HP bars fall with the gate's states, and the
// deckhand's frame goes when he leaves. Each step leaves a screenshot.
#include "GameFolderRun.h"

#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "support/SourceTree.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateInvite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using gamerun::Holds;
using gamerun::RunLog;

namespace {

constexpr uint16_t kTeamAccept = 6002;

// The login road of HudTourProgramTest; then the say line of frmMain800
// (x 60..226, y 572..588), the deckhand's popup (the later one, at y 120)
// and the mate's (at y 110) with their "Accept" buttons 66 pixels down.
const char kTour[] = R"(# into the harbour, then the team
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
shot team-world.bmp
click 140 580
type team up
key Return
wait 30
shot team-invites.bmp
click 64 196
wait 20
click 64 186
wait 30
click 140 580
type hp
key Return
wait 30
shot team-frames.bmp
click 140 580
type hp
key Return
wait 30
shot team-hp.bmp
click 140 580
type deckhand off
key Return
wait 30
shot team-left.bmp
quit
)";

// Pixels that differ between the two screenshots inside the rectangle.
int Changed(const testsupport::BmpImage& a, const testsupport::BmpImage& b, int left, int top, int right, int bottom)
{
    int changed = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            changed += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return changed;
}

class TeamTourProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamerun::CopyGameFolder();
        m_gate = std::make_unique<gixgate::Gate>(gamerun::SampleWorld());
        ASSERT_TRUE(gamerun::PrepareSampleWorldRun(m_gate->Port())) << testsupport::ReadFile("gix.out");
        std::ofstream("tour.txt") << kTour;
    }

    std::vector<uint32_t> Accepted()
    {
        std::vector<uint32_t> inviters;
        for (gixgate::GatePacket packet : m_gate->Received())
            if (packet.Cmd() == kTeamAccept)
                inviters.push_back(packet.Long());
        return inviters;
    }

    const testsupport::ScopedWorkDir m_dir;
    std::unique_ptr<gixgate::Gate> m_gate;
};

} // namespace

TEST_F(TeamTourProgram, TheTeamFramesShowTheGatesPlayersInARealWindow)
{
    const int code = gamerun::RunInWindow({"startgame", "input:tour.txt"});
    if (code == gamerun::kNoXvfb)
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_NE(code, gamerun::kNoDisplay);
    EXPECT_EQ(code, 0) << testsupport::ReadFile("window-run.log");
    EXPECT_TRUE(Holds(RunLog("input"), ": quit")) << RunLog("input");
    EXPECT_EQ(Accepted(), (std::vector<uint32_t>{gixgate::kDeckhandID, gixgate::kGroupMateID}))
        << "both popups' Accept";

    // A developer who sets the variable keeps the screenshots there.
    const char* shots[] = {"team-world.bmp", "team-invites.bmp", "team-frames.bmp", "team-hp.bmp", "team-left.bmp"};
    if (const char* keep = std::getenv("GIX_TEAM_SHOTS"))
        for (const char* shot : shots)
            if (std::filesystem::exists(shot))
                std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot,
                                           std::filesystem::copy_options::overwrite_existing);
    const testsupport::BmpImage world("team-world.bmp");
    const testsupport::BmpImage invites("team-invites.bmp");
    const testsupport::BmpImage frames("team-frames.bmp");
    const testsupport::BmpImage hp("team-hp.bmp");
    const testsupport::BmpImage left("team-left.bmp");
    ASSERT_TRUE(world.IsLoaded() && invites.IsLoaded() && frames.IsLoaded() && hp.IsLoaded() && left.IsLoaded());
    EXPECT_GT(Changed(world, invites, 10, 110, 240, 220), 2000) << "the popups stand at x 10";
    // Frame 1 at (0, 250), frame 2 at (0, 310), 170 x 56 each; their HP
    // bars 58 pixels in, 26 down, 106 x 8.
    EXPECT_GT(Changed(world, frames, 0, 250, 170, 306), 1000) << "frame 1";
    EXPECT_GT(Changed(world, frames, 0, 310, 170, 366), 1000) << "frame 2";
    EXPECT_GT(Changed(frames, hp, 58, 276, 164, 284), 10) << "frame 1's HP bar fell";
    EXPECT_GT(Changed(frames, hp, 58, 336, 164, 344), 10) << "frame 2's HP bar fell";
    EXPECT_GT(Changed(hp, left, 0, 310, 170, 366), 1000) << "the second frame is gone";
    EXPECT_GT(Changed(world, left, 0, 250, 170, 306), 1000) << "the mate's stays";
}
