/*
 * Checks the lists of friends, team mates and nearby people behind the social window by adding
 * members directly, or by passing a filled team message to its handler, and reading back what
 * changed. The fixture starts the window first, because the list manager exists only from the
 * window's start to its end, and keeps the manager's pointer for its list shortcuts. Chat
 * sessions, guild members and the team leader are kept outside the manager, so teardown clears
 * them too, or one test's data would reach the next.
 */
#include "support/GameUIFixture.h"

#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"

#include "base/StringSet.h"
#include "gui/controls/CGraphItems.h"
#include "net/GroupHandlers.h"
#include "net/NetGroupRecords.h"
#include "ui/social/CChatSession.h"
#include "ui/social/ChatSessions.h"
#include "ui/social/CUIGuildMgr.h"
#include "ui/social/GuildData.h"
#include "ui/social/UIChat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using GUI::CChat;
using GUI::CMember;
using GUI::CTeam;
using GUI::CTeamMgr;

namespace {

// The model lives in the social window, which the sample forms start.
class SocialModelTest : public GameUIFixture {
protected:
    void SetUp() override
    {
        GameUIFixture::SetUp();
        ASSERT_TRUE(Start());
        m_teams = CChat::GetTeamMgr();
        ASSERT_NE(m_teams, nullptr);
    }
    void TearDown() override
    {
        ClearChatSessions();
        // The team ends as the program ends it, with its leader.
        if (CTeamMgr* teams = CChat::GetTeamMgr())
            teams->ClearTeam(CTeamMgr::kTeam);
        GameUIFixture::TearDown();
        ClearGuildMembers();
    }

    // These shortcuts dereference at once, so they may be used only while the window runs and only
    // for kinds that GetTeam knows.
    CTeam& Friends() { return *m_teams->GetTeam(CTeamMgr::kFriends); }
    CTeam& Team() { return *m_teams->GetTeam(CTeamMgr::kTeam); }
    CTeam& Nearby() { return *m_teams->GetTeam(CTeamMgr::kNearby); }

    CTeamMgr* m_teams = nullptr;
};

} // namespace

TEST_F(SocialModelTest, ListsComeInThreeKindsWithTheirCaptions)
{
    EXPECT_EQ(Friends().GetCaption(), Text(466));
    EXPECT_EQ(Team().GetCaption(), Text(299));
    EXPECT_EQ(Nearby().GetCaption(), Text(469));
    // No list has the number 2, and each call answers that with null or false.
    EXPECT_EQ(m_teams->GetTeam(2), nullptr);
    EXPECT_EQ(m_teams->ResetTeam(2), nullptr);
    EXPECT_FALSE(m_teams->ClearTeam(2));
    // From here on m_teams points to a manager that is gone. TearDown therefore asks GetTeamMgr
    // again and checks the answer for null.
    g_stChat.End();
    EXPECT_EQ(CChat::GetTeamMgr(), nullptr) << "the model lives from the window's Init to its End";
}

TEST_F(SocialModelTest, AddFindDeleteAndClearKeepTheCount)
{
    EXPECT_EQ(Team().Add(0, "Zero", "m", 1), nullptr) << "CommID 0 is refused";
    EXPECT_EQ(Team().GetCount(), 0);

    // A null motto is replaced by the default text, whereas an empty one stays empty and shows no
    // brackets.
    CMember* ann = Team().Add(7, "Ann", nullptr, 3);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->GetMotto(), Text(778)) << "no motto given";
    ASSERT_NE(ann->GetState(), nullptr) << "team members carry their frame's state";
    EXPECT_EQ(ann->GetState()->GetHP(), 0);
    EXPECT_TRUE(ann->IsOnline());
    EXPECT_EQ(ann->GetLevel(), 0);
    CMember* bob = Team().Add(8, "Bob", "", 3);
    EXPECT_EQ(Team().GetCount(), 2);
    EXPECT_EQ(Team().GetMember(1), bob);
    EXPECT_EQ(Team().GetMember(2), nullptr);
    EXPECT_EQ(Team().Find(8), bob);
    EXPECT_EQ(Team().Find(9), nullptr);

    // The same id may stand in two lists, each with its own member object; here only the team's
    // one carries a state.
    CMember* friendAnn = Friends().Add(7, "Ann", "x", 3);
    EXPECT_EQ(friendAnn->GetState(), nullptr);
    EXPECT_FALSE(friendAnn->IsOnline()) << "friends start offline until the list says otherwise";

    EXPECT_FALSE(Team().Del(9));
    EXPECT_TRUE(Team().Del(7));
    EXPECT_EQ(Team().GetCount(), 1);
    // Deleting closes the gap, so Bob moves from index 1 to index 0.
    EXPECT_EQ(Team().GetMember(0), bob);

    // The server's team message names Bob the leader of a new team.
    constexpr uint8_t kNewTeam = 4;
    // The message starts zeroed, so the fields not set below are 0 and not chance values.
    stNetPCTeam formed{};
    formed.chType = kNewTeam;
    formed.chCount = 1;
    formed.SMember[0].ulID = 8;
    std::strcpy(formed.SMember[0].szName, "Bob");
    NetPCTeam(formed);
    ASSERT_EQ(GetTeamLeaderID(), 8u);
    EXPECT_TRUE(m_teams->ClearTeam(CTeamMgr::kTeam));
    EXPECT_EQ(GetTeamLeaderID(), 0u);
    EXPECT_EQ(Team().GetCount(), 0);

    g_bOwnChatFlag = 1;
    Nearby().Add(11, "Cid", "", 0);
    // Clearing everything also resets the own chat flag and the member the menu was opened for,
    // not just the three lists.
    m_teams->ClearAll();
    EXPECT_EQ(Friends().GetCount() + Team().GetCount() + Nearby().GetCount(), 0);
    EXPECT_EQ(g_bOwnChatFlag, 0);
    EXPECT_EQ(g_pMenuMember, nullptr);
}

