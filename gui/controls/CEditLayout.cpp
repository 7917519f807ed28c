/*
 * Arranges elements in rows. AddObj lets an element add itself through its AddTo, SetPos then
 * measures and places everything, and GetEnd reads those results.
 */
#include "gui/controls/CEditLayout.h"

#include <algorithm>

namespace GUI {

void CEditRow::Add(CEditObj* pPlaced, CEditObj* pSource)
{
    // Both vectors grow together, so one index gives a placed object and its source.
    m_Placed.push_back(pPlaced);
    m_Sources.push_back(pSource);
}

void CEditRow::AddSentence(std::unique_ptr<CEditSentence> pSentence, CEditObj* pSource)
{
    // The raw pointer is taken before the move empties pSentence.
    Add(pSentence.get(), pSource);
    m_Sentences.push_back(std::move(pSentence));
}

void CEditRow::Render()
{
    for (CEditObj* obj : m_Placed)
        obj->Render();
}

void CEditRow::SetPos(int x, int y)
{
    m_nX = x;
    m_nY = y;
    m_nWidth = 0;
    m_nHeight = 0;
    for (CEditObj* obj : m_Placed) {
        int w = 0;
        int h = 0;
        obj->GetSize(&w, &h);
        // Widths 30 and 20 from x = 10 are placed at 10 and 40, giving a row width of 50.
        obj->SetPos(x + m_nWidth, y);
        m_nWidth += w;
        m_nHeight = std::max(m_nHeight, h);
    }
}

CEditRow* CEditLayout::GetCurRow()
{
    if (m_Rows.empty())
        NewRow();
    return m_Rows.back().get();
}

void CEditLayout::NewRow() { m_Rows.push_back(std::make_unique<CEditRow>()); }

void CEditLayout::Render()
{
    for (const auto& row : m_Rows)
        row->Render();
}

void CEditLayout::SetPos(int x, int y)
{
    m_nX = x;
    m_nY = y;
    for (const auto& row : m_Rows) {
        row->SetPos(x, y);
        // The height is valid only after the row's own SetPos. An empty row adds 0, so the next
        // one shares its y.
        y += row->GetHeight();
    }
}

bool CEditLayout::AddObj(CEditObj* pObj)
{
    pObj->AddTo(this);
    return true;
}

void CEditLayout::GetEnd(int& x, int& y) const
{
    if (m_Rows.empty()) {
        x = m_nX;
        y = m_nY;
        return;
    }
    const CEditRow& last = *m_Rows.back();
    x = last.GetX() + last.GetWidth();
    y = last.GetY();
}

} // namespace GUI
