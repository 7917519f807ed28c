/*
 * Drives the chat box from the player's side, with typed lines, keys, clicks and the GM box, and
 * checks the requests that reach a gate, the notices in g_ChatLines and the text left in the say
 * box. A typical test sets the caption, calls SendSay and then SentSince, which sends a marker
 * request and collects the chat requests that came before it. Clock, map entry time and character
 * level are set by hand where sending depends on them.
 */
#include "support/ChatBoxFixture.h"

#include "base/StringSet.h"
#include "engine/VLKeys.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CCombo.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "net/ChatRequests.h"
#include "net/NetIF.h"
#include "platform/Tick.h"
#include "tables/WordFilter.h"
#include "tools/gate/Gate.h"
#include "ui/CBoatMgr.h"
#include "ui/CHeadSay.h"
#include "ui/EnterMapTime.h"
#include "ui/social/CChannelSwitchForm.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

#include "support/GateLink.h"
#include "support/WaitFor.h"

#include <set>

using GUI::CEdit;

namespace {

constexpr int kWorldTemplate = 1;
constexpr uint16_t kMarker = 6400;
// One command for each way a line goes out: 1 local, 6401 trade, 6402 world, 6403 private, 6404
// team, 6405 guild. The marker's 6400 is not among them, so SentSince does not report its own
// request.
const std::set<uint16_t> kChatCommands = {1, 6401, 6402, 6403, 6404, 6405};

// A request as the gate read it: the command and its strings.
struct Sent {
    uint16_t cmd = 0;
    std::vector<std::string> texts;
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& sent)
{
    out << sent.cmd;
    for (const std::string& text : sent.texts)
        out << " \"" << text << "\"";
    return out;
}

// Logs the character in at a gate of the test's own. The gate is a member, so it exists before
// SetUp asks for its port and is destroyed only after TearDown has disconnected.
class ChatInputTest : public ChatBoxFixture {
protected:
    void SetUp() override
    {
        ChatBoxFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be asked
        // for here.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(testsupport::LogInAtGate(m_gate.Port()));
        g_stBoatMgr.SetHuman(m_pMe);
        SetLevel(10);
        m_pMe->SetGMLevel(0);
    }
    void TearDown() override
    {
        CS_Disconnect(0);
        g_stBoatMgr.SetHuman(nullptr);
        SetEnterMapTime(0);
        ChatBoxFixture::TearDown();
    }

    // The combo's row of that text, added when it is missing, chosen as the
    // player chooses it.
    void ChooseRow(const char* text)
    {
        GUI::CList* rows = Combo()->GetList();
        int index = 0;
        // The bound is tested first, so GetItem gets no index past the end. Without a match the
        // index ends at the old count, which is the place of the row added below.
        while (index < rows->GetItems()->GetCount() &&
               std::string(rows->GetItems()->GetItem(index)->GetBegin()->GetString()) != text)
            ++index;
        if (index == rows->GetItems()->GetCount())
            rows->Add(text);
        rows->GetItems()->Select(index);
    }
    GUI::CCombo* Combo() { return dynamic_cast<GUI::CCombo*>(Coze().GetMainList()->GetForm()->Find("cboChannel")); }
    void SetLevel(int level) { m_pMe->GetChaAttr().Set(SChaAttr::kLevel, level); }
    static CEdit* Say() { return Coze().GetSayEdit(); }
    static std::string SayText() { return Say()->GetCaption(); }
    static std::vector<std::string> NoticeTexts()
    {
        std::vector<std::string> texts;
        for (const stChatLine& line : g_ChatLines)
            if (line.nChannel == kChannelNotice)
                texts.push_back(line.strText);
        return texts;
    }

