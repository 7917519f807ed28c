/*
 * Measures, splits and draws one coloured string, through the face parser or straight through the
 * UI font. SetString stores and measures the text; SplitLines cuts the stored text into m_Lines,
 * and the multi-line switch makes Render and RenderScale draw those lines instead. SplitLines
 * therefore has to run again after each new text, or the lines still show the old one. _Draw and
 * _DrawScaled pick the renderer.
 */
#include "gui/controls/CItemEx.h"

#include "base/StringSet.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CTextParse.h"
#include "platform/Gbk.h"

#include <algorithm>

namespace GUI {
namespace {

constexpr uint32_t kNameColor = 0xFFFFFFFF;

// Characters from pos on until the line holds at least kSplitLineBytes bytes;
// a two-byte character goes whole, so a line may hold one byte more.
std::string TakeLine(const std::string& text, size_t& pos)
{
    std::string line;
    while (pos < text.size() && line.size() < CItemEx::kSplitLineBytes) {
        // The cap by the bytes left covers a lead byte that ends the text: one byte is taken and
        // pos stops at the end instead of passing it.
        const size_t take = std::min<size_t>(platform::IsLeadByte(text[pos]) ? 2 : 1, text.size() - pos);
        line.append(text, pos, take);
        pos += take;
    }
    return line;
}

} // namespace

CItemEx::CItemEx(const char* str, uint32_t color) : m_dwColor(color) { SetString(str); }

CItemEx::CItemEx(const CItemEx& rhs)
    : CItemObj(rhs), m_str(rhs.m_str), m_bParseText(rhs.m_bParseText), m_bMultiLine(rhs.m_bMultiLine),
      m_dwColor(rhs.m_dwColor), m_nWidth(rhs.m_nWidth), m_nHeight(rhs.m_nHeight), m_nLineCount(rhs.m_nLineCount),
      m_nAlign(rhs.m_nAlign)
{
}

bool CItemEx::CopyFrom(const CItemObj* pSrc)
{
    const auto* src = dynamic_cast<const CItemEx*>(pSrc);
    if (!src)
        return false;
    m_str = src->m_str;
    m_dwColor = src->m_dwColor;
    m_nAlign = src->m_nAlign;
    return true;
}

void CItemEx::SetString(const char* str)
{
    m_str = str ? str : "";
    CGuiFont::I().GetSize(m_str.c_str(), m_nWidth, m_nHeight);
}

void CItemEx::SplitLines(int split)
{
    // A negative split becomes 0 and one past the end becomes the text's size, so the subtraction
    // below cannot wrap.
    const size_t at = std::min(static_cast<size_t>(std::max(split, 0)), m_str.size());
    m_Lines = {m_str.substr(0, at), "", ""};
    size_t pos = at;
    if (m_str.size() - at > kSplitLineBytes) {
        m_Lines[1] = TakeLine(m_str, pos);
        if (m_Lines[1].size() >= kSplitLineBytes)
            m_Lines[2] = TakeLine(m_str, pos);
        m_nLineCount = 3;
    } else {
        m_Lines[1] = m_str.substr(at);
        m_nLineCount = 2;
    }
    // Length is compared in bytes, not pixels. m_nHeight becomes the height of that single line,
    // which Render uses as the step between lines.
    const std::string& longer = m_Lines[0].size() >= m_Lines[1].size() ? m_Lines[0] : m_Lines[1];
    CGuiFont::I().GetSize(longer.c_str(), m_nLineWidth, m_nHeight);
}

void CItemEx::_Draw(const std::string& text, int x, int y, uint32_t color)
{
    if (m_bParseText)
        g_TextParse.Render(text.c_str(), x, y, color, m_nAlign, m_nHeight);
    else
        CGuiFont::I().Render(text.c_str(), x, y, color);
}

void CItemEx::_DrawScaled(const std::string& text, int x, int y, uint32_t color, float scale)
{
    if (m_bParseText)
        g_TextParse.RenderScale(text.c_str(), x, y, color, scale);
    else
        CGuiFont::I().RenderScale(text.c_str(), x, y, color, scale);
}

void CItemEx::Render(int x, int y)
{
    // The face parser aligns in the cell itself.
    int d = 0;
    if (!m_bParseText && (m_nAlign == alignCenter || m_nAlign == alignBottom)) {
        const int h = CGuiFont::I().GetHeight(g_StringSet.GetString(CTextParse::kSampleLineText));
        // In an item 20 pixels high with a sample line of 12, centre gives 4 and bottom gives 8.
        d = m_nAlign == alignCenter ? (m_nHeight - h) / 2 : m_nHeight - h;
    }
    if (m_bMultiLine) {
        for (int i = 0; i < 3; ++i)
            _Draw(m_Lines[static_cast<size_t>(i)], x, y + i * m_nHeight + d, m_dwColor);
        return;
    }
    const size_t prefix = static_cast<size_t>(std::max(m_nPrefixLength, 0));
    // The prefix length counts bytes; one longer than the text falls through to a single draw in
    // m_dwColor.
    if (m_bParseText && prefix > 0 && prefix <= m_str.size()) {
        const std::string head = m_str.substr(0, prefix);
        _Draw(head, x, y, m_dwPrefixColor);
        _Draw(m_str.substr(prefix), x + CGuiFont::I().GetWidth(head.c_str()), y, m_dwColor);
        return;
    }
    _Draw(m_str, x, y + d, m_dwColor);
}

void CItemEx::RenderScale(int x, int y, int lineHeight, float scale)
{
    y += m_bParseText ? 5 : 3;
    if (m_bMultiLine) {
        // Without faces the lines stand 3 pixels further apart.
        const int step = m_bParseText ? lineHeight : lineHeight + 3;
        _DrawScaled(m_Lines[0], x, y, kNameColor, scale);
        _DrawScaled(m_Lines[1], x, y + step, m_dwColor, scale);
        _DrawScaled(m_Lines[2], x, y + 2 * step, m_dwColor, scale);
        return;
    }
    _DrawScaled(m_str, x, y, m_dwColor, scale);
    const size_t colon = m_str.find(':');
    // For "Bob: hi" the colon is at 3, so "Bob" is drawn a second time, in white, at the same
    // place and scale.
    if (colon != std::string::npos)
        CGuiFont::I().RenderScale(m_str.substr(0, colon).c_str(), x, y, kNameColor, scale);
}

} // namespace GUI
