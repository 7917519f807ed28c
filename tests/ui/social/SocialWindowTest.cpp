// The friends window on the sample forms: its tree follows the social
// model, its menus and small windows send their requests to a gate on
// loopback.
#include "support/ChatBoxFixture.h"

#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "engine/VLInput.h"
#include "engine/VLRender.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/draw/ReadableColor.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiTimer.h"
#include "gui/core/CMenu.h"
#include "net/ActionRequests.h"
#include "net/ChatRequests.h"
#include "net/NetIF.h"
#include "platform/Tick.h"
#include "tools/gate/Gate.h"
#include "ui/CStartMgr.h"
#include "ui/social/CChatSession.h"
#include "ui/social/UIChat.h"

#include "support/GateLink.h"
#include "support/SavedValue.h"
#include "support/WaitFor.h"

#include <set>
#include <string>
#include <vector>

using GUI::CChat;
using GUI::CMember;
using GUI::CTeam;
using GUI::CTeamMgr;
using GUI::CTextGraph;
using GUI::CTreeGridNode;

namespace {

constexpr int kWorldTemplate = 1;
// The command of the chat line that SentSince sends as its end mark. The switch there has no case
// for it, so it stays out of the results.
constexpr uint16_t kMarker = 6400;
constexpr uint32_t kOnlineColor = 0xfffc2f20;
constexpr uint32_t kOfflineColor = 0xff000000;
// The sample chat icons 1 to 4 have records; 9 has none.
constexpr uint32_t kSailor = 1;
constexpr uint32_t kNoIcon = 9;

// A request as the gate read it: the command and its fields as text.
struct Sent {
    // The fields are joined into one text, so a single comparison covers the command and its
    // contents.
    uint16_t cmd = 0;
    std::string fields;
    bool operator==(const Sent&) const = default;
};

// The test library prints failed comparisons through this operator. It must stay in the same
// namespace as Sent to be found.
std::ostream& operator<<(std::ostream& out, const Sent& sent) { return out << sent.cmd << " " << sent.fields; }

// Tests change the model or press the window's controls, then read the tree, the forms or, through
// SentSince, the requests that reached the gate. The helpers look up forms and lists by name or
// kind on each call and keep no pointers of their own.
class SocialWindowTest : public ChatBoxFixture {
protected:
    void SetUp() override
    {
        ChatBoxFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A failed assertion here ends SetUp and keeps the test body from running, so the tests
        // may use the tree without checking it.
        ASSERT_NE(CChat::GetTreeView(), nullptr) << "the sample forms bind the friends window";
        ASSERT_TRUE(testsupport::LogInAtGate(m_gate.Port()));
        QQ()->Show();
        QQ()->Refresh();
    }
    void TearDown() override
    {
        // The connection closes while the gate still runs, since the fixture's members are
        // destroyed only after TearDown.
        CS_Disconnect(0);
        // The own motto, icon and chat flag are globals; left as they are, they would show up in
        // the next test's profile.
        g_strOwnMotto.clear();
        g_nOwnIcon = 0;
        g_bOwnChatFlag = 0;
        ChatBoxFixture::TearDown();
    }

    static CTeam& Friends() { return *CChat::GetTeamMgr()->GetTeam(CTeamMgr::kFriends); }
    static CTeam& Team() { return *CChat::GetTeamMgr()->GetTeam(CTeamMgr::kTeam); }
    static GUI::CForm* QQ() { return GUI::CFormMgr::I().FindInTemplete("frmQQ", kWorldTemplate); }
    static GUI::CForm* Form(const char* name) { return GUI::CFormMgr::I().FindInTemplete(name, kWorldTemplate); }
    template <typename Control>
    static Control* In(const char* form, const char* name)
    {
        // The form itself must exist. A control that is missing or of another type comes back as
        // null.
        return dynamic_cast<Control*>(Form(form)->Find(name));
    }
    static CTextGraph* Item(CTeam& team, int index)
    {
        // The index counts places in the tree node, not members in the model. The nearby list has
        // no node, so this works for friends and team only.
        return dynamic_cast<CTextGraph*>(team.GetTreeNode()->GetItemByIndex(index));
    }
    static GUI::CMenu* Menu(const char* name) { return GUI::CMenu::FindMenu(name); }

