/*
 * Breaks marked-up message text into lines of coloured runs and faces, keeps them in a list and
 * draws the stretch the scroll bar selects. AddText passes the sender and the text through
 * _ParseText, where a short-lived RichLayout walks the bytes and appends finished lines to
 * m_Lines. _RefreshScroll turns the summed line heights into the bar's range, and Render subtracts
 * the bar's position from each line's place. Lines are broken when they are added, so later
 * changes of width, margins or settings do not re-flow them.
 */
#include "gui/controls/CRichMemo.h"

#include "gui/controls/CFaceImage.h"
#include "gui/controls/CItemObj.h"
#include "gui/controls/CScroll.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "platform/Gbk.h"

#include <algorithm>
#include <cstring>

namespace GUI {
namespace {

// The result 0 doubles as "no colour letter", which works because each colour here has a non-zero
// alpha byte. A new colour has to keep that.
uint32_t TagColor(char tag)
{
    switch (tag) {
    case 'p': return 0xFFFF00FF;
    case 'r': return 0xFFFF0000;
    case 'y': return 0xFFFFFF00;
    case 'b': return 0xFF0000FF;
    case 'g': return 0xFF808080;
    default: return 0;
    }
}

// One text broken into lines: the collected text of the current run, its
// colour, and where the run and the next character start.
class RichLayout {
public:
    // One object serves one Run: the constructor opens the first line, and the last _EndLine
    // leaves m_line null. The width of "a" stands for each byte of text, so at 6 pixels a two-byte
    // character advances 12.
    RichLayout(std::list<std::unique_ptr<stRichLine>>& lines, CFaceImage& faces, uint32_t baseColor, uint8_t font,
               int startX, int rightLimit)
        : m_lines(lines), m_faces(faces), m_base(baseColor), m_color(baseColor), m_font(font), m_startX(startX),
          m_limit(rightLimit)
    {
        int w = 0;
        int h = 0;
        CGuiFont::I().GetFontSize(font, "a", w, h);
        m_w = w;
        m_h = h;
        _NewLine();
    }

    void Run(const std::string& s)
    {
        size_t i = 0;
        while (i < s.size()) {
            const char c = s[i];
            if (c == '<')
                i = _Tag(s, i);
            else if (c == '>')
                i = _Close(i);
            else
                i = _Char(s, i);
        }
        if (!m_text.empty())
            _Flush();
        // Runs for an empty string too, so each Run yields at least one line of the font's height.
        _EndLine();
    }

private:
    // Returns the index where reading goes on. In "<r>ab</>" the ">" right after the letter is
    // skipped here, so it does not close the colour at once; in "<rab>" the text starts directly
    // after the letter.
    size_t _Tag(const std::string& s, size_t i)
    {
        // Pending text is stored before the colour changes, or it would take the new one.
        if (!m_text.empty())
            _Flush();
        m_partX = m_x;
        if (i + 1 >= s.size())
            return i + 1;
        const char tag = s[i + 1];
        if (TagColor(tag) || tag == 'n' || tag == 't') {
            if (TagColor(tag)) {
                m_color = TagColor(tag);
            } else if (tag == 'n') {
                _EndLine();
                _NewLine();
            } else {
                // A fixed advance, not a tab stop: at a width of 6 it adds 24 pixels to the
                // current place. When that reaches the limit, the tag acts as a line break and the
                // gap is dropped.
                m_x += 4 * m_w;
                m_partX = m_x;
                if (m_x >= m_limit) {
                    _EndLine();
                    _NewLine();
                }
            }
            return i + 2 < s.size() && s[i + 2] == '>' ? i + 3 : i + 2;
        }
        if (tag != '/')
            return i + 1;
        // Stops on the ">" so that Run hands it to _Close, which restores the base colour.
        if (i + 2 < s.size() && s[i + 2] == '>')
            return i + 2;
        return _Face(s, i);
    }

    // "</name>": the name's face, or the ">" closes when the list has none.
    // Without a ">", or with a name too long for a face, the "<" is dropped
    // and the rest reads as text.
    size_t _Face(const std::string& s, size_t i)
    {
        const size_t close = s.find('>', i + 2);
        if (close == std::string::npos || close - (i + 2) > CRichMemo::kMaxFaceName)
            return i + 1;
        const std::string name = s.substr(i + 2, close - (i + 2));
        CItemObj* face = m_faces.GetImage(name.c_str());
        if (!face)
            return close;
        const int fw = face->GetWidth();
        if (m_x + fw > m_limit) {
            _EndLine();
            _NewLine();
        }
        // The tallest face decides and a smaller one does not lower the line: a font height of 12
        // with faces of 20 and 16 gives 24.
        m_line->wLineHeight = static_cast<uint16_t>(std::max<int>(m_line->wLineHeight, face->GetHeight() + 4));
        stRichPart part;
        part.pFace = face;
        part.byKind = stRichPart::kFace;
        part.wX = static_cast<uint16_t>(m_partX);
        m_line->parts.push_back(part);
        m_x += fw;
        m_partX = m_x;
        if (m_x >= m_limit) {
            _EndLine();
            _NewLine();
        }
        return close + 1;
    }

