// Each character keeps its own state at the gate: its guild and application,
// its friends, its motto and whether the harbour keeper has welcomed it, made
// from the world's facts at its first entry and found as it was left at the
// next.
#include "tools/gate/Gate.h"
#include "net/NetCommands.h"

#include "GateLogin.h"
#include "GateReplies.h"
#include "RawClient.h"

#include "support/SampleGateWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <set>
#include <string>
#include <vector>

using gatetest::RawClient;
using gixgate::Gate;
using gixgate::GateMessage;
using gixgate::GatePacket;

namespace {

// The keeper's page of text (804) shown in his talk window.
constexpr uint8_t kTextPage = 0;

struct Character {
    const char* account;
    const char* name;
};
constexpr Character kMarin{"sailor", "Marin"};
constexpr Character kAnna{"captain", "Anna"};
constexpr Character kBosun{"captain", "Bosun"};
constexpr Character kAdmiral{"admiral", "Admiral"};

// A character playing at the gate on a client of its own.
class Playing {
public:
    Playing(Gate& gate, const Character& character) : m_client(gate.Port())
    {
        m_entered = gatetest::LogInAndPlay(m_client, gate, character.account, character.account, character.name);
    }

    bool Entered() const { return m_entered; }
    // What the gate sends for these requests, up to the answer of a question
    // about a friend on shore, which comes after them.
    std::vector<GatePacket> Answers(const std::vector<GateMessage>& requests = {})
    {
        for (const GateMessage& request : requests)
            m_client.Send(request.Frame());
        const uint32_t gull = testsupport::SamplePersonNamed("Gull").id;
        m_client.Send(GateMessage(CMD_CP_FRIEND_QUERY_INFO).Long(gull).Frame());
        std::vector<GatePacket> frames;
        for (GatePacket frame(m_client.NextFrame()); frame.Cmd() != 0; frame = GatePacket(m_client.NextFrame())) {
            if (frame.Cmd() == CMD_PC_FRIEND_INFO)
                return frames;
            frames.push_back(frame);
        }
        ADD_FAILURE() << "the question about a friend on shore went unanswered";
        return frames;
    }

private:
    RawClient m_client;
    bool m_entered = false;
};

std::vector<GatePacket> Of(const std::vector<GatePacket>& frames, uint16_t cmd)
{
    std::vector<GatePacket> found;
    for (const GatePacket& frame : frames)
        if (frame.Cmd() == cmd)
            found.push_back(frame);
    return found;
}

// The guild names over the character's head (913) among the frames.
std::vector<std::string> GuildLabels(const std::vector<GatePacket>& frames)
{
    std::vector<std::string> names;
    for (GatePacket label : Of(frames, CMD_SC_GUILD_CHA_INFO)) {
        label.Long();
        label.Long();
        names.push_back(label.String());
    }
    return names;
}

// Every friend the whole friend lists (5012 kind 1) among the frames name.
std::set<std::string> FriendNames(const std::vector<GatePacket>& frames)
{
    std::set<std::string> names;
    for (GatePacket list : Of(frames, CMD_PC_FRIEND)) {
        if (list.Byte() != 1)
            continue;
        list.Long();
        list.String();
        list.String();
        list.Short();
        for (uint16_t groups = list.Short(); groups > 0 && !list.IsShort(); --groups) {
            list.String();
            for (uint16_t count = list.Short(); count > 0 && !list.IsShort(); --count) {
                list.Long();
                names.insert(list.String());
                list.String();
                list.Short();
                list.Byte();
            }
        }
    }
    return names;
}

// The motto and icon of the character's own entry in its whole friend list.
std::pair<std::string, uint16_t> OwnMotto(const std::vector<GatePacket>& frames)
{
    for (GatePacket list : Of(frames, CMD_PC_FRIEND)) {
        if (list.Byte() != 1)
            continue;
        list.Long();
        list.String();
        const std::string motto = list.String();
        return {motto, list.Short()};
    }
    ADD_FAILURE() << "no whole friend list";
    return {};
}

// The guild id of the first roster chunk (5030 kind 1) among the frames.
std::optional<uint32_t> RosterGuild(const std::vector<GatePacket>& frames)
{
    for (GatePacket roster : Of(frames, CMD_PC_REFRESH_LISTS))
        if (roster.Byte() == 1)
            return roster.Long();
    return std::nullopt;
}

// Whether the keeper's welcome page (804 of a text) is among the frames.
bool Welcomed(const std::vector<GatePacket>& frames)
{
    for (GatePacket page : Of(frames, CMD_SC_NPC_TEXT))
        if (page.Byte() == kTextPage && page.String() == testsupport::SampleWorldFacts().keeper.welcome)
            return true;
    return false;
}

} // namespace

