/*
 * Draws text over a fill bar whose picture belongs to every bar item together.
 */
#include "gui/controls/CItemBar.h"

#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiPic.h"

namespace GUI {
namespace {

// Frame 0 is the background, drawn under the bar.
constexpr int kBarFrame = 1;

} // namespace

CGuiPic& CItemBar::GetBarImage()
{
    static CGuiPic s_bar(nullptr, 2);
    return s_bar;
}

bool CItemBar::LoadImage(const char* file, int w, int h, int x, int y)
{
    return GetBarImage().LoadAllImage(file, w, h, x, y);
}

void CItemBar::SetScale(float fill)
{
    if (fill >= 0.0f && fill <= 1.0f)
        m_fFill = fill;
}

void CItemBar::Render(int x, int y)
{
    CGuiPic& bar = GetBarImage();
    // The shared frame keeps the scale of the item drawn last, so each item sets its own before
    // drawing; a fill of 0.3 gives scale 0.3.
    if (stGuiFrame* frame = bar.GetImage(kBarFrame))
        frame->fScaleX = m_fFill;
    bar.RenderAll(x, y);
    CGuiFont::I().Render(m_str.c_str(), x, y, m_dwColor);
}

} // namespace GUI
