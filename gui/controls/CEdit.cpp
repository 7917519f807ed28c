/*
 * Runs each edit box on top of the one CEditWnd field. OnActive loads limit, password mode, text
 * and caret into the field, _RenderCursor reads text and caret back on each drawn frame, and
 * OnLost reads the caret, and for a password the text, one last time. Caret position, blink state
 * and the refusal flag are globals of this file, so they describe the edit that wrote them last.
 * OnChar runs the event hooks and the digit filter, and its result tells the caller whether the
 * field should still take the character.
 */
#include "gui/controls/CEdit.h"

#include "gui/controls/CEditWnd.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CImeInput.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "gui/draw/CTextParse.h"

#include <algorithm>
#include <string.h>
#include <utility>

namespace GUI {
namespace {

// The shared field is moved under the focused edit, wide enough that it
// never scrolls itself.
constexpr int kFieldWidth = 10000;
constexpr int kFieldHeight = 50;
constexpr int kCaretWidth = 2;

// The caret of whichever edit has the focus.
int g_nCaretX = 0;
int g_nCaretY = 0;
int g_nBlink = 0;
bool g_bCaretVisible = false;
// Set by OnChar, and cleared by the next OnChar or by TakeRefusedChar.
bool g_bRefused = false;

} // namespace

CEdit::CEdit(CForm& frmOwn) : CCompent(frmOwn), m_Image(this, 1) { m_bKeyFocus = true; }

CEdit::CEdit(const CEdit& rhs) : CCompent(rhs), m_Image(this, 1) { _CopyOwn(rhs); }

bool CEdit::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    _CopyOwn(static_cast<const CEdit&>(*pSrc));
    return true;
}

void CEdit::_CopyOwn(const CEdit& src)
{
    evtEnter = src.evtEnter;
    evtKeyDown = src.evtKeyDown;
    evtKeyChar = src.evtKeyChar;
    evtChange = src.evtChange;
    m_Image.Copy(src.m_Image);
    m_dwTextColor = src.m_dwTextColor;
    m_nCaretTop = src.m_nCaretTop;
    m_bParseText = src.m_bParseText;
    // Still points at the source's button; Init looks up the one of the same name when the forms
    // differ.
    m_pEnterButton = src.m_pEnterButton;
    m_strText = src.m_strText;
    m_strDisplay = src.m_strDisplay;
    m_nMaxNum = src.m_nMaxNum;
    m_nMaxVisible = src.m_nMaxVisible;
    m_bPassword = src.m_bPassword;
    m_bDigit = src.m_bDigit;
    m_bAutoScroll = src.m_bAutoScroll;
    m_nScroll = src.m_nScroll;
    m_nRowHeight = src.m_nRowHeight;
    m_nCaretIndex = src.m_nCaretIndex;
    m_dwCursorColor = src.m_dwCursorColor;
    m_nCaretHeight = src.m_nCaretHeight;
}

void CEdit::Init()
{
    m_nCaretHeight = CGuiFont::I().GetHeight("Ok") - 2;
    if (m_pEnterButton && m_pEnterButton->GetForm() != m_pForm) {
        CGuiData* found = m_pForm ? m_pForm->Find(m_pEnterButton->GetName().c_str()) : nullptr;
        // Becomes null when the form has no control of that name or it is no CTextButton; Enter
        // then falls back to evtEnter.
        m_pEnterButton = dynamic_cast<CTextButton*>(found);
    }
}

void CEdit::Refresh()
{
    CCompent::Refresh();
    m_Image.Refresh();
    if (_IsFocused()) {
        RefreshCursor(m_nCaretIndex);
        OnActive();
    }
}

void CEdit::SetAlpha(uint8_t alpha)
{
    m_Image.SetAlpha(alpha);
    // Only the top byte changes: 0xff000000 with alpha 0x80 becomes 0x80000000.
    m_dwTextColor = (m_dwTextColor & 0x00ffffff) | (static_cast<uint32_t>(alpha) << 24);
}

