// The guild management window and the founding form on the sample forms,
// with their requests read back at a gate on loopback: the opening through
// the server, the guild's values, the leader's rules, the motto check, the
// applicants and the kick question, and the founding form's checks.
#include "support/ChatBoxFixture.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "tools/gate/Gate.h"
#include "ui/social/CUIGuildApply.h"
#include "ui/social/CUIGuildMgr.h"
#include "ui/social/GuildData.h"
#include "world/CCharacter.h"

#include "support/GateLink.h"
#include "support/ShownBox.h"
#include "support/WaitFor.h"

#include <memory>
#include <string>
#include <vector>

using GUI::CUIGuildMgr;
using testsupport::ShownMsgBox;
using testsupport::ShownSelectBox;

namespace {

// The tests enter the player's own record in the guild list under this id. The leader flag on that
// record, or the lack of any record, decides how the buttons answer.
constexpr uint32_t kMe = 1;

// Each test runs against its own gate on loopback and against process-wide guild data. The helpers
// fill the member, applicant and info stores directly, as if the server had answered, and Sent
// reads back what the window requested. Filling a store does not redraw anything, so a test calls
// RefreshList, RefreshInfo or ShowInfo afterwards.
class GuildWindowsTest : public ChatBoxFixture {
protected:
    void SetUp() override
    {
        ChatBoxFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be tested
        // for here before the forms are touched.
        if (HasFatalFailure())
            return;
        ASSERT_NE(Mgr().GetForm(), nullptr) << "the sample forms bind the management window";
        ASSERT_NE(g_stUIGuildApply.GetForm(), nullptr);
        ASSERT_TRUE(testsupport::LogInAtGate(m_gate.Port()));
    }
    void TearDown() override
    {
        testsupport::CloseMsgBoxes();
        testsupport::CloseSelectBoxes();
        // The guild stores, the forms and the connection outlive the fixture object. Whatever
        // stayed in them would reach the next test, so they are emptied before the base class
        // tears down its part.
        CS_Disconnect(0);
        ClearGuildMembers();
        ClearGuildApplicants();
        ClearGuildInfo();
        ChatBoxFixture::TearDown();
    }

    static CUIGuildMgr& Mgr() { return g_stUIGuildMgr; }
    template <typename Control>
    static Control* In(GUI::CForm* form, const char* name)
    {
        // The cast gives null for an unknown name and also for a control of another class. Callers
        // use the result unchecked, so name and type must both match the sample form.
        return dynamic_cast<Control*>(form->Find(name));
    }
    static std::string Label(const char* name) { return In<GUI::CLabelEx>(Mgr().GetForm(), name)->GetCaption(); }
    static void Click(GUI::CForm* form, const char* button) { In<GUI::CTextButton>(form, button)->DoClick(); }
    static GUI::CList* Rows(GUI::CListView* view) { return view->GetList(); }

    static void AddMember(uint32_t id, const char* name, bool leader)
    {
        auto member = std::make_unique<stGuildMember>();
        member->nCommID = id;
        member->strName = name;
        member->strJob = "Sailor";
        member->nLevel = 12;
        member->chLeader = leader ? 1 : 0;
        // The store takes ownership of the record. The order of these calls is also the row order
        // that the tests later select by.
        AddGuildMember(std::move(member));
    }
    static void AddApplicant(uint32_t id, const char* name)
    {
        auto applicant = std::make_unique<stGuildApplicant>();
        applicant->nCommID = id;
        applicant->strName = name;
        applicant->nLevel = 9;
        AddGuildApplicant(std::move(applicant));
    }
    // The remaining time is given in minutes. The member numbers 2 and 40 are the ones expected
    // back as "2/40" in labNum.
    static void SetInfo(uint8_t state, uint32_t remain)
    {
        stGuildInfo info;
        info.nID = 77;
        info.strName = "Gulls";
        info.strMotto = "fair";
        info.chState = state;
        info.nRemain = remain;
        info.sMemberNum = 2;
        info.sMemberMax = 40;
        SetGuildInfo(info);
    }

