/*
 * Checks how the client handles group messages (teams, friends, invitations, chat channels,
 * private sessions) and the bytes of the requests it sends. The first tests build a message,
 * dispatch it as if received and look at the lists, chat lines, sessions and logs it changed.
 * Tests with a gate send real requests over a connection, and some then pump the link until an
 * answer has taken effect. The lists, sessions, invitations and own CommID are global, so the
 * fixture empties them before and after each test.
 */
#include "DamagedMessages.h"
#include "DispatcherInput.h"
#include "GateChatFixture.h"
#include "GateSession.h"

#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CLabel.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ChatRequests.h"
#include "net/GroupRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "net/ActionRequests.h"
#include "net/LoginRequests.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateInvite.h"
#include "tools/gate/GateMessage.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateSocial.h"
#include "tools/gate/GateRequests.h"
#include "ui/CBoatMgr.h"
#include "ui/CStartMgr.h"
#include "ui/social/CChatSession.h"
#include "ui/social/InviteForms.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

#include "support/ChatLines.h"
#include "support/TextLines.h"
#include "support/GateLink.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using gatesession::Connect;
using gatesession::Dispatch;
using gatesession::kBob;
using gatesession::kMe;
using testsupport::PumpLinkUntil;
using gixgate::GateMessage;
using testsupport::ChatTexts;
using testsupport::ReadLog;

namespace {

// People known here only through messages. 1 and 2 are taken by kMe and kBob, and the checks rely
// on the four numbers being different, since members are found by CommID.
constexpr uint32_t kCid = 3;
constexpr uint32_t kDee = 4;

struct Who {
    uint32_t id;
    const char* name;
};

// Builds a team message: the kind, a count taken from the list, then CommID, name, motto and the
// number 7 for each member. The order of the members matters: the first becomes the leader when a
// team is made, and on a departure the last is the one who goes.
GateMessage Team(uint8_t kind, std::initializer_list<Who> members)
{
    GateMessage team(CMD_PC_TEAM);
    team.Byte(kind).Byte(static_cast<uint8_t>(members.size()));
    for (const Who& who : members)
        team.Long(who.id).String(who.name).String(std::string(who.name) + "'s motto").Short(7);
    return team;
}

// Must match the template number that Label() and the details form's lookup pass to
// FindInTemplete, since the tests read and change the forms there.
constexpr int kWorldForms = 1;

// Builds the message that announces a session. Unlike in a team message, the count comes after the
// members. In the tests below a list that starts with the own entry answers the player's own
// request, while one that starts with somebody else gives a hidden session.
GateMessage SessionMade(uint32_t id, std::initializer_list<Who> members)
{
    GateMessage made(CMD_PC_CHAT_SESSION_CREATE);
    made.Long(id);
    for (const Who& who : members)
        made.Long(who.id).String(who.name).String("").Short(1);
    return made.Short(static_cast<uint16_t>(members.size()));
}

// Chosen over the template when no arguments are given, so the text is returned as stored and
// never goes through the formatter.
std::string Sys(int id) { return Text(id); }
template <typename... Args>
std::string Sys(int id, const Args&... args)
{
    return FormatMessageText(Text(id), args...);
}

// The sample program headless with the chat box, a scene whose main
// character "Me" (CommID 1, the player's human and the own entry of the
// group service) stands beside "Bob" (2), and the network interface.
class GroupMessagesTest : public GateChatFixture {
protected:
    void SetUp() override
    {
        GateChatFixture::SetUp();
        // The team outlives a single test, so it is emptied here too and not only in TearDown.
        // Otherwise a member left by an earlier test would spoil the exact name lists compared
        // below.
        EndTeam();
        GUI::CStartMgr::SetIsCanTeam(true);
        CloseSessionsAndInvitations();
        // The chat sessions' windows are forms of the world.
        ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kWorldForms));
    }
    void TearDown() override
    {
        // Sessions, invitations and team go first, while the base fixture still stands; its
        // TearDown then clears the own CommID and closes the connection.
        CloseSessionsAndInvitations();
        EndTeam();
        GateChatFixture::TearDown();
    }
    // Logs in at the sample gate as its playing character, whose CommID the
    // group service's member lists carry.
    bool ConnectAsPlayer(const gixgate::Gate& gate)
    {
        if (!Connect(gate))
            return false;
        // Both places must change together: the scene's human and the group service's own entry.
        // With g_nOwnCommID still at kMe, the player's entry in the gate's member lists would pass
        // for another member. This happens only after a successful login, and the base TearDown
        // sets the global back to 0.
        m_pMe->SetCommID(gixgate::kGatePlayerWorldId);
        g_nOwnCommID = gixgate::kGatePlayerWorldId;
        return true;
    }
    // The team ends as the program ends it, with its leader.
    static void EndTeam()
    {
        // The manager may not exist yet, in which case there is no team to end.
        if (GUI::CTeamMgr* teams = GUI::CChat::GetTeamMgr())
            teams->ClearTeam(GUI::CTeamMgr::kTeam);
    }

    // Another test's gate may have left sessions or invitations behind.
    static void CloseSessionsAndInvitations()
    {
        // Each loop takes the first entry until none is left, so it relies on the call removing
        // that entry. Counting up with an index instead would skip entries as the list shrinks.
        while (GetChatSessionCount() > 0)
            DestroyChatSession(GetChatSession(0)->GetID());
        while (!GetTeamInvites().empty())
            CloseTeamInviteForm(GetTeamInvites().front().commId);
        while (!GetFriendInvites().empty())
            CloseFriendInviteForm(GetFriendInvites().front().commId);
    }
    // Kind 0 is the friend list and kind 1 the team. The manager is not checked here, so a test
    // that may run before it exists has to ask GetTeamMgr() first, as the begin-play test does.
    static GUI::CTeam& List(int kind) { return *GUI::CChat::GetTeamMgr()->GetTeam(kind); }
    // A label of the social windows in the world's form template.
    static GUI::CLabelEx* Label(const char* form, const char* name)
    {
        // Gives null when the control exists but is no CLabelEx. The form itself has to be in the
        // template, as its pointer is used at once.
        return dynamic_cast<GUI::CLabelEx*>(GUI::CFormMgr::I().FindInTemplete(form, 1)->Find(name));
    }
    // Keeps the order of the list, so comparing the result checks the members' order as well as
    // who they are.
    static std::vector<std::string> Names(int kind)
    {
        std::vector<std::string> names;
        for (int i = 0; i < List(kind).GetCount(); ++i)
            names.push_back(List(kind).GetMember(i)->GetName());
        return names;
    }
    // Log files are named in lower case; the time stamps are left out.
    static bool Logged(const char* channel, const std::string& text)
    {
        // Looks for the text anywhere in the log. With the stamps removed, lines written one after
        // another can be matched as one string with line breaks in it, as the team test does.
        return testsupport::WithoutStamps(ReadLog(channel)).find(text) != std::string::npos;
    }
};

} // namespace

