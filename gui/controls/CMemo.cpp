/*
 * Shows a scrolling page of text rows in up to three sections: a wrapped caption, mission rows
 * with icons and item rows with links. The setters only store caption, texts and counts;
 * ProcessCaption then flattens them into m_Rows, records each section's row range and refreshes
 * the scroll bar, so it has to run after them. Render draws the rows from m_nFirstShow up to
 * m_nEndShow, a window that follows the scroll bar. MouseRun turns a point back into a row and
 * keeps the hovered item or mission index, which Render highlights and GetSelectItemRow reads.
 */
#include "gui/controls/CMemo.h"

#include "base/LG.h"
#include "gui/controls/CItemObj.h"
#include "gui/controls/CScroll.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/ReadableColor.h"
#include "platform/Gbk.h"

#include <algorithm>

namespace GUI {
namespace {

constexpr const char* kLog = "errormemo";
constexpr uint32_t kCaptionColor = 0xFF000000;
constexpr uint32_t kMisHoverColor = 0xFFFF00FF;
constexpr uint32_t kMisColor = 0xFFCF00CF;
constexpr uint32_t kItemHoverColor = 0xFF0000FF;
constexpr uint32_t kItemColor = 0xFF0000AF;
constexpr int kTextIndent = 24;
constexpr int kIconIndent = 12;
// The scroll range leaves this many rows in view at its end.
constexpr int kScrollTailRows = 4;

// The front of a line that fills one row: up to and including the last space
// the walk meets, else as many bytes as fit, a double-byte character that
// straddles the width kept whole.
std::string CutRowText(const std::string& text, int width)
{
    const size_t size = text.size();
    size_t p = 0;
    size_t space = 0;
    // The width counts bytes. With width 8, "hello world" has its space at 5 and yields "hello ",
    // leaving "world"; with width 5 the walk still sees the space at 5, so a row can end one space
    // past the width.
    while (p < static_cast<size_t>(width)) {
        p += platform::IsLeadByte(text[p]) ? 2 : 1;
        if (p < size && text[p] == ' ')
            space = p;
    }
    return text.substr(0, space > 0 ? space + 1 : std::min(p, size));
}

} // namespace

CMemo::CMemo(CForm& frmOwn) : CCompent(frmOwn), m_pScroll(new CScroll(frmOwn)) { _Bind(); }

CMemo::CMemo(const CMemo& rhs)
    : CCompent(rhs), evtMouseDown(rhs.evtMouseDown), m_pScroll(static_cast<CScroll*>(rhs.m_pScroll->Clone()))
{
    _CopySettings(rhs);
    m_dwTextColor = rhs.m_dwTextColor;
    _Bind();
}

CMemo::~CMemo() = default;

bool CMemo::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    const auto& src = static_cast<const CMemo&>(*pSrc);
    m_pScroll->CopyFrom(src.m_pScroll);
    _CopySettings(src);
    evtMouseDown = src.evtMouseDown;
    _Bind();
    return true;
}

// Copies settings, flags and counts only. Laid out rows, section texts, links and icons stay
// behind, so the receiver needs its own texts and a ProcessCaption call.
void CMemo::_CopySettings(const CMemo& src)
{
    m_strCaption = src.m_strCaption;
    m_nLeftMargin = src.m_nLeftMargin;
    m_nTopMargin = src.m_nTopMargin;
    m_nRightMargin = src.m_nRightMargin;
    m_nBottomMargin = src.m_nBottomMargin;
    m_nRowHeight = src.m_nRowHeight;
    m_nRowWidth = src.m_nRowWidth;
    m_nRowCount = src.m_nRowCount;
    m_bItemRow = src.m_bItemRow;
    m_bMisRow = src.m_bMisRow;
    m_nItemRowNum = src.m_nItemRowNum;
    m_nMisRowNum = src.m_nMisRowNum;
    m_nSelectItem = src.m_nSelectItem;
    m_nSelectMis = src.m_nSelectMis;
    m_nFirstShow = src.m_nFirstShow;
    m_nEndShow = src.m_nEndShow;
    m_nPageRows = src.m_nPageRows;
}

