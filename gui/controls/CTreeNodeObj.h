#pragma once
// GUI::CTreeNodeObj: a node of a tree view. Each node is one row (a grid node
// a caption row with a block of cells below); children stand indented under
// their parent and show only while every ancestor is expanded. The tree's
// Refresh lays the rows out; a node keeps its last rectangle while hidden.
//
// Every node enters one process-wide node table when it is made; its index
// there is its id for the scripts. A deleted node's entry is emptied, so a
// stale id finds nothing and the ids of living nodes never change.
//
// GUI::CTreeNodeRoot is the tree's invisible root; GUI::CTreeNode is a row
// with one caption item. A node owns its children (and its items). Main
// thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace GUI {

class CItemObj;
class CTreeView;

class CTreeNodeObj {
public:
    // A row of a node on the screen, as last laid out: where a press on it
    // lands.
    struct Row {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    explicit CTreeNodeObj(CTreeView* pTree);
    CTreeNodeObj(const CTreeNodeObj&) = delete;
    CTreeNodeObj& operator=(const CTreeNodeObj&) = delete;

    // Deletes the subtree; the tree forgets the node if it was selected or dragged.
    virtual ~CTreeNodeObj();
    virtual void Render() {}
    // Appends the node as the last child; true.
    virtual bool AddNode(CTreeNodeObj* pNode);
    virtual int GetHeight() { return 0; }
    virtual int GetWidth() { return 0; }
    // The select colour behind the row when it can be seen, then every node.
    virtual void RenderSelect();
    virtual void MouseDown(int /*x*/, int /*y*/, uint32_t /*dwKey*/) {}
    virtual void RefreshSelect() {}
    virtual const char* GetCaption() { return ""; }
    virtual void SetCaption(const char* /*str*/) {}
    // Where a dragged item's corner is.
    virtual int GetX() { return m_nLeft; }
    virtual int GetY() { return m_nTop; }
    virtual bool HasChildren() { return !m_Children.empty(); }
    // The item this node answers with for a point inside its rectangle.
    virtual CItemObj* GetOwnHitItem(int /*x*/, int /*y*/) { return nullptr; }
    // The rows the node stands in, from the top: one, its rectangle.
    virtual int GetRowCount() { return 1; }
    virtual Row GetRow(int /*index*/) { return {m_nLeft, m_nTop, m_nRight, m_nBottom}; }

    // False when the node is not in this subtree. Depth first: each child's
    // subtree before the child itself.
    bool DelNode(CTreeNodeObj* pNode);
    // Drops the tree's selection and deletes every child.
    void Clear();
    // This node or a direct child with exactly that caption; null otherwise.
    CTreeNodeObj* FindNode(const char* text);
    // This node when its rectangle holds the point, else the first hit among
    // the children of an expanded node.
    CTreeNodeObj* GetHitNode(int x, int y);
    // The answer of the first child (of an expanded node) whose rectangle
    // holds the point, searching down the subtree.
    CItemObj* GetHitItem(int x, int y);
    // The rows below this node that lie inside the tree, counted down from
    // `shown` in the order they stand: the node whose row the count ends on
    // and that row's number in it; null past the last.
    CTreeNodeObj* FindShownRow(int& shown, int& row);

    CTreeNodeObj* GetParent() const { return m_pParent; }
    CTreeView* GetTree() const { return m_pTree; }
    bool GetIsExpand() const { return m_bExpand; }
    void SetIsExpand(bool v) { m_bExpand = v; }
    // Every ancestor is expanded: the node can be seen.
    bool IsAllExpand() const;
    void SetUserID(int id) { m_nUserID = id; }
    int GetUserID() const { return m_nUserID; }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    // Null outside 0..count-1.
    CTreeNodeObj* GetChild(int index) const;
    int GetLeft() const { return m_nLeft; }
    int GetTop() const { return m_nTop; }
    int GetRight() const { return m_nRight; }
    int GetBottom() const { return m_nBottom; }

    // Laying out and drawing, driven by the tree.
    void AddTreeHeight(int& total, int rowSpace);
    void LayoutChildren(int x, int& y, int step, int rowSpace);
    void RenderChildren();
    // The whole tree from its root.
    void RenderAll();
    enum eHit { hitNone, hitNode, hitPrefix };
    // A press: a node's row takes it, or a prefix toggles its node.
    eHit MouseRunChildren(int x, int y, uint32_t dwKey);

    int GetID() const { return m_nID; }
    // The living node of an id, null for a deleted one or one past the table.
    static CTreeNodeObj* GetNode(int id);

protected:
    // Whether the row (top to bottom) lies inside the tree's visible band.
    bool _IsInBand(int top, int bottom) const;
    // Flips the expanded flag and lays the tree out again.
    void _Toggle();

    CTreeView* m_pTree = nullptr;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 0;
    int m_nBottom = 0;

private:
    void _RenderTree();
    eHit _MouseRunTree(int x, int y, uint32_t dwKey);
    bool _InRect(int x, int y) const { return x >= m_nLeft && x <= m_nRight && y >= m_nTop && y <= m_nBottom; }
    bool _IsOpen() { return m_bExpand && HasChildren(); }

    bool m_bExpand = true;
    std::vector<std::unique_ptr<CTreeNodeObj>> m_Children;
    CTreeNodeObj* m_pParent = nullptr;
    int m_nUserID = 0;
    int m_nID = 0;
};

class CTreeNodeRoot : public CTreeNodeObj {
public:
    using CTreeNodeObj::CTreeNodeObj;
};

class CTreeNode : public CTreeNodeObj {
public:
    // The node owns its caption item.
    CTreeNode(CTreeView* pTree, CItemObj* pItem);
    ~CTreeNode() override;

    void Render() override;
    int GetHeight() override;
    int GetWidth() override;
    // Selects the caption; a press on the selected caption opens or closes
    // the node when the tree expands on click.
    void MouseDown(int x, int y, uint32_t dwKey) override;
    const char* GetCaption() override;
    void SetCaption(const char* str) override;
    CItemObj* GetOwnHitItem(int, int) override { return m_pItem.get(); }

    CItemObj* GetItem() { return m_pItem.get(); }

private:
    std::unique_ptr<CItemObj> m_pItem;
};

} // namespace GUI