TEST_F(GroupMessagesTest, TeamChangesFollowTheKindAndTheOwnEntry)
{
    ASSERT_EQ(Dispatch(Team(1, {{kBob, "Bob"}, {kMe, "Me"}})), 1);
    EXPECT_EQ(Names(1), std::vector<std::string>{"Bob"}) << "two entries make a new team without the own one";
    EXPECT_EQ(GetTeamLeaderID(), kBob);
    EXPECT_EQ(ChatTexts().back(), Sys(219, "Bob"));
    EXPECT_TRUE(Logged("teamleader", "TeamID: 2\n"));
    EXPECT_TRUE(Logged("team", "Kind:[1], Count[2]\n    DB_ID:[2], Name[Bob]\n    DB_ID:[1], Name[Me]\n"));
    EXPECT_TRUE(Logged("team", "Kind:[4], LeaderID:2\n\n"));

    Dispatch(Team(1, {{kBob, "Bob"}, {kMe, "Me"}, {kCid, "Cid"}}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"Bob", "Cid"}));
    EXPECT_EQ(ChatTexts().back(), Sys(221, "Cid"));
    Dispatch(Team(1, {{kBob, "Bob"}, {kMe, "Me"}, {kCid, "Cid"}, {kDee, "Dee"}}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"Bob", "Cid", "Dee"}));

    Dispatch(Team(6, {{kBob, "Bob"}, {kMe, "Me"}, {kDee, "Dee"}, {kCid, "Cid"}}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"Bob", "Dee"})) << "only the third of four goes";
    EXPECT_EQ(ChatTexts().back(), Sys(218, "Cid"));

    Dispatch(Team(2, {{kBob, "Bob"}, {kDee, "Dee"}, {kMe, "Me"}}));
    EXPECT_EQ(List(1).GetCount(), 0) << "the own character left: the team is gone";
    EXPECT_EQ(GetTeamLeaderID(), 0u);
    EXPECT_EQ(ChatTexts().back(), Sys(220));

    Dispatch(Team(9, {{kBob, "Bob"}}));
    EXPECT_TRUE(Logged("protocol", "[MSG]NetPCTeam unknown kind:9"));
}

TEST_F(GroupMessagesTest, ATeamMessageBeyondItsRoomIsCutWithALine)
{
    GateMessage big(CMD_PC_TEAM);
    // Announces 12 members with CommIDs 10 to 21. None is the own one, so no entry is left out for
    // that reason and the 10 that remain show the limit itself: 12 - 10 = 2 dropped. The first
    // name has 40 letters, to be cut to 32.
    big.Byte(4).Byte(12);
    for (uint32_t i = 0; i < 12; ++i)
        big.Long(10 + i).String(i == 0 ? std::string(40, 'L') : "M" + std::to_string(i)).String("").Short(0);
    Dispatch(big);
    EXPECT_EQ(List(1).GetCount(), 10);
    EXPECT_EQ(List(1).GetMember(0)->GetName(), std::string(32, 'L'));
    EXPECT_TRUE(Logged("protocol", "the 2 beyond 10 are dropped"));
    EXPECT_TRUE(Logged("protocol", "name of 40 bytes cut to 32"));
}

TEST_F(GroupMessagesTest, TheWholeFriendListKeepsMessageOrderAndOnlineFlags)
{
    GateMessage list(CMD_PC_FRIEND);
    // Kind 1 carries the whole list: the own CommID, name, motto and icon, then the number of
    // groups. Each group follows with its name, its count and its members, and each member ends
    // with an online byte.
    list.Byte(1).Long(kMe).String("Me").String("ahoy").Short(5).Short(2);
    const char* names[] = {"A1", "A2", "A3", "B1", "B2", "B3"};
    for (int group = 0; group < 2; ++group) {
        list.String(group ? "second" : "first").Short(3);
        // CommIDs run on across the groups, from 100 to 105. The online byte is 0, 1, 0 within
        // each group, so list places 1 and 4 are online, which is what i % 3 == 1 checks below.
        for (int i = 0; i < 3; ++i)
            list.Long(100 + group * 3 + i).String(names[group * 3 + i]).String("").Short(0).Byte(i % 2);
    }
    Dispatch(list);
    EXPECT_EQ(Names(0), std::vector<std::string>(std::begin(names), std::end(names)));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(List(0).GetMember(i)->IsOnline(), i % 3 == 1) << i;
    EXPECT_EQ(g_nOwnCommID, kMe);
    EXPECT_EQ(g_strOwnMotto, "ahoy");
    EXPECT_EQ(g_nOwnIcon, 5u);
    EXPECT_EQ(Label("frmQQ", "labMineName")->GetHint(), "ahoy") << "the friends window shows the own motto";
    // The last of the six entries as logged: place 5, name B3, CommID 100 + 1 * 3 + 2 = 105.
    EXPECT_TRUE(Logged("test_frnd", Sys(242, 5, "B3", 105u)));

    // Kind 2 adds one friend and has no online byte, so the friend starts offline. Kinds 4, 5 and
    // 3 carry just a CommID and mark the friend online, mark him offline and remove him.
    Dispatch(GateMessage(CMD_PC_FRIEND).Byte(2).String("g").Long(kCid).String("Cid").String("c").Short(3));
    EXPECT_FALSE(List(0).Find(kCid)->IsOnline()) << "added offline";
    Dispatch(GateMessage(CMD_PC_FRIEND).Byte(4).Long(kCid));
    EXPECT_TRUE(List(0).Find(kCid)->IsOnline());
    EXPECT_EQ(ChatTexts().back(), Sys(237, "Cid"));
    Dispatch(GateMessage(CMD_PC_FRIEND).Byte(5).Long(kCid));
    EXPECT_FALSE(List(0).Find(kCid)->IsOnline());
    EXPECT_EQ(ChatTexts().back(), Sys(239, "Cid"));
    Dispatch(GateMessage(CMD_PC_FRIEND).Byte(3).Long(kCid));
    EXPECT_EQ(List(0).Find(kCid), nullptr);
    // Cid has just been removed, so the next message names nobody on the list. The number of lines
    // is compared because the last line would look the same whether or not the message had been
    // ignored.
    const size_t lines = ChatTexts().size();
    Dispatch(GateMessage(CMD_PC_FRIEND).Byte(4).Long(kCid));
    EXPECT_EQ(ChatTexts().size(), lines) << "no line for a stranger";
    Dispatch(GateMessage(CMD_PC_FRIEND).Byte(7).Long(kCid));
    EXPECT_TRUE(Logged("protocol", "friend message of kind 7 dropped"));
}

