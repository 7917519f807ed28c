// The rich edit control and its document on a form of a started application:
// typing, the editing keys with and without Shift, the layout in rows that
// follow the control, and the blinking caret.
#include "GuiFixture.h"

#include "base/StringSet.h"
#include "gui/controls/CRichEdit.h"
#include "gui/core/CForm.h"
#include "gui/draw/CGuiFont.h"
#include "platform/WinMsg.h"

#include <SDL.h>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// One form with one rich edit on it. The form stands at (40, 60) and the control at (10, 20)
// inside it, so the text starts at (50, 80) on the screen; the tests below use these numbers.
class CRichEditTest : public GuiFixture {
protected:
    void SetUp() override
    {
        Start(800, 600);
        m_form = new CForm("frmRichEdit");
        m_form->SetPos(40, 60);
        m_form->SetSize(300, 200);
        m_edit = new CRichEdit(*m_form);
        m_edit->SetPos(10, 20);
        m_edit->SetSize(200, 100);
        m_edit->AddToForm();
        // The form is refreshed once the control is on it and before Init, so that the control has
        // its place on the screen when it is set up.
        m_form->Refresh();
        m_edit->Init();
    }

    // Hands over one byte at a time, so a double-byte character arrives as two calls. A carriage
    // return in the string makes a line break. OnChar gives false for every byte, used or not.
    void Type(const std::string& bytes)
    {
        for (char c : bytes)
            EXPECT_FALSE(m_edit->OnChar(c));
    }
    // Press and let go of a Shift key as the engine sees it.
    void HoldShift(bool held)
    {
        // The control asks the application for the Shift state, so the key goes through SDL's
        // queue, and a frame has to run before the application sees it.
        SDL_Event event{};
        event.type = held ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = held ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_LSHIFT;
        SDL_PushEvent(&event);
        CGameApp::SetCurTick(++m_tick);
        // The qualified call runs the engine's own frame step and not an override of it; that step
        // is what reads the queue here.
        m_app->VLGameApp::FrameMove(m_tick);
        ASSERT_EQ(m_app->IsShiftPress(), held);
    }
    void Key(int key) { EXPECT_FALSE(m_edit->OnKeyDown(key)); }
    CEditArticle& Doc() { return m_edit->GetArticle(); }
    // The texts of the document's elements, a line break as "\n".
    std::string Texts()
    {
        std::string s;
        // A line break is an element of its own type, so it is told apart by the cast and not by
        // its text.
        for (unsigned i = 0; i < Doc().GetCount(); ++i)
            s += dynamic_cast<CEditControl*>(Doc().GetObj(i)) ? "\n" : Doc().GetObj(i)->GetText();
        return s;
    }
    // Measured in font 0, the expected distance from one row to the next.
    static int LineHeight(const char* text)
    {
        int w = 0;
        int h = 0;
        EXPECT_TRUE(CGuiFont::I().GetFontSize(0, text, w, h));
        return h;
    }

    CForm* m_form = nullptr;
    CRichEdit* m_edit = nullptr;
};

} // namespace