void CMemo::_Bind()
{
    m_pScroll->SetParent(this);
    m_pScroll->SetIsShow(true);
    m_pScroll->evtChange = _OnScroll;
}

void CMemo::_OnScroll(CGuiData* pSender)
{
    if (auto* memo = dynamic_cast<CMemo*>(pSender->GetParent()))
        memo->_RefreshShowRange();
}

void CMemo::_RefreshShowRange()
{
    m_nFirstShow = static_cast<int>(m_pScroll->GetRange().GetPosition());
    // The end is capped at kMaxRows because Render indexes m_Rows up to it. It may lie past
    // m_nRowCount, where rows belong to no section and draw nothing.
    m_nEndShow = std::min(m_nFirstShow + m_nPageRows, kMaxRows);
}

void CMemo::Init()
{
    _Bind();
    m_pScroll->Reset();
    m_pScroll->SetSize(m_pScroll->GetWidth(), m_nHeight);
    m_pScroll->SetPos(m_nWidth - m_pScroll->GetWidth(), 0);
    m_pScroll->Init();
    _RefreshShowRange();
    // Contents are dropped here, so the caption and row texts have to be given after Init.
    m_strCaption.clear();
    m_Rows.fill("");
    m_ItemTexts.fill("");
    m_MisTexts.fill("");
    m_nSelectItem = 0;
    m_nSelectMis = 0;
    m_bItemRow = false;
    m_bMisRow = false;
}

void CMemo::Refresh()
{
    CCompent::Refresh();
    // Twenty rows give a range of 16, so at the end of travel rows 16 to 19 still show; four rows
    // or fewer give zero.
    m_pScroll->SetRange(0.0f, static_cast<float>(std::max(m_nRowCount - kScrollTailRows, 0)));
    m_pScroll->Refresh();
    _RefreshShowRange();
}

void CMemo::Clear()
{
    m_Rows.fill("");
    m_ItemTexts.fill("");
    m_ItemLinks.fill("");
    m_strCaption.clear();
    m_nSelectItem = -1;
    m_nSelectMis = -1;
    m_Caption = m_Mis = m_Item = stSection{};
    m_nRowCount = 0;
    m_bItemRow = false;
    m_bMisRow = false;
    m_nItemRowNum = 0;
    m_nMisRowNum = 0;
    m_Icons.clear();
}

void CMemo::SetCaption(const char* str) { m_strCaption = str ? str : ""; }

// A null text or a row outside the section is logged under the setter's name.
bool CMemo::_IsRowContent(const char* setter, int row, const char* text)
{
    if (!text) {
        LG(kLog, "msgCMemo::%s szFunc is null!\n", setter);
        return false;
    }
    if (row < 0 || row >= kMaxSectionRows) {
        LG(kLog, "msgCMemo::%s( %d, %s ) out of range!\n", setter, row, text);
        return false;
    }
    return true;
}

void CMemo::AddItemRowContent(int row, const char* text, const char* link)
{
    if (!_IsRowContent("AddItemRowContent", row, text))
        return;
    m_ItemTexts[static_cast<size_t>(row)] = text;
    m_ItemLinks[static_cast<size_t>(row)] = link ? link : "";
}

void CMemo::AddMisRowContent(int row, const char* text)
{
    if (!_IsRowContent("AddMisRowContent", row, text))
        return;
    m_MisTexts[static_cast<size_t>(row)] = text;
}

// The memo takes the icon over and holds it until Clear or its own end. The row counts within the
// mission section, not the page; with two icons on one row, _IconOf finds the first added.
void CMemo::AddMisRowGraph(int row, CItemObj* pIcon) { m_Icons.emplace_back(row, pIcon); }

void CMemo::SetMisRowNum(int n)
{
    if (n < 0 || n >= kMaxSectionRows)
        LG(kLog, "msgCMemo::SetMisRowNum( %d ) out of range!\n", n);
    m_nMisRowNum = std::clamp(n, 0, kMaxSectionRows - 1);
}

