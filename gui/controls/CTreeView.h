#pragma once
// GUI::CTreeView: a tree of nodes (rows of captions and blocks of item
// cells) under a vertical scroll bar. A node with children shows a prefix
// picture, collapsed or expanded, that opens and closes it when pressed.
// The tree keeps one selection, a node and optionally one of its items; with
// a drag record an item can be dragged out of the tree onto a form.
//
// The scroll bar is a control of the same form with the tree as its parent;
// the registry owns it. The tree owns its root, which owns every node. Rows
// are laid out by Refresh; only expanded nodes are walked and only rows
// inside the tree are drawn. Main thread only.
#include "gui/controls/ControlEvents.h"
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

#include <memory>

namespace GUI {

class CItemObj;
class CScroll;
class CTreeNodeObj;
class CTreeNodeRoot;
class CTreeView;

// An item dropped onto a form: the form, the tree, the node and item
// dragged, the mouse point and key bits.
using GuiTreeDragEvent = void (*)(CForm* pTarget, CTreeView* pTree, CTreeNodeObj* pNode, CItemObj* pItem, int x,
                                  int y, uint32_t dwKey);

// The tree's selection; each change tells the tree's callbacks.
class CTreeSelect {
public:
    explicit CTreeSelect(CTreeView* pTree) : m_pTree(pTree) {}

    // False when it already is the selected node.
    bool SetNode(CTreeNodeObj* pNode);
    // False, after SetNode, when the item already is the selected item.
    bool Select(CTreeNodeObj* pNode, CItemObj* pItem);
    // The selected item again drops the item selection (false); another
    // replaces it (true); SetNode either way.
    bool SelectItem(CTreeNodeObj* pNode, CItemObj* pItem);
    // No callbacks.
    void Clear();

    CTreeNodeObj* GetSelectNode() const { return m_pNode; }
    CItemObj* GetSelectItem() const { return m_pItem; }

private:
    void _ReplaceItem(CItemObj* pItem);

    CTreeView* m_pTree;
    CTreeNodeObj* m_pNode = nullptr;
    CItemObj* m_pItem = nullptr;
};

class CTreeView : public CCompent {
public:
    static constexpr uint32_t kSelectColor = 0xff000000;
    static constexpr const char* kPrefixFile = "texture/ui/tree/prefix.tga";
    static constexpr int kPrefixSize = 16;

    explicit CTreeView(CForm& frmOwn);
    // A new root, scroll bar and pictures; the source's pictures, colours,
    // indent, row space and flags; no nodes, no selection.
    CTreeView(const CTreeView& rhs);
    ~CTreeView() override;

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CTreeView(*this); }
    // Measures the prefix, places the scroll bar at the right edge and makes
    // the drag record drag items instead of the tree.
    void Init() override;
    void Render() override;
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    bool MouseScroll(int nScroll) override;
    void SetAlpha(uint8_t alpha) override;
    CGuiPic* GetImage() override { return &m_Image; }
    // The dragged item under the mouse.
    void DragRender() override;
    // The tree when it has a hint of its own, else when the item under the
    // point has one (it becomes the hint item).
    CGuiData* GetHintCompent(int x, int y) override;
    bool OnKeyDown(int key) override;
    bool IsHandleKey() override { return true; }

    CTreeNodeRoot* GetRootNode() { return m_pRoot.get(); }
    CScroll* GetScroll() { return m_pScroll; }
    CGuiPic* GetAddImage() { return &m_AddImage; }
    CGuiPic* GetSubImage() { return &m_SubImage; }
    CTreeSelect* GetSelect() { return &m_Select; }
    CTreeNodeObj* GetSelectNode() const { return m_Select.GetSelectNode(); }
    // Selects the node without an item.
    void SetSelectNode(CTreeNodeObj* pNode);
    void SetSelectColor(uint32_t color) { m_dwSelectColor = color; }
    uint32_t GetSelectColor() const { return m_dwSelectColor; }
    void SetIndent(int n) { m_nIndent = n; }
    // The layout's margin is the indent of each level; below 1 it stays.
    using CCompent::SetMargin;
    void SetMargin(int n)
    {
        if (n >= 1)
            m_nIndent = n;
    }
    int GetIndent() const { return m_nIndent; }
    void SetRowSpace(int n) { m_nRowSpace = n; }
    int GetRowSpace() const { return m_nRowSpace; }
    void SetIsExpandOnClick(bool v) { m_bExpandOnClick = v; }
    bool GetIsExpandOnClick() const { return m_bExpandOnClick; }
    int GetPrefixWidth() const { return m_nPrefixWidth; }
    int GetPrefixHeight() const { return m_nPrefixHeight; }
    int GetTotalHeight() const { return m_nTotalHeight; }
    CItemObj* GetDragItem() const { return m_pDragItem; }
    CTreeNodeObj* GetDragNode() const { return m_pDragNode; }

    // Whether a row from top to bottom lies inside the tree.
    bool IsInBand(int top, int bottom) const { return top >= m_nBandTop && bottom <= m_nBandBottom; }
    // Where a press on a row the tree shows lands, the rows numbered from 0
    // at the top one: the rows of the open nodes as they stand, a grid
    // node's caption and each row of its cells. A node that holds others is
    // pressed on its prefix, which opens or closes it; any other row in its
    // middle left of the scroll bar. False past the last row.
    bool GetShownRowCentre(int shown, int& x, int& y);
    // The expanded or collapsed prefix of a node whose row starts at (left, top).
    void RenderPrefix(int left, int top, bool expanded);
    // A node is going: the selection and the drag forget it.
    void ForgetNode(CTreeNodeObj* pNode);
    // An item is going: the selection and the drag forget it.
    void ForgetItem(CItemObj* pItem);

    GuiEvent evtSelectNode = nullptr;
    GuiEvent evtLostNode = nullptr;
    GuiEvent evtLostItem = nullptr;
    GuiEvent evtSelectItem = nullptr;
    GuiMouseEvent evtMouseDown = nullptr;
    GuiMouseEvent evtMouseEvent = nullptr;
    GuiTreeDragEvent evtDragEnd = nullptr;

private:
    void _Bind();
    void _CopyOwn(const CTreeView& src);
    // Rows placed from the scroll position down.
    void _Layout();
    bool _BeginItemDrag(int x, int y);
    static void _OnScroll(CGuiData* pSender);
    static void _OnDragEnd(CGuiData* pSender, int x, int y, uint32_t dwKey);

    CScroll* m_pScroll = nullptr;
    CGuiPic m_Image;
    CGuiPic m_AddImage;
    CGuiPic m_SubImage;
    int m_nIndent = 4;
    int m_nRowSpace = 5;
    bool m_bExpandOnClick = true;
    CTreeSelect m_Select;
    // After the selection, so the nodes go first and find it still there.
    std::unique_ptr<CTreeNodeRoot> m_pRoot;
    CItemObj* m_pDragItem = nullptr;
    CTreeNodeObj* m_pDragNode = nullptr;
    int m_nGrabX = 0;
    int m_nGrabY = 0;
    int m_nBandTop = 0;
    int m_nBandBottom = 0;
    int m_nPrefixWidth = 0;
    int m_nPrefixHeight = 0;
    int m_nTotalHeight = 0;
    uint32_t m_dwSelectColor = kSelectColor;
};

} // namespace GUI