TEST_F(CRichEditTest, TypedLinesBecomeRowsOfOneSentenceEachAtTheControl)
{
    Type("ab\rc");
    ASSERT_EQ(Doc().GetCount(), 4u);
    EXPECT_EQ(Texts(), "ab\nc");
    // The caret is an index between elements: 4 is after a, b, the break and c.
    EXPECT_EQ(Doc().GetCaret(), 4u);
    const CEditLayout& layout = Doc().GetLayout();
    ASSERT_EQ(layout.GetRowCount(), 2);
    const struct {
        const char* text;
        int y;
    } kRows[] = {{"ab", 80}, {"c", 80 + LineHeight("ab")}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kRows[i].text);
        const CEditRow& row = *layout.GetRow(i);
        // The break ends a row but is not placed in it, so each row holds just its sentence.
        ASSERT_EQ(row.GetCount(), 1);
        auto* sentence = dynamic_cast<CEditSentence*>(row.GetPlaced(0));
        ASSERT_NE(sentence, nullptr);
        EXPECT_STREQ(sentence->GetText(), kRows[i].text);
        EXPECT_EQ(sentence->GetX(), 50);
        EXPECT_EQ(sentence->GetY(), kRows[i].y);
    }
    // The source of a sentence is the element of its first character, here the "a".
    EXPECT_EQ(layout.GetRow(0)->GetSource(0), Doc().GetObj(0));

    // The caret stands after the last character, on the second row.
    EXPECT_EQ(m_edit->GetCaret().GetX(), 50 + layout.GetRow(1)->GetWidth());
    EXPECT_EQ(m_edit->GetCaret().GetY(), kRows[1].y);
    // Left from 4 to 3 puts the caret before "c", at the start of the second row. The next one, to
    // 2, lies before the break, which shows as the end of the first row.
    Key(platform::VK_LEFT);
    EXPECT_EQ(m_edit->GetCaret().GetX(), 50);
    Key(platform::VK_LEFT);
    EXPECT_EQ(m_edit->GetCaret().GetX(), 50 + layout.GetRow(0)->GetWidth());
    EXPECT_EQ(m_edit->GetCaret().GetY(), 80);
    Key(platform::VK_HOME);
    EXPECT_EQ(m_edit->GetCaret().GetX(), 50);
    EXPECT_EQ(m_edit->GetCaret().GetY(), 80);

    // Typing in the middle lays the rows out again.
    Key(platform::VK_RIGHT);
    Type("x");
    EXPECT_EQ(Texts(), "axb\nc");
    // Typing puts the element at the caret, index 1, and moves the caret past it.
    EXPECT_EQ(Doc().GetCaret(), 2u);
    EXPECT_STREQ(layout.GetRow(0)->GetPlaced(0)->GetText(), "axb");
}

TEST_F(CRichEditTest, BackspaceAtTheStartAndDeleteOnAnEmptyDocumentDoNothing)
{
    Key(platform::VK_DELETE);
    Key(platform::VK_BACK);
    EXPECT_EQ(Doc().GetCount(), 0u);
    Type("ab");
    Key(platform::VK_HOME);
    // At index 0 there is nothing in front to delete, so both the text and the caret stay.
    Key(platform::VK_BACK);
    EXPECT_EQ(Texts(), "ab");
    EXPECT_EQ(Doc().GetCaret(), 0u);
    Key(platform::VK_DELETE);
    EXPECT_EQ(Texts(), "b");
    Key(platform::VK_END);
    Key(platform::VK_BACK);
    EXPECT_EQ(Texts(), "");
    EXPECT_EQ(Doc().GetCaret(), 0u);
    // Without elements the layout has no row at all, not one empty row.
    EXPECT_EQ(Doc().GetLayout().GetRowCount(), 0);
}

TEST_F(CRichEditTest, ShiftWithTheArrowsSelectsAndBackspaceDeletesTheSelection)
{
    Type("abc");
    HoldShift(true);
    Key(platform::VK_LEFT);
    Key(platform::VK_LEFT);
    // The selection outlasts the Shift key; what ends it is the next key that edits or moves.
    HoldShift(false);
    EXPECT_TRUE(Doc().IsSelecting());
    // The start is where the selection began and the end is the side that moves, so the start can
    // be the larger one. The elements deleted are those from the smaller index up to the larger,
    // here 1 and 2, and the caret goes to the smaller.
    EXPECT_EQ(Doc().GetSelectStart(), 3u);
    EXPECT_EQ(Doc().GetSelectEnd(), 1u);
    Key(platform::VK_BACK);
    EXPECT_EQ(Texts(), "a");
    EXPECT_EQ(Doc().GetCaret(), 1u);
    EXPECT_FALSE(Doc().IsSelecting());
}