TEST_F(GroupMessagesTest, AFriendListBeyondAHundredEntriesKeepsTheFirstHundred)
{
    GateMessage list(CMD_PC_FRIEND);
    // One group of 103 friends. With numbering from 0, F99 is the hundredth and the last one kept,
    // and F100 to F102 are the three the log reports.
    list.Byte(1).Long(kMe).String("Me").String("").Short(0).Short(1).String("all").Short(103);
    for (uint32_t i = 0; i < 103; ++i)
        list.Long(100 + i).String("F" + std::to_string(i)).String("").Short(0).Byte(1);
    Dispatch(list);
    EXPECT_EQ(List(0).GetCount(), 100);
    EXPECT_EQ(List(0).GetMember(99)->GetName(), "F99");
    EXPECT_TRUE(Logged("protocol", "3 entries beyond 100 dropped"));
}

TEST_F(GroupMessagesTest, FriendDetailsRefillTheDetailsFormOnlyForItsFriend)
{
    List(0).Add(kBob, "Bob", "", 0);
    List(0).Add(kCid, "Cid", "", 0);
    GUI::CForm* details = GUI::CFormMgr::I().FindInTemplete("frmdetails", 1);
    ASSERT_NE(details, nullptr) << "the sample's world forms hold the details form";
    details->SetIsShow(true);
    // The form's tag holds the CommID of the friend on show, and an answer refills the form only
    // if it carries the same number. The caption is blanked next, so that a refill can be told
    // from text that was there before.
    details->nTag = static_cast<int>(kBob);
    Label("frmdetails", "labDeName")->SetCaption("");

    // Cid's answer (CommID 3) updates his list entry, but the form is tagged 2 and its caption
    // stays blank. Bob's answer below matches the tag and writes the name. The fields run: CommID,
    // motto, icon, level, job, guild.
    Dispatch(GateMessage(CMD_PC_FRIEND_INFO).Long(kCid).String("sails").Short(3).Short(12).String("Sailor").String("Gulls"));
    EXPECT_EQ(List(0).Find(kCid)->GetJob(), "Sailor");
    EXPECT_EQ(List(0).Find(kCid)->GetLevel(), 12);
    EXPECT_EQ(List(0).Find(kCid)->GetGuildName(), "Gulls");
    EXPECT_STREQ(Label("frmdetails", "labDeName")->GetCaption(), "") << "another friend is on screen";

    Dispatch(GateMessage(CMD_PC_FRIEND_INFO).Long(kBob).String("oars").Short(4).Short(20).String("Pirate").String(""));
    EXPECT_STREQ(Label("frmdetails", "labDeName")->GetCaption(), "Bob");
    EXPECT_EQ(List(0).Find(kBob)->GetMotto(), "oars");
    details->SetIsShow(false);
}

TEST_F(GroupMessagesTest, TheOwnProfileGoesToTheMainCharacter)
{
    // Motto, icon and chat flag without any CommID: the message is about the player alone, so it
    // sets the own globals and the motto of the main character.
    Dispatch(GateMessage(CMD_PC_PERSONAL_INFO).String("steady").Short(6).Byte(1));
    EXPECT_EQ(g_strOwnMotto, "steady");
    EXPECT_EQ(g_nOwnIcon, 6u);
    EXPECT_EQ(g_bOwnChatFlag, 1);
    EXPECT_STREQ(m_pMe->GetMottoName(), "steady");
}