TEST_F(SocialModelTest, ShowNamesJoinTheMottoAndClipAtFourteenBytes)
{
    // A name that is too long keeps 12 bytes and gets two dots: "abcdefghij(k" and ".." make 14.
    // If byte 12 is the first half of a two-byte character, it becomes a dot too, which gives
    // three dots and still 14 bytes.
    const struct {
        const char* name;
        const char* motto;
        std::string shown;
    } kCases[] = {
        {"AB", "xy", "AB(xy)"},
        {"AB", "", "AB"},
        {"abcdefghij", "klmnopqr", "abcdefghij(k.."},
        // The cut would split the two-byte character at bytes 11 and 12.
        {"abcdefghij", "\xD6\xD0xyz", "abcdefghij(..."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.shown);
        CMember* member = Nearby().Add(5, c.name, c.motto, 0);
        EXPECT_EQ(member->GetShowName(), c.shown);
        Nearby().Del(5);
    }
}

TEST_F(SocialModelTest, AFriendWhoJoinsTheTeamGetsTheNewMottoEverywhere)
{
    CMember* friendBob = Friends().Add(9, "Bob", "old", 1);
    auto guildBob = std::make_unique<stGuildMember>();
    guildBob->nCommID = 9;
    guildBob->strName = "Bob";
    GUI::CTextGraph item(2);
    guildBob->pTextGraph = &item;
    AddGuildMember(std::move(guildBob));
    GUI::CListItems* rows = g_stUIGuildMgr.GetMemberList()->GetList()->GetItems();
    // The list starts empty, so a row found later can only come from the refill.
    rows->Clear();
    // The session's member starts without a motto, so the text found later must have come through
    // the team.
    const stNetSessionMember sessionBob{9, "Bob", "", 1};
    CChatSession* session = CreateInvitedChatSession(40, &sessionBob, 1);

    Team().Add(9, "Bob", "a much longer motto", 1);
    EXPECT_EQ(friendBob->GetMotto(), "a much longer motto");
    EXPECT_EQ(FindGuildMember(9)->GetMotto(), "a much longer motto");
    EXPECT_EQ(item.GetHint(), "Bob(a much longer motto)");
    // The row shows the clipped form, "Bob(a much l" with two dots, while the hint keeps the full
    // text.
    EXPECT_EQ(std::string(item.GetString()), "Bob(a much l..");
    EXPECT_EQ(rows->GetCount(), 1) << "the management window's list refilled";
    rows->Clear();
    EXPECT_EQ(session->GetMember(0)->strMotto, "a much longer motto") << "the chat session's member too";

    Nearby().Add(10, "Nobody", "m", 0);
    EXPECT_EQ(rows->GetCount(), 0) << "no guild member, no refill";
}

TEST_F(SocialModelTest, TeamStateKeepsSixtyFourBytesOfLook)
{
    CMember* ann = Team().Add(7, "Ann", "", 3);
    GUI::stTeamState& state = *ann->GetState();
    EXPECT_EQ(state.GetLook(), nullptr);
    uint8_t look[GUI::stTeamState::kLookBytes];
    // Each byte holds its own index, so reading 63 at the last place shows that the look reaches
    // to its full length.
    for (size_t i = 0; i < sizeof(look); ++i)
        look[i] = static_cast<uint8_t>(i);
    state.SetLook(look);
    ASSERT_NE(state.GetLook(), nullptr);
    EXPECT_EQ(state.GetLook()[63], 63);
    state.SetFrameSlot(2);
    EXPECT_EQ(state.GetFrameSlot(), 2);
}
