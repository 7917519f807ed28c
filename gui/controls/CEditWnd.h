#pragma once
// CEditWnd: the one hidden text field of the main window that every edit box
// shares. The field does the editing (characters, GBK pairs, caret and
// selection keys, the clipboard); the focused edit box writes its text into
// it when it gains the focus and reads text and caret back every frame.
//
// Reads are cut at 999 bytes and every text written is cut to the buffer at
// a character boundary, so no read or write runs past the buffer. Main
// thread only.
#include "platform/WinMsg.h"

#include <cstddef>

namespace GUI {

class CEditWnd {
public:
    static constexpr size_t kBufferSize = 1024;
    static constexpr int kReadLimit = 1000;

    static void SetHwnd(platform::HWND hwnd);
    static platform::HWND GetHwnd();

    // The field's text, at most 999 bytes; "" without a field.
    static const char* GetText();
    static void SetText(const char* text);
    static void SetCaretToEnd();
    static int GetSelStart();
    static void LimitText(int limit);
    static void SetSel(int start, int end);
    // Replaces the selection at the caret; the undo flag is set.
    static void ReplaceSel(const char* text);
    // Moves and sizes the hidden field (it stays hidden).
    static void SetPos(int x, int y, int width, int height);
    // A password field gives nothing to the clipboard.
    static void SetIsPassword(bool v);
    // Empties the field and the buffer.
    static void Clear();
    // Overwrites the field's text and the buffer before emptying them.
    static void Wipe();
};

} // namespace GUI
