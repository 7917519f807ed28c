/*
 * Keeps the tree's structure and walks it recursively for layout, drawing, hit tests and presses.
 * LayoutChildren stores a rectangle in each node it reaches, and the other walks read those
 * rectangles, so a change of structure or of an expanded flag needs a new layout before they are
 * right again. The walks go down only through expanded nodes, because the rectangles below a
 * closed one are stale. Selection lives in the tree, which each node tells about its own deletion.
 */
#include "gui/controls/CTreeNodeObj.h"

#include "gui/controls/CColorItem.h"
#include "gui/controls/CItemObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CCursor.h"
#include "gui/draw/CGuiRender.h"

#include <cstring>
#include <new>

namespace GUI {
namespace {

// Never destroyed: a tree still alive at exit is deleted by the form
// manager's static destructor, which may run after a plain function-local
// table has gone, and its nodes still write into the table.
std::vector<CTreeNodeObj*>& NodeTable()
{
    using Table = std::vector<CTreeNodeObj*>;
    alignas(Table) static unsigned char storage[sizeof(Table)];
    // Only the pointer is a static object with a type of its own, and it has no destructor, so
    // nothing destroys the vector built in the raw storage.
    static Table* table = new (storage) Table();
    return *table;
}

} // namespace

// The id is the table's size before the push, so the first node gets 0. Entries are emptied but
// not removed, which keeps each id equal to its index.
CTreeNodeObj::CTreeNodeObj(CTreeView* pTree) : m_pTree(pTree), m_nID(static_cast<int>(NodeTable().size()))
{
    NodeTable().push_back(this);
}

CTreeNodeObj::~CTreeNodeObj()
{
    // Children go first: each runs these same steps, so the whole subtree has left the tree and
    // the table before its parent does.
    m_Children.clear();
    if (m_pTree)
        m_pTree->ForgetNode(this);
    NodeTable()[static_cast<size_t>(m_nID)] = nullptr;
}

CTreeNodeObj* CTreeNodeObj::GetNode(int id)
{
    if (id < 0 || static_cast<size_t>(id) >= NodeTable().size())
        return nullptr;
    return NodeTable()[static_cast<size_t>(id)];
}

bool CTreeNodeObj::AddNode(CTreeNodeObj* pNode)
{
    // The node must be non-null and owned by nobody else, since a unique_ptr takes it over. It has
    // no valid place on the screen until the next layout.
    pNode->m_pParent = this;
    m_Children.emplace_back(pNode);
    return true;
}

bool CTreeNodeObj::DelNode(CTreeNodeObj* pNode)
{
    for (auto it = m_Children.begin(); it != m_Children.end(); ++it) {
        if ((*it)->DelNode(pNode))
            return true;
        if (it->get() == pNode) {
            // The erase deletes the node with its subtree and invalidates the iterator, so the
            // loop must end here.
            m_Children.erase(it);
            return true;
        }
    }
    return false;
}

void CTreeNodeObj::Clear()
{
    // The selection is dropped even when it lies outside this subtree, and before the deletion, so
    // it cannot point at a dead child.
    if (m_pTree)
        m_pTree->GetSelect()->Clear();
    m_Children.clear();
}

CTreeNodeObj* CTreeNodeObj::FindNode(const char* text)
{
    // Both strings must be non-null for strcmp.
    if (std::strcmp(GetCaption(), text) == 0)
        return this;
    for (auto& child : m_Children)
        if (std::strcmp(child->GetCaption(), text) == 0)
            return child.get();
    return nullptr;
}

CTreeNodeObj* CTreeNodeObj::GetHitNode(int x, int y)
{
    if (_InRect(x, y))
        return this;
    if (!_IsOpen())
        return nullptr;
    for (auto& child : m_Children)
        if (CTreeNodeObj* hit = child->GetHitNode(x, y))
            return hit;
    return nullptr;
}

CItemObj* CTreeNodeObj::GetHitItem(int x, int y)
{
    if (!_IsOpen())
        return nullptr;
    for (auto& child : m_Children) {
        // A child whose rectangle holds the point answers only for itself: if it has no item
        // there, its subtree is skipped and the search goes on with the next sibling.
        if (child->_InRect(x, y)) {
            if (CItemObj* item = child->GetOwnHitItem(x, y))
                return item;
        } else if (CItemObj* item = child->GetHitItem(x, y)) {
            return item;
        }
    }
    return nullptr;
}

CTreeNodeObj* CTreeNodeObj::FindShownRow(int& shown, int& row)
{
    for (auto& child : m_Children) {
        for (int i = 0; i < child->GetRowCount(); ++i) {
            const Row at = child->GetRow(i);
            // Rows outside the band leave the count alone, as the && stops before the decrement.
            // Starting from 2, the first two visible rows bring it to 0 and the third matches. The
            // count is shared by reference, so it runs on through the recursion.
            if (_IsInBand(at.top, at.bottom) && shown-- == 0) {
                row = i;
                return child.get();
            }
        }
        if (child->_IsOpen())
            if (CTreeNodeObj* found = child->FindShownRow(shown, row))
                return found;
    }
    return nullptr;
}

bool CTreeNodeObj::IsAllExpand() const
{
    // Starts at the parent: the node's own flag hides its children, not itself.
    for (const CTreeNodeObj* node = m_pParent; node; node = node->m_pParent)
        if (!node->m_bExpand)
            return false;
    return true;
}

CTreeNodeObj* CTreeNodeObj::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_Children[static_cast<size_t>(index)].get();
}

