// The guild windows in the whole program, in a real window, against the test
// gate's guild world: the player, leader of the gate's guild, opens the
// management window from the bottom bar, which asks the server first, and
// accepts an applicant; the gate then offers the founding of a guild, which
// the player fills in and founds; the guild list of forty-five arrives in
// three chunks and shows sorted; on the challenge board a bid is placed on the empty second slot.
// Each window leaves a screenshot.
#include "GateTour.h"

#include "support/Pictures.h"
#include "tools/gate/Gate.h"

#include <string>
#include <thread>

namespace {

constexpr uint16_t kGuildCreate = 401;
constexpr uint16_t kGuildInfo = 404;
constexpr uint16_t kGuildApprove = 405;
constexpr uint16_t kGuildChallenge = 412;

// After the login road (the gate's answers awaited by their arrival): the
// bottom bar's "Guild"; in
// frmManage (190, 20) the "Applicants" tab, the first row and "Accept";
// in frmName (250, 180) the three edits and "Found"; on frmGuildPK
// (190, 200) the second slot's "Bid", then "OK" of the centred number box
// and of the centred question.
const char kTour[] = R"(shot guild-world.bmp
click 531 541
waitlog FromGateServer 60000 ]904
wait 10
shot guild-manage.bmp
click 350 295
wait 5
click 260 326
wait 5
shot guild-applicants.bmp
click 245 495
waitlog FromGateServer 60000 ]5030
wait 10
shot guild-accepted.bmp
click 531 541
waitlog FromGateServer 60000 ]901
wait 10
shot guild-found.bmp
click 450 204
type Kraken
click 450 232
type reef
click 450 260
type reef
click 355 304
waitlog FromGateServer 60000 ]913
wait 10
shot guild-founded.bmp
waitlog FromGateServer 60000 ]902
waitlog FromGateServer 60000 ]902
waitlog FromGateServer 60000 ]902
wait 10
shot guild-list.bmp
waitlog FromGateServer 60000 ]905
wait 10
shot guild-board.bmp
click 576 274
wait 10
click 360 342
wait 10
click 360 332
waitlog FromGateServer 60000 ]905
wait 10
shot guild-bid.bmp
quit
)";

class GuildTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour(kTour); }

    // The gate's side: the founding offer once the applicant was accepted,
    // the guild list once the guild was founded, then the board.
    void DriveGate()
    {
        if (!gamerun::WaitForShot("guild-accepted.bmp"))
            return;
        m_gate->GuildOffersFounding(true);
        if (!gamerun::WaitForShot("guild-founded.bmp"))
            return;
        m_gate->SendGuildList();
        if (!gamerun::WaitForShot("guild-list.bmp"))
            return;
        m_gate->SendGuildChallengeBoard();
    }
};

} // namespace

TEST_F(GuildTourProgram, TheGuildWindowsShowAndAnswerInARealWindow)
{
    std::thread gate([this] { DriveGate(); });
    RunTour();
    gate.join();
    if (IsSkipped() || HasFatalFailure())
        return;

    const char* const shots[] = {"guild-world.bmp", "guild-manage.bmp",  "guild-applicants.bmp",
                                 "guild-accepted.bmp", "guild-found.bmp", "guild-founded.bmp",
                                 "guild-list.bmp", "guild-board.bmp", "guild-bid.bmp"};
    KeepShots("GIX_GUILD_SHOTS", shots);
    EXPECT_FALSE(Received(kGuildInfo).empty()) << "the bottom bar's button asked the server";
    EXPECT_EQ(Received(kGuildApprove).size(), 1u) << "an applicant accepted";
    std::vector<gixgate::GatePacket> created = Received(kGuildCreate);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].Byte(), 1);
    EXPECT_EQ(created[0].String(), "Kraken");
    EXPECT_EQ(m_gate->GuildListNames().size(), 45u) << "the list sent in three chunks, the founded guild with it";
    std::vector<gixgate::GatePacket> bids = Received(kGuildChallenge);
    ASSERT_EQ(bids.size(), 1u) << "a first bid on an empty slot";
    EXPECT_EQ(bids[0].Byte(), 2);
    for (const char* shot : shots)
        EXPECT_TRUE(testsupport::BmpImage(shot).IsLoaded()) << shot;
}
