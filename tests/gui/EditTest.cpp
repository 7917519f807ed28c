// The edit box on the shared text field: characters through the field's
// window procedure (the game first, then the field), focus moving between
// edits, the caret, the scroll after the caret and the masked password.
#include "GuiFixture.h"

#include "app/WinWindow.h"
#include "base/GameConfig.h"
#include "scene/CGameScene.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CEditWnd.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "platform/Clipboard.h"
#include "platform/EditControl.h"
#include "platform/Window.h"

#include "support/SavedValue.h"

#include <memory>
#include <string>
#include <vector>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// The callbacks' record in call order. The tests compare the whole list, so an unexpected extra
// callback fails them as surely as an absent one.
std::vector<std::string> g_events;
bool g_bAcceptChars = true;

// Records the caption as it stands during the call, which tells whether evtChange ran before or
// after the edit took the text. The cast holds because MakeEdit sets this callback on CEdit
// objects alone.
void OnChange(CGuiData* pSender) { g_events.push_back("change " + std::string(static_cast<CEdit*>(pSender)->GetCaption())); }
void OnEnter(CGuiData*) { g_events.push_back("enter"); }
// Leaves the character as it is; the returned flag alone decides whether the edit goes on with it.
bool OnKeyChar(CGuiData*, char&) { return g_bAcceptChars; }
void OnButton(CGuiData*, int, int, uint32_t) { g_events.push_back("button"); }

class EditTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        g_events.clear();
        g_bAcceptChars = true;
        // The password test overwrites the clipboard, so the text found here is put back in
        // TearDown.
        m_savedClipboard = platform::GetClipboardText();
        CFormMgr::I().SetEnabled(true);
        // The game takes characters only while a scene runs: the fixture's.
        m_app->SetInputReady(true);
        m_form = MakeForm("frmEdit", 100, 100, 400, 300);
    }
    void TearDown() override
    {
        // The focused control is static state that outlasts a test, so the focus is dropped before
        // the fixture's own teardown.
        CCompent::SetActive(nullptr);
        CFormMgr::I().SetEnabled(false);
        platform::SetClipboardText(m_savedClipboard);
        GuiFixture::TearDown();
    }
    CEdit* MakeEdit(const char* name, int y)
    {
        // The form stands at (100, 100), so y = 10 puts the edit's top at 110. The caret test
        // relies on that and the scroll test on the width of 100.
        auto* edit = MakeControl<CEdit>(m_form, name, 10, y, 100, 20, true);
        edit->evtChange = OnChange;
        edit->Init();
        return edit;
    }
    // A character as the keyboard delivers it: to the shared field's window,
    // which shows it to the game first.
    static void Type(const std::string& bytes)
    {
        // The cast goes through unsigned char because a plain char above 0x7F may be negative and
        // would widen to a huge message parameter.
        for (char c : bytes)
            platform::SendMessage(GetEditWindow(), platform::WM_CHAR, static_cast<unsigned char>(c), 0);
    }
    // One frame of the focused edit: it reads text and caret back.
    static void Draw(CEdit* edit) { edit->Render(); }

    CForm* m_form = nullptr;
    std::string m_savedClipboard;
};

} // namespace

TEST_F(EditTest, TheFieldTakesACharacterAfterTheEditSawTheOldText)
{
    CEdit* edit = MakeEdit("edtName", 10);
    CCompent::SetActive(edit);
    ASSERT_NE(CEditWnd::GetHwnd(), nullptr);
    // No frame runs between the two characters, so the second callback still sees the empty
    // caption, although the field already holds the "a".
    Type("ab");
    EXPECT_EQ(g_events, (std::vector<std::string>{"change ", "change "})) << "evtChange runs before the field";
    EXPECT_STREQ(edit->GetCaption(), "") << "the text shows from the next frame";
    Draw(edit);
    EXPECT_STREQ(edit->GetCaption(), "ab");
    EXPECT_EQ(edit->GetCaretIndex(), 2);
    Type("c");
    EXPECT_EQ(g_events.back(), "change ab");
}

