// The guild windows in the whole program, in a real window, against the test
// gate's guild world: the player, leader of the gate's guild, opens the
// management window from the bottom bar, which asks the server first, and
// accepts an applicant; the gate then offers the founding of a guild, which
// the player fills in and founds; the guild list of forty-five arrives in
// three chunks and shows sorted; on the challenge board a bid is placed on the empty second slot.
// Each window leaves a screenshot.
#include "GateTour.h"

#include "support/SampleGateWorld.h"
#include "support/Pictures.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateGuild.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint16_t kGuildCreate = 401;
constexpr uint16_t kGuildInfo = 404;
constexpr uint16_t kGuildApprove = 405;
constexpr uint16_t kGuildChallenge = 412;

// After the login road, Marin in the harbour and then the guild windows.
const std::string kTour = std::string("shot guild-world.bmp\n") + gamerun::kGuildWindows + "quit\n";

class GuildTourProgram : public gamerun::WorldPlayTour {
protected:
    void SetUp() override { PrepareTour(kTour); }
};

constexpr uint16_t kGuildMotto = 410;
// The guild line under Marin's name over his head at the start.
constexpr int kHeadLeft = 320;
constexpr int kHeadTop = 250;
constexpr int kHeadRight = 480;
constexpr int kHeadBottom = 267;

// After the login road: the welcome page's "Bye", Marin's head under the
// mouse, which shows his labels; the bottom bar's "Guild", its "Motto", the motto's field emptied
// and a new motto typed and sent, up to the labels the gate sends back; the
// guild window closed and the head again. A motto takes letters and
// digits only.
const std::string kMottoTour = std::string(R"(click frmNPCchat.btnNo
wait 10
move 400 282
wait 5
shot motto-before.bmp
click frmMainFun.btnGuild
waitlog FromGateServer 60000 ]904
wait 10
click frmManage.btnMaxim
wait 10
click frmEditMaxim.edtMaxim
key End
)") + [] {
    std::string erase;
    for (size_t i = 0; i < testsupport::SampleGuilds().own.motto.size(); ++i)
        erase += "key Backspace\n";
    return erase;
}() + R"(type Steadfast
shot motto-typed.bmp
click frmEditMaxim.btnYes
waitlog FromGateServer 60000 ]913
wait 10
shot motto-sent.bmp
key Escape
wait 10
move 400 282
wait 5
shot motto-after.bmp
quit
)";

// After the login road: the welcome page's "Bye", the mouse away from
// every character; Ctrl+S, which shows the life bars of the player's
// guildmates in sight: Marco's over his head.
const std::string kGuildmatesTour = R"(click frmNPCchat.btnNo
wait 10
move 700 450
wait 10
shot mates-hidden.bmp
key ctrl+s
wait 10
shot mates-shown.bmp
quit
)";
// Under Marco's feet, where his life bar shows.
constexpr gamerun::Area kUnderMarco{495, 318, 550, 336};

class GuildmatesTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour(kGuildmatesTour); }
};

class GuildMottoTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour(kMottoTour); }
};

constexpr uint16_t kGuildDisband = 409;
constexpr const char* kWrongPassword = "rock";

// The guild password as the README's part on the guild gives it; empty when
// it gives none.
std::string ReadmeGuildPassword()
{
    const std::string readme = testsupport::ReadFile(std::string(GIX_SOURCE_DIR) + "/README.md");
    const std::string lead = "guild password, which is `";
    const size_t start = readme.find(lead);
    if (start == std::string::npos)
        return {};
    const size_t from = start + lead.size();
    const size_t end = readme.find('`', from);
    return end == std::string::npos ? std::string() : readme.substr(from, end - from);
}

// After the login road: the welcome page's "Bye", the bottom bar's
// "Guild" and its "Leave", which asks the leader the guild password; a
// wrong one, up to the gate's answer, then "Leave" again with that password,
// up to the guild's labels gone from the player.
std::string LeaveTour(const std::string& password)
{
    const std::string typed = "click frmPass.edtPassword\ntype ";
    return R"(click frmNPCchat.btnNo
wait 10
click frmMainFun.btnGuild
waitlog FromGateServer 60000 ]904
wait 10
click frmManage.btnSan
wait 10
shot leave-asks.bmp
)" + typed + kWrongPassword + R"(
click frmPass.btnYes
waitlog FromGateServer 60000 ]517
wait 10
shot leave-wrong.bmp
click frmManage.btnSan
wait 10
)" + typed + password + R"(
click frmPass.btnYes
waitlog FromGateServer 60000 ]913
wait 10
shot leave-disbanded.bmp
quit
)";
}

class GuildLeaveTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override
    {
        m_password = ReadmeGuildPassword();
        ASSERT_FALSE(m_password.empty()) << "the README tells the guild password";
        PrepareTour(LeaveTour(m_password));
    }

    std::string m_password;
};

} // namespace

TEST_F(GuildTourProgram, TheGuildWindowsShowAndAnswerInARealWindow)
{
    const char* const shots[] = {"guild-world.bmp", "guild-manage.bmp",  "guild-applicants.bmp",
                                 "guild-accepted.bmp", "guild-found.bmp", "guild-founded.bmp",
                                 "guild-list.bmp", "guild-board.bmp", "guild-bid.bmp"};
    std::thread gate([this] { DriveGuildWindows(); });
    const bool played = PlayPrepared("GIX_GUILD_SHOTS", shots);
    gate.join();
    if (!played)
        return;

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
}

TEST_F(GuildMottoTourProgram, ANewGuildMottoShowsOnThePlayersHeadLabelInARealWindow)
{
    RunTour();
    const char* const shots[] = {"motto-before.bmp", "motto-typed.bmp", "motto-sent.bmp", "motto-after.bmp"};
    KeepShots("GIX_GUILD_SHOTS", shots);
    if (IsSkipped() || HasFatalFailure())
        return;
    std::vector<gixgate::GatePacket> mottos = Received(kGuildMotto);
    ASSERT_EQ(mottos.size(), 1u);
    EXPECT_EQ(mottos[0].String(), "Steadfast");
    const testsupport::BmpImage before("motto-before.bmp");
    const testsupport::BmpImage after("motto-after.bmp");
    ASSERT_TRUE(before.IsLoaded() && after.IsLoaded());
    EXPECT_GT(gamerun::PixelsApart(before, after, kHeadLeft, kHeadTop, kHeadRight, kHeadBottom), 50)
        << "the guild line over the head shows the new motto";
    EXPECT_EQ(gamerun::PixelsApart(before, after, kHeadLeft, kHeadTop - 16, kHeadRight, kHeadTop - 2), 0)
        << "the name above it stays";
}

// Marco, a sailor of the guild Gulls, is the player's guildmate: Ctrl+S
// shows his life bar, and the guild's roster lists him.
TEST_F(GuildmatesTourProgram, CtrlSShowsTheLifeBarOfMarcoTheGuildmateInARealWindow)
{
    RunTour();
    const char* const shots[] = {"mates-hidden.bmp", "mates-shown.bmp"};
    KeepShots("GIX_GUILD_SHOTS", shots);
    if (IsSkipped() || HasFatalFailure())
        return;
    const testsupport::BmpImage hidden("mates-hidden.bmp");
    const testsupport::BmpImage shown("mates-shown.bmp");
    ASSERT_TRUE(hidden.IsLoaded() && shown.IsLoaded());
    EXPECT_GT(gamerun::PixelsApart(hidden, shown, kUnderMarco.left, kUnderMarco.top, kUnderMarco.right, kUnderMarco.bottom),
              50)
        << "his life bar under his feet";
}

// The leader's "Leave" disbands the guild with the password the README
// gives; a wrong one is answered and keeps the guild.
TEST_F(GuildLeaveTourProgram, TheReadmesGuildPasswordDisbandsTheGuildFromLeaveInARealWindow)
{
    RunTour();
    const char* const shots[] = {"leave-asks.bmp", "leave-wrong.bmp", "leave-disbanded.bmp"};
    KeepShots("GIX_GUILD_SHOTS", shots);
    if (IsSkipped() || HasFatalFailure())
        return;
    std::vector<gixgate::GatePacket> disbands = Received(kGuildDisband);
    ASSERT_EQ(disbands.size(), 2u);
    EXPECT_EQ(disbands[0].String(), kWrongPassword);
    EXPECT_EQ(disbands[1].String(), m_password);
    const std::vector<std::string> guilds = m_gate->GuildListNames();
    EXPECT_EQ(std::find(guilds.begin(), guilds.end(), testsupport::SampleGuilds().own.name), guilds.end()) << "the guild is gone";
}