    // The requests of that command that reached the gate since the last
    // call, each as the gate read it.
    std::vector<gixgate::GatePacket> Sent(uint16_t cmd)
    {
        // This request serves as a marker. It leaves behind the requests under test on the same
        // connection, which keeps their order, so once it has arrived they have too. That also
        // makes an empty result meaningful, without a fixed delay.
        CS_CancelExit();
        EXPECT_TRUE(m_gate.WaitForCommand(CMD_CS_CANCEL_EXIT));
        std::vector<gixgate::GatePacket> packets;
        const std::vector<gixgate::GatePacket> received = m_gate.Received();
        for (size_t i = m_nSeen; i < received.size(); ++i)
            if (received[i].Cmd() == cmd)
                packets.push_back(received[i]);
        // The position moves past everything received, not just the packets that matched. A second
        // call for another command therefore does not look back over the same span.
        m_nSeen = received.size();
        return packets;
    }
    std::string LastMessage() { return ShownMsgBox().text; }

    // As a member, the gate exists before SetUp asks for its port. The login needs the account it
    // is given here.
    gixgate::Gate m_gate{testsupport::WithGateAccount()};
    size_t m_nSeen = 0;
};

TEST_F(GuildWindowsTest, OpeningAsksTheServerAndOnlyTheAnswerShowsTheWindow)
{
    Mgr().GetForm()->Show();
    EXPECT_FALSE(Mgr().GetForm()->GetIsShow());
    EXPECT_EQ(Sent(CMD_CS_GUILD_INFO).size(), 1u);

    SetInfo(0, 0);
    // ShowInfo is the path taken when the answer arrives. It shows the window without passing
    // through the request again, which the empty result below confirms.
    Mgr().ShowInfo();
    EXPECT_TRUE(Mgr().GetForm()->GetIsShow()) << "the answer shows it, asked for or not";
    EXPECT_TRUE(Sent(CMD_CS_GUILD_INFO).empty());
    EXPECT_EQ(Label("labName"), "Gulls");
    EXPECT_EQ(Label("labNum"), "2/40");
    EXPECT_EQ(Label("labReason"), Text(606));
    EXPECT_EQ(Label("labRemain"), "");
}

TEST_F(GuildWindowsTest, ExperienceAndMoneyAreGroupedLikeEveryOtherAmount)
{
    // 999 and 1000 lie on either side of the first separator. 5,000,000,000 is above the 32-bit
    // limit of 4,294,967,295, so a narrowed value would show up as a wrong label.
    const struct {
        int64_t exp;
        int64_t men;
        const char* expText;
        const char* menText;
    } cases[] = {{0, 999, "0", "999"},
                 {1000, 26000, "1,000", "26,000"},
                 {123456789012LL, 5000000000LL, "123,456,789,012", "5,000,000,000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expText);
        stGuildInfo info;
        info.nID = 77;
        info.strName = "Gulls";
        info.llExp = c.exp;
        info.llMen = c.men;
        SetGuildInfo(info);
        Mgr().ShowInfo();
        EXPECT_EQ(Label("labExp"), c.expText);
        EXPECT_EQ(Label("labMen"), c.menText);
    }
}

TEST_F(GuildWindowsTest, TheStateShowsItsReasonsAndTheRemainingTime)
{
    // The largest unit that fits is shown and the rest is dropped: 60 is still counted in minutes,
    // 61 / 60 gives 1 hour, and 1441 / 60 / 24 gives 1 day. Each unit has its own text.
    const struct {
        uint32_t minutes;
        int text;
        int value;
    } cases[] = {{60, 613, 60}, {61, 612, 1}, {1441, 611, 1}};
    for (const auto& c : cases) {
        // State 7 has its three low bits set, and the reason label then joins the texts 607 to 610
        // in that order. State 0 gives the single text 606 instead.
        SetInfo(7, c.minutes);
        Mgr().RefreshInfo();
        EXPECT_EQ(Label("labRemain"), FormatMessageText(Text(c.text), c.value)) << c.minutes;
    }
    EXPECT_EQ(Label("labReason"), std::string(Text(607)) + Text(608) + Text(609) + Text(610));
    ClearGuildInfo();
    Mgr().RefreshInfo();
    EXPECT_EQ(Label("labState"), Text(605));
}

TEST_F(GuildWindowsTest, OnlyTheLeaderChangesTheMottoAcceptsAndRemoves)
{
    AddMember(kMe, "Me", false);
    AddMember(5, "Ann", true);
    AddApplicant(31, "Puffin");
    Mgr().RefreshList();
    GUI::CForm* form = Mgr().GetForm();
    // No applicant is selected here, yet btnYes answers with 598 and not with the 597 a leader
    // gets for a missing selection. The rank is thus checked before the row.
    const struct {
        const char* button;
        int text;
    } refusals[] = {{"btnMaxim", 594}, {"btnYes", 598}, {"btnNo", 599}, {"btnkick", 603}};
    for (const auto& r : refusals) {
        Click(form, r.button);
        EXPECT_EQ(LastMessage(), Text(r.text)) << r.button;
        testsupport::CloseMsgBoxes();
    }
    Click(form, "btnSan");
    EXPECT_EQ(ShownSelectBox().text, Text(596)) << "a member leaves";
    // Calling the box's handler directly stands for the player pressing yes. The leave request
    // goes out from this handler, not from the click on btnSan.
    ShownSelectBox().evt(nullptr, GUI::kAnswerYes, 0, 0, 0);
    EXPECT_EQ(Sent(CMD_CS_GUILD_LEAVE).size(), 1u);
    EXPECT_TRUE(Sent(CMD_CS_GUILD_APPROVE).empty());
}

TEST_F(GuildWindowsTest, APlayerWithoutARecordIsAskedToLeave)
{
    // The member list is empty, so the lookup of the player's own record finds nothing. That case
    // has to end in the same question as for an ordinary member.
    Click(Mgr().GetForm(), "btnSan");
    EXPECT_EQ(ShownSelectBox().text, Text(596));
}

TEST_F(GuildWindowsTest, TheMottoIsCheckedLikeAName)
{
    AddMember(kMe, "Me", true);
    GUI::CForm* editor = Mgr().GetMottoForm();
    auto* edit = In<GUI::CEdit>(editor, "edtMaxim");
    // The second motto has no ASCII blank but two high bytes in its place, and it must be refused
    // with the same text.
    for (const char* motto : {"fair winds", "fair\xa1\xa1winds"}) {
        Click(Mgr().GetForm(), "btnMaxim");
        ASSERT_TRUE(editor->GetIsShow());
        edit->SetCaption(motto);
        Click(editor, "btnYes");
        EXPECT_EQ(LastMessage(), Text(51)) << motto;
        EXPECT_NE(LastMessage().find("motto"), std::string::npos) << "the refusal speaks of the motto";
        EXPECT_TRUE(editor->GetIsShow()) << "the editor stays";
        testsupport::CloseMsgBoxes();
    }
    edit->SetCaption("");
    Click(editor, "btnYes");
    EXPECT_FALSE(editor->GetIsShow());
    const std::vector<gixgate::GatePacket> sent = Sent(CMD_CS_GUILD_MOTTO);
    ASSERT_EQ(sent.size(), 1u) << "an empty motto passes";
    // Reading a string advances the packet's read position, so a modifiable copy is taken from the
    // const vector. The single packet also shows that the two refused mottos were never sent.
    gixgate::GatePacket motto = sent[0];
    EXPECT_EQ(motto.String(), "");
}

TEST_F(GuildWindowsTest, AnAcceptedApplicantGoesAtOnceAKickedMemberStays)
{
    AddMember(kMe, "Me", true);
    AddMember(5, "Ann", false);
    AddApplicant(31, "Puffin");
    AddApplicant(32, "Auk");
    Mgr().RefreshList();
    GUI::CList* applicants = Rows(Mgr().GetApplicantList());
    Click(Mgr().GetForm(), "btnYes");
    EXPECT_EQ(LastMessage(), Text(597)) << "no row selected";
    testsupport::CloseMsgBoxes();

    // Rows count from 0, so this is Auk with id 32. Accepting drops both the row and the stored
    // record at once, which leaves Puffin as applicant 0.
    applicants->GetItems()->Select(1);
    Click(Mgr().GetForm(), "btnYes");
    std::vector<gixgate::GatePacket> sent = Sent(CMD_CS_GUILD_APPROVE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Long(), 32u);
    EXPECT_EQ(applicants->GetItems()->GetCount(), 1);
    EXPECT_EQ(GetGuildApplicantCount(), 1);
    EXPECT_EQ(GetGuildApplicant(0)->GetName(), "Puffin");

    GUI::CList* members = Rows(Mgr().GetMemberList());
    members->GetItems()->Select(1);
    Click(Mgr().GetForm(), "btnkick");
    EXPECT_EQ(ShownSelectBox().text, std::string(Text(601)) + "Ann" + Text(602));
    ShownSelectBox().evt(nullptr, GUI::kAnswerYes, 0, 0, 0);
    sent = Sent(CMD_CS_GUILD_KICK);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Long(), 5u);
    EXPECT_EQ(members->GetItems()->GetCount(), 2) << "until the server's member-left message";
}

TEST_F(GuildWindowsTest, TheKickAnswerRemovesTheMemberItNamedOnly)
{
    AddMember(kMe, "Me", true);
    AddMember(5, "Ann", false);
    AddMember(6, "Bob", false);
    Mgr().RefreshList();
    GUI::CList* members = Rows(Mgr().GetMemberList());
    members->GetItems()->Select(1);
    Click(Mgr().GetForm(), "btnkick");
    // The box is copied with its handler, so the question can still be answered after the list
    // behind it has changed.
    testsupport::ShownBox question = ShownSelectBox();

    Mgr().RefreshList();
    // The selection now rests on Bob, id 6. The answer must use the id held since the question was
    // asked, because reading the selected row again would remove the wrong member.
    members->GetItems()->Select(2);
    question.evt(nullptr, GUI::kAnswerYes, 0, 0, 0);
    std::vector<gixgate::GatePacket> sent = Sent(CMD_CS_GUILD_KICK);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Long(), 5u) << "Ann was named, not Bob";

