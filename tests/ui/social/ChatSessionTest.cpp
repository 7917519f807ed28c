// Private chat sessions on the sample forms: starting and reusing them from
// the friends window, their tree items and blinking, the texts kept while a
// session has no id, leaving and ending, and the transcripts. The requests
// go to a gate on loopback.
#include "support/ChatBoxFixture.h"

#include "app/WinWindow.h"
#include "base/GameConfig.h"

#include "base/StringSet.h"
#include "engine/VLInput.h"
#include "base/TextHelpers.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CRichMemo.h"
#include "gui/draw/CTextParse.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeView.h"
#include "gui/draw/CGuiFont.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiTimer.h"
#include "gui/core/CMenu.h"
#include "gui/core/CMenuItem.h"
#include "net/ActionRequests.h"
#include "net/ChatHandlers.h"
#include "net/ChatRequests.h"
#include "net/NetIF.h"
#include "platform/Tick.h"
#include "platform/Window.h"
#include "scene/CGameScene.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateGroup.h"
#include "ui/CStartMgr.h"
#include "ui/social/CChatSession.h"
#include "ui/social/ChatLog.h"
#include "ui/social/ChatSessions.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

#include "support/GateLink.h"
#include "support/SavedValue.h"
#include "support/ScopedWorkDir.h"
#include "support/WaitFor.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using GUI::CChat;
using GUI::CMember;
using GUI::CTeam;
using GUI::CTeamMgr;
using GUI::CTextGraph;

namespace {

// The template number that SetUp switches to and under which the tests look their forms up.
constexpr int kWorldForms = 1;
// The command the gate sees for the marker say that SentSince puts behind the requests. SentSince
// has no branch for it, so it does not turn up in the results.
constexpr uint16_t kMarker = 6400;
// Both ids differ from 1, the player's own id in this fixture, so a session list can be told apart
// into the player and the others.
constexpr uint32_t kBob = 7;
constexpr uint32_t kCid = 8;

// The world's triggers of the mate's session lines.
gixgate::GateOptions SessionTriggers()
{
    // Both triggers come on top of the sample options. Saying "psst" makes the gate answer with a
    // session line, and "farewell" makes the mate leave, so a test can cause incoming traffic with
    // a plain CS_Say.
    gixgate::GateOptions options = testsupport::SampleGateOptions();
    options.chatTriggers["psst"] = {{5407, "", "Are you there?", 0, {}}};
    options.chatTriggers["farewell"] = {{5409, "", "", 0, {}}};
    return options;
}

// Gives noon UTC of the day. timegm reads the fields as UTC, so the machine's time zone does not
// shift the result. std::tm counts years from 1900 and months from 0: Utc(2006, 3, 7) fills in 106
// and 2.
std::time_t Utc(int year, int month, int day)
{
    // Minutes and seconds stay zero, which lets a test reach midnight exactly by taking 12 * 3600
    // seconds off.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    return timegm(&t);
}

} // namespace

// Incoming events are mostly played by calling the NetPC handlers directly, while outgoing
// requests really travel to m_gate and are read back with SentSince. Time stands still unless a
// test advances m_tick, so blinking and sliding can be checked step by step.
class ChatSessionTest : public ChatBoxFixture {
protected:
    void SetUp() override
    {
        ChatBoxFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the set-up would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kWorldForms));
        ASSERT_NE(CChat::GetTreeView(), nullptr);
        // This must match the id that Made puts first in its list. The sessions use it to tell the
        // player from the partners.
        g_nOwnCommID = 1;
        ASSERT_TRUE(testsupport::LogInAtGate(m_gate.Port()));
    }
    void TearDown() override
    {
        // The sessions live in global state, so they would carry over into the next test. Clearing
        // them sends no leave requests, and the link is closed afterwards while m_gate still
        // exists.
        ClearChatSessions();
        CS_Disconnect(0);
        g_nOwnCommID = 0;
        ChatBoxFixture::TearDown();
    }

    static CTeam& Friends() { return *CChat::GetTeamMgr()->GetTeam(CTeamMgr::kFriends); }
    static GUI::CTreeGridNode* Node() { return CChat::GetSessionNode(); }
    static GUI::CForm* QQ() { return GUI::CFormMgr::I().FindInTemplete("frmQQ", kWorldForms); }

    // The answer to the player's own request: he is the first entry.
    static CChatSession* Made(uint32_t id, std::vector<stNetSessionMember> others)
    {
        // The list is taken by value, so the insertion leaves the caller's entries alone. A new
        // session made this way starts open. If the id is already in use, the existing session
        // comes back unchanged; if a session with the same partner waits without an id, that one
        // takes the new id.
        others.insert(others.begin(), stNetSessionMember{1, "Me", "", 1});
        NetPCChatSessionCreate(id, others);
        return FindChatSession(id);
    }
    // Another player opened it.
    static CChatSession* Invited(uint32_t id, std::vector<stNetSessionMember> members)
    {
        // The list goes in as it is, so its first entry is someone else and the new session starts
        // hidden. The result is null when the handler drops the session.
        NetPCChatSessionCreate(id, members);
        return FindChatSession(id);
    }
    // The fields are id, name, motto and icon. Bob has a motto and Cid has none, which lets the
    // tests see titles and transcripts with the brackets.
    static stNetSessionMember Bob() { return {kBob, "Bob", "rum", 1}; }
    static stNetSessionMember Cid() { return {kCid, "Cid", "", 9}; }

    // The session requests the gate read since the last call, as
    // "cmd fields"; a marker goes out behind them.
    std::vector<std::string> SentSince()
    {
        // The link keeps the order of what is sent. Once the gate has read the marker, every
        // request made before this call has arrived too, so an empty result really means that
        // nothing was sent.
        CP_GmSay("marker");
        // An ASSERT cannot stand here, because it returns without a value and this function
        // returns a vector.
        EXPECT_TRUE(m_gate.WaitForCommand(kMarker));
        std::vector<std::string> sent;
        const std::vector<gixgate::GatePacket> received = m_gate.Received();
        // The gate hands out its whole history, so the loop starts behind what an earlier call has
        // already reported.
        for (size_t i = m_nSeen; i < received.size(); ++i) {
            // Reading a field moves the packet's read position, so the loop works on a copy of the
            // const entry.
            gixgate::GatePacket packet = received[i];
            const uint16_t cmd = packet.Cmd();
            // A create request holds a count byte and then that many names. One for Bob and Cid
            // becomes "6406 Bob Cid".
            if (cmd == 6406) {
                std::string names = "6406";
                for (uint8_t n = packet.Byte(); n > 0; --n)
                    names += " " + packet.String();
                sent.push_back(names);
            } else if (cmd == 6407 || cmd == 6408) {
                const uint32_t id = packet.Long();
                sent.push_back(std::to_string(cmd) + " " + std::to_string(id) + " " + packet.String());
            } else if (cmd == 6409) {
                sent.push_back("6409 " + std::to_string(packet.Long()));
            } else if (cmd == 6011) {
                sent.push_back("6011 " + packet.String());
            }
        }
        // The marker is counted as seen as well. Commands without a branch above are skipped for
        // good, so a test that needs them has to read Received itself.
        m_nSeen = received.size();
        return sent;
    }
    // The friends window's blink timer fires once more.
    void Blink()
    {
        // The timers get the manual clock, so no real time passes. One step of 301 is enough for
        // one change of the blinking pictures.
        m_tick.Advance(301);
        GUI::CGuiTimer::FrameMove(platform::GetTickCount());
    }

    // The heads come from the chat icon table in its text form.
    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    // Members are built before SetUp runs, in the order of declaration: the text tables are chosen
    // and the clock is fixed before any form is used.
    platform::ScopedManualTick m_tick{1000};
    // Destroyed after TearDown has disconnected, so the link is not cut by a vanishing gate.
    gixgate::Gate m_gate{testsupport::WithGateAccount(SessionTriggers())};
    size_t m_nSeen = 0;
};