TEST_F(EditTest, EnterClicksTheEnterButtonOrCallsEvtEnterOnlyForText)
{
    CEdit* edit = MakeEdit("edtChat", 10);
    edit->evtEnter = OnEnter;
    CCompent::SetActive(edit);
    Type("\r");
    EXPECT_EQ(g_events, std::vector<std::string>{"change "}) << "an empty text calls no evtEnter";
    Type("hi");
    // Without this frame the caption would still be empty and the last record would read "change "
    // instead of "change hi".
    Draw(edit);
    g_events.clear();
    Type("\r");
    // evtEnter comes before evtChange for the same character.
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter", "change hi"}));

    auto* button = MakeControl<CTextButton>(m_form, "btnSend", 200, 10, 40, 20, false);
    button->evtMouseClick = OnButton;
    // evtEnter stays set, so the next Enter shows that the button takes precedence over it.
    edit->SetEnterButton(button);
    g_events.clear();
    Type("\r");
    EXPECT_EQ(g_events, std::vector<std::string>{"button"}) << "the button, and neither evtEnter nor evtChange";
}

TEST_F(EditTest, RefusedCharactersReachNeitherTheEditNorTheField)
{
    CEdit* edit = MakeEdit("edtAmount", 10);
    edit->SetIsDigit(true);
    CCompent::SetActive(edit);
    const struct {
        const char* typed;
        // Digit mode is wider than the ten digits: the point, the backspace and Enter pass too,
        // and of these six the letter alone is refused.
        bool changes;
    } kChars[] = {{"7", true}, {"x", false}, {".", true}, {"\b", true}, {"5", true}, {"\r", true}};
    for (const auto& c : kChars) {
        SCOPED_TRACE(c.typed);
        // Cleared for each row, so the size below counts the callbacks of one character. Enter
        // also gives 1, as evtEnter is not set yet.
        g_events.clear();
        Type(c.typed);
        EXPECT_EQ(g_events.size(), c.changes ? 1u : 0u);
    }
    Draw(edit);
    EXPECT_STREQ(edit->GetCaption(), "75") << "7 . backspace 5: the letter never went in";

    // Digit mode goes off so that the refusals below can come from evtKeyChar alone.
    edit->SetIsDigit(false);
    edit->evtKeyChar = OnKeyChar;
    edit->evtEnter = OnEnter;
    g_bAcceptChars = false;
    g_events.clear();
    // Enter is offered to evtKeyChar as well, so a refusal there stops it before evtEnter, even
    // though the caption "75" is not empty.
    Type("q\r");
    Draw(edit);
    EXPECT_TRUE(g_events.empty()) << "no Enter handling, no evtChange";
    EXPECT_STREQ(edit->GetCaption(), "75");
}

// The backquote that opens or closes the console comes as a key and a
// character to the focused edit's field, or to the main window when the
// field lacks the focus: the console takes both, the edit and the field get
// nothing, and the next character typed into the field reaches the edit.
TEST_F(EditTest, TheConsolesBackquoteLeavesTheFocusedEditUnchanged)
{
    const testsupport::SavedValue<GameConfig> config{g_Config};
    g_Config.m_btConsole = 1;
    CEdit* edit = MakeEdit("edtSay", 10);
    CCompent::SetActive(edit);
    std::string typed = "hi";
    Type(typed);
    for (const platform::HWND window : {GetEditWindow(), m_app->GetHWND()}) {
        SCOPED_TRACE(window == GetEditWindow() ? "the field" : "the main window");
        // The same key opens the console on the first turn and closes it on the second, so each
        // window's pass ends with the console shut.
        for (const bool shown : {true, false}) {
            SCOPED_TRACE(shown);
            // The keyboard sends a key and then a character for one press. Both are sent here,
            // since a character that slipped through would show up as a backquote in one of the
            // three texts checked below.
            platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_OEM_3, 0);
            platform::SendMessage(window, platform::WM_CHAR, '`', 0);
            EXPECT_EQ(m_app->GetConsole()->IsVisible(), shown);
            Draw(edit);
            EXPECT_EQ(edit->GetCaption(), typed);
            EXPECT_EQ(platform::GetEditBuffer(GetEditWindow())->GetText(), typed);
            EXPECT_EQ(m_app->GetConsole()->GetEditLine(), "");
        }
        // Type sends to the shared field in both passes, so the expected text grows from "hi!" to
        // "hi!!".
        Type("!");
        typed += "!";
        Draw(edit);
        EXPECT_EQ(edit->GetCaption(), typed) << "the next character reaches the edit again";
    }
}

