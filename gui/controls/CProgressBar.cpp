/*
 * Draws a value as a bar by cutting or scaling frame 1 of its picture. Init reads the bar's full
 * length into m_Range, and from then on SetRange, SetPosition and Refresh turn the value into
 * pixels and write them back into that frame. A timed fill has no timer of its own: Start stores
 * two ticks, and each Render moves the position or ends the fill. Strip mode sets the frame's
 * rectangle itself and shows the value by horizontal scale.
 */
#include "gui/controls/CProgressBar.h"

#include "app/CGameApp.h"
#include "engine/VLInput.h"
#include "gui/controls/BarHint.h"
#include "gui/draw/CGuiFont.h"

namespace GUI {
namespace {

constexpr int kStripFramesPerRow = 4;

// Shared by all strip bars: they animate in step.
int g_nStripCounter = 0;

// How much of its share a strip bar shows: it grows in steps.
float StripFactor(float ratio)
{
    if (ratio > 0.8f && ratio <= 1.0f)
        return 1.0f;
    if (ratio > 0.4f && ratio <= 0.8f)
        return 0.9f;
    if (ratio > 0.1f && ratio <= 0.4f)
        return 0.5f;
    return 0.0f;
}

} // namespace

CProgressBar::CProgressBar(CForm& frmOwn, int style) : CCompent(frmOwn), m_nStyle(style), m_Image(this, 2) {}

CProgressBar::CProgressBar(const CProgressBar& rhs) : CCompent(rhs), m_Image(this, 2) { _CopyOwn(rhs); }

bool CProgressBar::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    _CopyOwn(static_cast<const CProgressBar&>(*pSrc));
    return true;
}

void CProgressBar::_CopyOwn(const CProgressBar& src)
{
    evtMouseDown = src.evtMouseDown;
    evtTimeArrive = src.evtTimeArrive;
    m_Range = src.m_Range;
    m_nStyle = src.m_nStyle;
    m_Image.Copy(src.m_Image);
    m_nStripMode = src.m_nStripMode;
    m_bMouseActive = src.m_bMouseActive;
    m_nHintStyle = src.m_nHintStyle;
    m_nBarY = src.m_nBarY;
    m_dwFillEnd = src.m_dwFillEnd;
    m_dwFillStart = src.m_dwFillStart;
}

void CProgressBar::Init()
{
    // Reads the bar frame as the full length, so it must run before RefreshPos cuts that frame.
    // Run after a cut, it would take the shortened bar for the full one.
    const stGuiFrame& bar = _Bar();
    if (m_nStyle == styleVertical) {
        // Keeps the uncut top edge, because RefreshPos overwrites nY.
        m_nBarY = bar.nY;
        m_Range.SetSize(static_cast<float>(bar.nHeight));
    } else {
        m_Range.SetSize(static_cast<float>(bar.nWidth));
    }
    m_Image.Refresh();
}

void CProgressBar::SetRange(float min, float max)
{
    m_Range.SetRange(min, max);
    RefreshPos();
}

void CProgressBar::SetPosition(float position)
{
    m_Range.SetPosition(position);
    RefreshPos();
}

void CProgressBar::RefreshPos()
{
    stGuiFrame& bar = _Bar();
    if (m_nStyle == styleVertical) {
        bar.nHeight = m_Range.GetPixel();
        // Moves the top down as the bar shrinks so the bottom edge stays put: with m_nBarY 10, a
        // size of 100 and 30 pixels to show, nY becomes 80 and the bottom remains at 110.
        bar.nY = static_cast<int>(static_cast<float>(m_nBarY) + m_Range.GetSize() - static_cast<float>(bar.nHeight));
    } else {
        bar.nWidth = m_Range.GetPixel();
    }
}

void CProgressBar::Refresh()
{
    CCompent::Refresh();
    RefreshPos();
}

void CProgressBar::Start(int ms)
{
    // A negative time changes nothing, and a running fill goes on.
    if (ms > 0) {
        m_dwFillStart = CGameApp::GetCurTick();
        m_dwFillEnd = m_dwFillStart + static_cast<uint32_t>(ms);
    } else if (ms == 0) {
        m_dwFillEnd = 0;
    }
}

