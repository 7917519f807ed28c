/*
 * Passes drawing and mouse presses on to callbacks. Refresh works out the control's centre in draw
 * pixels and Render only hands on that stored point, so after a move or resize the old centre is
 * used until Refresh runs again.
 */
#include "gui/controls/C3DCompent.h"

#include "engine/VLInput.h"
#include "gui/draw/CGuiRender.h"

namespace GUI {
namespace {

constexpr uint32_t kAnyPress = 0x08;

} // namespace

bool C3DCompent::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    const auto* src = static_cast<const C3DCompent*>(pSrc);
    evtMouseDown = src->evtMouseDown;
    evtMouseDBClick = src->evtMouseDBClick;
    evtRender = src->evtRender;
    m_nCenterX = src->m_nCenterX;
    m_nCenterY = src->m_nCenterY;
    return true;
}

void C3DCompent::Render()
{
    if (evtRender)
        evtRender(this, m_nCenterX, m_nCenterY);
}

void C3DCompent::Refresh()
{
    CCompent::Refresh();
    const CGuiRender& render = CGuiRender::I();
    // Dividing by 2.0 keeps the half pixel: x 10, width 101 and a factor of 2 give 60.5 * 2 = 121.
    m_nCenterX = static_cast<int>((GetWidth() / 2.0 + GetX()) * render.ToDrawX(1.0f));
    m_nCenterY = static_cast<int>((GetHeight() / 2.0 + GetY()) * render.ToDrawY(1.0f));
}

bool C3DCompent::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    if (!InRectDrag(x, y, dwKey))
        return GetIsMouseIn();
    if (dwKey & kAnyPress) {
        TryActive();
        if (evtMouseDown)
            evtMouseDown(this, x, y, dwKey);
    }
    // Tested apart from the press, so a call with both bits runs evtMouseDown first.
    if ((dwKey & Vexlor::VL_MOUSE_LDBCLICK) && evtMouseDBClick)
        evtMouseDBClick(this, x, y, dwKey);
    return true;
}

} // namespace GUI