// Both edits share one field. Each keeps its own caption and caret index, and taking the focus
// writes them into the field; a frame of the focused edit reads them back.
TEST_F(EditTest, FocusMovingBetweenEditsKeepsEachTextAndCaret)
{
    CEdit* first = MakeEdit("edtFirst", 10);
    CEdit* second = MakeEdit("edtSecond", 40);
    second->SetCaption("port");
    EXPECT_EQ(second->GetCaretIndex(), 4) << "an unfocused caption puts the caret after the last byte";
    CCompent::SetActive(first);
    Type("harbour");
    Draw(first);
    // Home and Right move the field's caret to 0 and then to 1. The edit learns of it in the frame
    // that follows, and that index is what it restores when the focus returns.
    platform::SendMessage(GetEditWindow(), platform::WM_KEYDOWN, platform::VK_HOME, 0);
    platform::SendMessage(GetEditWindow(), platform::WM_KEYDOWN, platform::VK_RIGHT, 0);
    Draw(first);
    EXPECT_EQ(first->GetCaretIndex(), 1);

    CCompent::SetActive(second);
    EXPECT_EQ(platform::GetEditBuffer(GetEditWindow())->GetText(), "port");
    EXPECT_EQ(CEditWnd::GetSelStart(), 4) << "the field's caret stands where the edit kept it";
    Type("s");
    Draw(second);
    EXPECT_STREQ(second->GetCaption(), "ports");
    CCompent::SetActive(first);
    EXPECT_STREQ(first->GetCaption(), "harbour");
    EXPECT_EQ(CEditWnd::GetSelStart(), 1);
    // The character goes in at the restored index 1 and leaves the caret at 2, which is where
    // "#01" lands further down.
    Type("-");
    Draw(first);
    EXPECT_STREQ(first->GetCaption(), "h-arbour");
    EXPECT_STREQ(second->GetCaption(), "ports");

    second->ReplaceSel("#01");
    Draw(first);
    EXPECT_STREQ(first->GetCaption(), "h-arbour") << "ReplaceSel of an unfocused edit does nothing";
    first->ReplaceSel("#01");
    Draw(first);
    EXPECT_STREQ(first->GetCaption(), "h-#01arbour");
}

TEST_F(EditTest, APasswordDrawsAsterisksAndNeverReachesTheClipboard)
{
    CEdit* password = MakeEdit("edtPassword", 10);
    password->SetIsPassword(true);
    password->SetMaxNum(5);
    CEdit* other = MakeEdit("edtOther", 40);
    CCompent::SetActive(password);
    // A known text on the clipboard, so a copy or cut that got through would replace it.
    platform::SetClipboardText("clip");
    Type("abc");
    Draw(password);
    // Control characters stand for the shortcuts: \x01 is Ctrl+A, and \x03 and \x18 below are
    // Ctrl+C and Ctrl+X.
    Type(std::string(1, '\x01'));
    platform::SendMessage(GetEditWindow(), platform::WM_KEYDOWN, platform::VK_HOME, 0);
    Type("\x03\x18");
    EXPECT_EQ(platform::GetClipboardText(), "clip") << "no copy, no cut";
    Frame([&] { password->Render(); });
    auto texts = CallsOf(VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "***");

    // The focus change replaces the field's content with the other edit's empty text, so the
    // password does not stay behind in the shared field.
    CCompent::SetActive(other);
    EXPECT_EQ(platform::GetEditBuffer(GetEditWindow())->GetText(), "") << "another edit's text only";
    EXPECT_STREQ(password->GetCaption(), "abc") << "the edit keeps its own copy";
    CCompent::SetActive(nullptr);
    EXPECT_EQ(platform::GetEditBuffer(GetEditWindow())->GetText(), "");
    Type("x");
    // "clip" giving way to an empty text is the sign that the copy went through; nothing has been
    // selected since the field was emptied.
    Type("\x03");
    EXPECT_EQ(platform::GetClipboardText(), "") << "with the password gone, copying works again";

    // 16 characters against a maximum of 5.
    password->SetCaption("longer than five");
    Frame([&] { password->Render(); });
    texts = CallsOf(VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "*****") << "never more than the maximum length";
}