    // A point of the tree over the item, found by asking the tree once the
    // player has opened every group.
    static bool PointOf(const GUI::CItemObj* item, int& x, int& y)
    {
        GUI::CTreeView* tree = CChat::GetTreeView();
        // A closed group offers no items to hit, so all of them are opened and the tree is laid
        // out again before the search. They stay open afterwards.
        for (int i = 0; i < tree->GetRootNode()->GetChildCount(); ++i)
            tree->GetRootNode()->GetChild(i)->SetIsExpand(true);
        tree->Refresh();
        // The search tries every row of pixels but only every eighth column. On success x and y
        // stay at the first hit; on failure they are past the tree's edge and must not be used.
        for (y = tree->GetY(); y < tree->GetY2(); ++y)
            for (x = tree->GetX(); x < tree->GetX2(); x += 8)
                if (tree->GetRootNode()->GetHitItem(x, y) == item)
                    return true;
        return false;
    }
    // The player presses the right button on the member's item.
    static void RightClick(CMember* member)
    {
        int x = 0;
        int y = 0;
        // A failure here leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(PointOf(member->GetTextGraph(), x, y));
        // This press also makes the member the menu's target, so a menu choice that needs a member
        // must come after it.
        CChat::GetTreeView()->MouseRun(x, y, Vexlor::VL_MOUSE_DOWN | Vexlor::VL_MOUSE_RDOWN);
    }
    // The player picks the entry of that text in the menu.
    static void Choose(GUI::CMenu* menu, int text)
    {
        menu->Refresh();
        for (int i = 0; i < menu->GetItemCount(); ++i) {
            GUI::CMenuItem* item = menu->GetMenuItem(i);
            if (std::string(item->GetString()) != Text(text))
                continue;
            // The row is worked out from the entry's own height, so the entries above it must be
            // equally high. With a height of 16 and a spacing of 2, the third entry starts 36
            // below the first, and one pixel more lands inside it.
            const int y = menu->GetItemsTop() + 1 + i * (item->GetHeight() + menu->GetSpacing());
            menu->SetIsShow(true);
            // The move comes first because it selects the entry under the pointer; the press that
            // follows then acts on the selected one.
            menu->MouseRun(menu->GetX() + 4, y, 0);
            ASSERT_EQ(menu->GetSelectItem(), item);
            menu->evtMouseDown(menu, menu->GetX() + 4, y, Vexlor::VL_MOUSE_LDOWN);
            return;
        }
        FAIL() << "no entry " << text;
    }
    static void Click(const char* form, const char* button) { In<GUI::CTextButton>(form, button)->DoClick(); }

    // The group requests the gate read since the last call, each with its
    // fields as the test reads them; a marker goes out behind them.
    std::vector<Sent> SentSince()
    {
        // The marker is sent last, and the gate's list is read only after the wait for it, so no
        // test has to sleep before it expects silence.
        CP_GmSay("marker");
        EXPECT_TRUE(m_gate.WaitForCommand(kMarker));
        std::vector<Sent> sent;
        const std::vector<gixgate::GatePacket> received = m_gate.Received();
        for (size_t i = m_nSeen; i < received.size(); ++i) {
            // Taking fields out of a packet moves its read position, so this works on a copy.
            gixgate::GatePacket packet = received[i];
            // Only the commands listed here are reported. A test that expects no request won't
            // notice one of another number until it gets a case.
            switch (packet.Cmd()) {
            case 6011:
                sent.push_back({6011, packet.String()});
                break;
            case 6014:
            // Both requests carry a single number, the member's id, as in "7" for Ann.
            case 6016:
                sent.push_back({packet.Cmd(), std::to_string(packet.Long())});
                break;
            case 6017: {
                // The fields are read into variables one after another, in packet order. Read
                // inside one expression, they could be taken in a different order. An empty motto
                // with icon 2 and chat off gives "|2|0".
                const std::string motto = packet.String();
                const uint16_t icon = packet.Short();
                const uint8_t chat = packet.Byte();
                sent.push_back({6017, motto + "|" + std::to_string(icon) + "|" + std::to_string(chat)});
                break;
            }
            case 6406: {
                // The count stands before the name in the packet and must be taken out first; one
                // invited Ann gives "1|Ann".
                const uint8_t count = packet.Byte();
                sent.push_back({6406, std::to_string(count) + "|" + packet.String()});
                break;
            }
            default:
                break;
            }
        }
        m_nSeen = received.size();
        return sent;
    }