void CMemo::SetItemRowNum(int n)
{
    if (n < 0 || n > kMaxSectionRows)
        LG(kLog, "msgCMemo::SetItemRowNum( %d ) out of range!\n", n);
    m_nItemRowNum = std::clamp(n, 0, kMaxSectionRows);
}

bool CMemo::GetSelectItemRow(std::string& text, std::string& link) const
{
    if (m_nSelectItem < 0 || m_nSelectItem >= kMaxSectionRows)
        return false;
    text = m_ItemTexts[static_cast<size_t>(m_nSelectItem)];
    link = m_ItemLinks[static_cast<size_t>(m_nSelectItem)];
    return true;
}

void CMemo::SetRowHeight(int h)
{
    // MouseRun divides by the row height, so zero and below are ignored.
    if (h > 0)
        m_nRowHeight = h;
}

void CMemo::SetMargin(int left, int top, int right, int bottom)
{
    m_nLeftMargin = left;
    m_nTopMargin = top;
    m_nRightMargin = right;
    m_nBottomMargin = bottom;
}

bool CMemo::_AddRow(const std::string& text)
{
    if (m_nRowCount >= kMaxRows) {
        if (!m_bFull)
            LG(kLog, "%s: the page needs more than %d rows; the rest is left out\n", m_strName.c_str(), kMaxRows);
        m_bFull = true;
        return false;
    }
    m_Rows[static_cast<size_t>(m_nRowCount++)] = text;
    return true;
}

void CMemo::_AddCaptionLine(std::string line)
{
    // A row width below 1 would never shorten the line.
    const size_t width = static_cast<size_t>(std::max(m_nRowWidth, 1));
    // CutRowText relies on the line being longer than the width, which this test guarantees, and
    // each pass takes at least one byte off, so the loop ends.
    while (line.size() > width) {
        std::string row = CutRowText(line, static_cast<int>(width));
        line.erase(0, row.size());
        if (!_AddRow(row))
            return;
    }
    _AddRow(line);
}

// Sections are laid out in page order, with nEnd one past the last row. Two caption rows, three
// mission rows and two item rows give a caption range of 0 to 2, a blank row 2, missions 3 to 6, a
// blank row 6 and items 7 to 9.
void CMemo::ProcessCaption()
{
    m_Rows.fill("");
    m_nRowCount = 0;
    m_bFull = false;
    if (!m_strCaption.empty()) {
        size_t start = 0;
        for (size_t i = 0; i < m_strCaption.size(); ++i) {
            if (platform::IsLeadByte(m_strCaption[i])) {
                // The second byte of a double-byte character can equal the underscore, so it is
                // skipped rather than taken as a line break.
                ++i;
            } else if (m_strCaption[i] == '_') {
                _AddCaptionLine(m_strCaption.substr(start, i - start));
                start = i + 1;
            }
        }
        _AddCaptionLine(m_strCaption.substr(start));
    }
    m_Caption = {0, m_nRowCount};
    if (m_bMisRow) {
        _AddRow("");
        m_Mis.nFirst = m_nRowCount;
        for (int k = 0; k < m_nMisRowNum; ++k)
            _AddRow(m_MisTexts[static_cast<size_t>(k)]);
    } else {
        m_Mis.nFirst = m_nRowCount;
    }
    m_Mis.nEnd = m_nRowCount;
    _AddRow("");
    m_Item.nFirst = m_nRowCount;
    if (m_bItemRow) {
        for (int k = 0; k < m_nItemRowNum; ++k)
            _AddRow(m_ItemTexts[static_cast<size_t>(k)]);
    }
    m_Item.nEnd = m_nRowCount;
    Refresh();
}

CItemObj* CMemo::_IconOf(int row) const
{
    for (const auto& [number, icon] : m_Icons)
        if (number == row)
            return icon.get();
    return nullptr;
}

