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

#include <vector>

namespace {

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
        CloseAll();
        ASSERT_TRUE(testsupport::LogInAtGate(m_gate.Port()));
    }
    void TearDown() override
    {
        CloseAll();
        if (g_pNetIF)
            CS_Disconnect(0);
        ChatBoxFixture::TearDown();
    }
    static void CloseAll()
    {
        while (!GetTeamInvites().empty())
            CloseTeamInviteForm(GetTeamInvites().front().commId);
        while (!GetFriendInvites().empty())
            CloseFriendInviteForm(GetFriendInvites().front().commId);
    }
    // The group requests the gate read since the last call.
    std::vector<uint16_t> SentSince()
    {
        CP_GmSay("marker");
        EXPECT_TRUE(m_gate.WaitForCommand(kMarker));
        std::vector<uint16_t> sent;
        const std::vector<gixgate::GatePacket> received = m_gate.Received();
        for (size_t i = m_seen; i < received.size(); ++i)
            if (received[i].Cmd() != kMarker && received[i].Cmd() >= 6000)
                sent.push_back(received[i].Cmd());
        m_seen = received.size();
        return sent;
    }

    gixgate::Gate m_gate{testsupport::WithGateAccount()};
    size_t m_seen = 0;
};

} // namespace

TEST_F(InviteFormsTest, EachInviterAndKindGetsOnePopupNamedAndLabelledForIt)
{
    ASSERT_TRUE(ShowFriendInviteForm(5, "Bob"));
    ASSERT_TRUE(ShowTeamInviteForm(5, "Bob"));
    EXPECT_FALSE(ShowFriendInviteForm(5, "Bob")) << "a second invitation of the same inviter";
    ASSERT_EQ(GetFriendInvites().size(), 1u);
    ASSERT_EQ(GetTeamInvites().size(), 1u);
    GUI::CForm* friendPopup = GetFriendInvites()[0].form;
    GUI::CForm* teamPopup = GetTeamInvites()[0].form;
    ASSERT_NE(friendPopup, teamPopup);
    EXPECT_EQ(friendPopup->GetName(), "frmAcceptFrnd_Vimst_5");
    EXPECT_EQ(teamPopup->GetName(), "frmAcceptGroup_Vimst_5");
    EXPECT_TRUE(friendPopup->GetIsShow() && teamPopup->GetIsShow());
    EXPECT_EQ(friendPopup->nTag, 5);
    EXPECT_STREQ(dynamic_cast<GUI::CLabel*>(friendPopup->Find("labFrndName"))->GetCaption(),
                 FormatMessageText(Text(62), "Bob").c_str());
    EXPECT_STREQ(dynamic_cast<GUI::CLabel*>(teamPopup->Find("labGroup"))->GetCaption(), Text(420));

    EXPECT_FALSE(CloseFriendInviteForm(6)) << "no popup of that inviter";
    EXPECT_TRUE(CloseFriendInviteForm(5));
    EXPECT_FALSE(friendPopup->GetIsShow());
    EXPECT_EQ(friendPopup->nTag, 0);
    EXPECT_TRUE(SentSince().empty()) << "the network's close answers nothing";
}

TEST_F(InviteFormsTest, PopupsStackTenPixelsApartAndStartAgainPastOneHundredFifty)
{
    std::vector<int> ys;
    for (uint32_t id = 11; id <= 17; ++id) {
        ASSERT_TRUE(ShowFriendInviteForm(id, "Someone"));
        ys.push_back(GetFriendInvites().back().form->GetTop());
        EXPECT_EQ(GetFriendInvites().back().form->GetLeft(), 10);
    }
    EXPECT_EQ(ys, (std::vector<int>{110, 120, 130, 140, 150, 100, 110}));
}

// Each invitation answered before the next: every popup opens where the
// first did, never a step lower than the one before it.
TEST_F(InviteFormsTest, APopupShownAgainAfterTheAnswerStandsWhereTheFirstStood)
{
    for (bool team : {true, false}) {
        SCOPED_TRACE(team ? "team" : "friend");
        const auto& invites = team ? GetTeamInvites() : GetFriendInvites();
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(team ? ShowTeamInviteForm(9002, "Marlin") : ShowFriendInviteForm(9002, "Marlin"));
            GUI::CForm* popup = invites.back().form;
            EXPECT_EQ(popup->GetLeft(), 10);
            EXPECT_EQ(popup->GetTop(), 110);
            auto* no = dynamic_cast<GUI::CCompent*>(popup->Find("btnNo"));
            ASSERT_NE(no, nullptr);
            popup->evtEntrustMouseEvent(no, 0, 0, 0, 0);
            ASSERT_TRUE(invites.empty());
        }
    }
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
        ASSERT_TRUE(c.team ? ShowTeamInviteForm(9, "Ann") : ShowFriendInviteForm(9, "Ann"));
        GUI::CForm* popup = (c.team ? GetTeamInvites() : GetFriendInvites()).back().form;
        auto* control = dynamic_cast<GUI::CCompent*>(popup->Find(c.control));
        ASSERT_NE(control, nullptr);
        popup->evtEntrustMouseEvent(control, 0, 0, 0, 0);
        EXPECT_EQ(SentSince(), c.sent);
        EXPECT_TRUE((c.team ? GetTeamInvites() : GetFriendInvites()).empty());
        EXPECT_FALSE(popup->GetIsShow());
    }
}
