/*
 * Animates a picture from FrameMove, which acts only when the interval has passed and then blinks,
 * steps or scrolls according to the mode. Init has to run after size, picture and mode are set,
 * because scrolling uses the span measured there. Copies take over the running state too and so
 * continue at the same step.
 */
#include "gui/controls/CFlashImage.h"

namespace GUI {

CFlashImage::CFlashImage(const CFlashImage& rhs)
    : CCompent(rhs), m_Image(this), m_nMode(rhs.m_nMode), m_nInterval(rhs.m_nInterval),
      m_dwLastTick(rhs.m_dwLastTick), m_nScrollStep(rhs.m_nScrollStep), m_nScrollSpan(rhs.m_nScrollSpan),
      m_nScrollOffset(rhs.m_nScrollOffset), m_nSourceX(rhs.m_nSourceX)
{
    m_Image.Copy(rhs.m_Image);
}

bool CFlashImage::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    const auto* src = static_cast<const CFlashImage*>(pSrc);
    m_Image.Copy(src->m_Image);
    m_nMode = src->m_nMode;
    m_nInterval = src->m_nInterval;
    m_dwLastTick = src->m_dwLastTick;
    m_nScrollStep = src->m_nScrollStep;
    m_nScrollSpan = src->m_nScrollSpan;
    m_nScrollOffset = src->m_nScrollOffset;
    m_nSourceX = src->m_nSourceX;
    return true;
}

void CFlashImage::Init()
{
    m_dwLastTick = 0;
    if (m_nMode != fmScroll)
        return;
    m_Image.SetIsStretch(false);
    // Unstretched, a picture 100 wide in a control 300 wide has a span of 200.
    m_nScrollSpan = GetWidth() - m_Image.GetWidth(0);
    m_nScrollOffset = 0;
    m_nScrollStep = 0;
    m_nSourceX = m_Image.GetImage(0)->nX;
}

void CFlashImage::Render()
{
    m_Image.Render(m_nMode == fmScroll ? GetX() + m_nScrollOffset : GetX(), GetY());
}

void CFlashImage::Refresh()
{
    CCompent::Refresh();
    m_Image.Refresh();
}

void CFlashImage::FrameMove(uint32_t dwTime)
{
    // The unsigned difference stays right when the tick wraps: 0x10 after 0xFFFFFFF0 gives 32.
    if (dwTime - m_dwLastTick < static_cast<uint32_t>(m_nInterval))
        return;
    m_dwLastTick = dwTime;
    switch (m_nMode) {
    case fmBlink:
        m_bShow = !m_bShow;
        break;
    case fmFrames:
        m_Image.Next();
        break;
    case fmScroll:
        m_nScrollStep = m_nScrollStep < kScrollSteps ? m_nScrollStep + 1 : 0;
        // Multiplying before dividing keeps the precision: a span of 203 gives 40, 81, 121, 162
        // and 203.
        m_nScrollOffset = m_nScrollSpan * m_nScrollStep / kScrollSteps;
        m_Image.GetImage(0)->nX = m_nSourceX + m_nScrollOffset;
        break;
    default:
        break;
    }
}

} // namespace GUI