// A running session is reused if its partners are exactly the people asked for; a larger one that
// merely contains them does not count. The test also fixes how the two ways of starting differ:
// StartChatSession clears the unread mark, StartChatSessionByNames leaves it.
TEST_F(ChatSessionTest, StartingReusesOnlyTheSessionOfExactlyThosePeople)
{
    CMember* bob = Friends().Add(kBob, "Bob", "", 1);
    CMember* cid = Friends().Add(kCid, "Cid", "", 1);
    CMember* one[] = {bob};
    CMember* two[] = {bob, cid};
    StartChatSession(one, 1);
    EXPECT_EQ(SentSince(), std::vector<std::string>{"6406 Bob"});

    // Session 30 holds Bob and Cid. Asking for Bob alone must pass it over and send a new request.
    CChatSession* pair = Made(30, {Bob(), Cid()});
    ASSERT_NE(pair, nullptr);
    StartChatSession(one, 1);
    EXPECT_EQ(SentSince(), std::vector<std::string>{"6406 Bob"}) << "a session of two is no session with Bob";

    // Hidden and unread is the state in which reuse shows: the window has to open and the mark has
    // to go. The call for both friends finds session 30, so neither call sends anything.
    CChatSession* single = Made(31, {Bob()});
    single->SetState(CChatSession::kHidden);
    single->SetUnread(true);
    StartChatSession(one, 1);
    StartChatSession(two, 2);
    EXPECT_TRUE(SentSince().empty());
    EXPECT_EQ(single->GetState(), CChatSession::kOpen);
    EXPECT_FALSE(single->GetUnread());

    single->SetState(CChatSession::kMinimised);
    single->SetUnread(true);
    const std::string names[] = {"Bob"};
    // StartChatSessionByNames gets a bare array, and its length travels in this global. It has to
    // be set before the call; 1 fits both arrays used here.
    g_byChatNameCount = 1;
    StartChatSessionByNames(names);
    EXPECT_EQ(single->GetState(), CChatSession::kOpen);
    EXPECT_TRUE(single->GetUnread()) << "the guild's way keeps the mark";
    const std::string guildMate[] = {"Dee"};
    StartChatSessionByNames(guildMate);
    EXPECT_EQ(SentSince(), std::vector<std::string>{"6406 Dee"});
}

TEST_F(ChatSessionTest, TheGatesMateSpeaksInAndLeavesASessionOnTriggers)
{
    // The gate answers for real in this test, so the player's id must be the one the gate uses for
    // him. With the fixture's 1 he would not be recognised in the member list, and the count of
    // one partner below would not hold.
    g_nOwnCommID = gixgate::kGatePlayerWorldId;
    const char* names[] = {testsupport::SampleMate().name.c_str()};
    CP_ChatSessionCreate(names, 1);
    // No session comes of this request: the count falls to zero later when the one mate leaves.
    const char* stranger[] = {"Nobody"};
    CP_ChatSessionCreate(stranger, 1);
    ASSERT_TRUE(testsupport::PumpLinkUntil([] {
        return GetChatSessionCount() == 1;
    }));
    CChatSession* session = GetChatSession(0);
    EXPECT_EQ(session->GetMemberCount(), 1);
    EXPECT_TRUE(session->HasMemberName(testsupport::SampleMate().name.c_str()));
    // A line raises the reminder in a hidden session. In an open window it would simply be shown.
    session->SetState(CChatSession::kHidden);

    CS_Say("psst");
    ASSERT_TRUE(testsupport::PumpLinkUntil([&] {
        return session->GetLineCount() == 1;
    }));
    EXPECT_EQ(session->GetLines().back()->strText, "Are you there?");
    EXPECT_EQ(session->GetState(), CChatSession::kReminder);
    EXPECT_TRUE(session->GetUnread());
    // The line has just turned the session into a reminder. It is hidden again because a session
    // whose last partner leaves ends when hidden, while an open window would stay behind without
    // an id.
    session->SetState(CChatSession::kHidden);
    CS_Say("farewell");
    ASSERT_TRUE(testsupport::PumpLinkUntil([] {
        return GetChatSessionCount() == 0;
    })) << "the mate left the hidden session";
}

// The item of the player's own session is complete at once. The item of an invitation gets its
// clipped text and its hint at the next refresh.
TEST_F(ChatSessionTest, TheTreeItemsOfBothCreators)
{
    // "Bartholomews(1)" has 15 characters. The item shows the first 12 and two dots, and the hint
    // keeps the whole text with the number of partners.
    CChatSession* own = Made(40, {{kBob, "Bartholomews", "", 1}});
    ASSERT_NE(own, nullptr);
    CTextGraph* item = own->GetTreeItem();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(Node()->GetItemCount(), 1);
    EXPECT_EQ(Node()->GetItemByIndex(0), item);
    EXPECT_EQ(item->GetHint(), "Bartholomews(1)");
    EXPECT_STREQ(item->GetString(), "Bartholomews..");
    EXPECT_EQ(item->GetPointer(), own);
    EXPECT_NE(item->GetImage()->GetImage(0)->nTexture, -1) << "the head of icon 1";
    EXPECT_NE(item->GetImage()->GetImage(1)->nTexture, -1) << "the blink frame";
    EXPECT_EQ(own->GetState(), CChatSession::kOpen);

    // The player comes second in the list, so the session counts as opened by Cid and stays
    // hidden.
    CChatSession* other = Invited(41, {{kCid, "Cidoniaaaaaaaaa", "", 1}, {1, "Me", "", 1}});
    ASSERT_NE(other, nullptr);
    CTextGraph* invited = other->GetTreeItem();
    EXPECT_STREQ(invited->GetString(), "Cidoniaaaaaaaaa(1)") << "whole until the next refresh";
    EXPECT_EQ(invited->GetHint(), "");
    // The value -1 means that the image has no picture loaded; the blink frame of an invitation is
    // still empty at this point.
    EXPECT_EQ(invited->GetImage()->GetImage(1)->nTexture, -1);
    EXPECT_EQ(other->GetState(), CChatSession::kHidden);
    RefreshChatSessionItems();
    EXPECT_STREQ(invited->GetString(), "Cidoniaaaaaa..");
    EXPECT_EQ(invited->GetHint(), "Cidoniaaaaaaaaa(1)");

    EXPECT_EQ(Made(40, {Cid()}), own) << "an id already open stays as it is";
    EXPECT_EQ(GetChatSessionCount(), 2);
    // The player is not counted as a partner, so this list leaves a session with nobody in it.
    NetPCChatSessionCreate(42, {{1, "Me", "", 1}});
    EXPECT_EQ(FindChatSession(42), nullptr) << "a session of the player alone is dropped";
    OpenChatSessionByItem(invited);
    EXPECT_EQ(other->GetState(), CChatSession::kOpen);
    EXPECT_EQ(FindChatSessionByForm(other->GetChatForm()), other);
    EXPECT_EQ(FindChatSessionByForm(QQ()), nullptr);
}