void CProgressBar::SetStyle(int style)
{
    if (style == styleHorizontal || style == styleVertical)
        m_nStyle = style;
}

void CProgressBar::_AdvanceFill(uint32_t now)
{
    if (m_dwFillEnd == 0)
        return;
    // The signed difference keeps working when the tick counter wraps: with an end of 5 and now at
    // 0xFFFFFFFB it gives 10, so the fill is still running. It holds for fills shorter than 2^31
    // ms.
    if (static_cast<int32_t>(m_dwFillEnd - now) > 0) {
        const float span = m_Range.GetMax() - m_Range.GetMin();
        const auto elapsed = static_cast<float>(now - m_dwFillStart);
        SetPosition(span / static_cast<float>(m_dwFillEnd - m_dwFillStart) * elapsed - m_Range.GetMin());
        return;
    }
    // Ended before the callback runs, so a callback may start the next fill.
    m_dwFillEnd = 0;
    if (evtTimeArrive)
        evtTimeArrive(this);
}

void CProgressBar::Render()
{
    // The fill advances only here, so a bar that is not rendered does not move and does not call
    // evtTimeArrive until it is drawn again.
    _AdvanceFill(CGameApp::GetCurTick());
    if (m_nStyle == styleVertical) {
        m_Image.RenderFrame(0, GetX(), GetY());
        // Places the cut bar so that it ends at the control's bottom: at Y 50 with height 200 and
        // ratio 0.25, top is 200 and the bar fills the last 50 pixels.
        const float top = (1.0f - m_Range.GetRatio()) * static_cast<float>(GetHeight()) + static_cast<float>(GetY());
        m_Image.RenderFrame(1, GetX(), static_cast<int>(top));
    } else if (m_nStripMode < 2) {
        m_Image.RenderAll(GetX(), GetY());
    } else {
        _RenderStrip();
    }
}

void CProgressBar::_RenderStrip()
{
    m_Image.RenderFrame(0, GetX(), GetY());
    stGuiFrame& bar = _Bar();
    bar.nX = 0;
    // The integer division holds each row for four counts: 0 to 3 give row 0, 4 to 7 give row 1 at
    // nY 15. The counter counts strip draws, not time.
    bar.nY = g_nStripCounter / kStripFramesPerRow * kStripHeight;
    bar.nWidth = kStripWidth;
    bar.nHeight = kStripHeight;
    if (++g_nStripCounter > kStripCounterMax)
        g_nStripCounter = 0;
    const float ratio = m_Range.GetRatio();
    // The ratio is multiplied by its step, so a ratio of 0.9 is drawn at 0.9, 0.5 at 0.45, 0.2 at
    // 0.1, and 0.1 or less not at all.
    bar.fScaleX = ratio * StripFactor(ratio);
    m_Image.RenderFrame(1, GetX(), GetY());
}

bool CProgressBar::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!m_bMouseActive || !IsShowAndEnabled() || !InRect(x, y))
        return false;
    // A press is reported as handled even when no callback is set.
    if ((dwKey & Vexlor::VL_MOUSE_LDOWN) && evtMouseDown)
        evtMouseDown(this, x, y, dwKey);
    return true;
}

void CProgressBar::RenderHint(int x, int y)
{
    // A ratio of 0.256 reads "25.60%"; in the other style position 50.7 in a range of 0 to 200
    // reads "50/200", as the casts drop the fraction.
    const std::string text =
        m_nHintStyle != 0
            ? FormatBarHint("%s:%.02f%%", m_strHint.c_str(), m_Range.GetRatio() * 100.0f)
            : FormatBarHint("%s:%d/%d", m_strHint.c_str(), static_cast<int>(m_Range.GetPosition()),
                            static_cast<int>(m_Range.GetMax() - m_Range.GetMin()));
    CGuiFont::I().RenderTip(text.c_str(), x + 40, y);
}

} // namespace GUI