    members->GetItems()->Select(1);
    Click(Mgr().GetForm(), "btnkick");
    question = ShownSelectBox();
    // Ann leaves while the question is open. The answer has to look her id up again, and on
    // finding nothing it sends no request and shows 614.
    DelGuildMember(5);
    Mgr().RefreshList();
    question.evt(nullptr, GUI::kAnswerYes, 0, 0, 0);
    EXPECT_TRUE(Sent(CMD_CS_GUILD_KICK).empty());
    EXPECT_EQ(LastMessage(), Text(614)) << "the named member left in between";
}

TEST_F(GuildWindowsTest, TheFoundingFormChecksNameAndPasswords)
{
    GUI::CForm* form = g_stUIGuildApply.GetForm();
    auto* name = In<GUI::CEdit>(form, "edtName");
    auto* password = In<GUI::CEdit>(form, "edtPCode");
    auto* again = In<GUI::CEdit>(form, "edtPCode2");
    // Each row breaks one rule. The first two have matching passwords, so only the name can be at
    // fault. In the third the passwords match but are empty, which gives 581 and not the mismatch
    // text 580.
    const struct {
        const char* name;
        const char* password;
        const char* again;
        int text;
    } refusals[] = {{"", "a", "a", 582}, {"\xba\xa3\xc5\xb8", "a", "a", 51}, {"Reef", "", "", 581}, {"Reef", "a", "b", 580}};
    for (const auto& r : refusals) {
        g_stUIGuildApply.ShowForm(1);
        EXPECT_TRUE(name->GetIsEnabled());
        name->SetCaption(r.name);
        password->SetCaption(r.password);
        again->SetCaption(r.again);
        Click(form, "btnYes");
        EXPECT_EQ(LastMessage(), Text(r.text)) << r.name << "/" << r.password << "/" << r.again;
        // The form's return depends on the box being answered, so the handler is run before the
        // box is closed.
        ShownMsgBox().evt(nullptr, GUI::kAnswerYes, 0, 0, 0);
        EXPECT_TRUE(form->GetIsShow()) << "the form comes back";
        testsupport::CloseMsgBoxes();
    }
    EXPECT_STREQ(password->GetCaption(), "") << "a mismatch empties both";
    EXPECT_STREQ(again->GetCaption(), "");
    // This also moves the read position on, so the later count holds just the cancel and the
    // founding request.
    EXPECT_TRUE(Sent(CMD_CS_GUILD_CREATE).empty());

    Click(form, "btnNo");
    // Mode 0 fills in a fixed name and locks the edit, while mode 1 above lets the player type
    // one.
    g_stUIGuildApply.ShowForm(0);
    EXPECT_STREQ(name->GetCaption(), Text(579));
    EXPECT_FALSE(name->GetIsEnabled());
    password->SetCaption("reef");
    again->SetCaption("reef");
    Click(form, "btnYes");
    EXPECT_STREQ(password->GetCaption(), "") << "sent passwords leave the edits";
    std::vector<gixgate::GatePacket> sent = Sent(CMD_CS_GUILD_CREATE);
    ASSERT_EQ(sent.size(), 2u);
    // Each read takes the next field of the packet, so these lines must keep the order byte, name,
    // password. The byte is 0 for a cancel and 1 for a founding.
    EXPECT_EQ(sent[0].Byte(), 0);
    EXPECT_EQ(sent[0].String(), "");
    EXPECT_EQ(sent[0].String(), "") << "cancel sends two empty strings";
    EXPECT_EQ(sent[1].Byte(), 1);
    EXPECT_EQ(sent[1].String(), Text(579)) << "mode 0 checks and sends the fixed name";
    EXPECT_EQ(sent[1].String(), "reef");
}

} // namespace
