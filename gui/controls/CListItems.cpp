/*
 * Holds the rows of a list, its selection and the window of rows on screen, and draws them and
 * answers the mouse. The window runs from m_nFirst up to but not including m_nLast;
 * SetFirstShowRow moves it, and RefreshShowRange fits its end to the rectangle and the row count.
 * m_nCount mirrors the size of m_Rows and is updated wherever rows are added or removed. Adding or
 * deleting a row here leaves the window and the scroll bar as they were, so the owning list calls
 * RefreshScroll afterwards. CListItemsEx adds column widths and draws every cell instead of the
 * first one.
 */
#include "gui/controls/CListItems.h"

#include "engine/VLInput.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"

#include <algorithm>

namespace GUI {

void CListSelect::Select(CItemRow* pRow, int index)
{
    if (m_pList && m_pList->GetIsChangeColor()) {
        // The old row is recoloured before the new one, so selecting the same row again leaves it
        // in the select colour.
        if (m_pItem)
            m_pItem->SetColor(m_pList->GetFontColor());
        if (pRow)
            pRow->SetColor(m_pList->GetSelectColor());
    }
    m_pItem = pRow;
    m_bSelect = true;
    m_nIndex = index;
}

void CListSelect::Clear()
{
    // This writes to the selected row, so it has to run while that row still exists.
    if (m_pItem && m_pList)
        m_pItem->SetColor(m_pList->GetFontColor());
    m_pItem = nullptr;
    m_bSelect = false;
    m_nIndex = -1;
}

void CListSelect::Render(int x, int y)
{
    if (m_pItem)
        m_Image.Render(x, y);
}

CListItems::~CListItems() { Clear(); }

bool CListItems::CopyFrom(const CListItems* pSrc)
{
    if (!pSrc)
        return false;
    // Takes the select picture, the geometry and the window, but no rows, count, selection or list
    // pointer.
    m_Select.GetSelectImage()->Copy(pSrc->m_Select.GetSelectPic());
    m_nLeft = pSrc->m_nLeft;
    m_nRight = pSrc->m_nRight;
    m_nTop = pSrc->m_nTop;
    m_nBottom = pSrc->m_nBottom;
    m_nRowHeight = pSrc->m_nRowHeight;
    m_nShowCount = pSrc->m_nShowCount;
    m_nFirst = pSrc->m_nFirst;
    m_nLast = pSrc->m_nLast;
    m_nItemMarginX = pSrc->m_nItemMarginX;
    m_nItemMarginY = pSrc->m_nItemMarginY;
    m_nItemX = pSrc->m_nItemX;
    m_nImageMarginX = pSrc->m_nImageMarginX;
    m_nImageMarginY = pSrc->m_nImageMarginY;
    m_nImageX = pSrc->m_nImageX;
    m_bMouseFollow = pSrc->m_bMouseFollow;
    return true;
}

std::unique_ptr<CListItems> CListItems::CloneEmpty() const
{
    auto copy = std::make_unique<CListItems>();
    copy->CopyFrom(this);
    return copy;
}

void CListItems::SetList(CList* pList)
{
    m_pList = pList;
    // The picture belongs to the list and is only pointed at here.
    m_pItemImage = pList ? pList->GetItemImage() : nullptr;
    m_Select.SetList(pList);
}

void CListItems::_RenderSelect()
{
    const int index = m_Select.GetIndex();
    // The sign is checked before the casts, since -1 as unsigned would be a huge index. With
    // m_nFirst 3 and row height 22, selected row 5 puts the bar 44 pixels below m_nTop.
    if (m_Select.GetIsShow() && m_Select.GetIsSelect() && index >= 0 && static_cast<unsigned>(index) >= m_nFirst &&
        static_cast<unsigned>(index) < m_nLast)
        m_Select.Render(m_nLeft, m_nTop + (index - static_cast<int>(m_nFirst)) * m_nRowHeight);
}

void CListItems::Render()
{
    _RenderSelect();
    int y = m_nTop;
    // A set made by CloneEmpty carries the source's window without its rows, so the size check
    // keeps the loop inside m_Rows until the window is worked out again.
    for (unsigned i = m_nFirst; i < m_nLast && i < m_Rows.size(); ++i) {
        if (_HasItemImage())
            m_pItemImage->Render(m_nImageX, y + m_nImageMarginY);
        m_Rows[i]->GetBegin()->Render(m_nItemX, y + m_nItemMarginY);
        y += m_nRowHeight;
    }
}

void CListItems::Clear()
{
    // The selection goes first because clearing it recolours a row that the next line frees.
    m_Select.Clear();
    m_Rows.clear();
    m_nFirst = 0;
    m_nLast = 0;
    m_nCount = 0;
}

CItemRow* CListItems::Add(const char* str, uint32_t color)
{
    auto* row = new CItemRow(GetColumnCount());
    row->SetBegin(new CItem(str, color));
    AddRow(row);
    return row;
}

CItemRow* CListItems::NewItem()
{
    auto* row = new CItemRow(GetColumnCount());
    AddRow(row);
    return row;
}

int CListItems::AddRow(CItemRow* pRow)
{
    // The set owns the row from here on. The result is the new row count, not the row's index.
    m_Rows.emplace_back(pRow);
    m_nCount = static_cast<int>(m_Rows.size());
    return m_nCount;
}

bool CListItems::Del(CItemRow* pRow)
{
    const int index = GetIndex(pRow);
    if (index < 0)
        return false;
    // The selection must let go of the row before the erase below destroys it.
    if (m_Select.GetItem() == pRow)
        m_Select.Clear();
    m_Rows.erase(m_Rows.begin() + index);
    m_nCount = static_cast<int>(m_Rows.size());
    return true;
}

CItemRow* CListItems::GetItem(int index) const
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    return m_Rows[static_cast<size_t>(index)].get();
}