    // The heads come from the chat icon table in its text form.
    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    gixgate::Gate m_gate{testsupport::WithGateAccount()};
    // The number of gate packets already looked at, so that each call reports only what is new.
    size_t m_nSeen = 0;
};

TEST_F(SocialWindowTest, ATreeItemShowsTheClippedNameTheFullHintAndTheHead)
{
    CMember* ann = Friends().Add(7, "Annabella", "sails at dawn", kSailor);
    ann->SetOnline(true);
    CMember* bob = Friends().Add(8, "Bob", "", kNoIcon);
    CTextGraph* first = Item(Friends(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPointer(), ann);
    EXPECT_EQ(ann->GetTextGraph(), first);
    // The ten bytes of "Annabella(" leave room for two of the motto before the dots, which makes
    // 14 in all.
    EXPECT_STREQ(first->GetString(), "Annabella(sa..");
    EXPECT_EQ(first->GetHint(), "Annabella(sails at dawn)");
    // A head has two frames, and frame 0 is the one shown for a member who is online.
    EXPECT_EQ(first->GetImage()->GetMax(), 2);
    EXPECT_NE(first->GetImage()->GetImage(0)->nTexture, -1) << "the online head of icon 1";
    EXPECT_EQ(first->GetImage()->GetFrame(), 0);

    CTextGraph* second = Item(Friends(), 1);
    EXPECT_STREQ(second->GetString(), "Bob");
    EXPECT_EQ(second->GetHint(), "Bob");
    EXPECT_EQ(second->GetImage()->GetImage(0)->nTexture, -1) << "an icon without a record loads no head";
    EXPECT_EQ(bob->GetTextGraph(), second);
    // The member is added first and the handler then called by hand, because the answer it gives
    // to the model's own event can't be seen from here.
    EXPECT_EQ(CChat::OnMemberChange(GUI::kMemberAdded, CChat::GetTeamMgr()->GetTeam(CTeamMgr::kNearby)->Add(
                                                           3, "Cid", "", kSailor),
                                    CTeamMgr::kNearby),
              -1)
        << "the nearby list has no node";
}

TEST_F(SocialWindowTest, TheTreeFollowsTheModelsEvents)
{
    CMember* ann = Friends().Add(7, "Ann", "old", kSailor);
    // Only the team is touched here, yet the friend with the same id gets the new motto and his
    // tree item is written again.
    Team().Add(7, "Ann", "new", kSailor);
    EXPECT_STREQ(Item(Friends(), 0)->GetString(), "Ann(new)") << "the friend took the team's motto";
    ASSERT_EQ(Team().GetTreeNode()->GetItemCount(), 1);
    EXPECT_STREQ(Item(Team(), 0)->GetString(), "Ann(new)");

    // The first value is the motto, and setting it redraws the item without a further call.
    ann->SetInfo("rum", "Pirate", 12, kSailor, "Gulls");
    EXPECT_STREQ(Item(Friends(), 0)->GetString(), "Ann(rum)");

    Friends().Add(8, "Bob", "", kSailor);
    EXPECT_TRUE(Friends().Del(7));
    // The item goes with its member and Bob takes the first place, so an index noted before a
    // deletion is no longer good.
    ASSERT_EQ(Friends().GetTreeNode()->GetItemCount(), 1);
    EXPECT_STREQ(Item(Friends(), 0)->GetString(), "Bob");

    Team().Add(9, "Cid", "", kSailor);
    CChat::GetTeamMgr()->ClearTeam(CTeamMgr::kTeam);
    EXPECT_EQ(Team().GetTreeNode()->GetItemCount(), 0);
    // Clearing the team empties its node but leaves the tree's groups standing, so the friends
    // node is still found by its caption.
    EXPECT_EQ(CChat::GetTreeView()->GetRootNode()->FindNode(Text(466)), Friends().GetTreeNode());
}

TEST_F(SocialWindowTest, SortingExchangesBindingsAndNeverMovesItems)
{
    CMember* ann = Friends().Add(1, "Ann", "", kSailor);
    CMember* bob = Friends().Add(2, "Bob", "", kSailor);
    CMember* cid = Friends().Add(3, "Cid", "", kSailor);
    // The items are remembered before the sort, so the test can tell an exchange of members from a
    // move of items.
    CTextGraph* items[] = {Item(Friends(), 0), Item(Friends(), 1), Item(Friends(), 2)};

    // Coming online exchanges Cid with the first friend: Ann, Bob, Cid becomes Cid, Bob, Ann. The
    // others don't shift down, so offline friends may change their order among themselves.
    cid->SetOnline(true);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Item(Friends(), i), items[i]) << "items stay in place";
    EXPECT_EQ(items[0]->GetPointer(), cid);
    // Item and member point at each other, and both directions must be exchanged, or a click and a
    // redraw would reach different friends.
    EXPECT_EQ(cid->GetTextGraph(), items[0]);
    EXPECT_STREQ(items[0]->GetString(), "Cid");
    EXPECT_EQ(items[2]->GetPointer(), ann);
    EXPECT_EQ(ann->GetTextGraph(), items[2]);
    EXPECT_EQ(items[1]->GetPointer(), bob) << "the second stays";

    // The colours follow the bindings: online first.
    int x = 0;
    int y = 0;
    // The point itself isn't used. The search opens the friends group and lays out the tree,
    // without which the names wouldn't be drawn.
    ASSERT_TRUE(PointOf(items[0], x, y));
    Vexlor::g_Render.GetRecorder().Enable(true);
    // Emptying the recorder just before the drawing leaves only this tree's calls in it.
    Vexlor::g_Render.GetRecorder().Clear();
    CChat::GetTreeView()->Render();
    const auto& calls = Vexlor::g_Render.GetRecorder().GetCalls();
    // The text must match exactly. A text that wasn't drawn gives 0, which can't be mistaken for
    // the opaque black expected of Ann.
    auto colourOf = [&](const char* text) {
        for (const Vexlor::VLDrawCall& call : calls)
            if (call.kind == Vexlor::VLDrawKind::Text && call.text == text)
                return call.colour;
        return 0u;
    };
    // Drawn in the shades of their colours that read on the tree's paper.
    EXPECT_EQ(colourOf("Cid"), GUI::ReadableOn(kOnlineColor, GUI::kPageGround));
    EXPECT_EQ(colourOf("Ann"), kOfflineColor);
    // The recorder is shared by the whole program, so it is switched off again once the calls have
    // been read.
    Vexlor::g_Render.GetRecorder().Enable(false);
}

TEST_F(SocialWindowTest, ARightClickNearTheCornerKeepsTheMenuInsideTheWindow)
{
    CMember* ann = Friends().Add(7, "Ann", "", kSailor);
    const int width = Vexlor::g_Render.GetScrWidth();
    const int height = Vexlor::g_Render.GetScrHeight();
    // The window goes so near the corner that a menu opened at the pointer would reach past the
    // right and lower edges.
    QQ()->SetPos(width - 60, height - 80);
    QQ()->Refresh();

    RightClick(ann);

    GUI::CMenu* menu = Menu("frndMouseRight");
    EXPECT_EQ(g_pMenuMember, ann);
    EXPECT_EQ(QQ()->GetPopMenu(), menu);
    EXPECT_TRUE(menu->GetIsShow());
    EXPECT_LE(menu->GetRight(), width);
    EXPECT_LE(menu->GetBottom(), height);
    // Touching the edge exactly shows that the menu moved only as far as it had to; the checks
    // above would also pass for one pushed too far.
    EXPECT_EQ(menu->GetRight(), width) << "moved left just enough";
    EXPECT_EQ(menu->GetBottom(), height) << "moved up just enough";
}

TEST_F(SocialWindowTest, RemovingTheMenusMemberTakesTheMenuAwayAndALaterChoiceDoesNothing)
{
    CMember* ann = Friends().Add(7, "Ann", "", kSailor);
    RightClick(ann);
    GUI::CMenu* menu = Menu("frndMouseRight");
    ASSERT_EQ(QQ()->GetPopMenu(), menu);

    // The menu's target is a plain pointer to the member, so it must be cleared when the member
    // goes, or the next choice would use a deleted object.
    ASSERT_TRUE(Friends().Del(7));
    EXPECT_EQ(g_pMenuMember, nullptr);
    EXPECT_EQ(QQ()->GetPopMenu(), nullptr);

    // The menu is opened by hand, without a right click, so it stands there with no member behind
    // it.
    QQ()->PopMenu(menu, 10, 10);
    Choose(menu, 477);
    EXPECT_TRUE(SentSince().empty());
    EXPECT_FALSE(Form("frmdetails")->GetIsShow()) << "no details without a member";
}

TEST_F(SocialWindowTest, DeletingAFriendAsksFirstAndSendsOnlyOnConfirmation)
{
    CMember* ann = Friends().Add(7, "Ann", "", kSailor);
    // The refusal comes first: it must send nothing and leave Ann in place, so that the second
    // round can ask about her again.
    for (const char* answer : {"btnNo", "btnYes"}) {
        SCOPED_TRACE(answer);
        RightClick(ann);
        Choose(Menu("frndMouseRight"), 479);
        // The question is found as the active form. It must be modal, which also guards against
        // taking some other window for it.
        GUI::CForm* box = GUI::CForm::GetActive();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->GetIsModal());
        auto* question = dynamic_cast<GUI::CLabelEx*>(box->Find("labInfo"));
        ASSERT_NE(question, nullptr);
        // The question is the fixed text with the friend's name put directly behind it.
        EXPECT_EQ(std::string(question->GetCaption()), std::string(Text(480)) + "Ann");
        auto* button = dynamic_cast<GUI::CTextButton*>(box->Find(answer));
        ASSERT_NE(button, nullptr);
        button->DoClick();
        if (std::string(answer) == "btnNo")
            EXPECT_TRUE(SentSince().empty());
        else
            EXPECT_EQ(SentSince(), (std::vector<Sent>{{6014, "7"}}));
    }
}