void CEdit::SetCaption(const char* str)
{
    // While focused the field is the source of the text: a string stored only in m_strText would
    // be overwritten by the next RefreshText.
    if (_IsFocused()) {
        CEditWnd::SetText(str);
        CEditWnd::SetCaretToEnd();
        RefreshText();
        RefreshCaret();
    } else {
        m_strText = str ? str : "";
        m_nCaretIndex = static_cast<int>(m_strText.size());
    }
    if (evtChange)
        evtChange(this);
}

void CEdit::OnActive()
{
    CCompent::OnActive();
    CEditWnd::SetPos(GetX(), GetY(), kFieldWidth, kFieldHeight);
    CEditWnd::LimitText(m_nMaxNum);
    CEditWnd::SetIsPassword(m_bPassword);
    CEditWnd::SetText(m_strText.c_str());
    // An index outside the text is not passed on, and the field keeps the caret it has after
    // SetText.
    if (m_nCaretIndex >= 0 && m_nCaretIndex <= static_cast<int>(m_strText.size()))
        CEditWnd::SetSel(m_nCaretIndex, m_nCaretIndex);
}

void CEdit::OnLost()
{
    RefreshCaret();
    if (!m_bPassword)
        return;
    // What was typed since the last frame stays with the edit; the shared
    // field keeps no password once another control has the keyboard.
    RefreshText();
    // Must follow RefreshText, which would otherwise read back the emptied field and lose the
    // password.
    CEditWnd::Clear();
    CEditWnd::SetIsPassword(false);
}

bool CEdit::OnKeyDown(int key)
{
    // The handler gets the key by reference, but it is this method's own copy, so a change does
    // not reach the caller.
    if (IsShowAndEnabled() && evtKeyDown)
        evtKeyDown(this, key);
    return false;
}

bool CEdit::OnChar(char c)
{
    g_bRefused = false;
    if (!IsShowAndEnabled())
        return false;
    // The handler may rewrite c; the new value steers the switch and the digit test below, not the
    // caller's character.
    if (evtKeyChar && !evtKeyChar(this, c)) {
        g_bRefused = true;
        return true;
    }
    switch (c) {
    case 0: return true;
    case '\r':
        // A bound button takes precedence over evtEnter, and the early return also skips
        // evtChange. Without a button, evtEnter fires only when there is text.
        if (m_pEnterButton) {
            m_pEnterButton->DoClick();
            return false;
        }
        if (evtEnter && !m_strText.empty())
            evtEnter(this);
        break;
    case 3:
        if (!m_bPassword)
            RefreshCaret();
        break;
    default: break;
    }
    RefreshCursor(m_nCaretIndex);
    if (m_bDigit && !IsDigitChar(c)) {
        g_bRefused = true;
        return true;
    }
    // The text is not read back here, so a handler sees m_strText as of the last RefreshText.
    if (evtChange)
        evtChange(this);
    return false;
}

void CEdit::ReplaceSel(const char* str)
{
    if (_IsFocused())
        CEditWnd::ReplaceSel(str);
}

void CEdit::Wipe()
{
    if (_IsFocused())
        CEditWnd::Wipe();
    // Unlike a plain memset, explicit_bzero is not optimised away. It has to run before
    // SetCaption, because size() afterwards no longer covers the old bytes.
    explicit_bzero(m_strText.data(), m_strText.size());
    explicit_bzero(m_strDisplay.data(), m_strDisplay.size());
    SetCaption("");
}

void CEdit::RefreshText()
{
    m_strText = CEditWnd::GetText();
    m_strDisplay = m_strText;
}

void CEdit::RefreshCaret()
{
    m_nCaretIndex = CEditWnd::GetSelStart();
    RefreshCursor(m_nCaretIndex);
}

void CEdit::RefreshCursor(int index)
{
    g_nCaretY = GetY() + m_nCaretTop;
    // A negative index counts as 0 and one past the end as the text's length. Without the max, -1
    // would turn into a huge size_t and select the whole text.
    const size_t bytes = std::min(static_cast<size_t>(std::max(index, 0)), m_strText.size());
    // With 60 pixels of text before the caret and a scroll of 20, the offset is 40; it is
    // converted to UI units before the edit's x is added.
    const int offset = CGuiFont::I().GetWidth(m_strText.substr(0, bytes).c_str()) - m_nScroll;
    g_nCaretX = GetX() + static_cast<int>(CGuiRender::I().ScreenToUIX(static_cast<float>(offset)));
    CImeInput::I().SetPos(g_nCaretX, g_nCaretY + m_nRowHeight);
}

