#include "gui/controls/CLabel.h"

#include "gui/draw/CGuiFont.h"

namespace GUI {

bool CLabel::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    const auto* src = static_cast<const CLabel*>(pSrc);
    m_strCaption = src->m_strCaption;
    m_dwColor = src->m_dwColor;
    return true;
}

// Out of line: inlined into a caller that passes a short literal, GCC 12's
// Release build warns of a copy overlapping itself that cannot happen.
void CLabel::SetCaption(const char* str) { m_strCaption = str ? str : ""; }

void CLabel::Render() { CGuiFont::I().Render(m_strCaption.c_str(), GetX(), GetY(), m_dwColor); }

void CLabel::SetAlpha(uint8_t alpha) { m_dwColor = (m_dwColor & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24; }

bool CLabelEx::CopyFrom(const CGuiData* pSrc)
{
    if (!CLabel::CopyFrom(pSrc))
        return false;
    const auto* src = static_cast<const CLabelEx*>(pSrc);
    m_bShadow = src->m_bShadow;
    m_dwShadowColor = src->m_dwShadowColor;
    m_bCenter = src->m_bCenter;
    m_bWrap = src->m_bWrap;
    m_nFont = src->m_nFont;
    return true;
}

void CLabelEx::Render()
{
    const std::string shown = m_bWrap ? CGuiFont::I().WrapToWidth(m_strCaption.c_str(), GetWidth()) : m_strCaption;
    int x = GetX();
    // Measured in the current font whatever the label's own.
    if (m_bCenter)
        x += (GetWidth() - CGuiFont::I().GetWidth(shown.c_str())) / 2;
    if (m_bShadow)
        CGuiFont::I().RenderShadow(m_nFont, shown.c_str(), x, GetY(), m_dwColor, m_dwShadowColor);
    else
        CGuiFont::I().RenderFont(m_nFont, shown.c_str(), x, GetY(), m_dwColor);
}

} // namespace GUI