TEST_F(GroupMessagesTest, InvitationsOpenOnePopUpPerInviterAndResultsCloseIt)
{
    // An invitation has the name before the CommID, the other way round from the member lists. The
    // CommID is the key by which a later result finds and closes the pop-up.
    Dispatch(GateMessage(CMD_PC_TEAM_INVITE).String("Bob").Long(kBob).Short(0));
    Dispatch(GateMessage(CMD_PC_FRIEND_INVITE).String("Cid").Long(kCid).Short(0));
    ASSERT_EQ(GetTeamInvites().size(), 1u);
    EXPECT_EQ(GetTeamInvites()[0].name, "Bob");
    ASSERT_EQ(GetFriendInvites().size(), 1u);
    EXPECT_EQ(GetFriendInvites()[0].commId, kCid);
    EXPECT_TRUE(Logged("test_group", Sys(223, "Bob", kBob)));
    EXPECT_TRUE(Logged("test_frnd", Sys(230, "Cid", kCid)));

    Dispatch(GateMessage(CMD_PC_TEAM_CANCEL).Byte(4).Long(kBob));
    EXPECT_EQ(ChatTexts().back(), Sys(228));
    EXPECT_TRUE(GetTeamInvites().empty());
    const size_t lines = ChatTexts().size();
    Dispatch(GateMessage(CMD_PC_FRIEND_CANCEL).Byte(9).Long(kCid));
    EXPECT_EQ(ChatTexts().size(), lines) << "a result outside the table shows nothing";
    EXPECT_TRUE(GetFriendInvites().empty()) << "but still closes the pop-up";
    Dispatch(GateMessage(CMD_PC_FRIEND_CANCEL).Byte(6).Long(kCid));
    EXPECT_EQ(ChatTexts().back(), Sys(235));
}

TEST_F(GroupMessagesTest, ATeamMemberRefreshKeepsItsStateAndCompactLook)
{
    List(1).Add(kBob, "Bob", "", 0);
    GateMessage state(CMD_SC_TEAM_MEMBER_STATE);
    // After the CommID come HP, maximum HP, SP, maximum SP and level. The look follows: type 2 and
    // hair 2062, then slot 0 with item 7, number 3 and forge level 4.
    state.Long(kBob).Long(80).Long(100).Long(30).Long(50).Long(12);
    state.Byte(0).Short(2).Byte(0).Short(2062);
    state.Short(7).Short(3).Short(100).Short(100).Short(0).Short(0).Byte(4).Byte(1).Byte(0);
    // An empty slot is sent as the item number 0 alone, without the fields that follow a filled
    // one. These nine and slot 0 make ten slots.
    for (int slot = 1; slot < 10; ++slot)
        state.Short(0);
    Dispatch(state);
    const GUI::stTeamState* kept = List(1).Find(kBob)->GetState();
    EXPECT_EQ(kept->GetHP(), 80);
    EXPECT_EQ(kept->GetMaxHP(), 100);
    EXPECT_EQ(kept->nSP, 30);
    EXPECT_EQ(kept->nMaxSP, 50);
    EXPECT_EQ(kept->GetLevel(), 12);
    ASSERT_NE(kept->GetLook(), nullptr);
    stCompactLook look{};
    std::memcpy(&look, kept->GetLook(), sizeof(look));
    EXPECT_EQ(look.sTypeID, 2);
    EXPECT_EQ(look.sHairID, 2062);
    EXPECT_EQ(look.SLink[0].sItemID, 7);
    EXPECT_EQ(look.SLink[0].sNum, 3);
    EXPECT_EQ(look.SLink[0].chForgeLv, 4);
    EXPECT_EQ(look.SLink[1].sItemID, 0);
    EXPECT_TRUE(Logged("team", "Refresh, ID[2], HP[80], MaxHP[100], SP[30], MaxSP[50], LV[12]\n"));

    Dispatch(GateMessage(CMD_SC_TEAM_MEMBER_STATE).Long(kCid).Long(1));
    EXPECT_EQ(List(1).Find(kCid), nullptr) << "an unknown member changes nothing";
}

TEST_F(GroupMessagesTest, ChannelLinesReachTheChatBox)
{
    Dispatch(GateMessage(CMD_PC_WORLD_SAY).String("Bob").String("hello world"));
    Dispatch(GateMessage(CMD_PC_TRADE_SAY).String("Bob").String("selling"));
    Dispatch(GateMessage(CMD_PC_GUILD_SAY).String("Bob").String("guild up"));
    Dispatch(GateMessage(CMD_PC_PRIVATE_SAY).String("Bob").String("Me").String("psst"));
    Dispatch(GateMessage(CMD_PC_PRIVATE_SAY).String("Bob").String("Me").String("{x}*"));
    // A team line carries a CommID where the other channels carry a name, so the speaker must be
    // known. The own CommID is accepted, while Cid is in no team and his line is dropped.
    Dispatch(GateMessage(CMD_PC_TEAM_SAY).Long(kMe).String("to port"));
    Dispatch(GateMessage(CMD_PC_TEAM_SAY).Long(kCid).String("stranger"));
    Dispatch(GateMessage(CMD_PC_GM_SAY).String("").String("storm ahead"));
    EXPECT_EQ(ChatTexts(kChannelWorld), std::vector<std::string>{"hello world"});
    EXPECT_EQ(ChatTexts(kChannelTrade), std::vector<std::string>{"selling"});
    EXPECT_EQ(ChatTexts(kChannelGuild), std::vector<std::string>{"guild up"});
    EXPECT_EQ(ChatTexts(kChannelPrivate), std::vector<std::string>{"psst"}) << "the refusal marker is no line";
    EXPECT_EQ(ChatTexts(kChannelTeam), std::vector<std::string>{"to port"});
    // ChatTexts() without a channel does not include the team lines: "to port" arrived after the
    // refusal, yet the refusal is still the last one here.
    EXPECT_EQ(ChatTexts().back(), Sys(505) + "Bob" + Sys(506));
    ASSERT_EQ(m_app->GetNoticeBox().GetLineCount(), 1);
    EXPECT_EQ(m_app->GetNoticeBox().GetLine(0).text, Sys(507) + "storm ahead") << "the name is not shown";
}

TEST_F(GroupMessagesTest, LocalSaysAndSystemLinesReachTheChatBox)
{
    // Local lines name the speaker by world ID, not by CommID, so Bob is given 77 first. Nobody in
    // the scene has 78, and that line ends in the log instead of the chat box.
    m_pBob->SetWorldID(77);
    m_pBob->SetValid(true);
    Dispatch(GateMessage(CMD_SC_SAY).Long(77).Sequence("ahoy", 4));
    EXPECT_EQ(ChatTexts(kChannelLocal), std::vector<std::string>{"ahoy"});
    Dispatch(GateMessage(CMD_SC_SAY).Long(78).Sequence("lost", 4));
    EXPECT_TRUE(Logged("roadsay", "not find, ID:[78], say:lost\n"));
    Dispatch(GateMessage(CMD_SC_SYSTEM_TEXT).Sequence("the tide turns", 14));
    EXPECT_EQ(ChatTexts().back(), "the tide turns");
}

