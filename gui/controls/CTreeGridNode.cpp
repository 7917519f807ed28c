/*
 * Lays a flat list of owned items out in rows and columns below a caption, and maps an item's
 * index to its place on the screen and back. Drawing and hit tests start from the node's left and
 * top, so they are right only after the tree's layout has set these. Adding or deleting an item
 * recounts the rows, and GetHeight hands the new count to the next layout. Presses go through the
 * tree's shared selection object, while the node remembers the column and row of the highlight.
 */
#include "gui/controls/CTreeGridNode.h"

#include "gui/controls/CItemObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/draw/CGuiRender.h"

#include <algorithm>

namespace GUI {

CTreeGridNode::CTreeGridNode(CTreeView* pTree, CItemObj* pCaption) : CTreeNodeObj(pTree), m_pCaption(pCaption)
{
    m_UnitImage.LoadImage(kUnitFile, kUnitSize, kUnitSize);
    m_SelectImage.LoadImage(kSelectFile, kUnitSize, kUnitSize);
}

// Clear reaches the tree through m_pTree without a null check, so a node that holds items needs a
// living tree here.
CTreeGridNode::~CTreeGridNode() { Clear(); }

int CTreeGridNode::_CaptionHeight() { return m_pCaption->GetHeight(); }

const char* CTreeGridNode::GetCaption() { return m_pCaption->GetString(); }

void CTreeGridNode::SetCaption(const char* str) { m_pCaption->SetString(str); }

int CTreeGridNode::GetHeight()
{
    return _CaptionHeight() + (GetIsExpand() ? m_nRowNum * m_nUnitHeight : 0);
}

void CTreeGridNode::SetColNum(int n)
{
    // The column count is a divisor in RefreshRowNum, _CellAt and the cell positions, so it must
    // stay above 0.
    if (n <= 0)
        return;
    m_nColNum = n;
    RefreshRowNum();
}

void CTreeGridNode::SetUnitSize(int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    m_nUnitWidth = w;
    m_nUnitHeight = h;
    for (CGuiPic* pic : {&m_UnitImage, &m_SelectImage}) {
        pic->SetScaleW(w);
        pic->SetScaleH(h);
    }
}

bool CTreeGridNode::AddItem(CItemObj* pItem)
{
    // A second unique_ptr to the same item would delete it twice. On false the caller still owns
    // the item.
    if (!pItem || _IndexOf(pItem) >= 0)
        return false;
    m_Items.emplace_back(pItem);
    RefreshRowNum();
    return true;
}

bool CTreeGridNode::DelItem(CItemObj* pItem)
{
    const int index = _IndexOf(pItem);
    if (index < 0)
        return false;
    // The tree is told first, because the erase destroys the item.
    m_pTree->ForgetItem(pItem);
    m_Items.erase(m_Items.begin() + index);
    // The highlight moves with the selected item.
    if (const int selected = _IndexOf(m_pTree->GetSelect()->GetSelectItem()); selected >= 0) {
        // With 3 columns, deleting item 1 moves a selected item from index 3 to 2, so the
        // highlight goes from column 0, row 1 to column 2, row 0.
        m_nSelectCol = selected % m_nColNum;
        m_nSelectRow = selected / m_nColNum;
        RefreshSelect();
    }
    RefreshRowNum();
    return true;
}

// Not virtual: a call through a CTreeNodeObj pointer runs the base Clear, which deletes child
// nodes instead of items.
void CTreeGridNode::Clear()
{
    for (auto& item : m_Items)
        m_pTree->ForgetItem(item.get());
    m_Items.clear();
    RefreshRowNum();
}

void CTreeGridNode::RefreshRowNum()
{
    const int count = GetItemCount();
    // Rounds up so that a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
    // rows.
    m_nRowNum = m_nColNum == 1 ? count : (count + m_nColNum - 1) / m_nColNum;
}

CItemObj* CTreeGridNode::GetItemByIndex(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return m_Items[static_cast<size_t>(index)].get();
}

int CTreeGridNode::_IndexOf(const CItemObj* pItem) const
{
    const auto it = std::find_if(m_Items.begin(), m_Items.end(), [pItem](const auto& p) { return p.get() == pItem; });
    return pItem && it != m_Items.end() ? static_cast<int>(it - m_Items.begin()) : -1;
}

CTreeNodeObj::Row CTreeGridNode::GetRow(int index)
{
    if (index == 0)
        return {m_nLeft, m_nTop, m_nRight, m_nTop + _CaptionHeight()};
    const int top = _CellTop((index - 1) * m_nColNum);
    return {m_nLeft, top, m_nLeft + m_nUnitWidth, top + m_nUnitHeight};
}

int CTreeGridNode::_CellAt(int x, int y)
{
    const int top = m_nTop + _CaptionHeight();
    if (x < m_nLeft || y < top)
        return -1;
    const int column = (x - m_nLeft) / m_nUnitWidth;
    const int index = column + (y - top) / m_nUnitHeight * m_nColNum;
    // Without the column test a point right of the grid would give a cell of the next row. With
    // 32-pixel cells in 3 columns, an offset of (70, 40) gives column 2, row 1, index 5.
    return column < m_nColNum && index < GetItemCount() ? index : -1;
}

void CTreeGridNode::Render()
{
    if (_IsInBand(m_nTop, m_nTop + _CaptionHeight()))
        m_pCaption->Render(m_nLeft, m_nTop);
    if (!GetIsExpand())
        return;
    for (int i = 0; i < GetItemCount(); ++i) {
        const int x = _CellLeft(i);
        const int y = _CellTop(i);
        if (!_IsInBand(y, y + m_nUnitHeight))
            continue;
        m_Items[static_cast<size_t>(i)]->Render(x, y);
        m_UnitImage.Render(x, y);
    }
}

void CTreeGridNode::RenderSelect()
{
    if (m_bCellSelected) {
        const bool seen = GetIsExpand() && IsAllExpand() && _IsInBand(m_nSelectTop, m_nSelectTop + m_nUnitHeight);
        // The tree is drawn first so that the selected item and its frame end up on top; the
        // caption's fill below goes the other way, under the text.
        RenderAll();
        if (CItemObj* item = m_pTree->GetSelect()->GetSelectItem(); seen && item) {
            item->Render(m_nSelectLeft, m_nSelectTop);
            m_SelectImage.Render(m_nSelectLeft, m_nSelectTop);
        }
        return;
    }
    const int width = m_pCaption->GetWidth();
    const int height = _CaptionHeight();
    if (IsAllExpand() && _IsInBand(m_nTop, m_nTop + height))
        CGuiRender::I().FillFrame(m_nLeft - 1, m_nTop - 1, m_nLeft + width + 1, m_nTop + height + 1,
                                  m_pTree->GetSelectColor());
    RenderAll();
}

void CTreeGridNode::MouseDown(int x, int y, uint32_t)
{
    if (y >= m_nTop && y <= m_nTop + _CaptionHeight()) {
        m_bCellSelected = false;
        if (!m_pTree->GetSelect()->Select(this, m_pCaption.get()) && m_pTree->GetIsExpandOnClick())
            _Toggle();
        return;
    }
    const int index = _CellAt(x, y);
    if (index >= 0 && m_pTree->GetSelect()->SelectItem(this, GetItemByIndex(index))) {
        m_nSelectCol = index % m_nColNum;
        m_nSelectRow = index / m_nColNum;
        RefreshSelect();
    }
    // Also set when the press hit no cell or SelectItem returned false; RenderSelect therefore
    // checks for a selected item before it draws one.
    m_bCellSelected = true;
}

void CTreeGridNode::RefreshSelect()
{
    m_nSelectLeft = m_nLeft + m_nSelectCol * m_nUnitWidth;
    m_nSelectTop = m_nTop + _CaptionHeight() + m_nSelectRow * m_nUnitHeight;
}

CItemObj* CTreeGridNode::GetOwnHitItem(int x, int y)
{
    if (y >= m_nTop && y <= m_nTop + _CaptionHeight())
        return m_pCaption.get();
    return GetItemByIndex(_CellAt(x, y));
}

} // namespace GUI
