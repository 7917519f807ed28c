/*
 * Feeds chat messages straight into the chat form's handlers and checks where each one ends up:
 * the shared store g_ChatLines, the rows of the main or notice list, the bubble over a head, or
 * the notice box. The store and the lists are checked apart, because a hidden or cut row can still
 * be stored. A second fixture starts the program itself, to check that a missing control stops the
 * start.
 */
#include "support/ChatBoxFixture.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CCombo.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CScroll.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "net/ActionRequests.h"
#include "net/NetIF.h"
#include "tools/gate/Gate.h"
#include "ui/CHeadSay.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

#include "support/GateLink.h"
#include "support/Pictures.h"
#include "support/TextLines.h"

#include <algorithm>

using GUI::CList;
using testsupport::ReadLog;

namespace {

GUI::CCozeForm& Coze() { return *GUI::CCozeForm::GetInstance(); }

class CCozeFormTest : public ChatBoxFixture {
protected:
    CList* Main() { return Coze().GetMainList(); }
    CList* Notices() { return Coze().GetNoticeList(); }
    // Returns the bare texts of one channel, oldest first. Titles and sender names belong to the
    // list rows, so expectations here leave them out.
    static std::vector<std::string> Stored(int channel)
    {
        std::vector<std::string> texts;
        for (const stChatLine& line : g_ChatLines)
            if (line.nChannel == channel)
                texts.push_back(line.strText);
        return texts;
    }
};

} // namespace

TEST_F(CCozeFormTest, AnExpressionCodeShowsOverTheHeadAndAddsNoLine)
{
    GUI::CHeadSay& head = *m_pBob->GetHeadSay();
    Coze().OnRoadSay(m_pBob, "***3");
    EXPECT_EQ(head.GetFacePic(), GUI::CHeadSay::GetFaceImage(3));
    EXPECT_EQ(head.GetItem(), nullptr) << "no bubble";
    EXPECT_TRUE(g_ChatLines.empty());

    // Two digits or a space after the stars make no expression code, so both texts are treated as
    // speech: each gets a bubble and a stored line.
    for (const char* plain : {"***10", "*** 3"}) {
        SCOPED_TRACE(plain);
        Coze().OnRoadSay(m_pBob, plain);
        ASSERT_NE(head.GetItem(), nullptr);
        EXPECT_EQ(std::string(head.GetItem()->GetString()), std::string("Bob:") + plain);
        EXPECT_EQ(Stored(kChannelLocal).back(), plain);
    }
    // Plain speech leaves the earlier face picture in place.
    EXPECT_EQ(head.GetFacePic(), GUI::CHeadSay::GetFaceImage(3));
    EXPECT_EQ(Rows(Main()).back(), GetChannelTitle(kChannelLocal) + "Bob:*** 3");
    // A line without a character is dropped, so the local channel still holds just the two plain
    // texts.
    Coze().OnRoadSay(nullptr, "lost");
    EXPECT_EQ(Stored(kChannelLocal).size(), 2u);
}

TEST_F(CCozeFormTest, BubblesOfMoreThanThirtyTwoBytesSplitAfterTheName)
{
    GUI::CHeadSay& head = *m_pBob->GetHeadSay();
    // The name counts towards the limit: "Bob:" is 4 bytes, and 4 + 28 = 32 just fits.
    Coze().OnRoadSay(m_pBob, std::string(28, 'a').c_str());
    ASSERT_NE(head.GetItem(), nullptr);
    EXPECT_EQ(head.GetItem()->GetLineCount(), 1) << "32 bytes stay one line";
    EXPECT_EQ(head.GetItem()->GetColor(), GetChannelColor(kChannelLocal));

    // One byte more gives 33. The break then comes right after the name, and the text keeps its 29
    // bytes together on the second line.
    Coze().OnRoadSay(m_pBob, (std::string(28, 'b') + "#").c_str());
    GUI::CItemEx* bubble = head.GetItem();
    ASSERT_NE(bubble, nullptr);
    EXPECT_GT(bubble->GetLineCount(), 1) << "33 bytes";
    EXPECT_EQ(bubble->GetLine(0), "Bob:");
    EXPECT_EQ(bubble->GetLine(1), std::string(28, 'b') + "#");
}