// Covers the waiting state: the window is open but its only partner has left. Each text typed then
// is kept and a new session is asked for; the next session with the same partner takes over the
// old window and sends the kept texts in order.
TEST_F(ChatSessionTest, TextsTypedWhileTheOnlyPartnerIsGoneWaitForTheNextSession)
{
    CChatSession* session = Made(50, {Bob()});
    ASSERT_NE(session, nullptr);
    // The window is open, so losing the last partner does not delete the session. It keeps its
    // window and falls back to id 0.
    NetPCChatSessionLeave(50, kBob);
    ASSERT_EQ(GetChatSessionCount(), 1) << "an open window stays";
    EXPECT_FALSE(session->IsCreated());
    EXPECT_EQ(session->GetID(), 0u);

    GUI::CEdit* edit = dynamic_cast<GUI::CEdit*>(session->GetChatForm()->Find("edtChat"));
    ASSERT_NE(edit, nullptr);
    for (const char* text : {"one", "two"}) {
        edit->SetCaption(text);
        // The handler is called directly with the button as its sender. With no id it cannot send
        // the text, so it sends another create request and adds the text and a line break to the
        // pending ones.
        CChatSession::_OnSend(session->GetChatForm()->Find("btnSend"), 0, 0, 0);
    }
    EXPECT_EQ(SentSince(), (std::vector<std::string>{"6406 Bob", "6406 Bob"}));
    EXPECT_EQ(session->GetPendingText(), "one\ntwo\n");

    // The handler finds the waiting session with Bob and gives it the id 51, so no second session
    // appears. The pending "one\ntwo\n" is cut at the line breaks and goes out as two separate
    // lines.
    Made(51, {Bob()});
    EXPECT_EQ(GetChatSessionCount(), 1);
    EXPECT_EQ(session->GetID(), 51u);
    EXPECT_EQ(SentSince(), (std::vector<std::string>{"6407 51 one", "6407 51 two"}));
}

// Whether a session survives its last partner depends on its window: hidden it goes together with
// its tree item, open it stays with its lines and without an id.
TEST_F(ChatSessionTest, APartnerLeavingAndTheWorldsEnd)
{
    ASSERT_NE(Invited(60, {Bob()}), nullptr);
    ASSERT_EQ(Node()->GetItemCount(), 1);
    NetPCChatSessionLeave(60, kBob);
    EXPECT_EQ(FindChatSession(60), nullptr);
    EXPECT_EQ(Node()->GetItemCount(), 0) << "the item went with it";

    CChatSession* shown = Made(61, {Bob()});
    NetPCChatSessionSay(61, kBob, "still here");
    NetPCChatSessionLeave(61, kBob);
    ASSERT_EQ(GetChatSessionCount(), 1);
    EXPECT_EQ(shown->GetLineCount(), 1);
    EXPECT_EQ(shown->GetID(), 0u);

    // Bob and Cid are not the partners of the waiting session, so this one is new. Both sessions
    // are still there when the items are counted below.
    Made(62, {Bob(), Cid()});
    NetPCChatSessionLeave(62, kCid);
    EXPECT_FALSE(FindChatSession(62)->HasMemberName("Cid"));
    // A leave for an id that no session has changes nothing.
    NetPCChatSessionLeave(99, kCid);
    // An invitation is not checked against the members already present: Bob and two entries for
    // Cid make three.
    NetPCChatSessionInvite(62, Cid());
    NetPCChatSessionInvite(62, Cid());
    EXPECT_EQ(FindChatSession(62)->GetMemberCount(), 3) << "a second copy, as the service said";
    EXPECT_EQ(Node()->GetItemCount(), 2);

    // Clearing removes sessions and items on this side alone. Leaving each session would have sent
    // a 6409 for every one.
    ClearChatSessions();
    EXPECT_EQ(GetChatSessionCount(), 0);
    EXPECT_EQ(Node()->GetItemCount(), 0);
    EXPECT_TRUE(SentSince().empty()) << "no leave requests";
}

TEST_F(ChatSessionTest, TheLeaveEntrySendsTheLeaveEvenWithoutAnId)
{
    CChatSession* session = Made(70, {Bob()});
    GUI::CMenu* menu = GUI::CMenu::FindMenu("ChatMouseRight");
    ASSERT_NE(menu, nullptr);
    QQ()->PopMenu(menu, 100, 100);
    // The menu's pointer tells its handler which session the entry is meant for, so it has to be
    // set before the mouse down is raised.
    menu->SetPointer(session);
    menu->Refresh();
    GUI::CMenuItem* leave = menu->GetMenuItem(0);
    ASSERT_NE(leave, nullptr);
    const int y = menu->GetItemsTop() + 1;
    menu->SetIsShow(true);
    // A move without a button selects the entry under the mouse. The test makes sure of the
    // selection before it raises the mouse down.
    menu->MouseRun(menu->GetX() + 4, y, 0);
    ASSERT_EQ(menu->GetSelectItem(), leave);
    menu->evtMouseDown(menu, menu->GetX() + 4, y, Vexlor::VL_MOUSE_LDOWN);
    EXPECT_EQ(GetChatSessionCount(), 0);
    EXPECT_EQ(Node()->GetItemCount(), 0);

    // Two sessions wait without an id; leaving the second ends that one.
    CChatSession* first = Made(71, {Bob()});
    // With the partner gone from the open window, this session falls back to id 0; the second one
    // does the same. An id can then no longer tell the two apart.
    NetPCChatSessionLeave(71, kBob);
    CChatSession* second = Made(72, {Cid()});
    NetPCChatSessionLeave(72, kCid);
    // LeaveChatSession works on the session it is given. Ending the first one with the same id
    // would remove the wrong window, which is why the survivor is compared with "first". The
    // request still goes out and carries the id 0.
    LeaveChatSession(second);
    ASSERT_EQ(GetChatSessionCount(), 1);
    EXPECT_EQ(GetChatSession(0), first);
    EXPECT_EQ(Node()->GetItemCount(), 1);
    EXPECT_EQ(SentSince(), (std::vector<std::string>{"6409 70", "6409 0"}));
}

// AddLine looks the speaker up among the partners. An id that belongs to none of them, such as
// 555, gets the player's own name and motto.
TEST_F(ChatSessionTest, LinesCarryTheSpeakersNameAndMotto)
{
    m_pMe->SetMottoName("sails");
    CChatSession* session = Made(80, {Bob()});
    session->AddLine(kBob, "from Bob");
    session->AddLine(1, "from me");
    session->AddLine(555, "a stranger is the player");
    std::vector<std::string> said;
    for (const auto& line : session->GetLines())
        said.push_back(line->strName + "|" + line->strMotto + "|" + line->strText);
    EXPECT_EQ(said, (std::vector<std::string>{"Bob|rum|from Bob", "Me|sails|from me", "Me|sails|a stranger is the player"}));
}

// A plain TEST without the fixture, so there is neither a main character nor a member list. The
// speaker's name then falls back to "Self" with an empty motto.
TEST(ChatSessionWithoutWorld, ThePlayerSpeaksAsSelfWithoutAMainCharacter)
{
    ASSERT_EQ(CGameScene::GetMainCha(), nullptr);
    CChatSession session(5, CChatSession::kHidden);
    session.AddLine(1, "nobody");
    ASSERT_EQ(session.GetLineCount(), 1);
    EXPECT_EQ(session.GetLines().back()->strName, "Self");
    EXPECT_EQ(session.GetLines().back()->strMotto, "");
    // The lookup of the session forms is remembered between sessions. Dropping it here makes a
    // later test look them up in its own forms.
    ForgetChatSessionForms();
}