TEST_F(GroupMessagesTest, AnOwnSessionAnswerRevivesThePendingSessionAndSendsLinesBeforeNames)
{
    gixgate::Gate gate(testsupport::WithGateAccount());
    ASSERT_TRUE(Connect(gate));
    const stNetSessionMember bob{kBob, "Bob", "", 1};
    // Session 5 has Bob as its only partner. When he leaves, the open window stays but no longer
    // counts as created, and what is typed from then on is held back until a new session is made.
    CreateChatSession(5, &bob, 1);
    Dispatch(GateMessage(CMD_PC_CHAT_SESSION_LEAVE).Long(5).Long(kBob));
    CChatSession* waiting = GetChatSession(0);
    ASSERT_FALSE(waiting->IsCreated()) << "its only partner left an open window";
    EXPECT_EQ(waiting->GetState(), CChatSession::kOpen);
    waiting->AddPendingText("one");
    waiting->AddPendingInvite("Cid");
    waiting->AddPendingText("two");

    // The own entry comes first and the partner is Bob, so the waiting window takes over the new
    // number 8 and its held lines and invitations are sent under that number.
    Dispatch(SessionMade(8, {{kMe, "Me"}, {kBob, "Bob"}}));
    EXPECT_EQ(GetChatSessionCount(), 1) << "no second window";
    EXPECT_EQ(waiting->GetID(), 8u);
    EXPECT_TRUE(waiting->IsCreated());
    EXPECT_TRUE(waiting->GetPendingText().empty());
    EXPECT_TRUE(waiting->GetPendingInvite().empty());

    // The invitation is sent last, so once it has arrived the two lines before it have arrived
    // too. "Cid" was queued between "one" and "two", yet both lines go out first.
    ASSERT_TRUE(gate.WaitForCommand(CMD_CP_CHAT_SESSION_INVITE));
    std::vector<std::string> sent;
    for (const gixgate::GatePacket& packet : gate.Received())
        if (packet.Cmd() == CMD_CP_CHAT_SESSION_SAY || packet.Cmd() == CMD_CP_CHAT_SESSION_INVITE)
            sent.push_back(gixgate::DecodeRequest(packet));
    EXPECT_EQ(sent, (std::vector<std::string>{"6407 8 \"one\"", "6407 8 \"two\"", "6408 8 \"Cid\""}));
}

TEST_F(GroupMessagesTest, ARefusedSessionEmptiesEveryWaitingSessionOfThatName)
{
    // Each waits for Bob alone: made with Cid too, left by Cid, then by Bob.
    const stNetSessionMember pair[] = {{kBob, "Bob", "", 1}, {kCid, "Cid", "", 1}};
    for (uint32_t id : {11u, 12u, 13u}) {
        CreateChatSession(id, pair, 2);
        ChatSessionMemberLeft(id, kCid);
        ChatSessionMemberLeft(id, kBob);
    }
    // Loses only Cid, so Bob is still in it and it remains created. It has the same partner name
    // as the other three, which shows that the name alone does not decide which sessions are
    // emptied.
    CreateChatSession(14, pair, 2);
    ChatSessionMemberLeft(14, kCid);
    for (int i = 0; i < 4; ++i) {
        GetChatSession(i)->AddPendingText("kept");
        GetChatSession(i)->AddPendingInvite("Cid");
    }
    // Session number 0 means the request was refused, and only the partner's name follows. Places
    // 0 to 2 are sessions 11 to 13, all waiting for Bob; place 3 is session 14.
    Dispatch(GateMessage(CMD_PC_CHAT_SESSION_CREATE).Long(0).String("Bob"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(GetChatSession(i)->GetPendingText().empty()) << i;
        EXPECT_TRUE(GetChatSession(i)->GetPendingInvite().empty()) << i;
    }
    EXPECT_EQ(GetChatSession(3)->GetPendingText(), "kept\n") << "a created session is left alone";
    EXPECT_EQ(GetChatSessionCount(), 4);
}

TEST_F(GroupMessagesTest, SessionLinesMembersAndDepartures)
{
    Dispatch(SessionMade(20, {{kBob, "Bob"}, {kMe, "Me"}, {kCid, "Cid"}}));
    CChatSession* joined = FindChatSession(20);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->GetState(), CChatSession::kHidden) << "another player made it";
    EXPECT_EQ(joined->GetMemberCount(), 2);

    Dispatch(GateMessage(CMD_PC_CHAT_SESSION_SAY).Long(20).Long(kBob).String("hi"));
    EXPECT_TRUE(joined->GetUnread());
    EXPECT_EQ(joined->GetState(), CChatSession::kReminder);
    EXPECT_EQ(joined->GetLineCount(), 1);
    Dispatch(GateMessage(CMD_PC_CHAT_SESSION_SAY).Long(99).Long(kBob).String("lost"));

    Dispatch(GateMessage(CMD_PC_CHAT_SESSION_INVITE).Long(20).Long(kDee).String("Dee").String("").Short(1));
    // CommID 0 is not accepted as a member. The count goes from 2 to 3 for Dee alone.
    Dispatch(GateMessage(CMD_PC_CHAT_SESSION_INVITE).Long(20).Long(0).String("Nobody").String("").Short(1));
    EXPECT_EQ(joined->GetMemberCount(), 3);

    Dispatch(GateMessage(CMD_PC_CHAT_SESSION_LEAVE).Long(20).Long(kMe));
    EXPECT_EQ(joined->GetMemberCount(), 3) << "the player's own departure changes nothing";
    Dispatch(GateMessage(CMD_PC_CHAT_SESSION_LEAVE).Long(20).Long(kCid));
    EXPECT_FALSE(joined->HasMemberName("Cid"));

    // Closes at once when its only partner leaves because it was never shown. An open window in
    // the same position is kept and waits, as the test of the pending session shows.
    Dispatch(SessionMade(21, {{kCid, "Cid"}, {kMe, "Me"}}));
    Dispatch(GateMessage(CMD_PC_CHAT_SESSION_LEAVE).Long(21).Long(kCid));
    EXPECT_EQ(FindChatSession(21), nullptr) << "a hidden session of one partner closes";

    Dispatch(SessionMade(22, {{kBob, "Bob"}, {kCid, "Cid"}}));
    EXPECT_EQ(FindChatSession(22)->GetMemberCount(), 2) << "a list without the own entry keeps every entry";
    // Counts just outside the accepted range, each with a single entry really present. The session
    // numbers become 30 + 0 = 30 and 30 + 101 = 131, and neither session may come into being.
    for (uint16_t count : {0, 101}) {
        GateMessage odd(CMD_PC_CHAT_SESSION_CREATE);
        odd.Long(30 + count).Long(kMe).String("Me").String("").Short(1).Short(count);
        Dispatch(odd);
        EXPECT_EQ(FindChatSession(30 + count), nullptr) << count;
    }
    EXPECT_TRUE(Logged("protocol", "chat session 131 with 101 members dropped"));
}