    // The chat requests the gate read since the last call: a marker request
    // goes out behind them, and everything before it has arrived with it.
    std::vector<Sent> SentSince()
    {
        CP_GmSay("marker");
        std::optional<gixgate::GatePacket> marker = m_gate.WaitForCommand(kMarker);
        EXPECT_TRUE(marker);
        std::vector<Sent> sent;
        const std::vector<gixgate::GatePacket> received = m_gate.Received();
        for (size_t i = m_nSeen; i < received.size(); ++i) {
            // A copy, because taking strings out moves the packet's reading position and the list
            // is const.
            gixgate::GatePacket packet = received[i];
            if (!kChatCommands.count(packet.Cmd()))
                continue;
            Sent one{packet.Cmd(), {}};
            // A private line carries two strings and the other kinds one, so strings are read
            // until the fields are used up.
            while (!packet.IsShort() && packet.Consumed() < packet.Fields().size())
                one.texts.push_back(packet.String());
            sent.push_back(one);
        }
        m_nSeen = received.size();
        return sent;
    }

    gixgate::Gate m_gate{testsupport::WithGateAccount()};
    size_t m_nSeen = 0;
};

} // namespace

TEST_F(ChatInputTest, EachTextAndStateSendsItsRequestOrItsRefusal)
{
    platform::ScopedManualTick tick(100000);
    GUI::CTeam* team = GUI::CChat::GetTeamMgr()->GetTeam(GUI::CTeamMgr::kTeam);
    const std::string longName(17, 'n');
    // In a case, sinceEntry is the time in milliseconds since the map was entered, notice the
    // number of the expected text in the string table, with 0 for none, and after what the say box
    // holds once SendSay is done.
    const struct {
        const char* what;
        std::string text;
        int level;
        uint32_t sinceEntry;
        int teamCount;
        bool noChannel;
        std::vector<Sent> sent;
        int notice;
        std::string after;
    } kCases[] = {
        {"private line", "@Bob hi", 10, 70000, 0, false, {{6403, {"Bob", "hi"}}}, 0, "@Bob "},
        {"private without blank", "@Bobhi", 10, 70000, 0, false, {}, 0, "@Bobhi"},
        {"private without message", "@Bob ", 10, 70000, 0, false, {}, 0, "@Bob "},
        {"private to a 17-byte name", "@" + longName + " hi", 10, 70000, 0, false, {}, 0, "@" + longName + " hi"},
        {"prefix alone", "*", 10, 70000, 0, false, {}, 0, "*"},
        {"world at level 9", "*hi", 9, 70000, 0, false, {}, 509, "*"},
        {"world right after entry", "*hi", 10, 0, 0, false, {}, 510, "*"},
        {"world 59,999 ms after entry", "*hi", 10, 59999, 0, false, {}, 510, "*"},
        {"world 60,001 ms after entry", "*hi", 10, 60001, 0, false, {{6402, {"hi"}}}, 0, "*"},
        {"trade at level 9", "^ware", 9, 70000, 0, false, {}, 511, "^"},
        {"trade right after entry", "^ware", 10, 10, 0, false, {}, 512, "^"},
        {"trade later", "^ware", 10, 60001, 0, false, {{6401, {"ware"}}}, 0, "^"},
        {"team without a team", "!go", 10, 70000, 0, false, {}, 513, "!"},
        {"team of one", "!go", 10, 70000, 1, false, {{6404, {"go"}}}, 0, "!"},
        {"guild", "%meet", 10, 70000, 0, false, {{6405, {"meet"}}}, 0, "%"},
        {"local", "plain words", 10, 70000, 0, false, {{1, {"plain words"}}}, 0, ""},
        {"no channel chosen", "plain", 10, 70000, 0, true, {}, 514, "plain"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Five seconds, well over the one-second wait for a repeated local line, separate each
        // case from the one before.
        tick.Advance(5000);
        SetLevel(c.level);
        // The entry time is counted back from the manual clock: in the first case the clock reads
        // 105000, so 70000 ms since entry puts it at 35000. The cases at 59,999 and 60,001 ms lie
        // on either side of the one-minute wait.
        SetEnterMapTime(platform::GetTickCount() - c.sinceEntry);
        team->Clear();
        if (c.teamCount)
            team->Add(2, "Bob", "", 0);
        // Each case compares the whole list of notices, so those of the case before must be gone.
        Coze().Reset();
        if (c.noChannel)
            ChooseRow("no channel");
        Say()->SetCaption(c.text.c_str());
        Coze().SendSay();
        EXPECT_EQ(SentSince(), c.sent);
        const std::vector<std::string> notices = NoticeTexts();
        if (c.notice)
            EXPECT_EQ(notices, std::vector<std::string>{Text(c.notice)});
        else
            EXPECT_TRUE(notices.empty()) << notices.front();
        // World, trade and team lines leave their prefix whether sent or refused, a sent private
        // line leaves its target, and a sent local line leaves nothing. A private line without a
        // proper target or message stays whole.
        EXPECT_EQ(SayText(), c.after);
    }
}

TEST_F(ChatInputTest, ALocalRepeatWaitsASecondUnlessItHeldAFilteredWord)
{
    platform::ScopedManualTick tick(0xFFFFFC00u);
    Say()->SetCaption("same again");
    Coze().SendSay();
    tick.Advance(999);
    Say()->SetCaption("same again");
    Coze().SendSay();
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{Text(508)}) << "within one second, across the wrap";
    // This makes the full 1000 ms since the line that was sent. The refused try at 999 ms did not
    // restart the wait, or the third one would be refused too.
    tick.Advance(1);
    Say()->SetCaption("same again");
    Coze().SendSay();
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{1, {"same again"}}, {1, {"same again"}}}));

    ASSERT_TRUE(AddFilterText(1, "kraken"));
    // The clock stands still between the two sends, so a recognised repeat would be refused. The
    // typed "the kraken wakes" differs from the remembered "the ****** wakes".
    for (int i = 0; i < 2; ++i) {
        Say()->SetCaption("the kraken wakes");
        Coze().SendSay();
    }
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{1, {"the ****** wakes"}}, {1, {"the ****** wakes"}}}))
        << "the filtered text is remembered, so the repeat is not refused";
}

