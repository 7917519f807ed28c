/*
 * Draws the single picture and the nine-piece frame picture, copies them and answers the mouse for
 * both. Each MouseRun passes its control and callback to one shared helper, so a press works alike
 * on either. A copy takes over the callback and the picture's content, but its picture member is
 * built on the new control.
 */
#include "gui/controls/CImage.h"

#include "engine/VLInput.h"
#include "gui/core/CDrag.h"

namespace GUI {
namespace {

constexpr uint8_t kDragAlpha = 160;

// The pictures' click: a left press inside focuses the control (unless it
// was moved to another form) and calls the callback.
bool ClickMouseRun(CCompent& control, int x, int y, uint32_t dwKey, GuiMouseEvent evt)
{
    if (!control.IsShowAndEnabled())
        return false;
    if (!control.InRectDrag(x, y, dwKey))
        return control.GetIsMouseIn();
    // Mere hovering still counts as handled, but neither focuses nor calls back.
    if (!(dwKey & Vexlor::VL_MOUSE_LDOWN))
        return true;
    control.TryActive();
    if (evt)
        evt(&control, x, y, dwKey);
    return true;
}

} // namespace

CImage::CImage(const CImage& rhs) : CCompent(rhs), evtMouseDown(rhs.evtMouseDown), m_Image(this)
{
    m_Image.Copy(rhs.m_Image);
}

bool CImage::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    // The cast checks nothing itself, so pSrc must really be a CImage.
    const auto* src = static_cast<const CImage*>(pSrc);
    evtMouseDown = src->evtMouseDown;
    m_Image.Copy(src->m_Image);
    return true;
}

void CImage::Render()
{
    // The control's own position is only read here; the offset moves just the drawn picture, at
    // alpha 160 of 255.
    if (CDrag::GetDragObj() == this)
        m_Image.RenderAlpha(GetX() + CDrag::GetDragX(), GetY() + CDrag::GetDragY(), kDragAlpha);
    else
        m_Image.Render(GetX(), GetY());
}

void CImage::Refresh()
{
    CCompent::Refresh();
    m_Image.Refresh();
}

bool CImage::MouseRun(int x, int y, uint32_t dwKey) { return ClickMouseRun(*this, x, y, dwKey, evtMouseDown); }

CFrameImage::CFrameImage(const CFrameImage& rhs)
    : CCompent(rhs), evtMouseDown(rhs.evtMouseDown), m_FrameImage(this)
{
    m_FrameImage.Copy(rhs.m_FrameImage);
}

bool CFrameImage::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    // As in CImage, the unchecked cast needs a CFrameImage source.
    const auto* src = static_cast<const CFrameImage*>(pSrc);
    evtMouseDown = src->evtMouseDown;
    m_FrameImage.Copy(src->m_FrameImage);
    return true;
}

void CFrameImage::Render()
{
    if (!GetIsShow())
        return;
    if (CDrag::GetDragObj() == this)
        m_FrameImage.RenderAlpha(GetX() + CDrag::GetDragX(), GetY() + CDrag::GetDragY(), kDragAlpha);
    else
        m_FrameImage.Render();
}

void CFrameImage::Refresh()
{
    CCompent::Refresh();
    m_FrameImage.Refresh();
}

bool CFrameImage::MouseRun(int x, int y, uint32_t dwKey)
{
    return ClickMouseRun(*this, x, y, dwKey, evtMouseDown);
}

} // namespace GUI
