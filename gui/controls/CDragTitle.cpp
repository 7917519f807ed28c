/*
 * Feeds mouse input inside the control's rectangle to its CDrag and draws the picture through two
 * routes. Render draws it at the control's own position, while DragRender adds the offset held in
 * CDrag's statics if this control is the current drag object. The two use different switches:
 * GetIsShow for the first, m_bShowDrag for the second.
 */
#include "gui/controls/CDragTitle.h"

#include "gui/core/CDrag.h"

namespace GUI {
namespace {

constexpr uint8_t kDragAlpha = 160;

} // namespace

CDragTitle::CDragTitle(CForm& frmOwn) : CCompent(frmOwn), m_Image(this)
{
    SetIsDrag(true);
    if (CDrag* drag = GetDrag())
        drag->SetStartDistance(0);
}

CDragTitle::CDragTitle(const CDragTitle& rhs) : CCompent(rhs), m_Image(this), m_bShowDrag(rhs.m_bShowDrag)
{
    m_Image.Copy(rhs.m_Image);
}

bool CDragTitle::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    const auto* src = static_cast<const CDragTitle*>(pSrc);
    m_Image.Copy(src->m_Image);
    m_bShowDrag = src->m_bShowDrag;
    return true;
}

void CDragTitle::Render()
{
    if (GetIsShow())
        m_Image.Render(GetX(), GetY());
}

void CDragTitle::Refresh()
{
    CCompent::Refresh();
    m_Image.Refresh();
}

bool CDragTitle::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    // Outside the rectangle CDrag gets no input, and the mouse-in flag alone decides the result.
    if (!InRect(x, y))
        return GetIsMouseIn();
    if (CDrag* drag = GetDrag())
        drag->BeginMouseRun(this, GetIsMouseIn(), x, y, dwKey);
    return true;
}

void CDragTitle::DragRender()
{
    if (!m_bShowDrag)
        return;
    // At (100, 50) with a drag offset of (0, 12), the picture lands at (100, 62), blended with
    // kDragAlpha.
    if (CDrag::GetDragObj() == this)
        m_Image.RenderAlpha(GetX() + CDrag::GetDragX(), GetY() + CDrag::GetDragY(), kDragAlpha);
    else
        m_Image.Render(GetX(), GetY());
}

} // namespace GUI
