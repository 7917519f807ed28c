#include "gui/controls/CTreeView.h"

#include "gui/controls/CDragTitle.h"
#include "gui/controls/CItemObj.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/core/CDrag.h"
#include "gui/core/CFormMgr.h"

#include <algorithm>

namespace GUI {

bool CTreeSelect::SetNode(CTreeNodeObj* pNode)
{
    if (pNode == m_pNode)
        return false;
    if (m_pNode && m_pTree->evtLostNode)
        m_pTree->evtLostNode(m_pTree);
    m_pNode = pNode;
    if (m_pTree->evtSelectNode)
        m_pTree->evtSelectNode(m_pTree);
    return true;
}

void CTreeSelect::_ReplaceItem(CItemObj* pItem)
{
    if (m_pItem && m_pTree->evtLostItem)
        m_pTree->evtLostItem(m_pTree);
    m_pItem = pItem;
    if (m_pItem && m_pTree->evtSelectItem)
        m_pTree->evtSelectItem(m_pTree);
}

bool CTreeSelect::Select(CTreeNodeObj* pNode, CItemObj* pItem)
{
    if (pItem == m_pItem) {
        SetNode(pNode);
        return false;
    }
    _ReplaceItem(pItem);
    SetNode(pNode);
    return true;
}

bool CTreeSelect::SelectItem(CTreeNodeObj* pNode, CItemObj* pItem)
{
    const bool again = pItem == m_pItem;
    _ReplaceItem(again ? nullptr : pItem);
    SetNode(pNode);
    return !again;
}

void CTreeSelect::Clear()
{
    m_pNode = nullptr;
    m_pItem = nullptr;
}

CTreeView::CTreeView(CForm& frmOwn)
    : CCompent(frmOwn), m_pScroll(new CScroll(frmOwn)), m_Image(this, 1), m_Select(this),
      m_pRoot(std::make_unique<CTreeNodeRoot>(this))
{
    m_AddImage.LoadImage(kPrefixFile, kPrefixSize, kPrefixSize, 0, 0, 0);
    m_SubImage.LoadImage(kPrefixFile, kPrefixSize, kPrefixSize, 0, kPrefixSize, 0);
    _Bind();
}

CTreeView::CTreeView(const CTreeView& rhs)
    : CCompent(rhs), m_pScroll(static_cast<CScroll*>(rhs.m_pScroll->Clone())), m_Image(this, 1), m_Select(this),
      m_pRoot(std::make_unique<CTreeNodeRoot>(this))
{
    _CopyOwn(rhs);
    _Bind();
}

// The nodes go while the selection they clear is still there.
CTreeView::~CTreeView() { m_pRoot.reset(); }

bool CTreeView::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    const auto& src = static_cast<const CTreeView&>(*pSrc);
    m_pScroll->CopyFrom(src.m_pScroll);
    m_pRoot->Clear();
    _CopyOwn(src);
    _Bind();
    return true;
}

void CTreeView::_CopyOwn(const CTreeView& src)
{
    m_Image.Copy(src.m_Image);
    m_AddImage.Copy(src.m_AddImage);
    m_SubImage.Copy(src.m_SubImage);
    m_nIndent = src.m_nIndent;
    m_nRowSpace = src.m_nRowSpace;
    m_bExpandOnClick = src.m_bExpandOnClick;
    m_dwSelectColor = src.m_dwSelectColor;
    evtSelectNode = src.evtSelectNode;
    evtLostNode = src.evtLostNode;
    evtLostItem = src.evtLostItem;
    evtSelectItem = src.evtSelectItem;
    evtMouseDown = src.evtMouseDown;
    evtMouseEvent = src.evtMouseEvent;
    evtDragEnd = src.evtDragEnd;
}

void CTreeView::_Bind()
{
    m_pScroll->SetParent(this);
    m_pScroll->evtChange = _OnScroll;
}

void CTreeView::Init()
{
    _Bind();
    m_nPrefixWidth = m_AddImage.GetWidth(0);
    m_nPrefixHeight = m_AddImage.GetHeight(0);
    m_pScroll->SetSize(m_pScroll->GetWidth(), m_nHeight);
    m_pScroll->SetPos(m_nWidth - m_pScroll->GetWidth(), 0);
    m_pScroll->Init();
    if (m_nRowSpace > 0)
        m_pScroll->SetPageSize(static_cast<float>(m_nHeight / m_nRowSpace));
    if (CDrag* drag = GetDrag()) {
        drag->SetIsMove(false);
        drag->evtMouseDragBegin = nullptr;
        drag->evtMouseDragMove = nullptr;
        drag->evtMouseDragEnd = _OnDragEnd;
    }
}

void CTreeView::Refresh()
{
    CCompent::Refresh();
    m_nBandTop = GetY();
    m_nBandBottom = GetY2();
    m_nTotalHeight = 0;
    m_pRoot->AddTreeHeight(m_nTotalHeight, m_nRowSpace);
    const int rows = m_nRowSpace > 0 ? (m_nTotalHeight - m_nHeight) / m_nRowSpace : 0;
    m_pScroll->SetRange(0.0f, static_cast<float>(std::max(rows, 0)));
    // A thumb the user holds follows the mouse, not the new range.
    if (CDrag::GetDragObj() != m_pScroll->GetThumb())
        m_pScroll->Refresh();
    _Layout();
}