TEST_F(ChatSessionTest, UnreadSessionsBlinkTheirItemTheFriendsButtonAndTheCaption)
{
    GUI::CTextButton* button = GUI::CStartMgr::GetQQButton();
    ASSERT_NE(button, nullptr);
    // With the friends window closed and the session group collapsed, the item itself is out of
    // sight; the button and the group's caption have to carry the signal.
    QQ()->Close();
    Node()->SetIsExpand(false);
    CChatSession* session = Made(90, {Bob()});
    session->SetState(CChatSession::kHidden);
    NetPCChatSessionSay(90, kBob, "psst");
    ASSERT_TRUE(session->GetUnread());
    EXPECT_TRUE(HasUnreadChatSession());

    std::vector<int> buttonFrames;
    std::vector<int> itemFrames;
    std::vector<uint32_t> captions;
    // The two pictures run in opposite phase. On the first blink the item shows its blink frame 1
    // while the button still shows frame 0; on the second the item is back at 0 and the button
    // shows 3. The caption turns green together with the button.
    for (int i = 0; i < 4; ++i) {
        Blink();
        buttonFrames.push_back(button->GetImage()->GetFrame());
        itemFrames.push_back(session->GetTreeItem()->GetImage()->GetFrame());
        captions.push_back(dynamic_cast<GUI::CItem*>(Node()->GetItem())->GetColor());
    }
    EXPECT_EQ(buttonFrames, (std::vector<int>{0, 3, 0, 3}));
    EXPECT_EQ(itemFrames, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(captions, (std::vector<uint32_t>{0xff000000, 0xff00ff00, 0xff000000, 0xff00ff00}));

    // Opening clears the unread mark. The pictures settle at the next blink, so one more tick is
    // needed before they are checked.
    session->Open();
    Blink();
    EXPECT_EQ(button->GetImage()->GetFrame(), 0);
    EXPECT_EQ(session->GetTreeItem()->GetImage()->GetFrame(), 0);
}

// SaveChatLog needs no forms and no gate, so these tests run on the bare test class. Paths are
// relative to the working directory.
class ChatLogTest : public ::testing::Test {
protected:
    static std::string Today() { return ChatLogDayFolder(std::time(nullptr)); }
};

TEST(ChatLogDayFolder, IsTheUtcDayWithoutLeadingZeros)
{
    EXPECT_EQ(ChatLogDayFolder(Utc(2006, 3, 7)), "chats/2006-3-7");
    // Utc gives noon, so 12 hours less is exactly midnight. One second earlier still belongs to
    // the 7th.
    const std::time_t midnight = Utc(2006, 3, 8) - 12 * 3600;
    EXPECT_EQ(ChatLogDayFolder(midnight - 1), "chats/2006-3-7") << "the last second of the day";
    EXPECT_EQ(ChatLogDayFolder(midnight), "chats/2006-3-8") << "midnight UTC starts a new folder";
    EXPECT_EQ(ChatLogDayFolder(Utc(2007, 11, 21)), "chats/2007-11-21");
}

// A file is named after the count, the name and a three-digit number, such as "[2]Sailor001.txt".
// The next free number is taken, so a second save leaves the first file as it was.
TEST_F(ChatLogTest, FilesAreNumberedPerDayAndNeverOverwritten)
{
    const std::string day = Today();
    ASSERT_TRUE(SaveChatLog("Sailor", 2, "a"));
    EXPECT_EQ(GetChatLogPath(), day + "/[2]Sailor001.txt");
    ASSERT_TRUE(SaveChatLog("Sailor", 2, "b"));
    EXPECT_EQ(GetChatLogPath(), day + "/[2]Sailor002.txt");
    EXPECT_EQ(testsupport::ReadFile(day + "/[2]Sailor001.txt"), "a");

    // Uses up all three-digit numbers with empty files. The next save must then fail instead of
    // replacing one of them.
    for (int n = 1; n <= 999; ++n) {
        char name[64];
        std::snprintf(name, sizeof(name), "/[1]Full%03d.txt", n);
        std::FILE* f = std::fopen((day + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_FALSE(SaveChatLog("Full", 1, "x"));
    EXPECT_TRUE(SaveChatLog("Full", 2, "x")) << "another count is another name";

    // A transcript without text or without a name is refused.
    EXPECT_FALSE(SaveChatLog("Sailor", 1, ""));
    EXPECT_FALSE(SaveChatLog("", 1, "x"));
}

TEST_F(ChatLogTest, ThePeersNameStaysInsideTheDayFolder)
{
    // Dots, slashes and backslashes each become an underscore, so "../x" turns into "___x" and
    // cannot climb out of the folder. Bytes above 0x7F pass unchanged, and 40 letters are cut to
    // 32. The split literal is needed because a hex escape would swallow the digits of "001".
    const struct {
        std::string name;
        std::string file;
    } kCases[] = {
        {"../x", "[1]___x001.txt"},
        {"a/b", "[1]a_b001.txt"},
        {"a\\b", "[1]a_b001.txt"},
        {"\xba\xa3\xb5\xc1", "[1]\xba\xa3\xb5\xc1" "001.txt"},
        {std::string(40, 'n'), "[1]" + std::string(32, 'n') + "001.txt"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // "a/b" and "a\b" end up with the same file name. Without an empty folder the second one
        // would be numbered 002.
        fs::remove_all("chats");
        ASSERT_TRUE(SaveChatLog(c.name, 1, "t"));
        EXPECT_EQ(GetChatLogPath(), Today() + "/" + c.file);
        EXPECT_TRUE(fs::exists(Today() + "/" + c.file));
    }
}

TEST_F(ChatSessionTest, TheSaveButtonWritesTheConversationAndSaysWhere)
{
    const std::string day = ChatLogDayFolder(std::time(nullptr));
    CChatSession* session = Made(95, {Bob()});
    GUI::CGuiData* save = session->GetChatForm()->Find("btnChat");
    ASSERT_NE(save, nullptr);
    // Nothing has been said yet, so there is nothing to save, and the chat box gets the failure
    // line. The day folder exists afterwards all the same.
    CChatSession::_OnSaveLog(save, 0, 0, 0);
    EXPECT_EQ(g_ChatLines.back().strText,
              "Saving failed\xA1\xAD(No message recorded or hardisk space insufficient or invalid folder)");
    EXPECT_TRUE(fs::is_directory(day)) << "the folders are made anyway";

    // The second line carries the player's id. His motto is empty, so the transcript heads it
    // "Me:" without brackets, while Bob appears as "Bob(rum):". An entry is the speaker, the text
    // behind two spaces and an empty line, with CRLF ends.
    NetPCChatSessionSay(95, kBob, "ahoy");
    NetPCChatSessionSay(95, 1, "aye");
    CChatSession::_OnSaveLog(save, 0, 0, 0);
    EXPECT_EQ(g_ChatLines.back().strText, "has successfully saved file:\"" + day + "/[1]Bob001.txt\" inside");
    EXPECT_EQ(testsupport::ReadFile(day + "/[1]Bob001.txt"), "Bob(rum):\r\n  ahoy\r\n\r\nMe:\r\n  aye\r\n\r\n");
}

// ---- The session windows ----

namespace {

// Null covers a missing form, a missing control and a control of another type, so a caller needs a
// single check.
GUI::CTextButton* Button(GUI::CForm* form, const char* name)
{
    return form ? dynamic_cast<GUI::CTextButton*>(form->Find(name)) : nullptr;
}

void Click(GUI::CForm* form, const char* name)
{
    // The ASSERT below returns from this helper alone. After a missing button the calling test
    // goes on with its next step.
    GUI::CTextButton* button = Button(form, name);
    ASSERT_NE(button, nullptr) << name;
    button->DoClick();
}

uint32_t BarColor(CChatSession* session)
{
    return dynamic_cast<GUI::CLabelEx*>(session->GetMinForm()->Find("labName"))->GetTextColor();
}

GUI::CEdit* ChatEdit(CChatSession* session) { return dynamic_cast<GUI::CEdit*>(session->GetChatForm()->Find("edtChat")); }

} // namespace

// Walks through the session's states by pressing the buttons. In each state at most one of the
// reminder, the chat window and the bar may be visible, and it has to be the form that GetCurForm
// names.
TEST_F(ChatSessionTest, EveryWindowTransitionGoesThroughItsButton)
{
    CChatSession* session = Invited(100, {Bob()});
    EXPECT_EQ(session->GetState(), CChatSession::kHidden);
    EXPECT_EQ(session->GetCurForm(), nullptr);
    NetPCChatSessionSay(100, kBob, "hi");
    EXPECT_EQ(session->GetState(), CChatSession::kReminder);
    EXPECT_TRUE(session->GetRemindForm()->GetIsShow());
    Click(session->GetRemindForm(), "btnYes");
    EXPECT_EQ(session->GetState(), CChatSession::kOpen);
    EXPECT_FALSE(session->GetUnread());
    EXPECT_FALSE(session->GetRemindForm()->GetIsShow());
    EXPECT_TRUE(session->GetChatForm()->GetIsShow());

    const struct {
        GUI::CForm* form;
        const char* button;
        int from;
        int to;
    } kRows[] = {
        {session->GetChatForm(), "btnMin", CChatSession::kOpen, CChatSession::kMinimised},
        {session->GetMinForm(), "btnMax", CChatSession::kMinimised, CChatSession::kOpen},
        {session->GetChatForm(), "btnClose", CChatSession::kOpen, CChatSession::kHidden},
        {session->GetMinForm(), "btnClose", CChatSession::kMinimised, CChatSession::kHidden},
        {session->GetMdForm(), "btnReturn", CChatSession::kHidden, CChatSession::kOpen},
        {session->GetMdForm(), "btnMin", CChatSession::kOpen, CChatSession::kMinimised},
        {session->GetRemindForm(), "btnCheck", CChatSession::kReminder, CChatSession::kOpen},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.button);
        // The row's starting state is set directly, so the rows do not depend on each other. The
        // unread mark is set afresh because opening or hiding clears it.
        ASSERT_TRUE(session->SetState(row.from));
        session->SetUnread(true);
        Click(row.form, row.button);
        EXPECT_EQ(session->GetState(), row.to);
        // A minimised session is left out of the check on the unread mark, since that mark is what
        // makes the bar flash.
        if (row.to != CChatSession::kMinimised) {
            EXPECT_FALSE(session->GetUnread());
        }
        // For a hidden session GetCurForm is null, so the comparison demands that all three forms
        // are closed.
        for (GUI::CForm* form : {session->GetRemindForm(), session->GetChatForm(), session->GetMinForm()})
            EXPECT_EQ(form->GetIsShow(), form == session->GetCurForm()) << form->GetName();
    }
    session->SetState(CChatSession::kOpen);
    CChatSession::_OnEscClose(session->GetChatForm());
    EXPECT_EQ(session->GetState(), CChatSession::kHidden);
    // A number that is no state is refused, and the return value says so.
    EXPECT_FALSE(session->SetState(7));
    EXPECT_TRUE(session->SetState(CChatSession::kReshow));
    EXPECT_EQ(session->GetState(), CChatSession::kReshow);

    // Refusing the reminder and quitting the chat window both end the session and send a leave
    // request. The id 101 can be used twice because the first session is gone by then.
    for (const char* quit : {"btnNo", "btnQuit"}) {
        SCOPED_TRACE(quit);
        CChatSession* leaving = Invited(101, {Cid()});
        leaving->SetState(quit == std::string("btnNo") ? CChatSession::kReminder : CChatSession::kOpen);
        Click(quit == std::string("btnNo") ? leaving->GetRemindForm() : leaving->GetChatForm(), quit);
        EXPECT_EQ(FindChatSession(101), nullptr);
        EXPECT_EQ(g_nRemindColumn[0], 0) << "the column came back";
    }
    EXPECT_EQ(SentSince(), (std::vector<std::string>{"6409 101", "6409 101"}));
}

TEST_F(ChatSessionTest, RemindersTakeTheLeastUsedColumn)
{
    std::vector<int> columns;
    std::vector<int> lefts;
    // The number serves as session id and as partner id, so each reminder has a speaker of its own
    // and none of the sessions is reused.
    for (uint32_t id = 110; id < 116; ++id) {
        CChatSession* session = Invited(id, {{id, "P" + std::to_string(id), "", 1}});
        NetPCChatSessionSay(id, id, "hi");
        columns.push_back(session->GetRemindColumn());
        lefts.push_back(session->GetRemindForm()->GetLeft());
    }
    const int width = GetChatSession(0)->GetRemindForm()->GetWidth();
    // The third reminder goes back to column 1 while column 3 is still empty, so the choice is not
    // simply the emptiest column. The left edge follows as 100 plus (column - 1) times the width.
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 1, 3, 2, 1}));
    EXPECT_EQ(lefts, (std::vector<int>{100, 100 + width, 100, 100 + 2 * width, 100 + width, 100}));
    // Columns count from 1 and the array from 0, so this entry belongs to column 1, which was
    // taken three times.
    EXPECT_EQ(g_nRemindColumn[0], 3);
    ClearChatSessions();
    EXPECT_EQ(g_nRemindColumn[0] + g_nRemindColumn[1] + g_nRemindColumn[2], 0);
}

namespace {

// The text of a caption without the spaces that centre it.
std::string Unpadded(const std::string& caption)
{
    // For a caption of spaces alone find_first_not_of gives npos, and substr would throw. The
    // limit to the size yields an empty string instead.
    return caption.substr(std::min(caption.find_first_not_of(' '), caption.size()));
}

// The toolkit writes a caption at the button's top left: the spaces in front
// bring the middle of its letters within one space of the middle of the
// button's face (the button less its two-pixel rim on the right).
void ExpectCentredOn(GUI::CTextButton& button)
{
    const std::string caption = button.GetCaption();
    GUI::CGuiFont& font = GUI::CGuiFont::I();
    // The width of the leading spaces is the offset at which the visible letters start.
    const int lead = font.GetWidth(caption.substr(0, caption.find_first_not_of(' ')).c_str());
    const double middle = lead + font.GetWidth(Unpadded(caption).c_str()) / 2.0;
    // Without any space in front the caption would not have been moved at all, however close its
    // middle came by chance.
    EXPECT_GT(lead, 0) << caption;
    // The padding consists of whole spaces, so one space is the finest step it can hit. For a
    // button 102 wide the middle of the face is at 50.
    EXPECT_LE(std::abs(middle - (button.GetWidth() - 2) / 2.0), font.GetWidth(" ")) << caption;
}

} // namespace

// Follows the reminder through its two timers. The slide timer brings it in from above the screen,
// then the hold timer keeps it there for 2000 ms, and its end turns the session into the bar.
TEST_F(ChatSessionTest, AReminderSlidesInHoldsAndBecomesTheBar)
{
    CChatSession* session = Invited(120, {Bob()});
    // The height is fixed before the message comes, because the slide starts at minus the height:
    // -40 here, with 4 pixels for each step.
    session->GetRemindForm()->SetSize(200, 40);
    NetPCChatSessionSay(120, kBob, "first line that is longer than the button");
    GUI::CTextButton* check = Button(session->GetRemindForm(), "btnCheck");
    // The caption keeps 20 characters of the text and adds two dots.
    EXPECT_EQ(Unpadded(check->GetCaption()), "first line that is l..");
    ExpectCentredOn(*check);
    EXPECT_EQ(std::string(dynamic_cast<GUI::CLabelEx*>(session->GetRemindForm()->Find("labTitle"))->GetCaption()),
              "Player Bob :");
    EXPECT_EQ(session->GetRemindForm()->GetTop(), -40);
    GUI::CGuiTimer* slide = session->GetSlideTimer();
    ASSERT_NE(slide, nullptr);

    std::vector<int> tops;
    for (int i = 0; i < 10; ++i) {
        m_tick.Advance(101);
        GUI::CGuiTimer::FrameMove(platform::GetTickCount());
        tops.push_back(session->GetRemindForm()->GetTop());
        // A further message during the slide must neither restart the timer nor replace the text
        // on the button.
        if (i == 2) {
            NetPCChatSessionSay(120, kBob, "second");
            EXPECT_EQ(session->GetSlideTimer(), slide) << "no timer restarts";
        }
    }
    EXPECT_EQ(tops, (std::vector<int>{-36, -32, -28, -24, -20, -16, -12, -8, -4, 0}));
    EXPECT_EQ(Unpadded(check->GetCaption()), "first line that is l..") << "the first text stays";
    // At the top position 0 the slide timer is still running. It takes one more firing to notice
    // that the way is done and to start the hold timer.
    EXPECT_EQ(session->GetHoldTimer(), nullptr);

    m_tick.Advance(101);
    GUI::CGuiTimer::FrameMove(platform::GetTickCount());
    EXPECT_EQ(session->GetSlideTimer(), nullptr);
    ASSERT_NE(session->GetHoldTimer(), nullptr);
    EXPECT_EQ(session->GetHoldTimer()->GetInterval(), 2000u);
    // 1990 is still inside the 2000 ms of the hold; the further 20 make it 2010, and the reminder
    // gives way to the bar.
    m_tick.Advance(1990);
    GUI::CGuiTimer::FrameMove(platform::GetTickCount());
    EXPECT_EQ(session->GetState(), CChatSession::kReminder);
    m_tick.Advance(20);
    GUI::CGuiTimer::FrameMove(platform::GetTickCount());
    EXPECT_EQ(session->GetState(), CChatSession::kMinimised);
    EXPECT_EQ(session->GetHoldTimer(), nullptr);
    // Column 0 means that the session occupies no column, so the place is free for another
    // reminder.
    EXPECT_EQ(session->GetRemindColumn(), 0);
    EXPECT_TRUE(session->GetMinForm()->GetIsShow());
}

TEST_F(ChatSessionTest, NewWindowsAndBarsTakeFreeGridPlaces)
{
    CChatSession* first = Made(130, {Bob()});
    CChatSession* second = Made(131, {Cid()});
    // The first window takes the first grid place, the second one the next: 33 further right and
    // 20 further down.
    EXPECT_EQ(first->GetChatForm()->GetLeft(), 105);
    EXPECT_EQ(first->GetChatForm()->GetTop(), 90);
    EXPECT_EQ(second->GetChatForm()->GetLeft(), 138);
    EXPECT_EQ(second->GetChatForm()->GetTop(), 110);

    // The first bar was never placed: at (0, 0) it counts for (100, 0).
    second->SetState(CChatSession::kMinimised);
    // Places in a row lie 185 apart: 100, 285 and 470. The first one counts as taken here, so this
    // bar gets the second.
    EXPECT_EQ(second->GetMinForm()->GetLeft(), 285);
    first->SetState(CChatSession::kMinimised);
    EXPECT_EQ(first->GetMinForm()->GetLeft(), 100) << "its own bar does not count";
    CChatSession* third = Made(132, {{9, "Dee", "", 1}});
    third->SetState(CChatSession::kMinimised);
    EXPECT_EQ(third->GetMinForm()->GetLeft(), 470);
    CChatSession* fourth = Made(133, {{10, "Eve", "", 1}});
    fourth->SetState(CChatSession::kMinimised);
    // The three places of the first row are taken now, so the fourth bar starts a new row 20
    // lower.
    EXPECT_EQ(fourth->GetMinForm()->GetLeft(), 100);
    EXPECT_EQ(fourth->GetMinForm()->GetTop(), 20);

    first->GetMinForm()->SetPos(300, 300);
    first->SetState(CChatSession::kOpen);
    first->SetState(CChatSession::kMinimised);
    EXPECT_EQ(first->GetMinForm()->GetLeft(), 300) << "a bar once placed keeps its place";
}

TEST_F(ChatSessionTest, SendingTurnsFacesIntoPicturesAndKeepsTextsWithoutAnId)
{
    // The texts use face number 5, so the sample table must hold at least six faces.
    ASSERT_GT(GUI::g_TextParse.GetFaceCount(), 5);
    CChatSession* session = Made(140, {Bob()});
    GUI::CEdit* edit = ChatEdit(session);
    GUI::CForm* chat = session->GetChatForm();
    // "#05" is a face and goes out as "</05>". Three spaces are a text and are sent as they stand;
    // an empty edit sends nothing.
    for (const char* text : {"ahoy #05", "   ", ""}) {
        edit->SetCaption(text);
        Click(chat, "btnSend");
    }
    // The hot key handler returns whether it took the key. 'x' does the same as the send button
    // and empties the edit.
    EXPECT_FALSE(CChatSession::_OnHotKey(chat, 'q'));
    edit->SetCaption("by key");
    EXPECT_TRUE(CChatSession::_OnHotKey(chat, 'x'));
    EXPECT_EQ(std::string(edit->GetCaption()), "");
    EXPECT_EQ(SentSince(), (std::vector<std::string>{"6407 140 ahoy </05>", "6407 140    ", "6407 140 by key"}));

    // A face goes to the end of the text unless it holds 40 bytes.
    GUI::CGrid* faces = dynamic_cast<GUI::CGrid*>(chat->Find("grdFace"));
    ASSERT_NE(faces, nullptr);
    ASSERT_GE(faces->GetItemCount(), 6);
    Click(chat, "btnBrow");
    EXPECT_TRUE(faces->GetIsShow());
    // Moves over the grid pixel by pixel until the sixth cell is selected, so the test does not
    // depend on the size or spacing of the cells.
    bool found = false;
    for (int y = faces->GetY(); y < faces->GetY2() && !found; ++y)
        for (int x = faces->GetX(); x < faces->GetX2() && !found; ++x)
            found = faces->MouseRun(x, y, 0) && faces->GetSelectIndex() == 5;
    ASSERT_TRUE(found);
    edit->SetCaption("well");
    CChatSession::_OnFaceSelect(faces);
    EXPECT_EQ(std::string(edit->GetCaption()), "well#05");
    EXPECT_FALSE(faces->GetIsShow());
    // At 40 bytes the text has reached the limit for faces and must stay as it is.
    edit->SetCaption(std::string(40, 'a').c_str());
    CChatSession::_OnFaceSelect(faces);
    EXPECT_EQ(std::string(edit->GetCaption()), std::string(40, 'a'));

    // From here on the session has no id: the send button asks for a new session and keeps the
    // text for it.
    NetPCChatSessionLeave(140, kBob);
    edit->SetCaption("later");
    Click(chat, "btnSend");
    EXPECT_EQ(SentSince(), std::vector<std::string>{"6406 Bob"});
    EXPECT_EQ(session->GetPendingText(), "later\n");
    EXPECT_EQ(session->GetLineCount(), 0) << "a line shows when the service sends it back";
}

// The face grid opens at its button's top left: there it lies whole inside
// the chat window, over none of the window's other buttons.
TEST_F(ChatSessionTest, TheFaceGridOpensInsideTheWindowOverNoOtherButton)
{
    CChatSession* session = Made(145, {Bob()});
    GUI::CForm* chat = session->GetChatForm();
    GUI::CGrid* faces = dynamic_cast<GUI::CGrid*>(chat->Find("grdFace"));
    ASSERT_NE(faces, nullptr);
    // The grid gets its place when the button opens it, so its edges are worth reading only after
    // this click.
    Click(chat, "btnBrow");
    ASSERT_TRUE(faces->GetIsShow());
    EXPECT_GE(faces->GetX(), chat->GetX());
    EXPECT_GE(faces->GetY(), chat->GetY());
    EXPECT_LE(faces->GetX2(), chat->GetX2());
    EXPECT_LE(faces->GetY2(), chat->GetY2());
    int buttons = 0;
    for (GUI::CCompent* control : chat->GetAllCompents()) {
        auto* button = dynamic_cast<GUI::CTextButton*>(control);
        // The grid opens on top of its own button, so that one has to overlap.
        if (!button || button->GetName() == "btnBrow")
            continue;
        SCOPED_TRACE(button->GetName());
        ++buttons;
        // Two rectangles are apart if one lies wholly to the left, to the right, above or below
        // the other. Touching edges are allowed.
        EXPECT_TRUE(button->GetX2() <= faces->GetX() || faces->GetX2() <= button->GetX() ||
                    button->GetY2() <= faces->GetY() || faces->GetY2() <= button->GetY());
    }
    // Keeps the loop from passing merely because it found no buttons to compare.
    EXPECT_GE(buttons, 5);
}

TEST_F(ChatSessionTest, AMinimisedUnreadBarFlashesThirteenTimesThenStaysLit)
{
    CChatSession* session = Made(150, {Bob()});
    session->SetState(CChatSession::kMinimised);
    // For a minimised session a new line sets the unread mark but raises no reminder; the bar is
    // the notice.
    NetPCChatSessionSay(150, kBob, "psst");
    ASSERT_TRUE(session->GetUnread());
    EXPECT_EQ(session->GetState(), CChatSession::kMinimised);
    std::vector<uint32_t> colours;
    // Each refresh is one step. Steps 0 to 12 alternate between dark and lit, beginning dark, and
    // from step 13 on the bar stays lit. In the expected value below, the condition covers both
    // parts of the "or" before the "?" applies.
    for (int i = 0; i < 16; ++i) {
        RefreshChatSessionItems();
        colours.push_back(BarColor(session));
    }
    std::vector<uint32_t> expected;
    for (int i = 0; i < 16; ++i)
        expected.push_back(i >= 13 || i % 2 ? 0xffa0a030 : 0xff000000);
    EXPECT_EQ(colours, expected);
    // Opening clears the unread mark. The next refresh restores the plain colour and sets the step
    // counter back to 0.
    Click(session->GetMinForm(), "btnMax");
    RefreshChatSessionItems();
    EXPECT_EQ(BarColor(session), 0xff000000u);
    EXPECT_EQ(session->GetBlink(), 0);
}

TEST_F(ChatSessionTest, TheConversationOutlivesMinimisingButNotCleaning)
{
    CChatSession* session = Made(160, {Bob()});
    NetPCChatSessionSay(160, kBob, "one");
    NetPCChatSessionSay(160, 1, "two");
    GUI::CRichMemo* memo = dynamic_cast<GUI::CRichMemo*>(session->GetChatForm()->Find("memChat"));
    ASSERT_NE(memo, nullptr);
    // Long texts may wrap, so the number of lines is remembered and compared later instead of
    // being fixed here.
    const size_t shown = memo->GetLines().size();
    EXPECT_GE(shown, 4u) << "two speakers and two texts";
    Click(session->GetChatForm(), "btnMin");
    // Closing from the bar hides the session without ending it, so its tree item can still open it
    // with the same content.
    Click(session->GetMinForm(), "btnClose");
    OpenChatSessionByItem(session->GetTreeItem());
    EXPECT_EQ(session->GetState(), CChatSession::kOpen);
    EXPECT_EQ(memo->GetLines().size(), shown);
    EXPECT_EQ(session->GetLineCount(), 2);

    // Cleaning empties the window and the recorded lines alike, so a save afterwards has nothing
    // to write and reports failure.
    Click(session->GetChatForm(), "btnClean");
    EXPECT_TRUE(memo->GetLines().empty());
    EXPECT_EQ(session->GetLineCount(), 0);
    Click(session->GetChatForm(), "btnChat");
    EXPECT_EQ(g_ChatLines.back().strText,
              "Saving failed\xA1\xAD(No message recorded or hardisk space insufficient or invalid folder)");
}

TEST_F(ChatSessionTest, TheTitlesAndTheMemberList)
{
    CChatSession* session = Made(170, {Bob()});
    auto label = [&](GUI::CForm* form, const char* name) {
        return std::string(dynamic_cast<GUI::CLabelEx*>(form->Find(name))->GetCaption());
    };
    // With a single partner the title names him with his motto, between two texts of the string
    // set. The count in "1 in all" leaves the player out.
    EXPECT_EQ(label(session->GetChatForm(), "labName1"), std::string(Text(415)) + "Bob(rum)" + Text(416));
    EXPECT_EQ(label(session->GetChatForm(), "labParty"), "1 in all");
    GUI::CList* list = dynamic_cast<GUI::CList*>(session->GetChatForm()->Find("lstChat"));
    ASSERT_EQ(list->GetItems()->GetCount(), 1);
    auto* row = dynamic_cast<CTextGraph*>(list->GetItems()->GetItem(0)->GetBegin());
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->GetString(), "Bob");
    EXPECT_EQ(row->GetPointer(), session->GetMember(0));

    // A second partner changes the form of the title to a count followed by the names. The session
    // is minimised and opened again so that both the bar's label and the window's title are
    // checked.
    NetPCChatSessionInvite(170, {kCid, "Cidoniaaaaaaaaa", "", 1});
    session->SetState(CChatSession::kMinimised);
    EXPECT_EQ(label(session->GetMinForm(), "labName"), "Talk of 2");
    session->SetState(CChatSession::kOpen);
    EXPECT_EQ(label(session->GetChatForm(), "labName1"),
              ClipTextWithDots("Talk of 2:Bob Cidoniaaaaaaaaa ", 36));
    ASSERT_EQ(list->GetItems()->GetCount(), 2);
    // The list is narrower than the tree: nine letters stay before the dots.
    EXPECT_STREQ(dynamic_cast<CTextGraph*>(list->GetItems()->GetItem(1)->GetBegin())->GetString(), "Cidoniaaa..");
}

