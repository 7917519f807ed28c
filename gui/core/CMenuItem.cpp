/*
 * Measures, copies and draws one menu entry; the size the constructor takes from the font is what
 * the menu's layout and mouse test rely on.
 */
#include "gui/core/CMenuItem.h"

#include "gui/draw/CGuiFont.h"

namespace GUI {

CMenuItem::CMenuItem(const char* text, int id) : m_strText(text ? text : ""), m_nID(id)
{
    CGuiFont::I().GetSize(m_strText.c_str(), m_nWidth, m_nHeight);
}

bool CMenuItem::CopyFrom(const CItemObj* pSrc)
{
    // The cast gives null for a null source too, so both cases return before a field changes.
    const auto* src = dynamic_cast<const CMenuItem*>(pSrc);
    if (!src)
        return false;
    m_strText = src->m_strText;
    m_bEnabled = src->m_bEnabled;
    m_bHide = src->m_bHide;
    m_nWidth = src->m_nWidth;
    m_nHeight = src->m_nHeight;
    m_nID = src->m_nID;
    return true;
}

void CMenuItem::Render(int x, int y)
{
    CGuiFont::I().Render(m_strText.c_str(), x, y, m_bEnabled ? kEnabledColor : kDisabledColor);
}

} // namespace GUI