TEST_F(CCozeFormTest, ALongLineBecomesIndentedRowsWithAYellowTitle)
{
    const std::string title = GetChannelTitle(kChannelWorld) + "B:";
    // Pads the text so that title and text make exactly 100 bytes. The first row takes 44, and
    // each further row takes up to 38 behind six spaces, which gives 44 + 38 + 18.
    const std::string text(100 - title.size(), 'x');
    Coze().OnWorldSay("B", text.c_str());
    const std::vector<std::string> rows = Rows(Main());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (title + text).substr(0, 44));
    EXPECT_EQ(rows[1], "      " + std::string(38, 'x'));
    EXPECT_EQ(rows[2], "      " + std::string(100 - 44 - 38, 'x'));
    GUI::CItemEx* first = Row(Main(), 0);
    // The coloured prefix covers the channel title only. The sender's name after it has the
    // channel's colour, and continuation rows have no prefix at all.
    EXPECT_EQ(first->GetPrefixLength(), static_cast<int>(GetChannelTitle(kChannelWorld).size()));
    EXPECT_EQ(first->GetPrefixColor(), 0xFFFFFF00u);
    EXPECT_EQ(first->GetColor(), GetChannelColor(kChannelWorld));
    EXPECT_EQ(first->GetName(), "B");
    EXPECT_EQ(first->GetHeight(), 18);
    EXPECT_EQ(Row(Main(), 1)->GetPrefixLength(), 0);

    Coze().AddSysInfo("saved");
    EXPECT_EQ(Rows(Notices()).back(), GetChannelTitle(kChannelNotice) + "saved");
    EXPECT_EQ(Row(Notices(), Notices()->GetItems()->GetCount() - 1)->GetPrefixLength(), 6);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), GetChannelTitle(kChannelNotice) + "saved"), 0)
        << "notices only in their own list";
}

TEST_F(CCozeFormTest, TheListKeepsTheNewestTwoHundredRowsAndTheStoreItsLines)
{
    const std::string title = GetChannelTitle(kChannelWorld) + "B:";
    const std::string threeRows(100 - title.size(), 'y');
    // Each line is 100 bytes and fills three rows, so 67 lines make 201. The leading digit
    // replaces one 'y', which keeps the length unchanged.
    for (int i = 0; i < 67; ++i)
        Coze().OnWorldSay("B", (std::to_string(i % 10) + threeRows.substr(1)).c_str());
    EXPECT_EQ(Main()->GetItems()->GetCount(), 200) << "201 rows cut to 200";
    EXPECT_EQ(Stored(kChannelWorld).size(), 67u);
    EXPECT_EQ(Rows(Main()).front(), "      " + std::string(38, 'y')) << "the first row of the oldest line went";
    EXPECT_EQ(Main()->GetItems()->GetFirstShowRow() + Main()->GetItems()->GetShowCount() >= 200u, true)
        << "the list follows its newest row";
}

TEST_F(CCozeFormTest, PrivateLinesEchoRefuseAndAnswerWhileSwitchedOff)
{
    // This text is the refusal marker. Coming back as the echo of an own message it leaves no
    // trace, whereas an ordinary echo is shown as "<To Bob>" and makes Bob the current partner.
    Coze().OnPersonalSay("Me", "Bob", "{x}*");
    EXPECT_TRUE(g_ChatLines.empty()) << "the own refusal marker is never shown";
    Coze().OnPersonalSay("Me", "Bob", "hello");
    EXPECT_EQ(Rows(Main()).back(), GetChannelTitle(kChannelPrivate) + "<To Bob>:hello");
    EXPECT_EQ(Coze().GetPartnerHistory().GetCurrent(), "Bob");

    // A marker from somebody else becomes a notice with the sender's name between two texts. It is
    // not stored as a private line, so "hello" remains the only one.
    Coze().OnPersonalSay("Ann", "Me", "{x}*");
    EXPECT_EQ(Stored(kChannelNotice).back(), std::string(Text(505)) + "Ann" + Text(506));
    EXPECT_EQ(Stored(kChannelPrivate).size(), 1u);

    // The automatic refusal goes out as a packet, so a live connection is needed before the
    // channel is switched off.
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    ASSERT_TRUE(CS_Connect("127.0.0.1", gate.Port(), 3000));
    ASSERT_TRUE(testsupport::PumpLinkUntil([] {
        return g_pNetIF->IsConnected();
    }));
    Coze().GetMainReader().SetChannel(kChannelPrivate, false, false);
    Coze().OnPersonalSay("Cid", "Me", "psst");
    EXPECT_EQ(Stored(kChannelPrivate).back(), "psst") << "stored while hidden";
    EXPECT_EQ(Coze().GetPartnerHistory().GetCount(), 1) << "Cid does not become a partner";
    std::optional<gixgate::GatePacket> answer = gate.WaitForCommand(6403);
    ASSERT_TRUE(answer);
    // The two reads take the strings in packet order: first the name of the one being refused,
    // then the marker.
    EXPECT_EQ(answer->String(), "Cid");
    EXPECT_EQ(answer->String(), "{x}*");
    CS_Disconnect(0);

    Coze().GetMainReader().SetChannel(kChannelPrivate, true, false);
    // The hidden line had no row, so the rows are built again from the store under the changed
    // filter.
    Coze().RebuildList();
    EXPECT_EQ(Rows(Main()).back(), GetChannelTitle(kChannelPrivate) + "<From Cid>:psst") << "visible once on";
}

