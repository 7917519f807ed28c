/*
 * Drives the edit buffer directly with characters and keys, then through window messages sent to
 * an "Edit" window. Offsets, caret positions and limits are counted in bytes, yet edits must act
 * on whole GBK characters, so most cases place a two-byte character where a bytewise edit would
 * split it. The clipboard and the key state outlive a single buffer, so tests that change them put
 * them back.
 */
#include "platform/Clipboard.h"
#include "platform/EditControl.h"
#include "platform/KeyState.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// "中" and "文" in GBK.
const std::string kZhong = "\xD6\xD0";
const std::string kWen = "\xCE\xC4";

void Type(EditBuffer& edit, const std::string& bytes)
{
    // Characters arrive one byte at a time, so a GBK character takes two OnChar calls. The cast
    // keeps bytes such as 0xD6 from turning negative where char is signed.
    for (char c : bytes)
        edit.OnChar(static_cast<unsigned char>(c));
}

} // namespace

TEST(EditBuffer, TypingInsertsWholeCharactersAndBackspaceRemovesOneCharacter)
{
    EditBuffer edit;
    Type(edit, "a" + kZhong + "b");
    EXPECT_EQ(edit.GetText(), "a" + kZhong + "b");
    EXPECT_EQ(edit.GetCaret(), 4u);
    edit.OnKeyDown(VK_LEFT, false);
    EXPECT_EQ(edit.GetCaret(), 3u);
    edit.OnKeyDown(VK_LEFT, false);
    EXPECT_EQ(edit.GetCaret(), 1u);
    // The caret is at 1, before the two-byte character, and one Delete removes both its bytes.
    edit.OnKeyDown(VK_DELETE, false);
    EXPECT_EQ(edit.GetText(), "ab");
    edit.OnKeyDown(VK_END, false);
    // Backspace follows the two bytes of one character and must take both away.
    Type(edit, kWen + "\x08");
    EXPECT_EQ(edit.GetText(), "ab");
    // Return, Escape and Tab reach OnChar as characters but must not enter the text.
    Type(edit, "\x0d\x1b\x09");
    EXPECT_EQ(edit.GetText(), "ab");
}

TEST(EditBuffer, SelectionSnapsToCharacterStartsAndIsReplacedAsAWhole)
{
    EditBuffer edit;
    edit.SetText("x" + kZhong + kWen + "y");
    // The text is 6 bytes with characters starting at 0, 1, 3 and 5. An offset inside a character
    // moves back to its start, so 2..4 becomes 1..3. An end of -1 or beyond the text becomes 6,
    // and a reversed pair is put in order.
    const struct {
        long start, end;
        size_t selStart, selEnd;
    } kCases[] = {{0, 2, 0, 1}, {2, 4, 1, 3}, {1, -1, 1, 6}, {4, 100, 3, 6}, {3, 1, 1, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        edit.SetSel(c.start, c.end);
        EXPECT_EQ(edit.GetSelStart(), c.selStart);
        EXPECT_EQ(edit.GetSelEnd(), c.selEnd);
    }
    edit.SetSel(1, 3);
    edit.ReplaceSel("#01");
    EXPECT_EQ(edit.GetText(), "x#01" + kWen + "y");
    EXPECT_EQ(edit.GetCaret(), 4u);
}

TEST(EditBuffer, LimitKeepsInsertionsWithinItWithoutSplittingACharacter)
{
    EditBuffer edit;
    edit.LimitText(4);
    // After "abc" the two-byte character would make 5 bytes, so it is refused whole; "d" still
    // fits as the fourth.
    Type(edit, "abc" + kZhong + "d");
    EXPECT_EQ(edit.GetText(), "abcd");
    edit.SetText("");
    // This is 5 bytes against a limit of 4. Cutting at 4 would split the last character, so only 3
    // bytes go in.
    edit.ReplaceSel("a" + kZhong + kWen);
    EXPECT_EQ(edit.GetText(), "a" + kZhong);
    edit.LimitText(0);
    EXPECT_EQ(edit.GetLimit(), EditBuffer::kMaxLimit);
}

TEST(EditBuffer, ShiftArrowsExtendTheSelectionAndHomeEndMove)
{
    EditBuffer edit;
    Type(edit, "ab" + kZhong);
    edit.OnKeyDown(VK_LEFT, true);
    edit.OnKeyDown(VK_LEFT, true);
    EXPECT_EQ(edit.GetSelStart(), 1u);
    EXPECT_EQ(edit.GetSelEnd(), 4u);
    // Without Shift, Left collapses the selection to its start at 1 instead of moving on to 0.
    edit.OnKeyDown(VK_LEFT, false);
    EXPECT_EQ(edit.GetCaret(), 1u);
    EXPECT_EQ(edit.GetSelStart(), edit.GetSelEnd());
    edit.OnKeyDown(VK_HOME, false);
    edit.OnKeyDown(VK_END, true);
    Type(edit, "z");
    EXPECT_EQ(edit.GetText(), "z");
}

TEST(EditControl, MessagesReachTheBufferOfAnEditWindow)
{
    HWND edit = CreateWindow("Edit", "start", WS_CHILD, 0, 0, 0, 0, nullptr, 1000, nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(GetEditBuffer(edit), nullptr);
    char text[16];
    EXPECT_EQ(GetWindowText(edit, text, sizeof(text)), 5);
    EXPECT_STREQ(text, "start");
    SendMessage(edit, EM_SETSEL, 5, 5);
    SendMessage(edit, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(kZhong.c_str()));
    // WM_KEYDOWN carries only the key here, so Shift has to be set in the key state around the
    // message.
    SetKeyState(VK_SHIFT, true);
    SendMessage(edit, WM_KEYDOWN, VK_LEFT, 0);
    SetKeyState(VK_SHIFT, false);
    uint32_t start = 0;
    uint32_t end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 7u);
    SendMessage(edit, WM_CHAR, 'X', 0);
    // The size of 4 includes the terminator, which leaves room for three characters of "startX".
    EXPECT_EQ(GetWindowText(edit, text, 4), 3);
    EXPECT_STREQ(text, "sta");
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 6);
    SendMessage(edit, EM_LIMITTEXT, 8, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 8);
    SetWindowText(edit, "new");
    EXPECT_EQ(GetEditBuffer(edit)->GetText(), "new");
    DestroyWindow(edit);
    EXPECT_EQ(GetEditBuffer(edit), nullptr);
}

