/*
 * Joins a container of controls with a tab picture and a background picture. A press on the tab
 * runs _OnTitleDown, which finds the page through the picture's parent, and OnTitleClick then asks
 * the owning CPage to select this page's index. CPage answers by calling SetIsActive on its pages.
 */
#include "gui/controls/CPageItem.h"

#include "gui/controls/CImage.h"
#include "gui/controls/CPage.h"

namespace GUI {

CPageItem::CPageItem(CForm& frmOwn)
    : CContainer(frmOwn), m_pTitle(new CImage(frmOwn, 2)), m_pBackground(new CImage(frmOwn, 1))
{
    _Bind();
}

CPageItem::CPageItem(const CPageItem& rhs)
    : CContainer(rhs), m_pTitle(static_cast<CImage*>(rhs.m_pTitle->Clone())),
      m_pBackground(static_cast<CImage*>(rhs.m_pBackground->Clone())), m_nIndex(rhs.m_nIndex)
{
    _Bind();
}

bool CPageItem::CopyFrom(const CGuiData* pSrc)
{
    if (!CContainer::CopyFrom(pSrc))
        return false;
    const auto& src = static_cast<const CPageItem&>(*pSrc);
    m_pTitle->CopyFrom(src.m_pTitle);
    m_pBackground->CopyFrom(src.m_pBackground);
    m_nIndex = src.m_nIndex;
    // Run again after the pictures are copied, so that their parent and the tab's handler belong
    // to this page whatever the copy brought along.
    _Bind();
    return true;
}

void CPageItem::_Bind()
{
    m_pTitle->SetParent(this);
    m_pBackground->SetParent(this);
    m_pTitle->evtMouseDown = _OnTitleDown;
}

void CPageItem::_OnTitleDown(CGuiData* pSender, int, int, uint32_t)
{
    if (auto* page = dynamic_cast<CPageItem*>(pSender->GetParent()))
        page->OnTitleClick();
}

void CPageItem::OnTitleClick()
{
    // Does nothing when the page's parent is not a CPage.
    if (auto* pages = dynamic_cast<CPage*>(m_pParent))
        pages->SetIndex(static_cast<unsigned>(m_nIndex));
}

void CPageItem::SetIsActive(bool v)
{
    CCompent::SetIsShow(v);
    // Only the tab's frame changes, not its shown flag, so the tab of a hidden page is still
    // drawn.
    m_pTitle->GetImage()->SetFrame(v ? 1 : 0);
}

void CPageItem::Render()
{
    m_pBackground->Render();
    CContainer::Render();
}

void CPageItem::Refresh()
{
    CContainer::Refresh();
    // The size is set before the background's own Refresh, so that call already works with the new
    // size.
    m_pBackground->SetSize(GetWidth(), GetHeight());
    m_pBackground->Refresh();
    m_pTitle->Refresh();
}

bool CPageItem::MouseRun(int x, int y, uint32_t dwKey)
{
    // The tab is tried without checking whether the page is shown; this is how a hidden page gets
    // selected.
    if (m_pTitle->MouseRun(x, y, dwKey))
        return true;
    return CContainer::MouseRun(x, y, dwKey);
}

void CPageItem::SetAlpha(uint8_t alpha)
{
    m_pTitle->SetAlpha(alpha);
    m_pBackground->SetAlpha(alpha);
}

CGuiData* CPageItem::GetHintCompent(int x, int y)
{
    if (CGuiData* hint = m_pTitle->GetHintCompent(x, y))
        return hint;
    if (CGuiData* hint = m_pBackground->GetHintCompent(x, y))
        return hint;
    return CContainer::GetHintCompent(x, y);
}

} // namespace GUI
