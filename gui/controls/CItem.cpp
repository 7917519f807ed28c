/*
 * Keeps a line of text with its colour and measures it when it is built or given new text, not
 * while drawing.
 */
#include "gui/controls/CItem.h"

#include "gui/draw/CGuiFont.h"

namespace GUI {

CItem::CItem(const char* str, uint32_t color) : m_str(str ? str : ""), m_dwColor(color)
{
    CGuiFont::I().GetSize(m_str.c_str(), m_nWidth, m_nHeight);
}

bool CItem::CopyFrom(const CItemObj* pSrc)
{
    const auto* src = dynamic_cast<const CItem*>(pSrc);
    if (!src)
        return false;
    m_str = src->m_str;
    m_dwColor = src->m_dwColor;
    return true;
}

void CItem::Render(int x, int y) { CGuiFont::I().Render(m_str.c_str(), x, y, m_dwColor); }

void CItem::SetString(const char* str)
{
    // Null becomes an empty text, so the measuring below gets a valid string.
    m_str = str ? str : "";
    CGuiFont::I().GetSize(m_str.c_str(), m_nWidth, m_nHeight);
}

} // namespace GUI