TEST_F(CRichEditTest, ArrowsWithoutShiftEndASelectionAtItsStartOrEnd)
{
    const struct {
        const char* what;
        int key;
        // Start and end are meant in the order of selecting, not from left to right: two steps
        // left from 3 give start 3 and end 1, so Left puts the caret at 3 and Right at 1.
        unsigned caret;
    } kCases[] = {{"Left: the start", platform::VK_LEFT, 3}, {"Right: the end", platform::VK_RIGHT, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Doc().Clear();
        Type("abc");
        // The document takes Shift as an argument, so these tests need no key held in the
        // application.
        Doc().OnKeyDown(platform::VK_LEFT, true);
        Doc().OnKeyDown(platform::VK_LEFT, true);
        Doc().OnKeyDown(c.key, false);
        EXPECT_FALSE(Doc().IsSelecting());
        EXPECT_EQ(Doc().GetCaret(), c.caret);
        EXPECT_EQ(Texts(), "abc");
    }
}

TEST_F(CRichEditTest, SelectionKeysMoveOnlyTheSelectionEndWithinTheDocument)
{
    Type("abcd");
    Doc().OnKeyDown(platform::VK_LEFT, false);
    const struct {
        int key;
        unsigned end;
    } kSteps[] = {{platform::VK_END, 4}, {platform::VK_RIGHT, 4}, {platform::VK_HOME, 0}, {platform::VK_LEFT, 0},
                  {platform::VK_RIGHT, 1}};
    // The caret begins at 3 and stays there while the end runs between 0 and 4, the number of
    // elements, and stops at both.
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.key);
        Doc().OnKeyDown(s.key, true);
        EXPECT_EQ(Doc().GetSelectStart(), 3u);
        EXPECT_EQ(Doc().GetSelectEnd(), s.end);
        EXPECT_EQ(Doc().GetCaret(), 3u);
    }
    // Typing replaces the selection.
    Type("x");
    EXPECT_EQ(Texts(), "axd");
    EXPECT_EQ(Doc().GetCaret(), 2u);
    // Enter with a selection only deletes it; Delete too.
    Doc().OnKeyDown(platform::VK_HOME, true);
    Doc().OnKeyDown(platform::VK_RETURN, false);
    EXPECT_EQ(Texts(), "d");
    Doc().OnKeyDown(platform::VK_END, true);
    Doc().OnKeyDown(platform::VK_DELETE, false);
    EXPECT_EQ(Texts(), "");
}

TEST_F(CRichEditTest, ASelectionBeyondTheElementsIsLoggedAndOnlyEnded)
{
    Type("abc");
    Doc().OnKeyDown(platform::VK_HOME, true);
    // DelObj removes elements without touching the selection, so this leaves one element under a
    // selection from 3 to 0. The third call names an index past that element and is refused.
    ASSERT_TRUE(Doc().DelObj(0));
    ASSERT_TRUE(Doc().DelObj(0));
    EXPECT_FALSE(Doc().DelObj(1));
    // The selection no longer fits the document, so Backspace deletes nothing, not even the one
    // element left, writes the numbers to the log and ends the selection.
    Doc().OnKeyDown(platform::VK_BACK, false);
    EXPECT_FALSE(Doc().IsSelecting());
    EXPECT_EQ(Texts(), "c");
    // The log keeps the line without its "msg" mark.
    EXPECT_NE(ReadLog("delselect").find("Size:1, Start:3, End:0\n"), std::string::npos) << ReadLog("delselect");
}