TEST_F(SocialWindowTest, TheMenusActOnTheirEntries)
{
    CMember* ann = Friends().Add(7, "Ann", "", kSailor);
    RightClick(ann);
    Choose(Menu("frndMouseRight"), 477);
    EXPECT_TRUE(Form("frmdetails")->GetIsShow());
    // The details form keeps the member's id in its tag, so it knows whom it shows without holding
    // a pointer.
    EXPECT_EQ(Form("frmdetails")->nTag, 7);
    // A choice hides the menu, so each further entry needs a new right click.
    RightClick(ann);
    Choose(Menu("frndMouseRight"), 478);
    RightClick(ann);
    Choose(Menu("frndMouseRight"), 481);
    EXPECT_EQ(std::string(Coze().GetSayEdit()->GetCaption()), "@Ann ");
    // Three choices give two requests, in the order of the clicks: 6016 with the id, then 6406
    // with a count of one and the name. Addressing Ann in the say line sends nothing yet.
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{6016, "7"}, {6406, "1|Ann"}}));
    EXPECT_FALSE(Menu("frndMouseRight")->GetIsShow()) << "a choice hides the menu";
}

TEST_F(SocialWindowTest, DetailsFillFromTheMemberAndRefreshAsksAgain)
{
    CMember* ann = Friends().Add(7, "Ann", "", kSailor);
    // The values are motto, job, level, icon and guild, in that order; the checks below find all
    // but the motto in the form.
    ann->SetInfo("rum", "Pirate", 12, kSailor, "Gulls");
    ASSERT_TRUE(CChat::ShowMemberInfo(ann));
    EXPECT_FALSE(CChat::ShowMemberInfo(nullptr));
    EXPECT_EQ(std::string(In<GUI::CLabelEx>("frmdetails", "labDeName")->GetCaption()), "Ann");
    EXPECT_EQ(std::string(In<GUI::CLabelEx>("frmdetails", "labJob")->GetCaption()), "Pirate");
    EXPECT_EQ(std::string(In<GUI::CLabelEx>("frmdetails", "labLv")->GetCaption()), "12");
    EXPECT_EQ(std::string(In<GUI::CLabelEx>("frmdetails", "labConsortia")->GetCaption()), "Gulls");
    EXPECT_NE(In<GUI::CImage>("frmdetails", "imgDeHead")->GetImage()->GetImage(0)->nTexture, -1);

    Click("frmdetails", "btnRefurbish");
    // One request in the whole test: filling the form from the member sends nothing, only the
    // refresh button asks.
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{6016, "7"}}));
}

