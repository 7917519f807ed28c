#include "gui/core/CCompent.h"

#include "gui/core/CForm.h"

#include <typeinfo>

namespace GUI {
namespace {

CCompent* g_pActive = nullptr;
CCompent* g_pMouseCompent = nullptr;

} // namespace

CCompent::CCompent(CForm& frmOwn) : m_pForm(&frmOwn) { m_pParent = &frmOwn; }

CCompent::CCompent(const CCompent& rhs)
    : CGuiData(rhs), evtLost(rhs.evtLost), evtActive(rhs.evtActive), m_pForm(rhs.m_pForm),
      m_bKeyFocus(rhs.m_bKeyFocus), m_nAlign(rhs.m_nAlign), m_bMoved(rhs.m_bMoved), m_nMouseMode(rhs.m_nMouseMode)
{
}

CCompent::~CCompent()
{
    // A destroyed control never stays the focused one or the one under the mouse.
    if (g_pActive == this)
        g_pActive = nullptr;
    if (g_pMouseCompent == this)
        g_pMouseCompent = nullptr;
}

bool CCompent::CopyFrom(const CGuiData* pSrc)
{
    if (!CGuiData::CopyFrom(pSrc))
        return false;
    const auto* src = static_cast<const CCompent*>(pSrc);
    m_pForm = src->m_pForm;
    evtLost = src->evtLost;
    evtActive = src->evtActive;
    m_nAlign = src->m_nAlign;
    m_bMoved = src->m_bMoved;
    m_bKeyFocus = src->m_bKeyFocus;
    m_nMouseMode = src->m_nMouseMode;
    return true;
}

void CCompent::SetOwnForm(CForm* pForm)
{
    m_pForm = pForm;
    m_pParent = pForm;
    m_bMoved = false;
}

void CCompent::Refresh()
{
    _ApplyAlign();
    CGuiData::Refresh();
}

void CCompent::_ApplyAlign()
{
    if (!m_pParent)
        return;
    const int W = m_pParent->GetWidth();
    const int H = m_pParent->GetHeight();
    const int w = m_nWidth;
    const int h = m_nHeight;
    switch (m_nAlign) {
    case 1: m_nLeft = 0; m_nTop = 0; m_nHeight = H; break;
    case 2: m_nLeft = 0; m_nTop = 0; break;
    case 3: m_nLeft = 0; m_nTop = 0; m_nWidth = W; break;
    case 4: m_nLeft = W - w; m_nTop = 0; break;
    case 5: m_nLeft = W - w; m_nTop = 0; m_nHeight = H; break;
    case 6: m_nLeft = W - w; m_nTop = H - h; break;
    case 7: m_nLeft = 0; m_nTop = H - h; m_nWidth = W; break;
    case 8: m_nLeft = 0; m_nTop = H - h; break;
    case 9: m_nLeft = 0; m_nTop = 0; m_nWidth = W; m_nHeight = H; break;
    case 10: m_nLeft = (W - w) / 2; m_nTop = (H - h) / 2; break;
    case 11: m_nLeft = (W - w) / 2; break;
    case 12: m_nTop = (H - h) / 2; break;
    default: break;
    }
}

bool CCompent::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    if (!InRectDrag(x, y, dwKey))
        return m_bMouseIn;
    if (!m_bMoved && g_pActive != this && (dwKey & 0x01))
        TryActive();
    return true;
}

void CCompent::SetParent(CGuiData* pParent)
{
    if (pParent != m_pForm)
        m_bMoved = true;
    m_pParent = pParent;
}

void CCompent::SetAlign(int nAlign)
{
    if (m_pParent)
        m_nAlign = nAlign;
}

void CCompent::SetIsDrag(bool v)
{
    if (!m_bMoved)
        CGuiData::SetIsDrag(v);
}

CGuiData* CCompent::Find(const char* str) { return m_pForm ? m_pForm->Find(str) : nullptr; }

void CCompent::SetIsShow(bool v)
{
    m_bShow = v;
    if (v && m_bKeyFocus)
        SetActive(this);
}

void CCompent::AddToForm()
{
    if (m_pForm)
        m_pForm->_AddCompent(this, CForm::addAlways);
}

void CCompent::AddToFormOnce()
{
    if (m_pForm)
        m_pForm->_AddCompent(this, CForm::addOnce);
}

CGuiData* CCompent::GetHintCompent(int x, int y)
{
    if (m_bShow && !m_strHint.empty() && InRect(x, y))
        return this;
    return nullptr;
}

void CCompent::OnActive()
{
    if (m_pForm)
        m_pForm->SetActiveIndex(this);
    if (evtActive)
        evtActive(this);
}

void CCompent::OnLost()
{
    if (evtLost)
        evtLost(this);
}

void CCompent::TryActive()
{
    if (!m_bMoved && m_bKeyFocus && g_pActive != this)
        SetActive(this);
}

void CCompent::SetActive(CCompent* pActive)
{
    if (pActive == g_pActive)
        return;
    if (CCompent* old = g_pActive)
        old->OnLost();
    g_pActive = pActive;
    if (pActive)
        pActive->OnActive();
}

CCompent* CCompent::GetActive() { return g_pActive; }

CCompent* CCompent::GetMouseCompent() { return g_pMouseCompent; }

void CCompent::SetMouseCompent(CCompent* pCompent) { g_pMouseCompent = pCompent; }

CCompent* CCommandCompent::GetCommandCompent(int x, int y)
{
    return IsShowAndEnabled() && InRect(x, y) ? this : nullptr;
}

} // namespace GUI