TEST_F(CRichEditTest, TypedBytesBecomeWholeCharacters)
{
    const struct {
        const char* what;
        // One case writes its bytes as two literals side by side, because in a single one the
        // digit would be read as part of the hex escape.
        std::string typed;
        std::string texts;
        // The length of each element in bytes: 2 for a pair, 1 for a byte standing alone. This
        // shows whether two bytes were joined, which the texts alone would not.
        std::vector<int> lengths;
        int pending;
    } kCases[] = {
        {"one letter", "a", "a", {1}, 0},
        {"a GBK pair", "\xB0\xA1", "\xB0\xA1", {2}, 0},
        {"a GBK pair with a low trail byte", "\x81\x40", "\x81\x40", {2}, 0},
        {"a lead byte waits", "\xB0", "", {}, 1},
        {"copy, paste, cut, Backspace, Tab and Esc change nothing", "\x03\x16\x18\x08\x09\x1B", "", {}, 0},
        {"a stray lead byte is dropped", "\xB0"
                                         "1",
         "1",
         {1},
         0},
        {"a stray lead byte before another pair", "\xB0\x7F\xB0\xA1", "\x7F\xB0\xA1", {1, 2}, 0},
        {"bytes that lead nothing stand alone", "\x80\xFF", "\x80\xFF", {1, 1}, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Copying the control onto itself drops a lead byte still waiting. Otherwise the one left
        // by the fourth case would meet the first byte of the next.
        m_edit->CopyFrom(m_edit);
        Doc().Clear();
        Type(c.typed);
        EXPECT_EQ(Texts(), c.texts);
        // The loop below indexes the expected lengths by element, so a wrong count has to stop the
        // test here.
        ASSERT_EQ(Doc().GetCount(), c.lengths.size());
        for (unsigned i = 0; i < Doc().GetCount(); ++i)
            EXPECT_EQ(Doc().GetObj(i)->GetLength(), c.lengths[i]);
        EXPECT_EQ(m_edit->GetPendingBytes(), c.pending);
    }
}

TEST_F(CRichEditTest, AnyTwoBytesLeaveAtMostOneWaiting)
{
    // Second bytes on both sides of where the handling can change, such as 0x3F and 0x40, or 0x7E,
    // 0x7F and 0x80, along with zero, Enter and Esc.
    const unsigned char kSeconds[] = {0x00, 0x0D, 0x1B, 0x3F, 0x40, 0x7E, 0x7F, 0x80, 0x81, 0xA1, 0xFE, 0xFF};
    for (int first = 0; first < 256; ++first)
        for (unsigned char second : kSeconds) {
            Doc().Clear();
            m_edit->CopyFrom(m_edit);
            // The braces build a string of exactly two bytes, so a zero byte is typed too and does
            // not end it.
            Type({static_cast<char>(first), static_cast<char>(second)});
            int length = 0;
            for (unsigned i = 0; i < Doc().GetCount(); ++i)
                length += Doc().GetObj(i)->GetLength();
            ASSERT_LE(m_edit->GetPendingBytes(), 1) << first << " " << int(second);
            // Elements and waiting byte together may not exceed the two bytes typed, so no byte is
            // used twice. Fewer is allowed, since control codes and stray lead bytes are dropped.
            ASSERT_LE(length + m_edit->GetPendingBytes(), 2) << first << " " << int(second);
        }
}

TEST_F(CRichEditTest, CharactersOfOneStyleShareASentenceDrawnInThatStyle)
{
    // The colour applies to what is typed after it; characters already there keep theirs.
    Doc().SetColor(0xFFC00000);
    Type("ab");
    Doc().SetColor(0xFF00C000);
    Type("c");
    const CEditRow& row = *Doc().GetLayout().GetRow(0);
    ASSERT_EQ(row.GetCount(), 2);
    EXPECT_STREQ(row.GetPlaced(0)->GetText(), "ab");
    EXPECT_EQ(static_cast<CEditSentence*>(row.GetPlaced(0))->GetColor(), 0xFFC00000u);
    EXPECT_STREQ(row.GetPlaced(1)->GetText(), "c");
    EXPECT_EQ(static_cast<CEditSentence*>(row.GetPlaced(1))->GetColor(), 0xFF00C000u);
    // The second sentence starts at the third element, so its source index differs from its place
    // in the row.
    EXPECT_EQ(row.GetSource(1), Doc().GetObj(2));
    Frame([&] { m_edit->Render(); });
    const auto texts = CallsOf(VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].colour, 0xFFC00000u);
    EXPECT_EQ(texts[1].colour, 0xFF00C000u);
    EXPECT_EQ(texts[0].x1, 50);
    EXPECT_GT(texts[1].x1, 50);
    EXPECT_EQ(texts[1].x1, static_cast<CEditSentence*>(row.GetPlaced(1))->GetX());
}