TEST_F(SocialWindowTest, AddFriendSendsOnlyValidNames)
{
    Click("frmQQ", "btnAdd");
    EXPECT_TRUE(Form("frmAddFriend")->GetIsShow());
    auto* edit = In<GUI::CEdit>("frmAddFriend", "edtTradeGold");
    // Names are checked as GBK text, where a lead byte needs a second byte from 40 to 7E or 80 to
    // FE. That is why C4 followed by 7F or FF fails, while C4 E3 passes.
    const struct {
        const char* name;
        bool sent;
    } kCases[] = {
        {"ab cd", false},           // the blank
        {"\xC4\xE3\xBA\xC3", true}, // two GBK characters
        {"ab\xC4", false},          // a lone lead byte
        {"\xA1\xA1", false},        // the full-width space
        {"a\xC4\x7F", false},
        {"a\xC4\xFF", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A valid name closes the window, so it is opened anew for each case.
        Form("frmAddFriend")->Show();
        edit->SetCaption(c.name);
        Click("frmAddFriend", "btnYes");
        // A refused name leaves the window open for another try, so the window shows exactly when
        // nothing was sent.
        EXPECT_EQ(Form("frmAddFriend")->GetIsShow(), !c.sent);
        if (c.sent)
            EXPECT_EQ(SentSince(), (std::vector<Sent>{{6011, c.name}}));
        else
            EXPECT_TRUE(SentSince().empty());
    }
    Form("frmAddFriend")->Show();
    // Empty isn't treated like a bad name: the window closes as if it had been cancelled.
    edit->SetCaption("");
    Click("frmAddFriend", "btnYes");
    EXPECT_FALSE(Form("frmAddFriend")->GetIsShow()) << "an empty name closes the window";
    EXPECT_TRUE(SentSince().empty());
}

TEST_F(SocialWindowTest, TheOwnProfileShowsTheOwnValuesAndSendsAnEmptyMotto)
{
    g_strOwnMotto = "ahoy";
    g_nOwnIcon = 2;
    g_bOwnChatFlag = 1;
    Click("frmQQ", "btnEdit");
    ASSERT_TRUE(Form("frmEdit")->GetIsShow());
    EXPECT_EQ(std::string(In<GUI::CEdit>("frmEdit", "edtTradeGold")->GetCaption()), "ahoy");
    EXPECT_EQ(std::string(In<GUI::CLabelEx>("frmEdit", "labName")->GetCaption()), "Me");
    EXPECT_TRUE(In<GUI::CCheckBox>("frmEdit", "chkChat")->GetIsChecked());
    EXPECT_NE(In<GUI::CImage>("frmEdit", "imgMhead")->GetImage()->GetImage(0)->nTexture, -1);

    // The profile stays open on a bad motto and keeps what was typed, as the friend window does
    // with a bad name.
    In<GUI::CEdit>("frmEdit", "edtTradeGold")->SetCaption("a b");
    Click("frmEdit", "btnYes");
    EXPECT_TRUE(Form("frmEdit")->GetIsShow()) << "a blank is no valid motto";
    EXPECT_TRUE(SentSince().empty());

    // Unlike a friend's name, a motto may be empty, and it is sent as such to remove the old one.
    In<GUI::CEdit>("frmEdit", "edtTradeGold")->SetCaption("");
    In<GUI::CCheckBox>("frmEdit", "chkChat")->SetIsChecked(false);
    Click("frmEdit", "btnYes");
    EXPECT_FALSE(Form("frmEdit")->GetIsShow());
    // No motto, then icon 2 from the own values, then 0 for the box just unchecked.
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{6017, "|2|0"}}));
    EXPECT_EQ(g_strOwnMotto, "ahoy") << "the own values wait for the group service's answer";
}

