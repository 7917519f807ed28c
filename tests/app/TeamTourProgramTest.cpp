// The team frames in the whole program, in a real window, against the test
// gate's sample world: the player asks the gate's two players for a team in
// the local chat, accepts each invitation popup, sees the two teammates'
// frames on the HUD, their HP bars fall with the gate's states, and the
// deckhand's frame goes when she leaves. Each step leaves a screenshot.
#include "GateTour.h"

#include "support/SampleGateWorld.h"
#include "support/Pictures.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateInvite.h"

#include <string>
#include <vector>

using gamerun::PixelsApart;

namespace {

constexpr uint16_t kTeamAccept = 6002;
constexpr uint16_t kTeamLeave = 6004;

// After the login road and the team's invitations accepted, "hp" twice and
// "deckhand off" on the say line (as the team up), each awaited by the
// client's log of the gate's answer: the teammates' states (the deckhand's
// comes last) and the deckhand's leave. Then a right click on the player
// himself and "Leave team" of his menu. The chat refuses a local line said
// again within a second, so another line comes between the two "hp".
const std::string kTour = std::string("shot team-world.bmp\n") + gamerun::kTeamUp + R"(click frmMain800.edtSay
type hp
key Return
waitlog Team 60000 Refresh, ID[9003], HP[85]
shot team-frames.bmp
click frmMain800.edtSay
type steady as she goes
key Return
click frmMain800.edtSay
type hp
key Return
waitlog Team 60000 Refresh, ID[9003], HP[70]
shot team-hp.bmp
click frmMain800.edtSay
type deckhand off
key Return
waitlog Team 60000 Kind:[2], Count[3]
shot team-left.bmp
move 400 282
wait 5
rclick 400 282
wait 10
shot team-own-menu.bmp
click 440 372
wait 40
shot team-gone.bmp
quit
)";

// After the login road and the team's invitations accepted: a right click
// on the portrait of the second frame, the deckhand's, and "Private session"
// of its menu, up to the gate's answer and the chat window it opens at
// (105, 90); a line typed there and Return, which she answers.
const std::string kDeckhandChatTour = std::string(gamerun::kTeamUp) + R"(move 657 295
wait 5
rclick 657 295
wait 10
shot team-menu.bmp
click 706 330
waitlog FromGateServer 60000 ]5406
move 400 450
wait 20
shot team-chat.bmp
)" + gamerun::LineInChat("Ahoy Coral") + "shot team-chat-answered.bmp\nquit\n";
constexpr uint16_t kSessionCreate = 6406;
constexpr uint16_t kSessionSay = 6407;
// The chat window's conversation.
constexpr gamerun::Area kChatMemo{115, 118, 355, 328};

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
    EXPECT_EQ(Accepted(), (std::vector<uint32_t>{testsupport::SampleMate().id, testsupport::SampleDeckhand().id}))
        << "each popup's Accept, the mate's first";

    // A developer who sets the variable keeps the screenshots there.
    const char* const shots[] = {"team-world.bmp", "invites.bmp",   "team-frames.bmp", "team-hp.bmp",
                                 "team-left.bmp",  "team-own-menu.bmp", "team-gone.bmp"};
    KeepShots("GIX_TEAM_SHOTS", shots);
    const testsupport::BmpImage world("team-world.bmp");
    const testsupport::BmpImage invites("invites.bmp");
    const testsupport::BmpImage frames("team-frames.bmp");
    const testsupport::BmpImage hp("team-hp.bmp");
    const testsupport::BmpImage left("team-left.bmp");
    const testsupport::BmpImage gone("team-gone.bmp");
    ASSERT_TRUE(world.IsLoaded() && invites.IsLoaded() && frames.IsLoaded() && hp.IsLoaded() && left.IsLoaded() &&
                gone.IsLoaded());
    EXPECT_GT(PixelsApart(world, invites, 10, 110, 240, 220), 2000) << "the popups stand at x 10";
    // Frame 1 at (630, 202), frame 2 at (630, 262), 170 x 56 each; their HP
    // bars 58 pixels in, 26 down, 106 x 8.
    EXPECT_GT(PixelsApart(world, frames, 630, 202, 800, 258), 1000) << "frame 1";
    EXPECT_GT(PixelsApart(world, frames, 630, 262, 800, 318), 1000) << "frame 2";
    EXPECT_GT(PixelsApart(frames, hp, 688, 228, 794, 236), 10) << "frame 1's HP bar fell";
    EXPECT_GT(PixelsApart(frames, hp, 688, 288, 794, 296), 10) << "frame 2's HP bar fell";
    EXPECT_GT(PixelsApart(hp, left, 630, 262, 800, 318), 1000) << "the second frame is gone";
    EXPECT_GT(PixelsApart(world, left, 630, 202, 800, 258), 1000) << "the mate's stays";
    EXPECT_EQ(Received(kTeamLeave).size(), 1u) << "\"Leave team\" of the player's own menu";
    EXPECT_GT(PixelsApart(left, gone, 630, 202, 800, 258), 1000) << "the mate's frame goes with the team";
}

class TeamChatTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour(kDeckhandChatTour); }
};

// "Private session" of a teammate's frame menu opens a chat with the
// deckhand, as with the mate.
TEST_F(TeamChatTourProgram, PrivateSessionOfTheDeckhandsFrameOpensHerChatInARealWindow)
{
    RunTour();
    const char* const shots[] = {"team-menu.bmp", "team-chat.bmp", "team-chat-answered.bmp"};
    KeepShots("GIX_TEAM_SHOTS", shots);
    if (IsSkipped() || HasFatalFailure())
        return;
    std::vector<gixgate::GatePacket> asked = Received(kSessionCreate);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Byte(), 1);
    EXPECT_EQ(asked[0].String(), testsupport::SampleDeckhand().name);
    const testsupport::BmpImage menu("team-menu.bmp");
    const testsupport::BmpImage chat("team-chat.bmp");
    const testsupport::BmpImage answered("team-chat-answered.bmp");
    ASSERT_TRUE(menu.IsLoaded() && chat.IsLoaded() && answered.IsLoaded());
    EXPECT_GT(PixelsApart(menu, chat, 105, 90, 465, 410), 30000) << "the chat window opens";
    EXPECT_GT(PixelsApart(chat, answered, kChatMemo.left, kChatMemo.top, kChatMemo.right, kChatMemo.bottom), 300)
        << "the line and her answer";
    EXPECT_EQ(Texts(kSessionSay, 1), std::vector<std::string>{"Ahoy Coral"});
}