// Marin leads the world's guild; another character is in no guild: an empty
// roster of guild 0 (which clears what an earlier character's showed), no
// label over its head, no guild window and no guild channel.
TEST(GateCharacterState, OnlyTheCharacterTheWorldNamesPlaysInItsGuild)
{
    const uint32_t gulls = testsupport::SampleGuilds().own.id;
    const struct {
        Character character;
        std::vector<std::string> labels;
        uint32_t rosterGuild;
        size_t guildWindows;
    } kCases[] = {{kMarin, {"Gulls"}, gulls, 1}, {kBosun, {}, 0, 0}, {kAdmiral, {}, 0, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.character.name);
        Gate gate(testsupport::SampleGateOptionsWithAccounts());
        Playing playing(gate, c.character);
        ASSERT_TRUE(playing.Entered());
        const std::vector<GatePacket> entry = playing.Answers();
        EXPECT_EQ(GuildLabels(entry), c.labels);
        EXPECT_EQ(RosterGuild(entry), c.rosterGuild) << "the roster";
        EXPECT_EQ(Of(playing.Answers({GateMessage(CMD_CS_GUILD_INFO)}), CMD_SC_GUILD_INFO).size(), c.guildWindows);
        EXPECT_EQ(Of(playing.Answers({GateMessage(CMD_CP_GUILD_SAY).String("Ahoy")}), CMD_PC_GUILD_SAY).size(),
                  c.guildWindows)
            << "the guild's channel";
    }
}

// The guild window's crew line is the world's.
TEST(GateCharacterState, TheGuildWindowShowsTheWorldsCrewLine)
{
    Gate gate(testsupport::SampleGateOptionsWithAccounts());
    Playing marin(gate, kMarin);
    ASSERT_TRUE(marin.Entered());
    marin.Answers();
    const std::vector<GatePacket> info = Of(marin.Answers({GateMessage(CMD_CS_GUILD_INFO)}), CMD_SC_GUILD_INFO);
    ASSERT_EQ(info.size(), 1u);
    GatePacket window = info.front();
    window.Long();
    window.String();
    window.String();
    window.Byte();
    window.Byte();
    EXPECT_EQ(window.String(), testsupport::SampleWorldFacts().guild.crew);
}

// Bosun founds a guild of his own: Anna, of the same account, is not in it,
// and Bosun finds it again at his next entry.
TEST(GateCharacterState, AFoundedGuildIsItsFoundersAlone)
{
    Gate gate(testsupport::SampleGateOptionsWithAccounts());
    {
        Playing bosun(gate, kBosun);
        ASSERT_TRUE(bosun.Entered());
        bosun.Answers();
        const GateMessage found = GateMessage(CMD_CS_GUILD_CREATE).Byte(1).String("Rovers").String("oars");
        const std::vector<std::string> labels = GuildLabels(bosun.Answers({found}));
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.back(), "Rovers") << "the new guild's label comes last";
    }
    {
        Playing anna(gate, kAnna);
        ASSERT_TRUE(anna.Entered());
        EXPECT_TRUE(GuildLabels(anna.Answers()).empty());
    }
    Playing again(gate, kBosun);
    ASSERT_TRUE(again.Entered());
    EXPECT_EQ(GuildLabels(again.Answers()), std::vector<std::string>{"Rovers"});
}