TEST_F(SocialWindowTest, TheOwnInfoGoesToTheFriendsWindow)
{
    g_strOwnMotto = "ahoy";
    g_nOwnIcon = 3;
    // The globals don't reach the window by themselves; this call copies the motto into the name
    // label's hint and loads the head.
    CChat::RefreshMineInfo();
    EXPECT_EQ(In<GUI::CLabelEx>("frmQQ", "labMineName")->GetHint(), "ahoy");
    EXPECT_NE(In<GUI::CImage>("frmQQ", "imgHead")->GetImage()->GetImage(0)->nTexture, -1);
    QQ()->Close();
    QQ()->Show();
    EXPECT_EQ(std::string(In<GUI::CLabelEx>("frmQQ", "labMineName")->GetCaption()), "Me") << "shown with the own name";
}

TEST_F(SocialWindowTest, WithoutUnreadSessionsTheBlinkKeepsTheButtonStill)
{
    GUI::CTextButton* button = GUI::CStartMgr::GetQQButton();
    ASSERT_NE(button, nullptr);
    QQ()->Close();
    // The timers take their time from the tick passed in, so the test moves 301 milliseconds per
    // round without waiting.
    uint32_t tick = platform::GetTickCount();
    for (int i = 0; i < 4; ++i) {
        tick += 301;
        GUI::CGuiTimer::FrameMove(tick);
        // The picture and the session group's caption are checked after every tick, since a blink
        // that switched back would be missed by one check at the end.
        EXPECT_EQ(button->GetImage()->GetFrame(), 0);
        EXPECT_EQ(CChat::GetSessionNode()->GetItem()->GetString(), std::string(Text(465)));
    }
}