TEST_F(GroupMessagesTest, TheTeamGateStopsTeamRequestsAndEveryRequestHasItsBytes)
{
    gixgate::Gate gate(testsupport::WithGateAccount());
    ASSERT_TRUE(Connect(gate));
    GUI::CStartMgr::SetIsCanTeam(false);
    CP_TeamInvite("Bob");
    CP_TeamAccept(kBob);
    CP_TeamLeave();
    CP_TeamKick(kBob);
    EXPECT_EQ(ChatTexts(), std::vector<std::string>(4, Sys(772)));
    CP_TeamRefuse(kBob);
    GUI::CStartMgr::SetIsCanTeam(true);
    CP_TeamInvite("Nobody");
    CP_TeamAccept(kDee);
    CP_TeamLeave();
    CP_TeamKick(kDee);
    CP_FriendInvite("Nobody");
    CP_FriendAccept(kDee);
    CP_FriendRefuse(kDee);
    CP_FriendDelete(kDee);
    CP_FriendQueryInfo(kDee);
    CP_ChangePersonalInfo("calm", 3, true);
    CP_GmSay("gm");
    CP_TradeSay("t");
    CP_WorldSay("w");
    CP_PrivateSay("Bob", "p");
    CP_TeamSay("team");
    CP_GuildSay("g");
    const char* names[] = {"Bob", "Cid"};
    CP_ChatSessionCreate(names, 2);
    CP_ChatSessionSay(5, "s");
    CP_ChatSessionInvite(5, "Dee");
    CP_ChatSessionLeave(5);
    // The last request made. The requests share one connection and arrive in order, so all the
    // others have been received by then. The filter below drops packets with lower command
    // numbers, such as the login's.
    ASSERT_TRUE(gate.WaitForCommand(CMD_CP_CHAT_SESSION_LEAVE));
    std::vector<std::string> sent;
    for (const gixgate::GatePacket& packet : gate.Received())
        if (packet.Cmd() >= CMD_CP_TEAM_INVITE)
            sent.push_back(gixgate::DecodeRequest(packet));
    const std::vector<std::string> expected = {
        "6003 2", "6001 \"Nobody\"", "6002 4", "6004", "6005 4", "6011 \"Nobody\"", "6012 4", "6013 4", "6014 4",
        "6016 4", "6017 \"calm\" 3 1", "6400 \"gm\"", "6401 \"t\"", "6402 \"w\"", "6403 \"Bob\" \"p\"",
        "6404 \"team\"", "6405 \"g\"", "6406 n:2 \"Bob\" \"Cid\"", "6407 5 \"s\"", "6408 5 \"Dee\"", "6409 5"};
    EXPECT_EQ(sent, expected);
}

TEST_F(GroupMessagesTest, GroupMessagesCutOrDamagedAreSafe)
{
    // Messages with counted lists or several strings, so that a cut can leave a count larger than
    // the entries behind it, or a string without its end.
    const GateMessage samples[] = {
        Team(1, {{kBob, "Bob"}, {kMe, "Me"}, {kCid, "Cid"}}),
        GateMessage(CMD_PC_FRIEND).Byte(1).Long(kMe).String("Me").String("m").Short(1).Short(1).String("g").Short(1)
            .Long(kBob).String("Bob").String("b").Short(2).Byte(1),
        SessionMade(40, {{kMe, "Me"}, {kBob, "Bob"}}),
        GateMessage(CMD_PC_FRIEND_INFO).Long(kBob).String("m").Short(1).Short(2).String("j").String("g"),
    };
    for (const GateMessage& sample : samples) {
        const gixgate::Bytes frame = sample.Frame();
        // The dispatcher takes a message from its command number on, so the frame head is removed
        // before the copies are damaged.
        const std::string body(frame.begin() + gixgate::kFrameHead, frame.end());
        damaged::ExpectEveryDamagedCopyHandled(body, [&](std::string_view copy) {
            return DispatchFuzzInput(*g_pNetIF, reinterpret_cast<const uint8_t*>(copy.data()), copy.size());
        }, damaged::Taken);
    }
}