TEST_F(ChatInputTest, SendingOnAChannelSwitchedOffSwitchesItOnAgain)
{
    platform::ScopedManualTick tick(500000);
    SetEnterMapTime(1000);
    Coze().GetMainReader().SetChannel(kChannelWorld, false, false);
    // A channel that is switched off still stores its lines, so this one can appear later.
    Coze().OnWorldSay("Bob", "earlier");
    EXPECT_TRUE(Rows(Coze().GetMainList()).empty());
    Say()->SetCaption("*now");
    Coze().SendSay();
    EXPECT_TRUE(Coze().GetMainReader().IsChannel(kChannelWorld));
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{GetChannelName(kChannelWorld) + Text(500)});
    // The last row is still the earlier line: the send puts no row for "now" into the list.
    EXPECT_EQ(Rows(Coze().GetMainList()).back(), GetChannelTitle(kChannelWorld) + "Bob:earlier") << "rebuilt";
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{6402, {"now"}}}));
}

TEST_F(ChatInputTest, HistoryKeysBrowseTheLinesSaid)
{
    platform::ScopedManualTick tick(100000);
    for (const char* line : {"%first", "%second"}) {
        Say()->SetCaption(line);
        Coze().SendSay();
    }
    int up = 38;
    int down = 40;
    // The first Up after a send gives the newest line, without its "%" prefix. The third Up and
    // the second Down meet the ends of the history and change nothing.
    const std::vector<std::pair<int*, std::string>> kKeys = {{&up, "second"}, {&up, "first"}, {&up, "first"},
                                                             {&down, "second"}, {&down, "second"}};
    for (const auto& [key, shown] : kKeys) {
        Say()->evtKeyDown(Say(), *key);
        EXPECT_EQ(SayText(), shown);
    }

    // Shift with Up or Down is the camera's zoom: what is typed stays.
    Say()->SetCaption("half typed");
    m_app->SetInputActive(true);
    m_app->GetInput().OnKey(Vexlor::DIK_LSHIFT, true);
    for (int* key : {&up, &down}) {
        Say()->evtKeyDown(Say(), *key);
        EXPECT_EQ(SayText(), "half typed");
    }
    m_app->GetInput().OnKey(Vexlor::DIK_LSHIFT, false);
}

