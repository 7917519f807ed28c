// The team frames in the whole program, in a real window, against the test
// gate's sample world: the player asks the gate's two players for a team in
// the local chat, accepts each invitation popup, sees the two teammates'
// frames on the HUD, their HP bars fall with the gate's states, and the
// deckhand's frame goes when she leaves. Each step leaves a screenshot.
#include "GateTour.h"

#include "support/SampleGateWorld.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateInvite.h"

#include <string>
#include <vector>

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
click frmMain800.mainMouseRight:3
wait 40
shot team-gone.bmp
quit
)";

// After the login road and the team's invitations accepted: a right click
// on the portrait of the second frame, the deckhand's, and "Private session"
// of its menu, up to the gate's answer and the chat window it opens at
// (105, 90); a line typed there and Return, which she answers.
const std::string kDeckhandChatTour = std::string(gamerun::kTeamUp) + R"(rclick frmTeamMenber2.d3dHead
wait 10
shot team-menu.bmp
click frmTeamMenber2.groupMouseRight:1
waitlog FromGateServer 60000 ]5406
move 400 450
wait 20
shot team-chat.bmp
)" + gamerun::LineInChat("Ahoy Coral") + "shot team-chat-answered.bmp\nquit\n";
constexpr uint16_t kSessionCreate = 6406;
constexpr uint16_t kSessionSay = 6407;
// The chat window's conversation.
constexpr gamerun::Area kChatMemo{115, 118, 355, 328};

class TeamTourProgram : public gamerun::WorldPlayTour {
protected:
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
    PrepareTour(kTour);
    const char* const shots[] = {"team-world.bmp", "invites.bmp",   "team-frames.bmp", "team-hp.bmp",
                                 "team-left.bmp",  "team-own-menu.bmp", "team-gone.bmp"};
    if (!PlayPrepared("GIX_TEAM_SHOTS", shots))
        return;
    EXPECT_EQ(Accepted(), (std::vector<uint32_t>{testsupport::SampleMate().id, testsupport::SampleDeckhand().id}))
        << "each popup's Accept, the mate's first";

    EXPECT_GT(Apart("team-world.bmp", "invites.bmp", {10, 110, 240, 220}), 2000) << "the popups stand at x 10";
    // Frame 1 at (630, 202), frame 2 at (630, 262), 170 x 56 each; their HP
    // bars 58 pixels in, 26 down, 106 x 8.
    constexpr gamerun::Area kFrame1{630, 202, 800, 258};
    constexpr gamerun::Area kFrame2{630, 262, 800, 318};
    EXPECT_GT(Apart("team-world.bmp", "team-frames.bmp", kFrame1), 1000) << "frame 1";
    EXPECT_GT(Apart("team-world.bmp", "team-frames.bmp", kFrame2), 1000) << "frame 2";
    EXPECT_GT(Apart("team-frames.bmp", "team-hp.bmp", {688, 228, 794, 236}), 10) << "frame 1's HP bar fell";
    EXPECT_GT(Apart("team-frames.bmp", "team-hp.bmp", {688, 288, 794, 296}), 10) << "frame 2's HP bar fell";
    EXPECT_GT(Apart("team-hp.bmp", "team-left.bmp", kFrame2), 1000) << "the second frame is gone";
    EXPECT_GT(Apart("team-world.bmp", "team-left.bmp", kFrame1), 1000) << "the mate's stays";
    EXPECT_EQ(Received(kTeamLeave).size(), 1u) << "\"Leave team\" of the player's own menu";
    EXPECT_GT(Apart("team-left.bmp", "team-gone.bmp", kFrame1), 1000) << "the mate's frame goes with the team";
}

// "Private session" of a teammate's frame menu opens a chat with the
// deckhand, as with the mate.
TEST_F(TeamTourProgram, PrivateSessionOfTheDeckhandsFrameOpensHerChatInARealWindow)
{
    PrepareTour(kDeckhandChatTour);
    const char* const shots[] = {"team-menu.bmp", "team-chat.bmp", "team-chat-answered.bmp"};
    if (!PlayPrepared("GIX_TEAM_SHOTS", shots))
        return;
    std::vector<gixgate::GatePacket> asked = Received(kSessionCreate);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Byte(), 1);
    EXPECT_EQ(asked[0].String(), testsupport::SampleDeckhand().name);
    EXPECT_GT(Apart("team-menu.bmp", "team-chat.bmp", {105, 90, 465, 410}), 30000) << "the chat window opens";
    EXPECT_GT(Apart("team-chat.bmp", "team-chat-answered.bmp", kChatMemo), 300) << "the line and her answer";
    EXPECT_EQ(Texts(kSessionSay, 1), std::vector<std::string>{"Ahoy Coral"});
}
