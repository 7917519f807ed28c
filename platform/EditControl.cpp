/*
 * Edits one line of GBK text and translates window messages into those edits. Typed bytes, pasted
 * text and EM_REPLACESEL go through ReplaceSel, the one place that applies the length limit, while
 * deletions go through _Erase. The selection lies between an anchor and the caret, in either
 * order, and is empty when they are equal. Character boundaries are found by walking from the
 * start of the text, since a byte alone does not tell a lead from a trail.
 */
#include "platform/EditControl.h"

#include "platform/Clipboard.h"
#include "platform/Gbk.h"
#include "platform/KeyState.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The clipboard characters the keyboard makes with Ctrl held.
constexpr unsigned char kCopy = 3;
constexpr unsigned char kPaste = 22;
constexpr unsigned char kCut = 24;

} // namespace

void EditBuffer::SetText(const std::string& text)
{
    m_text = text;
    m_anchor = m_caret = 0;
    // A lead byte still waiting would otherwise join the next byte typed into the new text.
    m_pendingLead = -1;
}

size_t EditBuffer::GetSelStart() const { return std::min(m_anchor, m_caret); }

size_t EditBuffer::GetSelEnd() const { return std::max(m_anchor, m_caret); }

void EditBuffer::SetSel(long start, long end)
{
    if (start < 0) {
        m_anchor = m_caret;
        return;
    }
    // The ends may come in reverse: SetSel(5, 2) on ASCII text puts the anchor at 5 and the caret
    // at 2, and GetSelStart still answers 2.
    const size_t last = end < 0 ? m_text.size() : size_t(end);
    m_anchor = _Boundary(size_t(start));
    m_caret = _Boundary(last);
}

void EditBuffer::LimitText(size_t limit) { m_limit = limit == 0 ? kMaxLimit : std::min(limit, kMaxLimit); }

void EditBuffer::ReplaceSel(const std::string& text)
{
    const size_t from = GetSelStart();
    _Erase(from, GetSelEnd());
    // Measured after the erase, so the replaced bytes count as room: a full field of 10 with 4
    // selected has room for 4. A text already over the limit gives 0 instead of wrapping below
    // zero.
    const size_t room = m_text.size() < m_limit ? m_limit - m_text.size() : 0;
    size_t take = 0;
    while (take < text.size()) {
        const size_t width = IsLeadByte(text[take]) && take + 1 < text.size() ? 2 : 1;
        // Stops before a character that does not fit whole: with room for 3 bytes, only the first
        // of two two-byte characters goes in.
        if (take + width > room)
            break;
        take += width;
    }
    m_text.insert(from, text, 0, take);
    m_anchor = m_caret = from + take;
}

void EditBuffer::OnChar(unsigned char byte)
{
    // Comes before the other tests because a trail byte can itself lie in the lead range and would
    // then be held as a new lead. Both bytes go to ReplaceSel together, so the limit takes or
    // refuses the pair as one.
    if (m_pendingLead >= 0) {
        const char pair[2] = {char(m_pendingLead), char(byte)};
        m_pendingLead = -1;
        ReplaceSel(std::string(pair, 2));
        return;
    }
    if (byte == 0x08) {
        // At the start of the text _PrevChar gives 0, so nothing is erased.
        if (GetSelStart() == GetSelEnd())
            _Erase(_PrevChar(m_caret), m_caret);
        else
            _Erase(GetSelStart(), GetSelEnd());
        return;
    }
    if (IsLeadByte(char(byte))) {
        m_pendingLead = byte;
        return;
    }
    if (byte == kCopy || byte == kCut) {
        // In a password field a cut is refused as a whole: the selected text stays in place too.
        if (m_bPassword)
            return;
        SetClipboardText(m_text.substr(GetSelStart(), GetSelEnd() - GetSelStart()));
        if (byte == kCut)
            _Erase(GetSelStart(), GetSelEnd());
        return;
    }
    if (byte == kPaste) {
        ReplaceSel(GetClipboardText());
        return;
    }
    if (byte < 0x20 || byte == 0x7F)
        return;
    ReplaceSel(std::string(1, char(byte)));
}