TEST_F(EditTest, AutoScrollKeepsTheCaretInsideTheBoxByTheWidthOfS)
{
    CEdit* edit = MakeEdit("edtScroll", 10);
    edit->SetIsAutoScroll(true);
    edit->SetMaxNum(100);
    CCompent::SetActive(edit);
    Type(std::string(30, 'S'));
    // The scroll follows the caret read back in the frame before.
    CEditWnd::SetSel(20, 20);
    Draw(edit);
    Draw(edit);
    const int c = CGuiFont::I().GetWidth("S");
    ASSERT_GT(c, 0);
    // The caret ends 5 pixels inside the right edge of the 100 pixel box. With an S of 6 pixels
    // the caret is at 120 and the offset 25, so it is drawn at 95.
    EXPECT_EQ(edit->GetScrollOffset(), c * 20 - 100 + 5);
    CEditWnd::SetSel(3, 3);
    Draw(edit);
    Draw(edit);
    // Now the caret lies left of the visible part, so the offset moves back to the caret itself:
    // 18 with an S of 6 pixels.
    EXPECT_EQ(edit->GetScrollOffset(), c * 3);
    edit->SetIsAutoScroll(false);
    Draw(edit);
    EXPECT_EQ(edit->GetScrollOffset(), 0);
}

TEST_F(EditTest, TheCaretBlinksEveryFiveFramesOnlyInTheFocusedEdit)
{
    CEdit* edit = MakeEdit("edtBlink", 10);
    CEdit* other = MakeEdit("edtQuiet", 40);
    CCompent::SetActive(edit);
    // Counts the changes of the static caret flag, starting from the state it finds, so a call
    // need not know whether the caret is on or off.
    const auto flipsOver = [](int frames, CEdit* drawn) {
        int flips = 0;
        bool last = CEdit::GetIsCaretVisible();
        for (int frame = 0; frame < frames; ++frame) {
            drawn->Render();
            flips += CEdit::GetIsCaretVisible() != last;
            last = CEdit::GetIsCaretVisible();
        }
        return flips;
    };
    EXPECT_EQ(flipsOver(10, other), 0) << "an unfocused edit draws no caret";
    EXPECT_EQ(flipsOver(10, edit), 2);
    // The ten frames before ended on a flip. C++ may evaluate the two calls in either order, and
    // the sum is the same both ways.
    EXPECT_EQ(flipsOver(4, edit) + flipsOver(1, edit), 1) << "five frames, one flip";
    EXPECT_EQ(CEdit::GetCaretY(), 110 + 2);
}

TEST_F(EditTest, TheSharedFieldIsWrittenAndReadWithinItsBuffer)
{
    // 600 two-byte characters make 1200 bytes, more than the field holds.
    std::string pairs;
    for (int i = 0; i < 600; ++i)
        pairs += "\xD6\xD0";
    CEditWnd::SetText(pairs.c_str());
    // The field has room for 1023 bytes, which would split a pair, so 511 whole pairs remain.
    EXPECT_EQ(platform::GetEditBuffer(GetEditWindow())->GetText().size(), 1022u)
        << "cut to the buffer before the pair that would not fit";
    EXPECT_EQ(std::string(CEditWnd::GetText()).size(), 999u);
    CEditWnd::SetText(nullptr);
    EXPECT_STREQ(CEditWnd::GetText(), "");

    CEdit* edit = MakeEdit("edtLong", 10);
    CCompent::SetActive(edit);
    // The single "x" shifts the pairs by one byte: 1 + 511 * 2 = 1023 now fills the field exactly,
    // while the caption stops at its own limit, 1 + 499 * 2 = 999.
    edit->SetCaption(("x" + pairs).c_str());
    EXPECT_EQ(std::string(edit->GetCaption()).size(), 999u);
    EXPECT_EQ(edit->GetCaretIndex(), 1023) << "the caret after the last whole character written";
}