TEST_F(SocialWindowTest, AClickOnAnUnknownNodeSaysSo)
{
    GUI::CTreeView* tree = CChat::GetTreeView();
    auto* stray = new CTreeGridNode(tree, new CTextGraph(1));
    // The node hangs in the tree like the real groups, but the window has no meaning for it, which
    // is the case wanted here.
    tree->GetRootNode()->AddNode(stray);
    auto* item = new CTextGraph(2);
    // The item needs a text of its own to take up space that the search can find.
    item->SetString("stray");
    stray->AddItem(item);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(PointOf(item, x, y));
    tree->MouseRun(x, y, Vexlor::VL_MOUSE_DOWN | Vexlor::VL_MOUSE_LDOWN);
    // Asking an empty list for its last line is undefined, so this must stop the test first.
    ASSERT_FALSE(g_ChatLines.empty());
    EXPECT_EQ(g_ChatLines.back().strText, "Unknow Hit! File: UIChat   Class: CChat   Code: Vimst");
}

} // namespace

// The window's start on damaged sample forms: each missing piece is logged
// and the start stops without a tree.
class SocialWindowStartTest : public GameUIFixture {
protected:
    // Replaces one piece of the form script by the text "x" and then starts the window. The first
    // argument must appear in the script as written, and the second is the name the log has to
    // mention.
    void ExpectStopped(const char* from, const char* logged)
    {
        // The change must come before Start, which is when the forms are read.
        EditSample("scripts/lua/forms/social.tlu", from, "\"x\"");
        EXPECT_FALSE(Start());
        // The tree view is what other code asks for, so after a stopped start it must be null and
        // not half set up.
        EXPECT_EQ(CChat::GetTreeView(), nullptr);
        EXPECT_NE(testsupport::ReadLog("gui").find(logged), std::string::npos);
    }
};

TEST_F(SocialWindowStartTest, AMissingCaptionNodeCountsAsAMissingControl)
{
    // The log names the form that lacks the node, not the caption that was taken away.
    ExpectStopped("TEXT_NODE_GUILD}", "frmQQ");
}

TEST_F(SocialWindowStartTest, AMissingMenuOrProfileControlStopsTheStart)
{
    // The inner quotes belong to the searched text, so only the complete name in the script is
    // replaced; the log is searched without them.
    ExpectStopped("\"ChatMouseRight\"", "ChatMouseRight");
}

TEST_F(SocialWindowStartTest, AMissingDetailsFormStopsTheStart)
{
    // The details are a form of their own, yet without them the friends window doesn't start
    // either.
    ExpectStopped("\"frmdetails\"", "frmdetails");
}
