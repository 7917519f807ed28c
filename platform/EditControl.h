#pragma once
// The one-line text field behind the class "EDIT". The game keeps one hidden
// field of this class focused and lets it apply the standard editing keys to
// every key and character after the game has seen them; the GUI's edit boxes
// read the resulting text and caret back.
//
// The text is GBK bytes. The caret and the selection ends always stand on a
// character boundary, so no edit ever splits a two-byte character.
#include "platform/WinMsg.h"

#include <cstddef>
#include <string>

namespace platform {

class EditBuffer {
public:
    // The limit a new field has, and the one "no limit" (0) stands for.
    static constexpr size_t kDefaultLimit = 30000;
    static constexpr size_t kMaxLimit = 0x7FFFFFFE;

    const std::string& GetText() const { return m_text; }
    // Replaces the text whatever the limit; the caret goes to the start.
    void SetText(const std::string& text);

    // Start and end of the selection, start <= end.
    size_t GetSelStart() const;
    size_t GetSelEnd() const;
    size_t GetCaret() const { return m_caret; }
    // Selects from start to end (the caret stands at end). A negative start
    // removes the selection; a negative end means the end of the text.
    void SetSel(long start, long end);

    size_t GetLimit() const { return m_limit; }
    // 0 sets the largest limit. A text longer than a new limit stays as it is.
    void LimitText(size_t limit);

    // Replaces the selection by as much of the text as the limit allows (whole
    // characters only); the caret follows the inserted text.
    void ReplaceSel(const std::string& text);

    // One byte of a typed character: a lead byte waits for its trail byte;
    // backspace (8) deletes the selection or the character before the caret;
    // Ctrl+C (3) copies the selection, Ctrl+X (24) cuts it and Ctrl+V (22)
    // pastes over it; other control bytes are ignored.
    void OnChar(unsigned char byte);
    // A password field never gives its text to the clipboard.
    void SetIsPassword(bool v) { m_bPassword = v; }
    bool GetIsPassword() const { return m_bPassword; }
    // Left, Right, Home and End move the caret (with Shift held they extend
    // the selection); Delete deletes the selection or the character after it.
    void OnKeyDown(uint32_t virtualKey, bool shift);

private:
    size_t _Boundary(size_t pos) const;
    size_t _PrevChar(size_t pos) const;
    size_t _NextChar(size_t pos) const;
    void _MoveCaret(size_t pos, bool extend);
    void _Erase(size_t from, size_t to);

    std::string m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    size_t m_limit = kDefaultLimit;
    int m_pendingLead = -1;
    bool m_bPassword = false;
};

// The edit state of a window of the class "EDIT"; null for other windows.
// Valid until the window is destroyed.
EditBuffer* GetEditBuffer(HWND hwnd);

// The class procedure of "EDIT": WM_CHAR, WM_KEYDOWN, WM_SETTEXT, WM_GETTEXT,
// WM_GETTEXTLENGTH and the EM_ messages of WinMsg.h act on the buffer.
// EM_GETSEL writes start and end through the uint32_t pointers in wparam and
// lparam (either may be null) and answers both packed as low and high word;
// EM_REPLACESEL (whose undo flag in wparam is accepted and not kept) and
// WM_SETTEXT take the text pointer in lparam.
LRESULT EditControlProc(HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam);

} // namespace platform
