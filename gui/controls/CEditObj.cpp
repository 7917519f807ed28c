/*
 * Lays the elements of an edit text into rows and draws the finished sentences. Each AddTo works
 * on the layout's current row, so elements must arrive in text order; sentences then measure and
 * draw their text through the shared CGuiFont.
 */
#include "gui/controls/CEditObj.h"

#include "gui/controls/CEditLayout.h"
#include "gui/draw/CGuiFont.h"

#include <memory>

namespace GUI {

void CEditObj::AddTo(CEditLayout* pLayout) { pLayout->GetCurRow()->Add(this, this); }

void CEditTextObj::AddTo(CEditLayout* pLayout)
{
    CEditRow* row = pLayout->GetCurRow();
    // Null when the row's last element is no sentence; the text then begins a new run.
    auto* last = dynamic_cast<CEditSentence*>(row->GetLast());
    if (last && last->IsSameStyle(*this)) {
        last->AddText(GetText());
        return;
    }
    auto sentence = std::make_unique<CEditSentence>();
    sentence->SetFont(GetFont());
    sentence->SetColor(GetColor());
    sentence->AddText(GetText());
    row->AddSentence(std::move(sentence), this);
}

void CEditControl::AddTo(CEditLayout* pLayout) { pLayout->NewRow(); }

void CEditSentence::GetSize(int* w, int* h)
{
    int width = 0;
    int height = 0;
    if (!CGuiFont::I().GetFontSize(GetFont(), m_strText.c_str(), width, height))
        width = height = 0;
    *w = width;
    *h = height;
}

void CEditSentence::Render() { CGuiFont::I().RenderFont(GetFont(), m_strText.c_str(), m_nX, m_nY, GetColor()); }

} // namespace GUI