void CMemo::Render()
{
    const int x0 = GetX() + m_nLeftMargin;
    for (int i = m_nFirstShow; i < m_nEndShow; ++i) {
        const int y = GetY() + m_nTopMargin + (i - m_nFirstShow) * m_nRowHeight;
        const char* text = m_Rows[static_cast<size_t>(i)].c_str();
        if (m_Caption.Holds(i))
            CGuiFont::I().Render(text, x0, y, kCaptionColor);
        else if (m_bMisRow && m_Mis.Holds(i))
            _RenderMission(i - m_Mis.nFirst, i, x0, y);
        if (m_bItemRow && m_Item.Holds(i)) {
            const bool hover = i - m_Item.nFirst == m_nSelectItem;
            CGuiFont::I().Render(text, x0 + kTextIndent, hover ? y : y + 1, hover ? kItemHoverColor : kItemColor);
        }
    }
    if (m_pScroll->GetIsShow())
        m_pScroll->Render();
}

bool CMemo::GetRowCentre(int row, int& x, int& y) const
{
    if (row < m_nFirstShow || row >= m_nEndShow || row >= m_nRowCount)
        return false;
    x = GetX() + GetWidth() / 4;
    y = GetY() + m_nTopMargin + (row - m_nFirstShow) * m_nRowHeight + m_nRowHeight / 2;
    return true;
}

// A hovered mission row stands a pixel higher in a brighter colour, as far
// as the page lets it read.
void CMemo::_RenderMission(int k, int i, int x0, int y)
{
    const std::string& text = m_Rows[static_cast<size_t>(i)];
    const bool hover = k == m_nSelectMis;
    CItemObj* icon = _IconOf(k);
    // Icon and text both shift by one pixel on hover, so the icon stays three pixels above its
    // text. An empty row gets no icon.
    if (icon && !text.empty())
        icon->Render(x0 + kIconIndent, hover ? y - 3 : y - 2);
    const uint32_t colour = ReadableOn(hover ? kMisHoverColor : kMisColor, kPageGround);
    CGuiFont::I().Render(text.c_str(), x0 + kTextIndent, hover ? y : y + 1, colour);
}

// The layout can hold more rows than the current count if the count was lowered after
// ProcessCaption; such a row gives -1. The caller has already checked that r lies in the section.
int CMemo::_Hover(const stSection& section, int r, int count) { return r - section.nFirst < count ? r - section.nFirst : -1; }

bool CMemo::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    // Reset before the area and scroll bar tests, so that moving off the memo or onto the bar
    // drops the highlight.
    m_nSelectItem = -1;
    m_nSelectMis = -1;
    if (!InRect(x, y))
        return m_bMouseIn;
    if (m_pScroll->MouseRun(x, y, dwKey))
        return true;
    // The inverse of the y in Render: margin 10, row height 20, first row 5 and a point 55 below
    // the top give 45 / 20 = 2, so row 7.
    const int r = (y - GetY() - m_nTopMargin) / m_nRowHeight + m_nFirstShow;
    const std::string* hovered = nullptr;
    if (m_bMisRow && m_Mis.Holds(r)) {
        m_nSelectMis = _Hover(m_Mis, r, m_nMisRowNum);
        hovered = m_nSelectMis >= 0 ? &m_MisTexts[static_cast<size_t>(m_nSelectMis)] : nullptr;
    } else if (m_bItemRow && m_Item.Holds(r)) {
        m_nSelectItem = _Hover(m_Item, r, m_nItemRowNum);
        hovered = m_nSelectItem >= 0 ? &m_ItemTexts[static_cast<size_t>(m_nSelectItem)] : nullptr;
    }
    if (hovered && !hovered->empty())
        CFormMgr::SetCursorRequest(kClickCursor);
    // Fires for a press on no row too, so a handler learns from GetSelectItemRow whether an item
    // was hit.
    if ((dwKey & 0x01) && evtMouseDown)
        evtMouseDown(this);
    return true;
}

bool CMemo::MouseScroll(int nScroll) { return m_pScroll->ScrollFromOwner(*this, nScroll); }

// Swaps the top byte and keeps the colour: 0xFF112233 with alpha 0x80 becomes 0x80112233. The
// widening to uint32_t comes first because shifting a promoted int that far could overflow.
void CMemo::SetAlpha(uint8_t alpha) { m_dwTextColor = (m_dwTextColor & 0x00FFFFFF) | (uint32_t{alpha} << 24); }

} // namespace GUI
