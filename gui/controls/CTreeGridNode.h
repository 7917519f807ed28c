#pragma once
// GUI::CTreeGridNode: a tree node holding a block of item cells under its
// caption row (picture items of an object palette, members of a friends
// group). While the node is expanded the items stand in a grid of equal
// cells, each under a frame picture; a press selects one cell's item (a
// second press on it drops the selection) and the tree can drag it out. A
// grid node always shows a prefix. The node owns its caption and its items.
// Main thread only.
#include "gui/controls/CTreeNodeObj.h"
#include "gui/draw/CGuiPic.h"

namespace GUI {

class CTreeGridNode : public CTreeNodeObj {
public:
    static constexpr const char* kUnitFile = "texture/editor/frame01.tga";
    static constexpr const char* kSelectFile = "texture/editor/frame02.tga";
    static constexpr int kUnitSize = 32;

    CTreeGridNode(CTreeView* pTree, CItemObj* pCaption);
    ~CTreeGridNode() override;

    void Render() override;
    int GetHeight() override;
    int GetWidth() override { return m_nColNum * m_nUnitWidth; }
    void RenderSelect() override;
    // The caption row selects the node (a second press opens or closes it);
    // a cell selects its item.
    void MouseDown(int x, int y, uint32_t dwKey) override;
    void RefreshSelect() override;
    const char* GetCaption() override;
    void SetCaption(const char* str) override;
    int GetX() override { return m_nSelectLeft; }
    int GetY() override { return m_nSelectTop; }
    bool HasChildren() override { return true; }
    CItemObj* GetOwnHitItem(int x, int y) override;
    // The caption row, then while expanded each row of cells, as wide as
    // its first cell.
    int GetRowCount() override { return 1 + (GetIsExpand() ? m_nRowNum : 0); }
    Row GetRow(int index) override;
    virtual bool IsAccept(int /*kind*/) { return false; }

    // Ignored for 0 or less.
    void SetColNum(int n);
    // Ignored unless both are above 0; the frames take the cell's size.
    void SetUnitSize(int w, int h);
    // False when the item is already in the node; the node owns it after.
    bool AddItem(CItemObj* pItem);
    // False for an item of another node.
    bool DelItem(CItemObj* pItem);
    void Clear();
    void RefreshRowNum();

    CItemObj* GetItem() { return m_pCaption.get(); }
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    // Null outside 0..count-1.
    CItemObj* GetItemByIndex(int index) const;
    CGuiPic* GetUnitImage() { return &m_UnitImage; }
    CGuiPic* GetSelectImage() { return &m_SelectImage; }
    int GetRowNum() const { return m_nRowNum; }
    int GetColNum() const { return m_nColNum; }
    int GetUnitWidth() const { return m_nUnitWidth; }
    int GetUnitHeight() const { return m_nUnitHeight; }
    bool GetIsCellSelected() const { return m_bCellSelected; }

private:
    int _CaptionHeight();
    int _CellLeft(int index) const { return m_nLeft + index % m_nColNum * m_nUnitWidth; }
    int _CellTop(int index) { return m_nTop + _CaptionHeight() + index / m_nColNum * m_nUnitHeight; }
    // The index of the cell under a point below the caption, -1 for none.
    int _CellAt(int x, int y);
    // -1 for null and for an item of another node.
    int _IndexOf(const CItemObj* pItem) const;

    std::unique_ptr<CItemObj> m_pCaption;
    std::vector<std::unique_ptr<CItemObj>> m_Items;
    int m_nUnitWidth = kUnitSize;
    int m_nUnitHeight = kUnitSize;
    int m_nColNum = 3;
    int m_nRowNum = 0;
    CGuiPic m_UnitImage;
    CGuiPic m_SelectImage;
    int m_nSelectLeft = 0;
    int m_nSelectTop = 0;
    int m_nSelectCol = 0;
    int m_nSelectRow = 0;
    bool m_bCellSelected = false;
};

} // namespace GUI
