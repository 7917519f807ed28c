#include "gui/controls/CRichEdit.h"

#include "app/CGameApp.h"
#include "platform/Gbk.h"

namespace GUI {

namespace {

// Control characters the entry does not take: copy, paste, cut, Backspace
// (a key, not a character), Tab and Escape.
bool IsIgnored(char c)
{
    switch (c) {
    case 3:
    case 22:
    case 24:
    case 8:
    case 9:
    case 27: return true;
    default: return false;
    }
}

} // namespace

CRichEdit::CRichEdit(CForm& frmOwn) : CCompent(frmOwn), m_pCaret(std::make_unique<CEditCaret>())
{
    m_bKeyFocus = true;
}

CRichEdit::CRichEdit(const CRichEdit& rhs) : CCompent(rhs), m_pCaret(std::make_unique<CEditCaret>()) {}

bool CRichEdit::CopyFrom(const CGuiData* pSrc)
{
    if (!dynamic_cast<const CRichEdit*>(pSrc))
        return false;
    m_nByteCount = 0;
    return true;
}

void CRichEdit::Render()
{
    m_article.Render();
    m_pCaret->Render();
}

void CRichEdit::Refresh()
{
    CCompent::Refresh();
    m_article.SetOrigin(GetX(), GetY());
    _PlaceCaret();
}

bool CRichEdit::OnKeyDown(int key)
{
    m_article.OnKeyDown(key, g_pGameApp && g_pGameApp->IsShiftPress());
    _PlaceCaret();
    return false;
}

bool CRichEdit::OnChar(char c)
{
    if (IsIgnored(c))
        return false;
    if (c == CEditControl::kEnter)
        m_article.AddControl(CEditControl::kEnter);
    else
        _Type(c);
    _PlaceCaret();
    return false;
}

// A lead byte waits for its second byte; a byte that cannot follow it drops
// the waiting one and is taken on its own.
void CRichEdit::_Type(char c)
{
    if (m_nByteCount == 1) {
        m_nByteCount = 0;
        if (platform::IsTrailByte(c)) {
            m_article.AddChar(m_cLead, c);
            return;
        }
    }
    if (platform::IsLeadByte(c)) {
        m_cLead = c;
        m_nByteCount = 1;
        return;
    }
    m_article.AddChar(c, 0);
}

void CRichEdit::_PlaceCaret()
{
    int x = 0;
    int y = 0;
    m_article.GetCaretPos(x, y);
    m_pCaret->SetPos(x, y);
}

} // namespace GUI