void CTreeNodeObj::AddTreeHeight(int& total, int rowSpace)
{
    total += GetHeight() + rowSpace;
    if (_IsOpen())
        for (auto& child : m_Children)
            child->AddTreeHeight(total, rowSpace);
}

void CTreeNodeObj::LayoutChildren(int x, int& y, int step, int rowSpace)
{
    // The shared y runs on through each open subtree, so the next sibling starts below it. With x
    // 10, y 20, step 12 and spacing 2, a child 16 high takes 20 to 36, and its own children start
    // at x 22, y 38.
    for (auto& child : m_Children) {
        child->m_nLeft = x;
        child->m_nTop = y;
        child->m_nRight = x + child->GetWidth();
        child->m_nBottom = y + child->GetHeight();
        y = child->m_nBottom + rowSpace;
        if (child->_IsOpen())
            child->LayoutChildren(x + step, y, step, rowSpace);
    }
}

void CTreeNodeObj::RenderChildren()
{
    for (auto& child : m_Children)
        child->_RenderTree();
}

void CTreeNodeObj::RenderAll() { m_pTree->GetRootNode()->RenderChildren(); }

void CTreeNodeObj::_RenderTree()
{
    Render();
    if (!HasChildren())
        return;
    m_pTree->RenderPrefix(m_nLeft, m_nTop, m_bExpand);
    if (m_bExpand)
        RenderChildren();
}

void CTreeNodeObj::RenderSelect()
{
    // The fill comes before RenderAll so that the row's text is drawn over it. It reaches one
    // pixel beyond the row on each side.
    if (IsAllExpand() && _IsInBand(m_nTop, m_nBottom))
        CGuiRender::I().FillFrame(m_nLeft - 1, m_nTop - 1, m_nRight + 1, m_nBottom + 1, m_pTree->GetSelectColor());
    RenderAll();
}

bool CTreeNodeObj::_IsInBand(int top, int bottom) const { return m_pTree->IsInBand(top, bottom); }

CTreeNodeObj::eHit CTreeNodeObj::MouseRunChildren(int x, int y, uint32_t dwKey)
{
    for (auto& child : m_Children)
        if (eHit hit = child->_MouseRunTree(x, y, dwKey); hit != hitNone)
            return hit;
    return hitNone;
}

// A toggled prefix ends the search: the rows below it have moved.
CTreeNodeObj::eHit CTreeNodeObj::_MouseRunTree(int x, int y, uint32_t dwKey)
{
    if (_InRect(x, y)) {
        MouseDown(x, y, dwKey);
        return hitNode;
    }
    if (HasChildren()) {
        // The prefix stands left of the row's rectangle: with the row at 40 and a prefix 12 wide,
        // x from 28 to 40 toggles the node. The row is tested first, so it keeps the shared edge.
        const int prefixLeft = m_nLeft - m_pTree->GetPrefixWidth();
        if (x >= prefixLeft && x <= m_nLeft && y >= m_nTop && y <= m_nTop + m_pTree->GetPrefixHeight()) {
            CWaitCursor wait;
            _Toggle();
            return hitPrefix;
        }
    }
    return m_bExpand ? MouseRunChildren(x, y, dwKey) : hitNone;
}

void CTreeNodeObj::_Toggle()
{
    m_bExpand = !m_bExpand;
    m_pTree->Refresh();
}

CTreeNode::CTreeNode(CTreeView* pTree, CItemObj* pItem) : CTreeNodeObj(pTree), m_pItem(pItem) {}

// Defined here because the header only declares CItemObj, and unique_ptr needs the complete type
// to delete it.
CTreeNode::~CTreeNode() = default;

// The selected node's coloured text reads on the selection bar under it.
void CTreeNode::Render()
{
    if (!_IsInBand(m_nTop, m_nBottom))
        return;
    auto* colours = dynamic_cast<CColorItem*>(m_pItem.get());
    const uint32_t bar = m_pTree->GetSelectColor();
    // RenderOn is used only on an opaque bar: 0xFF0000FF qualifies, while 0x800000FF falls back to
    // the plain Render, as does an item that is not a CColorItem.
    if (colours && m_pTree->GetSelectNode() == this && (bar >> 24) == 0xFF)
        colours->RenderOn(m_nLeft, m_nTop, bar);
    else
        m_pItem->Render(m_nLeft, m_nTop);
}

int CTreeNode::GetHeight() { return m_pItem->GetHeight(); }

int CTreeNode::GetWidth() { return m_pItem->GetWidth(); }

void CTreeNode::MouseDown(int, int, uint32_t)
{
    // Select is called on every press; the node toggles only when that returns false and the tree
    // expands on click.
    if (!m_pTree->GetSelect()->Select(this, m_pItem.get()) && m_pTree->GetIsExpandOnClick())
        _Toggle();
}

const char* CTreeNode::GetCaption() { return m_pItem->GetString(); }

void CTreeNode::SetCaption(const char* str) { m_pItem->SetString(str); }

} // namespace GUI