int CListItems::GetIndex(const CItemRow* pRow) const
{
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].get() == pRow)
            return static_cast<int>(i);
    return -1;
}

void CListItems::Select(int index)
{
    if (m_Rows.empty() || index < 0 || index >= m_nCount)
        return;
    // An index outside the rows has been ignored above, with no event. A valid one fires the event
    // even when it is already selected; the visible window does not move.
    m_Select.Select(GetItem(index), index);
    if (m_pList && m_pList->evtSelectChange)
        m_pList->evtSelectChange(m_pList);
}

void CListItems::SelectNext()
{
    // On the last row the next index is out of range, so Select leaves the selection there; it
    // does not wrap.
    if (m_Select.GetIsSelect())
        Select(m_Select.GetIndex() + 1);
    else
        Select(0);
}

void CListItems::SelectPrev()
{
    if (m_Select.GetIsSelect())
        Select(m_Select.GetIndex() - 1);
    else
        Select(m_nCount);
}

void CListItems::SelectMove(int step)
{
    if (m_Select.GetItem())
        Select(m_Select.GetIndex() + step);
}

void CListItems::SetFirstShowRow(int first)
{
    // A first row equal to the count is accepted and gives an empty window, which also lets 0
    // through for a list without rows.
    if (first < 0 || first > m_nCount)
        return;
    m_nFirst = static_cast<unsigned>(first);
    // With 25 rows, 10 shown and first 20, the window ends at 25 and holds five rows.
    m_nLast = static_cast<unsigned>(std::min(first + m_nShowCount, m_nCount));
}

void CListItems::SetRect(int left, int top, int right, int bottom, int rowHeight)
{
    m_nLeft = left;
    m_nTop = top;
    m_nRight = right;
    m_nBottom = bottom;
    m_nRowHeight = rowHeight;
    m_nItemX = left + m_nItemMarginX;
    m_nImageX = left + m_nImageMarginX;
    m_Select.GetSelectImage()->SetScale(right - left, rowHeight);
}

void CListItems::RefreshShowRange()
{
    // Whole rows only: an area 230 high with rows of 22 shows 10, and the 10 pixels left over stay
    // empty. A row height of 0 keeps the previous count.
    if (m_nRowHeight > 0)
        m_nShowCount = (m_nBottom - m_nTop) / m_nRowHeight;
    m_nLast = static_cast<unsigned>(std::min(static_cast<int>(m_nFirst) + m_nShowCount, m_nCount));
}

void CListItems::SetItemMargin(int x, int y)
{
    m_nItemMarginX = x;
    m_nItemMarginY = y;
    m_nItemX = m_nLeft + x;
}

void CListItems::SetItemImageMargin(int x, int y)
{
    m_nImageMarginX = x;
    m_nImageMarginY = y;
    m_nImageX = m_nLeft + x;
}

bool CListItems::GetShownRowCentre(int shown, int& x, int& y) const
{
    // The argument counts from the top of the window, not from row 0. With m_nTop 5 and row height
    // 22, shown 2 gives y = 5 + 44 + 11 = 60.
    if (shown < 0 || shown >= static_cast<int>(m_nLast) - static_cast<int>(m_nFirst))
        return false;
    x = (m_nLeft + m_nRight) / 2;
    y = m_nTop + shown * m_nRowHeight + m_nRowHeight / 2;
    return true;
}

