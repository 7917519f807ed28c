// The friend and team invitation popups on the sample templates: one per
// inviter and kind, their stacking, and the one answer each sends to the
// test gate before it closes.
#include "support/ChatBoxFixture.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CLabel.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "net/ChatRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "tools/gate/Gate.h"
#include "ui/social/InviteForms.h"

#include "support/GateLink.h"
#include "support/WaitFor.h"

#include <algorithm>
#include <vector>

namespace {

// SentSince sends a chat line that the gate reads under this command. It lies above 6000 like the
// group requests, so the filter has to drop it by its own number.
constexpr uint16_t kMarker = 6400;

class InviteFormsTest : public ChatBoxFixture {
protected:
    void SetUp() override
    {
        ChatBoxFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Invitations come in the world, whose template holds the popups'.
        ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(1));
        // The popup lists are reached through free functions and not through the fixture, so they
        // must be emptied before a test counts its own popups.
        CloseAll();
        ASSERT_TRUE(testsupport::LogInAtGate(m_gate.Port()));
    }
    void TearDown() override
    {
        CloseAll();
        // TearDown also runs when SetUp stopped early, and then there may be no connection object
        // to close.
        if (g_pNetIF)
            CS_Disconnect(0);
        ChatBoxFixture::TearDown();
    }
    static void CloseAll()
    {
        // The front entry is read again on each pass because closing takes it out of the list; a
        // close that left it there would keep the loop running.
        while (!GetTeamInvites().empty())
            CloseTeamInviteForm(GetTeamInvites().front().commId);
        while (!GetFriendInvites().empty())
            CloseFriendInviteForm(GetFriendInvites().front().commId);
    }
    // The group requests the gate read since the last call.
    std::vector<uint16_t> SentSince()
    {
        // The marker goes out behind whatever the test has caused, so an empty result means that
        // nothing was sent, not that the gate had yet to read it.
        CP_GmSay("marker");
        EXPECT_TRUE(m_gate.WaitForCommand(kMarker));
        std::vector<uint16_t> sent;
        const std::vector<gixgate::GatePacket> received = m_gate.Received();
        // Reading starts behind the packets of earlier calls. Commands below 6000 are left out, so
        // other traffic such as the login doesn't count as an answer.
        for (size_t i = m_seen; i < received.size(); ++i)
            if (received[i].Cmd() != kMarker && received[i].Cmd() >= 6000)
                sent.push_back(received[i].Cmd());
        m_seen = received.size();
        return sent;
    }

    gixgate::Gate m_gate{testsupport::WithGateAccount()};
    // How many of the gate's packets earlier calls have looked at; it is an index into a list that
    // keeps growing.
    size_t m_seen = 0;
};

} // namespace

TEST_F(InviteFormsTest, EachInviterAndKindGetsOnePopupNamedAndLabelledForIt)
{
    ASSERT_TRUE(ShowFriendInviteForm(5, "Bob"));
    ASSERT_TRUE(ShowTeamInviteForm(5, "Bob"));
    // Duplicates are judged within one kind: inviter 5 already has a friend and a team popup side
    // by side, but a second friend popup is refused.
    EXPECT_FALSE(ShowFriendInviteForm(5, "Bob")) << "a second invitation of the same inviter";
    ASSERT_EQ(GetFriendInvites().size(), 1u);
    ASSERT_EQ(GetTeamInvites().size(), 1u);
    GUI::CForm* friendPopup = GetFriendInvites()[0].form;
    GUI::CForm* teamPopup = GetTeamInvites()[0].form;
    ASSERT_NE(friendPopup, teamPopup);
    EXPECT_EQ(friendPopup->GetName(), "frmAcceptFrnd_Vimst_5");
    EXPECT_EQ(teamPopup->GetName(), "frmAcceptGroup_Vimst_5");
    EXPECT_TRUE(friendPopup->GetIsShow() && teamPopup->GetIsShow());
    // The tag holds the inviter's id while the popup is open and goes back to 0 when it closes.
    EXPECT_EQ(friendPopup->nTag, 5);
    EXPECT_STREQ(dynamic_cast<GUI::CLabel*>(friendPopup->Find("labFrndName"))->GetCaption(),
                 FormatMessageText(Text(62), "Bob").c_str());
    EXPECT_STREQ(dynamic_cast<GUI::CLabel*>(teamPopup->Find("labGroup"))->GetCaption(), Text(420));

    EXPECT_FALSE(CloseFriendInviteForm(6)) << "no popup of that inviter";
    EXPECT_TRUE(CloseFriendInviteForm(5));
    // The form may still be read after closing: its entry leaves the list, while the form itself
    // is only hidden.
    EXPECT_FALSE(friendPopup->GetIsShow());
    EXPECT_EQ(friendPopup->nTag, 0);
    EXPECT_TRUE(SentSince().empty()) << "the network's close answers nothing";
}

TEST_F(InviteFormsTest, PopupsStackTenPixelsApartAndStartAgainPastOneHundredFifty)
{
    std::vector<int> ys;
    for (uint32_t id = 11; id <= 16; ++id) {
        ASSERT_TRUE(ShowFriendInviteForm(id, "Someone"));
        ys.push_back(GetFriendInvites().back().form->GetTop());
        EXPECT_EQ(GetFriendInvites().back().form->GetLeft(), 10);
    }
    // The counter lives for the whole process, so the run starts where
    // earlier popups left it.
    for (size_t i = 1; i < ys.size(); ++i)
        EXPECT_EQ(ys[i], ys[i - 1] + 10 > 150 ? 100 : ys[i - 1] + 10) << i;
    // The positions run 100, 110, 120, 130, 140, 150, so six popups in a row meet 100 exactly
    // once, wherever the run begins.
    EXPECT_EQ(std::count(ys.begin(), ys.end(), 100), 1);
}

TEST_F(InviteFormsTest, EachButtonSendsOneAnswerAndAnyClickClosesThePopup)
{
    const struct {
        bool team;
        const char* control;
        std::vector<uint16_t> sent;
    } kCases[] = {
        {true, "btnYes", {CMD_CP_TEAM_ACCEPT}},     {true, "btnNo", {CMD_CP_TEAM_REFUSE}},
        {false, "btnYes", {CMD_CP_FRIEND_ACCEPT}}, {false, "btnClose", {CMD_CP_FRIEND_REFUSE}},
        {false, "labFrnd", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.control);
        // Inviter 9 is used in every round, which works because the click of the round before has
        // closed that popup.
        ASSERT_TRUE(c.team ? ShowTeamInviteForm(9, "Ann") : ShowFriendInviteForm(9, "Ann"));
        GUI::CForm* popup = (c.team ? GetTeamInvites() : GetFriendInvites()).back().form;
        auto* control = dynamic_cast<GUI::CCompent*>(popup->Find(c.control));
        ASSERT_NE(control, nullptr);
        // The event is raised with the control as its sender, so the test needs no mouse position
        // over it.
        popup->evtEntrustMouseEvent(control, 0, 0, 0, 0);
        EXPECT_EQ(SentSince(), c.sent);
        EXPECT_TRUE((c.team ? GetTeamInvites() : GetFriendInvites()).empty());
        EXPECT_FALSE(popup->GetIsShow());
    }
}