void CTreeView::_Layout()
{
    const int step = m_nIndent + m_nPrefixWidth;
    int y = GetY() - static_cast<int>(m_pScroll->GetRange().GetPosition()) * m_nRowSpace;
    m_pRoot->LayoutChildren(GetX() + step, y, step, m_nRowSpace);
    if (CTreeNodeObj* node = m_Select.GetSelectNode())
        node->RefreshSelect();
}

void CTreeView::_OnScroll(CGuiData* pSender)
{
    if (auto* tree = dynamic_cast<CTreeView*>(pSender->GetParent()))
        tree->_Layout();
}

void CTreeView::Render()
{
    m_Image.Render(GetX(), GetY());
    if (m_Select.GetSelectItem() && m_Select.GetSelectNode())
        m_Select.GetSelectNode()->RenderSelect();
    else
        m_pRoot->RenderChildren();
    if (m_pScroll->GetIsShow())
        m_pScroll->Render();
}

bool CTreeView::GetShownRowCentre(int shown, int& x, int& y)
{
    int index = 0;
    CTreeNodeObj* node = shown >= 0 ? m_pRoot->FindShownRow(shown, index) : nullptr;
    if (!node)
        return false;
    if (index == 0 && node->HasChildren()) {
        x = node->GetLeft() - m_nPrefixWidth / 2;
        y = node->GetTop() + m_nPrefixHeight / 2;
        return true;
    }
    const CTreeNodeObj::Row row = node->GetRow(index);
    const int right = std::min(row.right, m_pScroll->GetIsShow() ? m_pScroll->GetX() : GetX2());
    if (right <= row.left)
        return false;
    x = (row.left + right) / 2;
    y = (row.top + row.bottom) / 2;
    return true;
}

void CTreeView::RenderPrefix(int left, int top, bool expanded)
{
    if (top < m_nBandTop || top + m_nPrefixHeight > m_nBandBottom)
        return;
    (expanded ? m_SubImage : m_AddImage).Render(left - m_nPrefixWidth, top);
}

bool CTreeView::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    if (!InRect(x, y))
        return m_bMouseIn;
    if (dwKey & 0x01)
        TryActive();
    if (m_pScroll->MouseRun(x, y, dwKey))
        return true;
    if (CDrag* drag = GetDrag(); drag && drag->BeginMouseRun(this, m_bMouseIn, x, y, dwKey) == CDrag::beDragStarted) {
        if (_BeginItemDrag(x, y))
            return true;
        drag->EndDrag();
    } else if (dwKey & 0x100) {
        if (evtMouseEvent)
            evtMouseEvent(this, x, y, dwKey);
    } else if (dwKey & 0x08) {
        if (m_pRoot->MouseRunChildren(x, y, dwKey) == CTreeNodeObj::hitNode && evtMouseDown)
            evtMouseDown(this, x, y, dwKey);
    }
    return true;
}

bool CTreeView::_BeginItemDrag(int x, int y)
{
    m_pDragItem = nullptr;
    m_pDragNode = nullptr;
    for (int i = 0; i < m_pRoot->GetChildCount() && !m_pDragNode; ++i)
        m_pDragNode = m_pRoot->GetChild(i)->GetHitNode(x, y);
    if (!m_pDragNode)
        return false;
    m_pDragItem = m_pRoot->GetHitItem(x, y);
    if (!m_pDragItem)
        return false;
    m_pDragNode->RefreshSelect();
    m_nGrabX = x - m_pDragNode->GetX();
    m_nGrabY = y - m_pDragNode->GetY();
    return true;
}

void CTreeView::_OnDragEnd(CGuiData* pSender, int x, int y, uint32_t dwKey)
{
    auto* tree = dynamic_cast<CTreeView*>(pSender);
    if (!tree)
        return;
    CForm* form = CFormMgr::I().GetHitForm(x, y);
    if (form && tree->evtDragEnd)
        tree->evtDragEnd(form, tree, tree->m_pDragNode, tree->m_pDragItem, x, y, dwKey);
}

void CTreeView::DragRender()
{
    if (m_pDragItem)
        m_pDragItem->Render(CDrag::GetX() - m_nGrabX, CDrag::GetY() - m_nGrabY);
}

CGuiData* CTreeView::GetHintCompent(int x, int y)
{
    if (!m_bShow || !InRect(x, y))
        return nullptr;
    if (!m_strHint.empty())
        return this;
    return CItemObj::SetHintItem(m_pRoot->GetHitItem(x, y)) ? this : nullptr;
}

bool CTreeView::MouseScroll(int nScroll)
{
    if (!IsShowAndEnabled())
        return false;
    if (m_bMouseIn)
        m_pScroll->MouseScroll(nScroll);
    return m_bMouseIn;
}

bool CTreeView::OnKeyDown(int key)
{
    if (!m_bEnabled || !m_bMouseIn)
        return false;
    return m_pScroll->OnKeyDown(key);
}

void CTreeView::SetAlpha(uint8_t alpha)
{
    m_Image.SetAlpha(alpha);
    m_pScroll->SetAlpha(alpha);
}

void CTreeView::SetSelectNode(CTreeNodeObj* pNode) { m_Select.Select(pNode, nullptr); }

void CTreeView::ForgetNode(CTreeNodeObj* pNode)
{
    if (m_Select.GetSelectNode() == pNode)
        m_Select.Clear();
    if (m_pDragNode == pNode) {
        m_pDragNode = nullptr;
        m_pDragItem = nullptr;
    }
}

void CTreeView::ForgetItem(CItemObj* pItem)
{
    if (m_Select.GetSelectItem() == pItem)
        m_Select.Clear();
    if (m_pDragItem == pItem)
        m_pDragItem = nullptr;
}

} // namespace GUI