    // Also runs for a ">" that no tag opened, so that character is not shown as text. With nothing
    // pending, _Flush still adds a part with an empty string.
    size_t _Close(size_t i)
    {
        _Flush();
        m_color = m_base;
        m_partX = m_x;
        return i + 1;
    }

    // A character goes to the next line when it does not fit; one that fits
    // no line at all still takes a line of its own.
    size_t _Char(const std::string& s, size_t i)
    {
        // Both bytes of a wide character are consumed together, so Run does not test the second
        // one for markup. A lead byte at the end of the string, or with no trail byte after it,
        // counts as one narrow character.
        const bool wide = platform::IsLeadByte(s[i]) && i + 1 < s.size() && platform::IsTrailByte(s[i + 1]);
        const int need = wide ? 2 : 1;
        if (m_limit - m_x < need && m_x > m_startX) {
            _Flush();
            _EndLine();
            _NewLine();
            // The index is unchanged, so Run offers the same character again. By then m_x equals
            // m_startX, the test above fails and the loop moves on.
            return i;
        }
        m_text.append(s, i, static_cast<size_t>(need));
        m_x += need * m_w;
        return i + static_cast<size_t>(need);
    }

    void _Flush()
    {
        stRichPart part;
        part.strText = std::move(m_text);
        part.dwColor = m_color;
        part.wX = static_cast<uint16_t>(m_partX);
        m_line->parts.push_back(std::move(part));
        // A moved-from string has an unspecified value, so it is emptied before it collects the
        // next run.
        m_text.clear();
        m_partX = m_x;
    }

    // Leaves m_color and m_text alone: a colour carries over the break, and pending text has to be
    // flushed beforehand or it lands on the new line.
    void _NewLine()
    {
        m_line = std::make_unique<stRichLine>();
        m_line->wLineHeight = static_cast<uint16_t>(m_h);
        m_x = m_startX;
        m_partX = m_x;
    }

    // Hands the line to the memo's list, which leaves m_line null; _NewLine must follow before
    // another part is added.
    void _EndLine()
    {
        m_line->byFont = m_font;
        m_line->wCharWidth = static_cast<uint16_t>(m_w);
        m_line->wCharHeight = static_cast<uint16_t>(m_h);
        m_lines.push_back(std::move(m_line));
    }

