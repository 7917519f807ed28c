#pragma once
// The rows of a list box and their selection.
//
// GUI::CListItems keeps the rows of a one-column list in order, lays them
// out in the text area its list gives it (equally high rows, a window of
// visible rows that the list's scroll bar moves), draws the select bar and
// the visible rows, and turns a mouse point into a row. GUI::CListItemsEx
// does the same for rows of several columns side by side.
//
// CListSelect is the selection: the row, its index and the select bar's
// picture. Selecting through the row set tells the owner list
// (evtSelectChange); selecting through the mouse pass changes the record
// only, and the pass reports the press itself. Main thread only.
#include "gui/draw/CGuiPic.h"

#include <deque>
#include <memory>
#include <vector>

namespace GUI {

class CItemRow;
class CList;

class CListSelect {
public:
    CListSelect() : m_Image(nullptr, 1) {}

    // Recolours the old and new rows when the owner list changes colours;
    // no callback.
    void Select(CItemRow* pRow, int index);
    // The selected row gets the list's normal text colour.
    void Clear();
    void Render(int x, int y);

    CItemRow* GetItem() const { return m_pItem; }
    int GetIndex() const { return m_nIndex; }
    bool GetIsSelect() const { return m_bSelect; }
    bool GetIsShow() const { return m_bShow; }
    void SetIsShow(bool v) { m_bShow = v; }
    CGuiPic* GetSelectImage() { return &m_Image; }
    const CGuiPic& GetSelectPic() const { return m_Image; }
    void SetList(CList* pList) { m_pList = pList; }

private:
    CItemRow* m_pItem = nullptr;
    bool m_bShow = true;
    bool m_bSelect = false;
    int m_nIndex = -1;
    CGuiPic m_Image;
    CList* m_pList = nullptr;
};

class CListItems {
public:
    CListItems() = default;
    CListItems(const CListItems&) = delete;
    CListItems& operator=(const CListItems&) = delete;
    virtual ~CListItems();

    // The settings of another row set (select picture, text area, row
    // height, visible window, margins, mouse-follow flag); no rows, no owner.
    virtual bool CopyFrom(const CListItems* pSrc);
    virtual void Render();
    // Selection, rows and visible window go.
    virtual void Clear();
    virtual bool SetColumnWidth(int /*column*/, int /*width*/) { return false; }
    virtual int GetColumnCount() const { return 1; }
    // A row whose first cell is a plain text item.
    virtual CItemRow* Add(const char* str, uint32_t color);
    virtual void SetRect(int left, int top, int right, int bottom, int rowHeight);
    virtual int GetColumnWidth(int /*column*/) const { return 0; }
    // A row set of the same kind with this one's settings and no rows.
    virtual std::unique_ptr<CListItems> CloneEmpty() const;

    // Binds the set to its list: callbacks, item picture, colours.
    void SetList(CList* pList);
    CItemRow* NewItem();
    // Takes the row over; returns the new count.
    int AddRow(CItemRow* pRow);
    // False for a row of another set; a selected row is unselected first.
    bool Del(CItemRow* pRow);

    CItemRow* GetItem(int index) const;
    int GetIndex(const CItemRow* pRow) const;
    int GetCount() const { return m_nCount; }
    int GetShowCount() const { return m_nShowCount; }
    CListSelect* GetSelect() { return &m_Select; }

    // Out of range or on an empty set: ignored. Else the row is selected and
    // the list told, even when it was selected already.
    void Select(int index);
    void SelectFirst() { Select(0); }
    void SelectLast() { Select(m_nCount - 1); }
    void SelectNext();
    void SelectPrev();
    // Only while a row is selected.
    void SelectMove(int step);

    // Ignored past the count.
    void SetFirstShowRow(int first);
    unsigned GetFirstShowRow() const { return m_nFirst; }
    unsigned GetLastShowRow() const { return m_nLast; }
    // Rows per page from the text area; the first visible row stays.
    void RefreshShowRange();
    // The middle of a visible row, numbered from 0 at the first visible
    // one; false past the last.
    bool GetShownRowCentre(int shown, int& x, int& y) const;

    // False outside the text area and below the last drawn row, so the list
    // hands the mouse to its scroll bar; a press on a row selects it.
    bool MouseRun(int x, int y, uint32_t dwKey);

    void SetItemMargin(int x, int y);
    void SetItemImageMargin(int x, int y);
    void SetIsMouseFollow(bool v) { m_bMouseFollow = v; }
    bool GetIsMouseFollow() const { return m_bMouseFollow; }
    int GetLeft() const { return m_nLeft; }
    int GetTop() const { return m_nTop; }
    int GetRight() const { return m_nRight; }
    int GetBottom() const { return m_nBottom; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetItemX() const { return m_nItemX; }
    int GetItemMarginY() const { return m_nItemMarginY; }

protected:
    // The select bar over the selected row when it is visible.
    void _RenderSelect();
    bool _HasItemImage() const { return m_pItemImage && !m_pItemImage->IsNull(); }

    std::deque<std::unique_ptr<CItemRow>> m_Rows;
    CListSelect m_Select;
    CGuiPic* m_pItemImage = nullptr;
    CList* m_pList = nullptr;
    int m_nLeft = 0;
    int m_nRight = 0;
    int m_nTop = 0;
    int m_nBottom = 0;
    int m_nRowHeight = 0;
    int m_nShowCount = 1000;
    unsigned m_nFirst = 0;
    unsigned m_nLast = 0;
    int m_nCount = 0;
    int m_nItemMarginX = 0;
    int m_nItemMarginY = 0;
    int m_nItemX = 0;
    int m_nImageMarginX = 0;
    int m_nImageMarginY = 0;
    int m_nImageX = 0;
    bool m_bMouseFollow = false;
};

class CListItemsEx : public CListItems {
public:
    static constexpr int kDefaultColumnWidth = 100;

    explicit CListItemsEx(int nColumns);

    // Also the column count, widths and positions.
    bool CopyFrom(const CListItems* pSrc) override;
    void Render() override;
    // Kept for a column below the count; placed at the next SetRect.
    bool SetColumnWidth(int column, int width) override;
    int GetColumnCount() const override { return static_cast<int>(m_Widths.size()); }
    void SetRect(int left, int top, int right, int bottom, int rowHeight) override;
    int GetColumnWidth(int column) const override;
    std::unique_ptr<CListItems> CloneEmpty() const override;

    // Each column starts where the one before it ends.
    void RefreshColumnPos();
    int GetColumnX(int column) const;

private:
    std::vector<int> m_Widths;
    std::vector<int> m_Positions;
};

} // namespace GUI