void CEdit::RefreshScroll()
{
    if (!m_bAutoScroll) {
        m_nScroll = 0;
        return;
    }
    // Positions are estimated as if every byte were as wide as "S". With c = 8 and width 100,
    // caret index 20 gives 160, beyond 0 + 100 - 5, so the scroll becomes 65. Moving back to index
    // 5 gives 40, left of 65, so the scroll drops to 40. If instead the text shrinks to 18 bytes
    // with the caret at its end, 160 exceeds 144 and the scroll becomes 49.
    const int c = CGuiFont::I().GetWidth("S");
    const int caret = c * m_nCaretIndex;
    const int w = m_nWidth;
    const int textWidth = c * static_cast<int>(m_strText.size());
    if (m_nScroll + w - kScrollMargin < caret)
        m_nScroll = caret - w + kScrollMargin;
    else if (m_nScroll > caret)
        m_nScroll = caret;
    else if (m_nScroll > 0 && m_nScroll + w - kScrollMargin > textWidth)
        m_nScroll = std::max(textWidth - w + kScrollMargin, 0);
}

void CEdit::Render()
{
    m_Image.Render(GetX(), GetY());
    if (_IsFocused()) {
        // Comes first because RefreshCursor subtracts m_nScroll; it works with the caret index
        // read back earlier.
        RefreshScroll();
        _RenderCursor();
    }
    // Clips the text only, since the caret is already drawn. The reset afterwards keeps later
    // drawing from being cut to this box.
    CGuiRender::I().SetClipRect(GetX(), GetY(), m_nWidth, m_nHeight);
    _RenderText();
    CGuiRender::I().ResetClipRect();
}

void CEdit::_RenderText()
{
    const std::string& text =
        static_cast<int>(m_strText.size()) > m_nMaxVisible ? m_strDisplay : m_strText;
    const int x = GetX() - m_nScroll;
    if (m_bPassword) {
        // One star per byte, at most m_nMaxNum: 10 bytes with a limit of 8 show 8 stars. A
        // negative limit counts as 0.
        const size_t stars = std::min(text.size(), static_cast<size_t>(std::max(m_nMaxNum, 0)));
        CGuiFont::I().Render(std::string(stars, '*').c_str(), x, GetY(), m_dwTextColor);
    } else if (m_bParseText) {
        g_TextParse.Render(text.c_str(), x, GetY(), m_dwTextColor, 0, 0);
    } else {
        CGuiFont::I().Render(text.c_str(), x, GetY(), m_dwTextColor);
    }
}

void CEdit::_RenderCursor()
{
    if (!IsShowAndEnabled())
        return;
    // A hidden or disabled edit returns above, so its text is not read back from the field here.
    RefreshText();
    RefreshCaret();
    // Counts drawn frames, so a full on and off cycle takes 10 of them.
    if (++g_nBlink >= kBlinkFrames) {
        g_nBlink = 0;
        g_bCaretVisible = !g_bCaretVisible;
    }
    if (g_bCaretVisible)
        CGuiRender::I().FillFrame(g_nCaretX, g_nCaretY, g_nCaretX + kCaretWidth, g_nCaretY + m_nCaretHeight,
                                  m_dwCursorColor);
}

// Judges each character alone, so "1.2.3" passes while a minus sign does not.
bool CEdit::IsDigitChar(char c) { return (c >= '0' && c <= '9') || c == 8 || c == '\r' || c == '.'; }

int CEdit::GetCaretX() { return g_nCaretX; }

int CEdit::GetCaretY() { return g_nCaretY; }

bool CEdit::GetIsCaretVisible() { return g_bCaretVisible; }

bool CEdit::TakeRefusedChar() { return std::exchange(g_bRefused, false); }

} // namespace GUI