void EditBuffer::OnKeyDown(uint32_t virtualKey, bool shift)
{
    switch (virtualKey) {
    case VK_LEFT:
        // Without Shift, an arrow key first collapses a selection to its edge on that side instead
        // of moving by a character.
        if (!shift && GetSelStart() != GetSelEnd())
            _MoveCaret(GetSelStart(), false);
        else
            _MoveCaret(_PrevChar(m_caret), shift);
        break;
    case VK_RIGHT:
        if (!shift && GetSelStart() != GetSelEnd())
            _MoveCaret(GetSelEnd(), false);
        else
            _MoveCaret(_NextChar(m_caret), shift);
        break;
    case VK_HOME:
        _MoveCaret(0, shift);
        break;
    case VK_END:
        _MoveCaret(m_text.size(), shift);
        break;
    case VK_DELETE:
        if (GetSelStart() == GetSelEnd())
            _Erase(m_caret, _NextChar(m_caret));
        else
            _Erase(GetSelStart(), GetSelEnd());
        break;
    default:
        break;
    }
}

// The start of the character that holds pos, clamped to the text.
size_t EditBuffer::_Boundary(size_t pos) const
{
    pos = std::min(pos, m_text.size());
    size_t i = 0;
    // A position inside a pair falls back to its lead byte: with a two-byte character at 0 and 1,
    // position 1 gives 0.
    while (i < pos) {
        const size_t next = _NextChar(i);
        if (next > pos)
            break;
        i = next;
    }
    return i;
}

size_t EditBuffer::_PrevChar(size_t pos) const
{
    // Remembers the last character start before pos; position 0 gives 0.
    size_t i = 0;
    size_t previous = 0;
    while (i < pos) {
        previous = i;
        i = _NextChar(i);
    }
    return previous;
}

size_t EditBuffer::_NextChar(size_t pos) const
{
    if (pos >= m_text.size())
        return m_text.size();
    // A lead byte that ends the text has no trail byte, so the step is clamped to the end.
    return std::min(m_text.size(), pos + (IsLeadByte(m_text[pos]) ? 2 : 1));
}

void EditBuffer::_MoveCaret(size_t pos, bool extend)
{
    // Leaving the anchor where it is makes the selection grow or shrink. pos must already be a
    // character boundary, since it is not checked here.
    m_caret = pos;
    if (!extend)
        m_anchor = pos;
}

void EditBuffer::_Erase(size_t from, size_t to)
{
    if (to > from)
        m_text.erase(from, to - from);
    // Runs even when nothing was erased, so the selection is always empty afterwards.
    m_anchor = m_caret = from;
}

LRESULT EditControlProc(HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    EditBuffer* edit = GetEditBuffer(hwnd);
    if (!edit)
        return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
    case WM_CHAR:
        edit->OnChar(static_cast<unsigned char>(wparam));
        return 0;
    case WM_KEYDOWN:
        edit->OnKeyDown(uint32_t(wparam), GetKeyState(VK_SHIFT) < 0);
        return 0;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lparam);
        edit->SetText(text ? text : "");
        return 1;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lparam);
        if (!buffer || wparam == 0)
            return 0;
        // wparam is the buffer size with the closing zero included: a size of 5 copies at most 4
        // bytes.
        const size_t n = std::min(edit->GetText().size(), size_t(wparam) - 1);
        std::memcpy(buffer, edit->GetText().data(), n);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(edit->GetText().size());
    case EM_GETSEL: {
        const auto start = uint32_t(edit->GetSelStart());
        const auto end = uint32_t(edit->GetSelEnd());
        if (auto* out = reinterpret_cast<uint32_t*>(wparam))
            *out = start;
        if (auto* out = reinterpret_cast<uint32_t*>(lparam))
            *out = end;
        // Each packed half holds 16 bits and is capped at 0xffff; larger positions are exact only
        // through the pointers.
        return LRESULT(MAKELPARAM(uint16_t(std::min<uint32_t>(start, 0xffff)), uint16_t(std::min<uint32_t>(end, 0xffff))));
    }
    case EM_SETSEL:
        // The signed conversions keep -1 negative, which SetSel needs to recognise its two special
        // cases.
        edit->SetSel(long(intptr_t(wparam)), long(lparam));
        return 0;
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lparam);
        edit->ReplaceSel(text ? text : "");
        return 0;
    }
    case EM_LIMITTEXT:
        edit->LimitText(size_t(wparam));
        return 0;
    case EM_GETLIMITTEXT:
        return LRESULT(edit->GetLimit());
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace platform
