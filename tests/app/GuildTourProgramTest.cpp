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

// After the login road, Marin in the harbour and then the guild windows.
const std::string kTour = std::string("shot guild-world.bmp\n") + gamerun::kGuildWindows + "quit\n";

class GuildTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour(kTour); }
};

} // namespace

TEST_F(GuildTourProgram, TheGuildWindowsShowAndAnswerInARealWindow)
{
    std::thread gate([this] { DriveGuildWindows(); });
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