TEST_F(ChatSessionTest, TheMemberMenuInvitesAFriend)
{
    CChatSession* session = Made(180, {Bob()});
    GUI::CMenu* menu = GUI::CMenu::FindMenu("ListMouseRight");
    ASSERT_NE(menu, nullptr);
    // This menu expects the member it was opened on, unlike the session item's menu, whose pointer
    // is the session. The cast is needed because GetMember gives a const pointer.
    menu->SetPointer(const_cast<stSessionMember*>(session->GetMember(0)));
    session->GetChatForm()->PopMenu(menu, 200, 200);
    menu->Refresh();
    const int y = menu->GetItemsTop() + 1;
    menu->SetIsShow(true);
    menu->MouseRun(menu->GetX() + 4, y, 0);
    ASSERT_NE(menu->GetSelectItem(), nullptr);
    menu->evtMouseDown(menu, menu->GetX() + 4, y, Vexlor::VL_MOUSE_LDOWN);
    EXPECT_FALSE(menu->GetIsShow());
    EXPECT_EQ(SentSince(), std::vector<std::string>{"6011 Bob"});
}

TEST_F(ChatSessionTest, FriendsDroppedOnAWindowJoinOrWait)
{
    CMember* bob = Friends().Add(kBob, "Bob", "", 1);
    CMember* cid = Friends().Add(kCid, "Cid", "", 1);
    CChatSession* session = Made(190, {Bob()});
    // The window stays open without an id, which is the state in which a drop has to wait.
    NetPCChatSessionLeave(190, kBob);
    GUI::CTreeView* tree = CChat::GetTreeView();
    GUI::CForm* window = session->GetChatForm();
    // Bob is still the partner the window waits for, so dropping him brings a notice in the chat
    // box and no request.
    tree->evtDragEnd(window, tree, Friends().GetTreeNode(), bob->GetTextGraph(), 0, 0, 0);
    EXPECT_EQ(g_ChatLines.back().strText, Text(488));
    EXPECT_TRUE(SentSince().empty());

    // Cid is new, but there is no session to invite him to. A session with Bob is asked for first,
    // and Cid's name is kept until it exists.
    tree->evtDragEnd(window, tree, Friends().GetTreeNode(), cid->GetTextGraph(), 0, 0, 0);
    EXPECT_EQ(SentSince(), std::vector<std::string>{"6406 Bob"});
    EXPECT_EQ(session->GetPendingInvite(), "Cid\n");

    Made(191, {Bob(), Cid()});
    CChatSession* both = FindChatSession(191);
    // Without an item the drop means the whole friends group. Bob and Cid are both in the session
    // already, so nobody is left to invite.
    tree->evtDragEnd(both->GetChatForm(), tree, Friends().GetTreeNode(), nullptr, 0, 0, 0);
    EXPECT_TRUE(SentSince().empty()) << "everyone of the group is in it";
}

