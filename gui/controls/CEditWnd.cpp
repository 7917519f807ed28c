/*
 * Passes text, caret and selection requests to one native edit field, using a single handle and a
 * single static text buffer. SetHwnd has to supply the handle before the other calls can reach a
 * field. GetText hands out the shared buffer itself, so its result holds only until the next
 * GetText, SetText, Clear or Wipe.
 */
#include "gui/controls/CEditWnd.h"

#include "platform/EditControl.h"
#include "platform/Gbk.h"
#include "platform/Window.h"

#include <cstring>
#include <string.h>

namespace GUI {
namespace {

platform::HWND g_hEdit = nullptr;
char g_buffer[CEditWnd::kBufferSize] = {};

// The length of text that fits in the buffer without splitting a character.
size_t FittingLength(const char* text)
{
    size_t length = 0;
    while (text[length] != '\0') {
        // A lead byte right before the end counts as one byte, so the scan cannot step over the
        // terminator.
        const size_t step = platform::IsLeadByte(text[length]) && text[length + 1] != '\0' ? 2 : 1;
        // Room stays for the terminator: after 1022 bytes a single byte still fits (1023), a
        // two-byte character does not (1024).
        if (length + step >= CEditWnd::kBufferSize)
            break;
        length += step;
    }
    return length;
}

} // namespace

void CEditWnd::SetHwnd(platform::HWND hwnd) { g_hEdit = hwnd; }

platform::HWND CEditWnd::GetHwnd() { return g_hEdit; }

const char* CEditWnd::GetText()
{
    if (platform::GetWindowText(g_hEdit, g_buffer, kReadLimit) <= 0)
        g_buffer[0] = '\0';
    return g_buffer;
}

void CEditWnd::SetText(const char* text)
{
    const size_t length = FittingLength(text ? text : "");
    // The text may be the buffer itself, as returned by GetText, so the ranges can overlap.
    if (text)
        std::memmove(g_buffer, text, length);
    g_buffer[length] = '\0';
    platform::SetWindowText(g_hEdit, g_buffer);
}

void CEditWnd::SetCaretToEnd()
{
    // The length comes from the buffer, not the field, so call this right after SetText or
    // GetText.
    const auto end = static_cast<platform::WPARAM>(std::strlen(g_buffer));
    platform::SendMessage(g_hEdit, platform::EM_SETSEL, end, static_cast<platform::LPARAM>(end));
}

int CEditWnd::GetSelStart()
{
    uint32_t start = 0;
    platform::SendMessage(g_hEdit, platform::EM_GETSEL, reinterpret_cast<platform::WPARAM>(&start), 0);
    return static_cast<int>(start);
}

void CEditWnd::LimitText(int limit)
{
    platform::SendMessage(g_hEdit, platform::EM_LIMITTEXT, static_cast<platform::WPARAM>(limit), 0);
}

void CEditWnd::SetSel(int start, int end)
{
    platform::SendMessage(g_hEdit, platform::EM_SETSEL, static_cast<platform::WPARAM>(start),
                          static_cast<platform::LPARAM>(end));
}

void CEditWnd::ReplaceSel(const char* text)
{
    platform::SendMessage(g_hEdit, platform::EM_REPLACESEL, 1, reinterpret_cast<platform::LPARAM>(text ? text : ""));
}

void CEditWnd::SetPos(int x, int y, int width, int height) { platform::SetWindowPos(g_hEdit, x, y, width, height); }

void CEditWnd::SetIsPassword(bool v)
{
    if (platform::EditBuffer* edit = platform::GetEditBuffer(g_hEdit))
        edit->SetIsPassword(v);
}

void CEditWnd::Clear() { SetText(""); }

void CEditWnd::Wipe()
{
    // Text of the same length takes the old text's place in the field.
    GetText();
    std::memset(g_buffer, '*', std::strlen(g_buffer));
    platform::SetWindowText(g_hEdit, g_buffer);
    // Unlike memset, this clearing is not optimised away; it covers the whole buffer, since a
    // shorter text leaves the tail of a longer one behind.
    explicit_bzero(g_buffer, sizeof(g_buffer));
    platform::SetWindowText(g_hEdit, "");
}

} // namespace GUI