TEST_F(CRichEditTest, TheRowsAndTheCaretFollowTheControl)
{
    Type("ab\rc");
    const int secondRow = Doc().GetLayout().GetRow(1)->GetY();
    m_form->SetPos(100, 200);
    // The rows move with the refresh that follows the new position. The form goes from (40, 60) to
    // (100, 200), so everything shifts by 60 and 140: the text from 50 to 110 and from 80 to 220.
    m_form->Refresh();
    auto* first = Doc().GetLayout().GetRow(0)->GetPlaced(0);
    EXPECT_EQ(static_cast<CEditSentence*>(first)->GetX(), 110);
    EXPECT_EQ(static_cast<CEditSentence*>(first)->GetY(), 220);
    EXPECT_EQ(Doc().GetLayout().GetRow(1)->GetY(), secondRow + 140);
    EXPECT_EQ(m_edit->GetCaret().GetY(), secondRow + 140);

    // What is drawn: both sentences where they stand.
    Frame([&] { m_edit->Render(); });
    const auto texts = CallsOf(VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "ab");
    EXPECT_EQ(texts[0].x1, 110);
    EXPECT_EQ(texts[0].y1, 220);
    EXPECT_EQ(texts[1].text, "c");
    EXPECT_EQ(texts[1].y1, secondRow + 140);
}

TEST_F(CRichEditTest, TheCaretBlinksAtTheBlinkTimeByTheFrameTick)
{
    Type("ab");
    const CEditCaret& caret = m_edit->GetCaret();
    EXPECT_EQ(caret.GetBlinkTime(), 530u);
    // The caret's height does not come from the text in the document but from a message in the
    // string set, measured in font 0.
    EXPECT_EQ(caret.GetHeight(), LineHeight(g_StringSet.GetString(CEditCaret::kHeightMessage)));
    EXPECT_GT(caret.GetHeight(), 0);
    const struct {
        uint32_t tick;
        bool shown;
    } kFrames[] = {{5000, true}, {5529, true}, {5530, false}, {6059, false}, {6060, true}};
    // The first frame at 5000 starts the count with the caret shown. It changes once a full 530
    // has passed: 5529 is 529 and still shown, 5530 hides it, and counting from there 6060 shows
    // it again.
    for (const auto& f : kFrames) {
        SCOPED_TRACE(f.tick);
        Frame([&] {
            // The tick has to be set before Render, which decides by it whether the caret is
            // shown.
            CGameApp::SetCurTick(f.tick);
            m_edit->Render();
        });
        EXPECT_EQ(caret.IsVisible(), f.shown);
        const auto fills = CallsOf(VLDrawKind::FillRect);
        const auto sprites = CallsOf(VLDrawKind::Sprite);
        // The text is drawn as text calls, so the only sprite in the frame is the caret.
        ASSERT_EQ(sprites.size(), f.shown ? 1u : 0u);
        if (f.shown) {
            EXPECT_EQ(sprites[0].x1, caret.GetX());
            EXPECT_EQ(sprites[0].y1, caret.GetY());
            EXPECT_EQ(sprites[0].y2 - sprites[0].y1, caret.GetHeight());
            EXPECT_EQ(sprites[0].colour, CEditCaret::kColor);
        }
    }
}

TEST_F(CRichEditTest, CopiesStartEmptyWithTheirOwnCaret)
{
    // The last byte is a lead byte that waits for its second half, so the control has something
    // pending besides its two elements.
    Type("ab\xB0");
    auto* copy = static_cast<CRichEdit*>(m_edit->Clone());
    EXPECT_EQ(copy->GetArticle().GetCount(), 0u);
    EXPECT_NE(&copy->GetCaret(), &m_edit->GetCaret());
    EXPECT_TRUE(copy->GetIsKeyFocus());
    // A form is not a rich edit, so the copy is refused and the waiting byte stays.
    EXPECT_FALSE(copy->CopyFrom(m_form));
    EXPECT_EQ(m_edit->GetPendingBytes(), 1);
    // Copying from another rich edit clears the waiting byte but leaves this control's own
    // document alone: "ab" stays although the source is empty.
    EXPECT_TRUE(m_edit->CopyFrom(copy));
    EXPECT_EQ(m_edit->GetPendingBytes(), 0);
    EXPECT_EQ(Texts(), "ab");
}