TEST_F(CCozeFormTest, TeamLinesComeFromTheTeamListOrTheOwnCharacter)
{
    // The team list supplies the speaker's name. Id 2 is unknown until Bob is added below, so this
    // line is dropped instead of shown without a name.
    Coze().OnTeamSay(2, "who am I");
    EXPECT_TRUE(Stored(kChannelTeam).empty()) << "not in the team: dropped";
    GUI::CChat::GetTeamMgr()->GetTeam(GUI::CTeamMgr::kTeam)->Add(2, "Bob", "", 0);
    Coze().OnTeamSay(2, "to port");
    // Id 1 was never added to the team list; it is the own character, and the name comes from
    // there.
    Coze().OnTeamSay(1, "aye");
    EXPECT_EQ(Stored(kChannelTeam), (std::vector<std::string>{"to port", "aye"}));
    EXPECT_EQ(Rows(Main()).back(), GetChannelTitle(kChannelTeam) + "Me:aye");
}

TEST_F(CCozeFormTest, ASystemLineIsANoticeBoxAndNoStoredLine)
{
    Coze().OnSystemSay("gm", "storm ahead");
    EXPECT_TRUE(g_ChatLines.empty());
    ASSERT_EQ(m_app->GetNoticeBox().GetLineCount(), 1);
    EXPECT_EQ(m_app->GetNoticeBox().GetLine(0).text, std::string(Text(507)) + "storm ahead");
    EXPECT_EQ(m_app->GetNoticeBox().GetLine(0).color, GetChannelColor(kChannelSystem));
}

TEST_F(CCozeFormTest, DraggingTheMainHandleResizesWithinItsLimits)
{
    CList* main = Main();
    CList* notices = Notices();
    // Top 300 and height 100 put the lower edge at 400. Dragging must keep that edge fixed and
    // move only the top.
    main->SetPos(main->GetLeft(), 300);
    main->SetSize(main->GetWidth(), 100);
    main->Refresh();
    auto* handle = dynamic_cast<GUI::CDragTitle*>(main->GetForm()->Find("drpTitle"));
    ASSERT_NE(handle, nullptr);
    GUI::CDrag* drag = handle->GetDrag();
    ASSERT_NE(drag->evtMouseDragBegin, nullptr);
    // The handlers are called directly with the drag offset set by hand, so no mouse input is
    // needed. Begin has to come before the first move.
    drag->evtMouseDragBegin(handle, 0, 0, 0);

    // Dragging up by 300 would make the height 100 + 300 = 400. A size beyond the limit is
    // ignored, not cut down to 280.
    GUI::CDrag::SetDragY(-300);
    drag->evtMouseDragMove(handle, 0, 0, 0);
    EXPECT_EQ(main->GetHeight(), 100) << "400 is above 280";
    // Up by 100 gives height 200 and top 200, so the lower edge is still 400. The notice list ends
    // where the main list begins, and the handle sits 4 above it.
    GUI::CDrag::SetDragY(-100);
    drag->evtMouseDragEnd(handle, 0, 0, 0);
    EXPECT_EQ(main->GetHeight(), 200);
    EXPECT_EQ(main->GetTop(), 200);
    EXPECT_EQ(notices->GetTop() + notices->GetHeight(), 200) << "the notice list rides on top";
    EXPECT_EQ(handle->GetTop(), 196);
    // The offset is static and would otherwise carry over into later tests.
    GUI::CDrag::SetDragY(0);
}

TEST_F(CCozeFormTest, ResetEmptiesTheBoxButKeepsTheFilter)
{
    // One channel is switched off so that the filter differs from a fully open one, and its
    // survival can be seen after the reset.
    Coze().GetMainReader().SetChannel(kChannelWorld, false, false);
    Coze().OnWorldSay("B", "hidden");
    Coze().OnGuildSay("G", "shown");
    Coze().GetSaidHistory().Add("said");
    Coze().GetSayEdit()->SetCaption("typed");
    Coze().GetChatOnCheck()->SetIsChecked(true);
    Coze().Reset();
    EXPECT_TRUE(g_ChatLines.empty());
    EXPECT_TRUE(Rows(Main()).empty());
    EXPECT_EQ(Coze().GetSaidHistory().GetCount(), 0);
    EXPECT_FALSE(Coze().GetChatOnCheck()->GetIsChecked());
    EXPECT_FALSE(Coze().GetMainReader().IsChannel(kChannelWorld)) << "the filter holds";
    EXPECT_EQ(Coze().GetCurChannel(), kChannelLocal) << "row 0 of the combo is the local channel";
    EXPECT_EQ(std::string(Coze().GetSayEdit()->GetCaption()), "");
}