TEST(EditBuffer, ClipboardKeysCopyCutAndPasteWholeCharactersButNeverAPassword)
{
    const std::string saved = GetClipboardText();
    EditBuffer edit;
    Type(edit, "ab" + kZhong + "cd");
    edit.SetSel(2, 4);
    // Ctrl+C, Ctrl+X and Ctrl+V arrive as the control characters 3, 24 and 22.
    edit.OnChar(3);
    EXPECT_EQ(GetClipboardText(), kZhong);
    edit.OnChar(24);
    EXPECT_EQ(edit.GetText(), "abcd");
    EXPECT_EQ(edit.GetCaret(), 2u);
    edit.SetSel(0, 1);
    edit.OnChar(22);
    EXPECT_EQ(edit.GetText(), kZhong + "bcd") << "the paste replaces the selection";
    EXPECT_EQ(edit.GetCaret(), 2u);

    edit.SetIsPassword(true);
    SetClipboardText("kept");
    edit.SetSel(0, -1);
    // In a password field neither key may change the clipboard, and the cut must not delete the
    // text either.
    for (unsigned char key : {3, 24}) {
        edit.OnChar(key);
        EXPECT_EQ(GetClipboardText(), "kept") << int(key);
        EXPECT_EQ(edit.GetText(), kZhong + "bcd");
    }
    edit.OnChar(22);
    EXPECT_EQ(edit.GetText(), "kept") << "a password field still takes a paste";
    SetClipboardText(saved);
}

TEST(EditControl, SetWindowPosMovesAndSizesOnlyAWindowThatExists)
{
    HWND edit = CreateWindow("Edit", "", WS_CHILD, 3, 4, 0, 0, nullptr, 1001, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(SetWindowPos(edit, 120, 80, 10000, 50));
    int x = 0;
    int y = 0;
    EXPECT_TRUE(GetWindowPos(edit, x, y));
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 80);
    RECT rect{};
    EXPECT_TRUE(GetClientRect(edit, &rect));
    EXPECT_EQ(rect.right, 10000);
    EXPECT_EQ(rect.bottom, 50);
    DestroyWindow(edit);
    EXPECT_FALSE(SetWindowPos(edit, 1, 1, 1, 1));
    EXPECT_FALSE(GetWindowPos(edit, x, y));
}