TEST_F(ChatInputTest, ARightClickedRowOrAPartnerBecomesTheTarget)
{
    // The old prefix or "@" name goes and the rest stays as the message. In the last case "@Bob "
    // has 5 characters and the message kMaxNum - 4, together one more than kMaxNum, so the message
    // is dropped and only the target is written.
    const struct {
        std::string typed;
        std::string after;
    } kCases[] = {
        {"*fair winds", "@Bob fair winds"},
        {"@Cid see you", "@Bob see you"},
        {"@Cid", "@Bob "},
        {"plain", "@Bob plain"},
        {"*" + std::string(CEdit::kMaxNum - 4, 'x'), "@Bob "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        Say()->SetCaption(c.typed.c_str());
        Coze().SetSayTarget("Bob");
        EXPECT_EQ(SayText(), c.after);
    }

    // Row 0 is the player's own line and row 1 Bob's. The clicks below are all at 0, 0, so the
    // selected row and not the mouse position names the target.
    Coze().OnWorldSay("Me", "mine");
    Coze().OnWorldSay("Bob", "his");
    GUI::CList* rows = Coze().GetMainList();
    Say()->SetCaption("*x");
    rows->GetItems()->Select(0);
    rows->evtMouseEvent(rows, 0, 0, 0x4);
    EXPECT_EQ(SayText(), "*x") << "the own line names nobody";
    rows->GetItems()->Select(1);
    rows->evtMouseEvent(rows, 0, 0, 0x1);
    EXPECT_EQ(SayText(), "*x") << "a left click does nothing";
    rows->evtMouseEvent(rows, 0, 0, 0x4);
    EXPECT_EQ(SayText(), "@Bob x");
}

TEST_F(ChatInputTest, CtrlAndADigitSaysTheExpressionWhateverTheSayBoxHolds)
{
    Say()->SetCaption("*half typed");
    m_app->SetInputActive(true);
    m_app->GetInput().OnKey(Vexlor::DIK_LCONTROL, true);
    EXPECT_TRUE(GUI::CFormMgr::I().OnKeyDown('5'));
    m_app->GetInput().OnKey(Vexlor::DIK_LCONTROL, false);
    EXPECT_EQ(m_pMe->GetHeadSay()->GetFacePic(), GUI::CHeadSay::GetFaceImage(5));
    // The expression travels as a local request, though the say box holds a world line.
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{1, {"***5"}}}));
    EXPECT_EQ(SayText(), "*half typed");
}

TEST_F(ChatInputTest, OnlyAGameMasterSendsFromTheGMBoxAndUnfiltered)
{
    GUI::CForm* gm = GUI::CFormMgr::I().FindInTemplete("frmGM", kWorldTemplate);
    ASSERT_NE(gm, nullptr);
    auto* edit = dynamic_cast<CEdit*>(gm->Find("edtGMSay"));
    // With this word in the filter a filtered line would arrive as "***** at dawn".
    ASSERT_TRUE(AddFilterText(1, "storm"));
    edit->SetCaption("storm at dawn");
    edit->evtEnter(edit);
    // The handler answers through this flag. It is set to true before each call, so a false can
    // only come from the handler.
    bool show = true;
    gm->evtBeforeShow(gm, show);
    EXPECT_FALSE(show);
    m_pMe->SetGMLevel(1);
    show = true;
    gm->evtBeforeShow(gm, show);
    EXPECT_TRUE(show);
    edit->evtEnter(edit);
    EXPECT_EQ(std::string(edit->GetCaption()), "");
    // SentSince cannot serve here, because its marker uses the same command as the GM line.
    std::optional<gixgate::GatePacket> line = m_gate.WaitForCommand(kMarker);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->String(), "storm at dawn") << "the first GM line is the GM's, not a marker";
}