    std::list<std::unique_ptr<stRichLine>>& m_lines;
    CFaceImage& m_faces;
    std::unique_ptr<stRichLine> m_line;
    std::string m_text;
    uint32_t m_base;
    uint32_t m_color;
    uint8_t m_font;
    int m_startX;
    int m_limit;
    int m_w = 0;
    int m_h = 0;
    int m_x = 0;
    int m_partX = 0;
};

} // namespace

CRichMemo::CRichMemo(CForm& frmOwn)
    : CCompent(frmOwn), m_pFaces(std::make_unique<CFaceImage>()), m_pScroll(new CScroll(frmOwn))
{
    _Bind();
}

CRichMemo::CRichMemo(const CRichMemo& rhs)
    : CCompent(rhs), m_pFaces(std::make_unique<CFaceImage>()),
      m_pScroll(static_cast<CScroll*>(rhs.m_pScroll->Clone()))
{
    _CopySettings(rhs);
    _Bind();
}

// Defined here because destroying the unique_ptr needs the complete CFaceImage, which the header
// only declares. The scroll bar is not deleted, as the memo does not own it.
CRichMemo::~CRichMemo() = default;

bool CRichMemo::CopyFrom(const CGuiData* pSrc)
{
    const auto* src = dynamic_cast<const CRichMemo*>(pSrc);
    if (!src || !CCompent::CopyFrom(pSrc))
        return false;
    m_pScroll->CopyFrom(src->m_pScroll);
    _CopySettings(*src);
    // Has to follow the bar's CopyFrom, which brings over the source's hide flag; _Bind switches
    // it off again.
    _Bind();
    return true;
}

void CRichMemo::_CopySettings(const CRichMemo& src)
{
    m_Clip = src.m_Clip;
    m_wMaxLine = src.m_wMaxLine;
    m_dwSenderColor = src.m_dwSenderColor;
    m_bySenderFont = src.m_bySenderFont;
    m_byLineSpace = src.m_byLineSpace;
    m_nRefresh = src.m_nRefresh;
}

void CRichMemo::_Bind()
{
    m_pScroll->SetParent(this);
    m_pScroll->SetIsShow(true);
    m_pScroll->SetIsAutoHide(false);
}

uint32_t CRichMemo::GetColor(int index)
{
    constexpr uint32_t kColors[] = {0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFF00FF00,
                                    0xFF0000FF, 0xFF808080, 0xFFFF00FF};
    return index >= 0 && index < static_cast<int>(std::size(kColors)) ? kColors[index] : 0xFF233413;
}

void CRichMemo::SetClipRect(const stClipRect& rect) { m_Clip = rect; }

void CRichMemo::Clear()
{
    _Bind();
    m_pScroll->Reset();
    // The size comes before Init, which measures the track from it. With a memo 200 wide and a bar
    // 16 wide, the bar stands at 189 and reaches 5 pixels past the right edge.
    m_pScroll->SetSize(m_pScroll->GetWidth(), m_nHeight);
    m_pScroll->SetPos(m_nWidth - m_pScroll->GetWidth() + 5, 0);
    m_pScroll->Init();
    m_Lines.clear();
    _RefreshScroll();
}

void CRichMemo::AddText(const char* sender, const char* text, uint8_t colorIndex, uint8_t font)
{
    // The empty check matters for a limit of 0, where pop_front would otherwise run on an empty
    // list.
    if (!m_Lines.empty() && m_Lines.size() >= m_wMaxLine)
        m_Lines.pop_front();
    const int limit = m_nWidth - m_Clip.right - m_Clip.left;
    _ParseText(sender, m_dwSenderColor, m_bySenderFont, m_Clip.left, limit);
    _ParseText(text, GetColor(colorIndex), font, m_Clip.left + 2, limit);
    _RefreshScroll();
}

void CRichMemo::_ParseText(const char* text, uint32_t baseColor, uint8_t font, int startX, int rightLimit)
{
    RichLayout(m_Lines, *m_pFaces, baseColor, font, startX, rightLimit).Run(text ? text : "");
}

// Three lines of height 12 with a spacing of 2 total 42; with 30 visible the range is 0 to 12 and
// the position 12. The range is set first because SetPosition clamps to it, and the bar's Refresh
// last because it places the thumb. A reader who had scrolled up is moved to the end as well.
void CRichMemo::_RefreshScroll()
{
    if (!m_nRefresh)
        return;
    int total = 0;
    for (const auto& line : m_Lines)
        total += m_byLineSpace + line->wLineHeight;
    const int visible = m_nHeight - m_Clip.top - m_Clip.bottom;
    const float max = static_cast<float>(total > visible ? total - visible : 0);
    m_pScroll->SetRange(0.0f, max);
    m_pScroll->GetRange().SetPosition(max);
    m_pScroll->Refresh();
}

void CRichMemo::Refresh()
{
    CCompent::Refresh();
    m_pScroll->Refresh();
}

void CRichMemo::Render()
{
    const int s = static_cast<int>(m_pScroll->GetRange().GetPosition()) + m_Clip.top;
    const int x0 = GetX();
    const int y0 = GetY() + m_Clip.top;
    CGuiRender::I().SetClipRect(x0 + m_Clip.left, y0, m_nWidth - m_Clip.right + 2, m_nHeight - m_Clip.bottom);
    int bottom = 0;
    for (const auto& line : m_Lines) {
        bottom += m_byLineSpace + line->wLineHeight;
        for (const stRichPart& part : line->parts) {
            const int height = part.pFace ? part.pFace->GetHeight() : line->wCharHeight;
            // Parts of a line share their bottom edge: with bottom at 26 and no scrolling, a face
            // of 20 starts at 6 and text of 12 at 14.
            const int ty = bottom - height - s;
            if (ty > m_nHeight || ty + line->wLineHeight < 0)
                continue;
            if (part.pFace)
                part.pFace->Render(x0 + part.wX, y0 + ty);
            else
                CGuiFont::I().RenderFont(line->byFont, part.strText.c_str(), x0 + part.wX, y0 + ty, part.dwColor);
        }
    }
    // The clip is lifted before the bar is drawn, so the text's margins do not cut it.
    CGuiRender::I().ResetClipRect();
    if (m_pScroll->GetIsShow())
        m_pScroll->Render();
}

bool CRichMemo::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    // Inside the memo the bar's answer is returned as the memo's own; outside, the bar is not
    // called.
    if (InRect(x, y))
        return m_pScroll->MouseRun(x, y, dwKey);
    return m_bMouseIn;
}

bool CRichMemo::MouseScroll(int nScroll) { return m_pScroll->ScrollFromOwner(*this, nScroll); }

} // namespace GUI
