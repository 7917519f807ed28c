/*
 * Keeps a position between two limits and converts it to and from pixels of a track, with bool
 * results that let a caller such as CScroll skip its update when a step or page moved nothing.
 */
#include "gui/controls/CScrollRange.h"

namespace GUI {

bool CScrollRange::SetRange(float min, float max)
{
    if (min > max)
        max = min;
    m_fMin = min;
    m_fMax = max;
    if (m_fPosition < m_fMin)
        m_fPosition = m_fMin;
    if (m_fPosition > m_fMax)
        m_fPosition = m_fMax;
    return true;
}

// Only an equal argument gives false: at a max of 10, setting 15 from position 10 returns true
// though the position stays 10.
bool CScrollRange::SetPosition(float value)
{
    if (value == m_fPosition)
        return false;
    m_fPosition = value;
    if (m_fPosition > m_fMax)
        m_fPosition = m_fMax;
    if (m_fPosition < m_fMin)
        m_fPosition = m_fMin;
    return true;
}

// From position 1 with min 0, a page of 2 stops at 0 and returns true; the next call returns
// false.
bool CScrollRange::PageBack(float page)
{
    if (m_fPosition <= m_fMin)
        return false;
    m_fPosition -= page;
    if (m_fPosition < m_fMin)
        m_fPosition = m_fMin;
    return true;
}

bool CScrollRange::PageForward(float page)
{
    if (m_fPosition >= m_fMax)
        return false;
    m_fPosition += page;
    if (m_fPosition > m_fMax)
        m_fPosition = m_fMax;
    return true;
}

bool CScrollRange::SetPixel(float pixel)
{
    if (m_fSize < 0.0f)
        return false;
    // Handled apart because the division below would be by zero.
    if (m_fSize == 0.0f) {
        m_fPosition = 0.0f;
        return true;
    }
    if (pixel < 0.0f)
        pixel = 0.0f;
    if (pixel > m_fSize)
        pixel = m_fSize;
    m_fPosition = pixel / m_fSize * (m_fMax - m_fMin);
    return true;
}

float CScrollRange::GetRatio() const
{
    const float span = m_fMax - m_fMin;
    return span > 0.0f ? m_fPosition / span : 0.0f;
}

// Truncates: a ratio of 0.25 on a size of 10 gives pixel 2.
int CScrollRange::GetPixel() const { return static_cast<int>(GetRatio() * m_fSize); }

} // namespace GUI