TEST_F(GroupMessagesTest, AtTheGateLinesComeBackAndATeamWithTheMateFormsAndDissolves)
{
    using namespace gixgate;
    Gate gate(testsupport::WithGateAccount());
    ASSERT_TRUE(ConnectAsPlayer(gate));

    CP_WorldSay("fair winds");
    ASSERT_TRUE(gate.MateSays(CMD_PC_TRADE_SAY, "rum for sale"));
    ASSERT_TRUE(PumpLinkUntil([] { return !ChatTexts(kChannelTrade).empty() && !ChatTexts(kChannelWorld).empty(); }));
    EXPECT_EQ(ChatTexts(kChannelWorld), std::vector<std::string>{"fair winds"});
    for (const stChatLine& line : g_ChatLines) {
        if (line.nChannel == kChannelTrade) {
            EXPECT_EQ(line.strSpeaker, testsupport::SampleMate().name);
        }
    }

    CP_TeamInvite(testsupport::SampleMate().name.c_str());
    // Joining and state are separate messages. Waiting for the HP as well as the entry keeps the
    // test from going on between the two; the entry is checked first because Find gives null until
    // he has joined.
    ASSERT_TRUE(PumpLinkUntil([] {
        const GUI::CMember* mate = List(1).Find(testsupport::SampleMate().id);
        return mate && mate->GetState()->GetHP() == static_cast<int>(kInviteMaxHP);
    })) << "the mate joins and his state follows";
    EXPECT_EQ(Names(1), std::vector<std::string>{testsupport::SampleMate().name});
    EXPECT_EQ(GetTeamLeaderID(), kGatePlayerWorldId);
    CP_TeamSay("to port");
    ASSERT_TRUE(PumpLinkUntil([] { return !ChatTexts(kChannelTeam).empty(); }));
    CP_TeamLeave();
    ASSERT_TRUE(PumpLinkUntil([] { return List(1).GetCount() == 0; }));
    EXPECT_EQ(GetTeamLeaderID(), 0u);
    EXPECT_EQ(ChatTexts().back(), Sys(220));

    // The other way round: the mate invites and the player accepts, so the mate is the leader this
    // time, while the list again holds him alone.
    ASSERT_TRUE(gate.MateInvitesToTeam());
    ASSERT_TRUE(PumpLinkUntil([] { return GetTeamInvites().size() == 1; }));
    CP_TeamAccept(testsupport::SampleMate().id);
    ASSERT_TRUE(PumpLinkUntil([] { return List(1).GetCount() == 1; }));
    EXPECT_EQ(GetTeamLeaderID(), testsupport::SampleMate().id);
    CP_TeamKick(testsupport::SampleMate().id);
    ASSERT_TRUE(PumpLinkUntil([] { return List(1).GetCount() == 0; }));
    const std::vector<std::string> notices = ChatTexts();
    EXPECT_NE(std::find(notices.begin(), notices.end(), Sys(218, testsupport::SampleMate().name)), notices.end());

    gate.SetMateRefusesPrivate(true);
    CP_PrivateSay(testsupport::SampleMate().name.c_str(), "ahoy");
    const std::string refused = Sys(505) + testsupport::SampleMate().name + Sys(506);
    ASSERT_TRUE(PumpLinkUntil([&] { return !ChatTexts().empty() && ChatTexts().back() == refused; }));
    EXPECT_EQ(ChatTexts(kChannelPrivate), std::vector<std::string>{"ahoy"}) << "only the own copy";

    const char* names[] = {testsupport::SampleMate().name.c_str()};
    CP_ChatSessionCreate(names, 1);
    ASSERT_TRUE(PumpLinkUntil([] { return FindChatSession(1) != nullptr; }));
    EXPECT_EQ(FindChatSession(1)->GetState(), CChatSession::kOpen);
    EXPECT_TRUE(FindChatSession(1)->HasMemberName(testsupport::SampleMate().name.c_str()));
    CP_ChatSessionSay(1, "hello");
    // Two lines: the player's own, which comes back from the gate, and the mate's answer, made of
    // kGroupMateReply and the same words.
    ASSERT_TRUE(PumpLinkUntil([] { return FindChatSession(1)->GetLineCount() == 2; }))
        << "the line and the mate's answer";
    EXPECT_EQ(FindChatSession(1)->GetLines().back()->strText, std::string(kGroupMateReply) + "hello");
}

// The deckhand, online as the mate is, holds a private chat too, alone or
// with the mate, and answers in it; the mate's own lines go only to a chat
// he is in; a name the gate does not know is refused.
TEST_F(GroupMessagesTest, AtTheGateAPrivateChatOpensWithTheDeckhandAsWithTheMate)
{
    using namespace gixgate;
    Gate gate(testsupport::WithGateAccount());
    ASSERT_TRUE(ConnectAsPlayer(gate));

    const char* deckhand[] = {testsupport::SampleDeckhand().name.c_str()};
    CP_ChatSessionCreate(deckhand, 1);
    ASSERT_TRUE(PumpLinkUntil([] { return FindChatSession(1) != nullptr; })) << "the gate opens the session";
    EXPECT_EQ(FindChatSession(1)->GetState(), CChatSession::kOpen);
    EXPECT_EQ(FindChatSession(1)->GetMemberCount(), 1);
    EXPECT_TRUE(FindChatSession(1)->HasMemberName(testsupport::SampleDeckhand().name.c_str()));
    CP_ChatSessionSay(1, "hello");
    ASSERT_TRUE(PumpLinkUntil([] { return FindChatSession(1)->GetLineCount() == 2; })) << "the line and her answer";
    EXPECT_EQ(FindChatSession(1)->GetLines().back()->strName, testsupport::SampleDeckhand().name);
    EXPECT_EQ(FindChatSession(1)->GetLines().back()->strText, std::string(kGroupMateReply) + "hello");
    EXPECT_FALSE(gate.MateSaysInSession("psst")) << "the mate is in no session";

    const char* both[] = {testsupport::SampleMate().name.c_str(), testsupport::SampleDeckhand().name.c_str()};
    CP_ChatSessionCreate(both, 2);
    ASSERT_TRUE(PumpLinkUntil([] { return FindChatSession(2) != nullptr; }));
    EXPECT_EQ(FindChatSession(2)->GetMemberCount(), 2);
    CP_ChatSessionSay(2, "all hands");
    // The player's line and one answer from each of the two partners make 3. The mate's own line
    // below brings the count to 4.
    ASSERT_TRUE(PumpLinkUntil([] { return FindChatSession(2)->GetLineCount() == 3; })) << "each partner answers";
    ASSERT_TRUE(gate.MateSaysInSession("psst"));
    ASSERT_TRUE(PumpLinkUntil([] { return FindChatSession(2)->GetLineCount() == 4; }));
    EXPECT_EQ(FindChatSession(1)->GetLineCount(), 2) << "the mate's line goes to his own session";

    const char* stranger[] = {"Nobody"};
    CP_ChatSessionCreate(stranger, 1);
    // Marks the point at which the refused request has been dealt with. It is sent after that
    // request, and its line and two answers raise the count from 4 to 7. Without such a wait, the
    // check for session 3 could pass merely because no answer had arrived yet.
    CP_ChatSessionSay(2, "still here");
    ASSERT_TRUE(PumpLinkUntil([] { return FindChatSession(2)->GetLineCount() == 7; }));
    EXPECT_EQ(FindChatSession(3), nullptr) << "no session with a stranger";
}

