// The team frames in the whole program, in a real window, against the test
// gate's sample world: the player asks the gate's two players for a team in
// the local chat, accepts both invitation popups, sees the two teammates'
// frames on the HUD, their HP bars fall with the gate's states, and the
// deckhand's frame goes when he leaves. Each step leaves a screenshot.
#include "GateTour.h"

#include "support/Pictures.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateInvite.h"

#include <vector>

using gamerun::PixelsApart;

namespace {

constexpr uint16_t kTeamAccept = 6002;

// After the login road (the invitations awaited by their arrival): the
// say line of frmMain800 (x 60..226, y 572..588), the deckhand's popup (the
// later one, at y 120) and the mate's (at y 110) with their "Accept" buttons
// 66 pixels down.
const char kTour[] = R"(shot team-world.bmp
click 140 580
type team up
key Return
waitlog FromGateServer 60000 ]5001
waitlog FromGateServer 60000 ]5001
wait 10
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

class TeamTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour(kTour); }

    std::vector<uint32_t> Accepted()
    {
        std::vector<uint32_t> inviters;
        for (gixgate::GatePacket packet : Received(kTeamAccept))
            inviters.push_back(packet.Long());
        return inviters;
    }
};

} // namespace

TEST_F(TeamTourProgram, TheTeamFramesShowTheGatesPlayersInARealWindow)
{
    RunTour();
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(Accepted(), (std::vector<uint32_t>{gixgate::kDeckhandID, gixgate::kGroupMateID}))
        << "both popups' Accept";

    // A developer who sets the variable keeps the screenshots there.
    const char* const shots[] = {"team-world.bmp", "team-invites.bmp", "team-frames.bmp", "team-hp.bmp",
                                 "team-left.bmp"};
    KeepShots("GIX_TEAM_SHOTS", shots);
    const testsupport::BmpImage world("team-world.bmp");
    const testsupport::BmpImage invites("team-invites.bmp");
    const testsupport::BmpImage frames("team-frames.bmp");
    const testsupport::BmpImage hp("team-hp.bmp");
    const testsupport::BmpImage left("team-left.bmp");
    ASSERT_TRUE(world.IsLoaded() && invites.IsLoaded() && frames.IsLoaded() && hp.IsLoaded() && left.IsLoaded());
    EXPECT_GT(PixelsApart(world, invites, 10, 110, 240, 220), 2000) << "the popups stand at x 10";
    // Frame 1 at (0, 250), frame 2 at (0, 310), 170 x 56 each; their HP
    // bars 58 pixels in, 26 down, 106 x 8.
    EXPECT_GT(PixelsApart(world, frames, 0, 250, 170, 306), 1000) << "frame 1";
    EXPECT_GT(PixelsApart(world, frames, 0, 310, 170, 366), 1000) << "frame 2";
    EXPECT_GT(PixelsApart(frames, hp, 58, 276, 164, 284), 10) << "frame 1's HP bar fell";
    EXPECT_GT(PixelsApart(frames, hp, 58, 336, 164, 344), 10) << "frame 2's HP bar fell";
    EXPECT_GT(PixelsApart(hp, left, 0, 310, 170, 366), 1000) << "the second frame is gone";
    EXPECT_GT(PixelsApart(world, left, 0, 250, 170, 306), 1000) << "the mate's stays";
}