// The team fight's rivals are the world's, without the character playing.
TEST(GateCharacterState, TheTeamFightsRivalsNeverIncludeTheCharacterPlaying)
{
    const struct {
        Character character;
        std::vector<std::string> own;
        std::vector<std::string> rivals;
    } kCases[] = {
        {kMarin, {"Marin 10 Explorer leads"}, {"Bosun 12 Explorer leads", "Admiral 30 Explorer"}},
        {kBosun, {"Bosun 12 Explorer leads"}, {"Admiral 30 Explorer leads"}},
        {kAdmiral, {"Admiral 30 Explorer leads"}, {"Bosun 12 Explorer leads"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.character.name);
        Gate gate(testsupport::SampleGateOptionsWithAccounts());
        Playing playing(gate, c.character);
        ASSERT_TRUE(playing.Entered());
        playing.Answers();
        const std::vector<GatePacket> challenge =
            Of(playing.Answers({GateMessage(CMD_CS_PLAYER_MENU_ACTION).Byte(1).Long(7002).Long(0)}),
               CMD_SC_TEAM_PK_INVITE);
        ASSERT_EQ(challenge.size(), 1u);
        EXPECT_EQ(gatetest::PkSides(challenge.front()), (std::vector<std::vector<std::string>>{c.own, c.rivals}));
    }
}

// The friends on shore start Marin's list alone; the friends a character
// makes are its own, and its list at the next entry holds them.
TEST(GateCharacterState, EachCharacterKeepsItsOwnFriends)
{
    Gate gate(testsupport::SampleGateOptionsWithAccounts());
    const GateMessage befriendCoral = GateMessage(CMD_CP_FRIEND_INVITE).String("Coral");
    const GateMessage befriendTern = GateMessage(CMD_CP_FRIEND_INVITE).String("Tern");
    const struct {
        Character character;
        std::set<std::string> listed;
        std::vector<GateMessage> then;
    } kEntries[] = {
        {kBosun, {"Marlin"}, {befriendCoral, befriendTern}},
        {kMarin, {"Marlin", "Gull", "Wren"}, {}},
        {kAnna, {"Marlin"}, {}},
        {kBosun, {"Marlin", "Coral", "Tern"}, {}},
    };
    for (const auto& e : kEntries) {
        SCOPED_TRACE(e.character.name);
        Playing playing(gate, e.character);
        ASSERT_TRUE(playing.Entered());
        EXPECT_EQ(FriendNames(playing.Answers()), e.listed);
        playing.Answers(e.then);
    }
    Playing marin(gate, kMarin);
    ASSERT_TRUE(marin.Entered());
    marin.Answers();
    const std::vector<GatePacket> invitations =
        Of(marin.Answers({GateMessage(CMD_CS_SAY).String("be my friend")}), CMD_PC_FRIEND_INVITE);
    ASSERT_EQ(invitations.size(), 1u) << "Coral is not yet Marin's friend";
    EXPECT_EQ(GatePacket(invitations.front()).String(), "Coral");
}

// Each character's first entry brings the keeper's welcome page; its next
// entries do not.
TEST(GateCharacterState, TheKeeperWelcomesEachCharacterAtItsFirstEntry)
{
    Gate gate(testsupport::SampleGateOptionsWithAccounts());
    const struct {
        Character character;
        bool welcomed;
    } kEntries[] = {{kMarin, true}, {kBosun, true}, {kMarin, false}, {kAdmiral, true}, {kBosun, false}};
    for (const auto& e : kEntries) {
        SCOPED_TRACE(e.character.name);
        Playing playing(gate, e.character);
        ASSERT_TRUE(playing.Entered());
        EXPECT_EQ(Welcomed(playing.Answers()), e.welcomed);
    }
}

// The motto and icon a character chooses in its profile are its own: its
// next entry shows them, another character's entry its own.
TEST(GateCharacterState, EachCharacterKeepsTheMottoItChose)
{
    Gate gate(testsupport::SampleGateOptionsWithAccounts());
    const GateMessage choose = GateMessage(CMD_CP_CHANGE_PERSONAL_INFO).String("Fair winds").Short(3).Byte(1);
    const struct {
        Character character;
        std::pair<std::string, uint16_t> shown;
        std::vector<GateMessage> then;
    } kEntries[] = {
        {kAnna, {"Ahoy", 1}, {choose}},
        {kBosun, {"", 0}, {}},
        {kAnna, {"Fair winds", 3}, {}},
    };
    for (const auto& e : kEntries) {
        SCOPED_TRACE(e.character.name);
        Playing playing(gate, e.character);
        ASSERT_TRUE(playing.Entered());
        EXPECT_EQ(OwnMotto(playing.Answers()), e.shown);
        playing.Answers(e.then);
    }
}

// An application to a guild is the applicant's own: another character
// applies without being asked whether it replaces the first one's.
TEST(GateCharacterState, EachCharacterKeepsItsOwnGuildApplication)
{
    Gate gate(testsupport::SampleGateOptionsWithAccounts());
    const std::vector<gixgate::GateGuildFacts>& others = testsupport::SampleGuilds().others;
    ASSERT_GE(others.size(), 2u);
    const GateMessage applyToFirst = GateMessage(CMD_CS_GUILD_APPLY).Long(others[0].id);
    const GateMessage applyToSecond = GateMessage(CMD_CS_GUILD_APPLY).Long(others[1].id);
    const struct {
        Character character;
        GateMessage apply;
        bool askedToReplace;
    } kEntries[] = {{kBosun, applyToFirst, false}, {kAnna, applyToSecond, false}, {kBosun, applyToSecond, true}};
    for (const auto& e : kEntries) {
        SCOPED_TRACE(e.character.name);
        Playing playing(gate, e.character);
        ASSERT_TRUE(playing.Entered());
        playing.Answers();
        const std::vector<GatePacket> asked = Of(playing.Answers({e.apply}), CMD_SC_GUILD_APPLY_ANSWER);
        ASSERT_EQ(asked.size(), e.askedToReplace ? 1u : 0u);
        if (e.askedToReplace) {
            EXPECT_EQ(GatePacket(asked.front()).String(), others[0].name);
        }
    }
}