// Gull and Wren, friends on shore, are offline: a private line to one and
// a private chat started with the other reach no one, and the chat box says
// so; no chat window opens.
TEST_F(GroupMessagesTest, AtTheGateALineOrAChatForAFriendOfflineShowsHeIsNotOnline)
{
    using namespace gixgate;
    Gate gate(testsupport::WithGateAccount());
    ASSERT_TRUE(ConnectAsPlayer(gate));
    const auto shown = [](const std::string& text) {
        const std::vector<std::string> lines = ChatTexts();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };

    CP_PrivateSay("Wren", "ahoy");
    ASSERT_TRUE(PumpLinkUntil([&] { return shown("Wren is not online"); }));
    EXPECT_TRUE(ChatTexts(kChannelPrivate).empty()) << "no copy of a line that reached no one";

    const std::string gull = "Gull";
    // StartChatSessionByNames gets only a pointer, so the number of names it may read has to be
    // set in this global beforehand.
    g_byChatNameCount = 1;
    StartChatSessionByNames(&gull);
    ASSERT_TRUE(PumpLinkUntil([&] { return shown("Gull is not online"); }));
    EXPECT_EQ(GetChatSessionCount(), 0) << "no chat opens with him";
}

TEST_F(GroupMessagesTest, TheGateSendsTheFriendListWhenPlayBegins)
{
    using namespace gixgate;
    Gate gate(gatesession::CookWorld(9));
    ASSERT_TRUE(gatesession::LogInAndBeginPlay(gate, "cook", "pot", "Anna"));
    // Play has only been asked for, and the answers are taken by this pump. The manager is checked
    // first because List() would use it even while it is null.
    ASSERT_TRUE(PumpLinkUntil([] { return GUI::CChat::GetTeamMgr() && List(0).Find(testsupport::SampleMate().id); }));
    EXPECT_TRUE(List(0).Find(testsupport::SampleMate().id)->IsOnline());
    ASSERT_TRUE(PumpLinkUntil([] { return List(0).Find(testsupport::SamplePersonNamed("Gull").id) != nullptr; }))
        << "the friends on shore follow";
    EXPECT_FALSE(List(0).Find(testsupport::SamplePersonNamed("Gull").id)->IsOnline());
    // This test does not set the CommID itself. SetUp left it at kMe, and the own entry at the
    // head of the friend list replaces it.
    EXPECT_EQ(g_nOwnCommID, kGatePlayerWorldId);
    EXPECT_EQ(g_strOwnMotto, gate.Account("cook")->characters.front().motto) << "the character's own motto";

    CP_FriendDelete(testsupport::SampleMate().id);
    ASSERT_TRUE(PumpLinkUntil([] { return !List(0).Find(testsupport::SampleMate().id); }));
    ASSERT_TRUE(gate.MateInvitesToFriends());
    ASSERT_TRUE(PumpLinkUntil([] { return GetFriendInvites().size() == 1; }));
    CP_FriendAccept(testsupport::SampleMate().id);
    // A friend is added offline and marked online separately, so the wait covers both and not just
    // his return to the list.
    ASSERT_TRUE(PumpLinkUntil([] {
        return List(0).Find(testsupport::SampleMate().id) && List(0).Find(testsupport::SampleMate().id)->IsOnline();
    }));
    CP_FriendQueryInfo(testsupport::SampleMate().id);
    ASSERT_TRUE(PumpLinkUntil([] { return List(0).Find(testsupport::SampleMate().id)->GetLevel() == 12; }));
    EXPECT_EQ(List(0).Find(testsupport::SampleMate().id)->GetJob(), "Sailor");
    // A friend on shore has a job of his own, as the sample world gives it.
    CP_FriendQueryInfo(testsupport::SamplePersonNamed("Gull").id);
    // A newly listed friend has no job, so a job that is no longer empty shows that the details
    // have arrived. For the mate, level 12 served as that sign.
    ASSERT_TRUE(PumpLinkUntil([] { return !List(0).Find(testsupport::SamplePersonNamed("Gull").id)->GetJob().empty(); }));
    EXPECT_EQ(List(0).Find(testsupport::SamplePersonNamed("Gull").id)->GetJob(), testsupport::SampleJobNameOf("Gull"));
    EXPECT_EQ(List(0).Find(testsupport::SamplePersonNamed("Gull").id)->GetJob(), "Hunter");
    EXPECT_EQ(List(0).Find(testsupport::SamplePersonNamed("Gull").id)->GetLevel(), testsupport::SamplePersonNamed("Gull").level)
        << "the level the guild roster shows";
    CP_ChangePersonalInfo("steady as she goes", 4, false);
    // The new motto is taken from the gate's answer. The icon travels in the same message, so it
    // can be checked without another wait.
    ASSERT_TRUE(PumpLinkUntil([] { return g_strOwnMotto == "steady as she goes"; }));
    EXPECT_EQ(g_nOwnIcon, 4u);
}