TEST_F(ChatSessionTest, ASessionWithoutSomeControlStillWorks)
{
    // Earlier tests may have looked the forms up already. Forgetting them makes the next session
    // run the set-up again, this time with the renamed button.
    ForgetChatSessionForms();
    GUI::CForm* chat = GUI::CFormMgr::I().FindInTemplete("frmChat", kWorldForms);
    GUI::CGuiData* quit = chat->Find("btnQuit");
    ASSERT_NE(quit, nullptr);
    quit->SetName("btnQuitGone");
    CChatSession* session = Made(200, {Bob()});
    // The name goes back as soon as the set-up has run, because the form is shared and other code
    // finds the button by it.
    quit->SetName("btnQuit");
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetMdForm(), nullptr) << "the set-up stopped at the missing button";
    EXPECT_EQ(session->GetMinForm(), nullptr);
    // The player's own session would normally open at once; after the broken set-up it stays
    // hidden.
    EXPECT_EQ(session->GetState(), CChatSession::kHidden);
    NetPCChatSessionSay(200, kBob, "hello");
    // The forms may be null here, and changing the state, receiving lines and refreshing must
    // still work without them.
    for (int state : {CChatSession::kMinimised, CChatSession::kOpen, CChatSession::kHidden})
        EXPECT_TRUE(session->SetState(state));
    RefreshChatSessionItems();
    session->SetUnread(true);
    session->SetState(CChatSession::kMinimised);
    RefreshChatSessionItems();
    LeaveChatSession(session);
    EXPECT_EQ(GetChatSessionCount(), 0);
    EXPECT_EQ(SentSince(), std::vector<std::string>{"6409 200"});
}

