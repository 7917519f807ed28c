/*
 * Outlines a rectangle with four separate lines, each starting at the corner where the last one
 * ended, so the outline closes.
 */
#include "app/DrawRectOutline.h"

#include "engine/VLRender.h"

bool DrawRectOutline(int left, int top, int right, int bottom, uint32_t argb)
{
    Vexlor::VLRender& render = Vexlor::g_Render;
    if (!render.HasScreen())
        return false;
    render.DrawLine(left, top, right, top, argb);
    render.DrawLine(right, top, right, bottom, argb);
    render.DrawLine(right, bottom, left, bottom, argb);
    render.DrawLine(left, bottom, left, top, argb);
    return true;
}
