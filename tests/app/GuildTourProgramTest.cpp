// The guild windows in the whole program, in a real window, against the test
// gate's guild world: the player, leader of the gate's guild, opens the
// management window from the bottom bar, which asks the server first, and
// accepts an applicant; the gate then offers the founding of a guild, which
// the player fills in and founds; the guild list arrives in chunks and shows
// sorted; on the challenge board a bid is placed on the empty second slot.
// Each window leaves a screenshot.
#include "GameFolderRun.h"

#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "support/SourceTree.h"
#include "support/WaitFor.h"
#include "tools/gate/Gate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

using gamerun::Holds;
using gamerun::RunLog;

namespace {

constexpr uint16_t kGuildCreate = 401;
constexpr uint16_t kGuildInfo = 404;
constexpr uint16_t kGuildApprove = 405;
constexpr uint16_t kGuildChallenge = 412;
constexpr std::chrono::milliseconds kStepLimit(90000);

// The login road of HudTourProgramTest; then the bottom bar's "Guild"; in
// frmManage (190, 100) the "Applicants" tab, the first row and "Accept";
// in frmName (250, 180) the three edits and "Found"; on frmGuildPK
// (190, 200) the second slot's "Bid", then "OK" of the centred number box
// and of the centred question.
const char kTour[] = R"(# into the harbour, then the guild windows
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
shot guild-world.bmp
click 531 541
wait 30
shot guild-manage.bmp
click 350 145
wait 5
click 260 192
wait 5
shot guild-applicants.bmp
click 245 405
wait 20
shot guild-accepted.bmp
click 531 541
wait 30
shot guild-found.bmp
click 450 204
type Kraken
click 450 232
type reef
click 450 260
type reef
click 355 304
wait 30
shot guild-founded.bmp
wait 30
shot guild-list.bmp
wait 30
shot guild-board.bmp
click 576 274
wait 10
click 360 342
wait 10
click 360 332
wait 30
shot guild-bid.bmp
quit
)";

bool Exists(const char* file) { return std::filesystem::exists(file); }

class GuildTourProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamerun::CopyGameFolder();
        m_gate = std::make_unique<gixgate::Gate>(gamerun::SampleWorld());
        ASSERT_TRUE(gamerun::PrepareSampleWorldRun(m_gate->Port())) << testsupport::ReadFile("gix.out");
        std::ofstream("tour.txt") << kTour;
    }

    // The gate's side: the founding offer once the applicant was accepted,
    // the guild list once the guild was founded, then the board.
    void DriveGate()
    {
        if (!testsupport::WaitFor([] { return Exists("guild-accepted.bmp"); }, kStepLimit))
            return;
        m_gate->GuildOffersFounding(true);
        if (!testsupport::WaitFor([] { return Exists("guild-founded.bmp"); }, kStepLimit))
            return;
        m_gate->SendGuildList();
        if (!testsupport::WaitFor([] { return Exists("guild-list.bmp"); }, kStepLimit))
            return;
        m_gate->SendGuildChallengeBoard();
    }

    std::vector<gixgate::GatePacket> Received(uint16_t cmd)
    {
        std::vector<gixgate::GatePacket> packets;
        for (const gixgate::GatePacket& packet : m_gate->Received())
            if (packet.Cmd() == cmd)
                packets.push_back(packet);
        return packets;
    }

    const testsupport::ScopedWorkDir m_dir;
    std::unique_ptr<gixgate::Gate> m_gate;
};

} // namespace

TEST_F(GuildTourProgram, TheGuildWindowsShowAndAnswerInARealWindow)
{
    std::thread gate([this] { DriveGate(); });
    const int code = gamerun::RunInWindow({"startgame", "input:tour.txt"});
    gate.join();
    if (code == gamerun::kNoXvfb)
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_NE(code, gamerun::kNoDisplay);
    EXPECT_EQ(code, 0) << testsupport::ReadFile("window-run.log");
    EXPECT_TRUE(Holds(RunLog("input"), ": quit")) << RunLog("input");

    const char* shots[] = {"guild-world.bmp",   "guild-manage.bmp", "guild-applicants.bmp", "guild-accepted.bmp",
                           "guild-found.bmp",   "guild-founded.bmp", "guild-list.bmp",      "guild-board.bmp",
                           "guild-bid.bmp"};
    if (const char* keep = std::getenv("GIX_GUILD_SHOTS"))
        for (const char* shot : shots)
            if (Exists(shot))
                std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot,
                                           std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(Received(kGuildInfo).empty()) << "the bottom bar's button asked the server";
    EXPECT_EQ(Received(kGuildApprove).size(), 1u) << "an applicant accepted";
    std::vector<gixgate::GatePacket> created = Received(kGuildCreate);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].Byte(), 1);
    EXPECT_EQ(created[0].String(), "Kraken");
    std::vector<gixgate::GatePacket> bids = Received(kGuildChallenge);
    ASSERT_EQ(bids.size(), 1u) << "a first bid on an empty slot";
    EXPECT_EQ(bids[0].Byte(), 2);
    for (const char* shot : shots)
        EXPECT_TRUE(testsupport::BmpImage(shot).IsLoaded()) << shot;
}