TEST_F(ChatInputTest, PopupsExcludeEachOtherAndThePartnerListClearsItself)
{
    // Both calls enter a partner: the name given here, and for the private line that the player
    // says the receiver, Bob.
    Coze().StartPrivateSay("Ann");
    EXPECT_EQ(SayText(), "@Ann ");
    Coze().OnPersonalSay("Me", "Bob", "hi");
    GUI::CForm* main = Coze().GetMainList()->GetForm();
    auto* card = dynamic_cast<GUI::CTextButton*>(main->Find("btnCard"));
    auto* faceButton = dynamic_cast<GUI::CTextButton*>(main->Find("btnChatFace"));
    auto* cards = dynamic_cast<GUI::CList*>(main->Find("lstCard"));
    auto* faces = main->Find("grdFace");
    ASSERT_TRUE(card && faceButton && cards && faces);

    faceButton->evtMouseClick(faceButton, 0, 0, 0);
    EXPECT_TRUE(faces->GetIsShow());
    card->evtMouseClick(card, 0, 0, 0);
    EXPECT_TRUE(cards->GetIsShow());
    EXPECT_FALSE(faces->GetIsShow()) << "one pop-up at a time";
    EXPECT_EQ(Rows(cards), (std::vector<std::string>{"Ann", "Bob", Text(515)}));
    EXPECT_EQ(cards->GetPointer(), cards->GetItems()->GetItem(2));

    cards->GetItems()->Select(0);
    EXPECT_FALSE(cards->GetIsShow());
    EXPECT_EQ(SayText(), "@Ann ");
    // The clearing row stands behind the names, so two partners put it at index 2.
    cards->GetItems()->Select(2);
    EXPECT_EQ(Coze().GetPartnerHistory().GetCount(), 0) << "the last row empties the partners";
}

TEST_F(ChatInputTest, AChosenFaceGoesIntoTheSayBoxUnlessItWouldOverflow)
{
    GUI::CForm* main = Coze().GetMainList()->GetForm();
    auto* faceButton = dynamic_cast<GUI::CTextButton*>(main->Find("btnChatFace"));
    auto* faces = dynamic_cast<GUI::CGrid*>(main->Find("grdFace"));
    ASSERT_TRUE(faceButton && faces);
    ASSERT_GE(faces->GetItemCount(), 4) << "the sample's ten faces";
    const auto pressFourth = [&] {
        faceButton->evtMouseClick(faceButton, 0, 0, 0);
        ASSERT_TRUE(faces->GetIsShow());
        faces->Refresh();
        // Three pitches past the margin the fourth cell of the first row begins, and 2 more pixels
        // land inside it. Counted from 0 it is face 3, hence "#03" below.
        const int x = faces->GetX() + GUI::CGrid::kDefaultMargin + 3 * faces->GetPitchX() + 2;
        const int y = faces->GetY() + GUI::CGrid::kDefaultMargin + 2;
        faces->MouseRun(x, y, 0x1);
        // The focused edit reads the shared field back, as each frame does.
        Say()->RefreshText();
    };

    Say()->SetCaption("*hi ");
    pressFourth();
    EXPECT_FALSE(faces->GetIsShow());
    EXPECT_EQ(SayText(), "*hi #03");

    // Two characters are left free and a face code such as "#03" needs three, so the text must
    // stay as it is.
    const std::string full(Say()->GetMaxNum() - 2, 'x');
    Say()->SetCaption(full.c_str());
    pressFourth();
    EXPECT_EQ(SayText(), full) << "no room for a face code";
}
