/*
 * Stores a position and size as edges: left 10, width 20 gives right 30.
 */
#include "engine/UIClip.h"

namespace Vexlor::ui {

UIClip& UIClip::Instance()
{
    static UIClip s_clip;
    return s_clip;
}

void UIClip::SetClipRect(int left, int top, int width, int height)
{
    m_on = true;
    m_rect = UIClipRect{left, top, left + width, top + height};
}

} // namespace Vexlor::ui