TEST_F(CCozeFormTest, TheMouseIsNotFreeOverAShownScrollBar)
{
    for (int i = 0; i < 40; ++i)
        Coze().OnWorldSay("B", "line");
    GUI::CScroll* scroll = Main()->GetScroll();
    ASSERT_TRUE(scroll && scroll->IsShowAndEnabled()) << "a full list shows its bar";
    int x = (scroll->GetX() + scroll->GetX2()) / 2;
    int y = (scroll->GetY() + scroll->GetY2()) / 2;
    // The bar's position is in interface units, but IsMouseFree takes screen units, so the centre
    // is divided by the scale. If 1000 screen units were 800 interface units, the scale would be
    // 0.8 and 400 would become 500.
    const float scaleX = GUI::CGuiRender::I().ScreenToUIX(1000.0f) / 1000.0f;
    x = static_cast<int>(x / scaleX);
    y = static_cast<int>(y / scaleX);
    EXPECT_FALSE(Coze().IsMouseFree(x, y));
    EXPECT_TRUE(Coze().IsMouseFree(0, 0));
}

TEST_F(CCozeFormTest, InsertTextAppendsToTheSayBoxWithinItsMaximum)
{
    // With no active control, inserted text still goes to the say box.
    GUI::CCompent::SetActive(nullptr);
    Coze().GetSayEdit()->SetCaption("at ");
    Coze().InsertText("12,34");
    EXPECT_EQ(std::string(Coze().GetSayEdit()->GetCaption()), "at 12,34");
    // The box already holds 8 characters, so kMaxNum more cannot fit. The whole insertion is
    // refused; nothing is cut to fill the rest.
    Coze().InsertText(std::string(GUI::CEdit::kMaxNum, 'z').c_str());
    EXPECT_EQ(std::string(Coze().GetSayEdit()->GetCaption()), "at 12,34") << "too long: unchanged";
}

TEST_F(CCozeFormTest, OneFrameDrawsTheRowsInTheirColours)
{
    constexpr int kWorldTemplate = 1;
    ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kWorldTemplate));
    Main()->GetForm()->Show();
    Coze().OnGuildSay("G", "ahoy");
    // Recording must be on before the frame is rendered, and the calls are searched before it is
    // switched off again.
    Vexlor::g_Render.GetRecorder().Enable(true);
    m_app->Render();
    const auto& calls = Vexlor::g_Render.GetRecorder().GetCalls();
    const bool drawn = std::any_of(calls.begin(), calls.end(), [](const Vexlor::VLDrawCall& call) {
        // Text and colour must match in the same draw call, so the row drawn in another channel's
        // colour does not count.
        return call.kind == Vexlor::VLDrawKind::Text && call.text.find("G:ahoy") != std::string::npos &&
               call.colour == GetChannelColor(kChannelGuild);
    });
    Vexlor::g_Render.GetRecorder().Enable(false);
    EXPECT_TRUE(drawn);
}

// Builds on the plain fixture because the test calls Start itself, once for every broken form
// file.
class CCozeFormInitTest : public GameUIFixture {};

TEST_F(CCozeFormInitTest, AnyMissingControlStopsTheStart)
{
    const char* kControls[] = {"edtGMSay", "edtSay",    "cboChannel", "lstOnSay", "lstOnSaySystem", "drpTitle",
                               "drpTitleSystem", "chkChatOn", "btnCard", "lstCard", "btnChatFace", "grdFace",
                               "btnBrow",  "grdHeart",  "btnAction",  "grdAction"};
    const std::string sample = testsupport::ReadFile("scripts/lua/forms/main.tlu");
    for (const char* control : kControls) {
        SCOPED_TRACE(control);
        // The quotes are part of the search, so "drpTitle" does not also hit "drpTitleSystem".
        // Renaming the control makes the form's lookup fail.
        EditSample("scripts/lua/forms/main.tlu", std::string("\"") + control + "\"", "\"gone\"");
        EXPECT_FALSE(Start());
        // The logged message names file, form and control. Only edtGMSay is expected under frmGM
        // in coze.tlu; the other fifteen belong to frmMain800 in main.tlu.
        const std::string form = std::string(control) == "edtGMSay" ? "frmGM" : "frmMain800";
        const std::string file = std::string(control) == "edtGMSay" ? "coze.tlu" : "main.tlu";
        EXPECT_NE(ReadLog("gui").find(FormatMessageText(Text(578), file.c_str(), form.c_str(), control)),
                  std::string::npos);
        EXPECT_EQ(Coze().GetMainList(), nullptr) << "a failed start keeps no control";
        // Stopping and writing the sample back leaves one control missing per round, and the whole
        // file for the final start.
        Stop();
        testsupport::WriteFile("scripts/lua/forms/main.tlu", sample);
    }
    ASSERT_TRUE(Start()) << "the whole sample starts";
    EXPECT_NE(Coze().GetMainList(), nullptr);
}