bool CListItems::MouseRun(int x, int y, uint32_t dwKey)
{
    if (x < m_nLeft || x > m_nRight || y < m_nTop || y > m_nBottom)
        return false;
    // Without mouse follow, a move with no press is still taken as handled, so the list does not
    // pass it to the scroll bar.
    if (!m_bMouseFollow && !(dwKey & (Vexlor::VL_MOUSE_LDOWN | Vexlor::VL_MOUSE_LDBCLICK | Vexlor::VL_MOUSE_RDOWN)))
        return true;
    const int shown = static_cast<int>(m_nLast) - static_cast<int>(m_nFirst);
    // Ends the call below the last shown row, and also when the row height is 0, before the
    // division that follows.
    if (y >= m_nTop + shown * m_nRowHeight)
        return false;
    // With m_nTop 5, row height 22 and m_nFirst 3, y 60 gives 55 / 22 = 2 and so row 5.
    const int row = (y - m_nTop) / m_nRowHeight + static_cast<int>(m_nFirst);
    // Goes to the selection directly, so a row picked by hovering fires no evtSelectChange; a left
    // press fires it below.
    if (row != m_Select.GetIndex())
        m_Select.Select(GetItem(row), row);
    if (!m_pList)
        return true;
    if (dwKey & Vexlor::VL_MOUSE_LDOWN) {
        // The selection is already the pressed row when the callbacks run. m_pList is read again
        // after each one, so a callback must not destroy the list or this row set.
        if (m_pList->evtMouseDown)
            m_pList->evtMouseDown(m_pList, x, y, dwKey);
        if (m_pList->evtSelectChange)
            m_pList->evtSelectChange(m_pList);
    }
    for (uint32_t bit : {Vexlor::VL_MOUSE_LDBCLICK, Vexlor::VL_MOUSE_RDOWN})
        if ((dwKey & bit) && m_pList->evtMouseEvent)
            m_pList->evtMouseEvent(m_pList, x, y, dwKey);
    return true;
}

CListItemsEx::CListItemsEx(int nColumns)
    : m_Widths(static_cast<size_t>(std::max(nColumns, 1)), kDefaultColumnWidth),
      m_Positions(m_Widths.size(), 0)
{
}

bool CListItemsEx::CopyFrom(const CListItems* pSrc)
{
    if (!CListItems::CopyFrom(pSrc))
        return false;
    // A source of the plain kind has no columns to give, so this set keeps its own. Otherwise both
    // vectors are replaced together and stay equally long.
    if (const auto* src = dynamic_cast<const CListItemsEx*>(pSrc)) {
        m_Widths = src->m_Widths;
        m_Positions = src->m_Positions;
    }
    return true;
}

std::unique_ptr<CListItems> CListItemsEx::CloneEmpty() const
{
    auto copy = std::make_unique<CListItemsEx>(GetColumnCount());
    copy->CopyFrom(this);
    return copy;
}

void CListItemsEx::Render()
{
    _RenderSelect();
    int y = m_nTop;
    for (unsigned i = m_nFirst; i < m_nLast && i < m_Rows.size(); ++i) {
        if (_HasItemImage())
            m_pItemImage->Render(m_nLeft, y);
        const CItemRow& row = *m_Rows[i];
        // AddRow takes rows built elsewhere, whose cell count may differ from the column count, so
        // both limits apply.
        for (int column = 0; column < row.GetCount() && column < GetColumnCount(); ++column)
            row.GetIndex(column)->Render(GetColumnX(column) + m_nItemMarginX, y + m_nItemMarginY);
        y += m_nRowHeight;
    }
}

bool CListItemsEx::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    // The columns to the right move only at the next RefreshColumnPos or SetRect.
    m_Widths[static_cast<size_t>(column)] = width;
    return true;
}

void CListItemsEx::SetRect(int left, int top, int right, int bottom, int rowHeight)
{
    CListItems::SetRect(left, top, right, bottom, rowHeight);
    // Must follow the base call, since the positions start from the m_nLeft it sets.
    RefreshColumnPos();
}

int CListItemsEx::GetColumnWidth(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    return m_Widths[static_cast<size_t>(column)];
}

int CListItemsEx::GetColumnX(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    return m_Positions[static_cast<size_t>(column)];
}

void CListItemsEx::RefreshColumnPos()
{
    // Positions are running sums: left 5 and widths 100, 50 and 80 give 5, 105 and 155.
    int x = m_nLeft;
    for (size_t i = 0; i < m_Widths.size(); ++i) {
        m_Positions[i] = x;
        x += m_Widths[i];
    }
}

} // namespace GUI