// The focus follows the click. The say line had the keys, and the chat box's
// form, brought to the front by that click, lies over the lower part of the
// chat window's edit; a click on the edit there gives the keys to the edit,
// and the typed line goes to the session alone, never out as a local say.
TEST_F(ChatSessionTest, AClickIntoTheWindowsEditTakesTheKeysFromTheSayLine)
{
    // As the world scene's start leaves it: the GUI takes the keys.
    GUI::CFormMgr::I().SetEnabled(true);
    CChatSession* session = Made(100, {Bob()});
    ASSERT_EQ(session->GetState(), CChatSession::kOpen);
    GUI::CForm* box = GUI::CFormMgr::I().FindInTemplete("frmMain800", kWorldForms);
    ASSERT_NE(box, nullptr);
    box->Show();
    // The height is left to the caller because the second click has to land on the part of the
    // edit that the chat box's form covers.
    const auto click = [](const GUI::CGuiData& target, int y) {
        const int x = (target.GetX() + target.GetX2()) / 2;
        GUI::CFormMgr::I().MouseRun(x, y, 0x01 | 0x08);
        GUI::CFormMgr::I().MouseRun(x, y, 0x10);
    };
    auto* say = dynamic_cast<GUI::CEdit*>(box->Find("edtSay"));
    ASSERT_NE(say, nullptr);
    click(*say, (say->GetY() + say->GetY2()) / 2);
    // The say line must really hold the focus first, or the later check would not show that the
    // click took it away.
    ASSERT_EQ(GUI::CCompent::GetActive(), say);

    // The chat window dragged down until its edit lies over the chat box's
    // form, which stands at the bottom of the screen.
    GUI::CForm* window = session->GetChatForm();
    GUI::CEdit* edit = ChatEdit(session);
    // Moves the window so that the edit's lower edge ends 10 pixels below the top of the chat
    // box's form. With the edge at 300 and the form at 500 the window goes down by 210, and the
    // edge lands at 510.
    window->SetPos(window->GetX(), window->GetY() + box->GetY() + 10 - edit->GetY2());
    window->Refresh();
    ASSERT_GT(edit->GetY2(), box->GetY()) << "the edit reaches under the chat box's form";
    // Aims at the middle of the strip where both overlap, which begins at the lower of the two top
    // edges. For a strip from 500 to 510 that is 505.
    click(*edit, (std::max(edit->GetY(), box->GetY()) + edit->GetY2()) / 2);
    EXPECT_EQ(GUI::CCompent::GetActive(), edit);
    // The characters as the keyboard delivers them: to the shared field's
    // window, whose text the focused edit reads back when it is drawn.
    const auto type = [&](const std::string& text) {
        // The cast keeps bytes above 0x7F from being passed on as negative numbers.
        for (char c : text)
            platform::SendMessage(GetEditWindow(), platform::WM_CHAR, static_cast<unsigned char>(c), 0);
        edit->Render();
    };
    type("Still there?");
    EXPECT_STREQ(edit->GetCaption(), "Still there?");
    EXPECT_STREQ(say->GetCaption(), "");
    // Enter, as the program hands the typed character to the GUI.
    GUI::CFormMgr::I().OnChar('\r');
    // SentSince moves m_nSeen and reports session requests alone, so a local say would slip
    // through its list. The old position is kept to search the raw packets for command 1 as well.
    const size_t seen = m_nSeen;
    EXPECT_EQ(SentSince(), (std::vector<std::string>{"6407 100 Still there?"}));
    const std::vector<gixgate::GatePacket> received = m_gate.Received();
    for (size_t i = seen; i < received.size(); ++i)
        EXPECT_NE(received[i].Cmd(), 1) << "a local say went out";
}
