/*
 * Joins an edit, a button and a list into one chooser. Mouse input goes to the combo, which
 * toggles the list itself or passes the event to the button or the list. Those report back through
 * static callbacks, which find the combo as the parent of the sender. A choice in the list is
 * copied into the edit before the combo's own callback runs.
 */
#include "gui/controls/CCombo.h"

#include "engine/VLInput.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CItemObj.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CTextButton.h"

namespace GUI {
namespace {

// A second press within the double-click time comes as a double click
// instead of a press; on the combo it toggles the list all the same, so
// two clicks on the arrow open and close it.
constexpr uint32_t kAnyLeftPress = Vexlor::VL_MOUSE_LDOWN | Vexlor::VL_MOUSE_LDBCLICK;
// The edit stands this far inside the combo on every side.
constexpr int kEditInset = 4;

} // namespace

CCombo::CCombo(CForm& frmOwn)
    : CCompent(frmOwn), m_pEdit(new CEdit(frmOwn)), m_pList(new CList(frmOwn)), m_pButton(new CTextButton(frmOwn))
{
    m_bKeyFocus = false;
    m_pList->SetIsShow(false);
    _SetParent();
}

CCombo::CCombo(const CCombo& rhs)
    : CCompent(rhs), evtSelectChange(rhs.evtSelectChange), evtMouseDown(rhs.evtMouseDown),
      m_pEdit(static_cast<CEdit*>(rhs.m_pEdit->Clone())), m_pList(static_cast<CList*>(rhs.m_pList->Clone())),
      m_pButton(static_cast<CTextButton*>(rhs.m_pButton->Clone())), m_nStyle(rhs.m_nStyle)
{
    _SetParent();
}

bool CCombo::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    const auto& src = static_cast<const CCombo&>(*pSrc);
    m_pEdit->CopyFrom(src.m_pEdit);
    m_pList->CopyFrom(src.m_pList);
    m_pButton->CopyFrom(src.m_pButton);
    m_nStyle = src.m_nStyle;
    evtSelectChange = src.evtSelectChange;
    evtMouseDown = src.evtMouseDown;
    _SetParent();
    return true;
}

// The static callbacks receive only the part and reach the combo through its parent, so parent and
// callbacks must be set together. This is repeated after each copy, so that the parts report to
// this combo and not to the source.
void CCombo::_SetParent()
{
    m_pEdit->SetParent(this);
    m_pList->SetParent(this);
    m_pButton->SetParent(this);
    m_pButton->evtMouseClick = _OnButtonClick;
    m_pList->evtSelectChange = _OnListSelectChange;
    m_pList->evtMouseDown = _OnListMouseDown;
}

CCombo* CCombo::_Of(CGuiData* pPart) { return pPart ? dynamic_cast<CCombo*>(pPart->GetParent()) : nullptr; }

void CCombo::Init()
{
    _SetParent();
    m_pEdit->SetPos(kEditInset, kEditInset);
    // A combo of 120 by 24 gets an edit of 112 by 16.
    m_pEdit->SetSize(m_nWidth - 2 * kEditInset, m_nHeight - 2 * kEditInset);
    m_pList->SetSize(m_nWidth, m_pList->GetHeight());
    // Must follow the sizing above: the list is placed by its own height when it opens upwards and
    // by the edit's height when it opens downwards.
    _RefreshListPos();
    m_pList->SetIsShow(false);
    m_pList->Init();
    m_pEdit->Init();
    m_pButton->Init();
}

void CCombo::_RefreshListPos()
{
    // A list 100 high goes to y -100, so its bottom meets the combo's top edge. A style other than
    // these two leaves the position alone.
    if (m_nStyle == styleUp)
        m_pList->SetPos(0, -m_pList->GetHeight());
    else if (m_nStyle == styleDown)
        m_pList->SetPos(0, m_pEdit->GetHeight());
}

void CCombo::Render()
{
    m_pEdit->Render();
    m_pButton->Render();
    // Drawn last so that the open list covers the edit and the button where they overlap.
    if (m_pList->GetIsShow())
        m_pList->Render();
}

void CCombo::Refresh()
{
    CCompent::Refresh();
    m_pEdit->Refresh();
    m_pButton->Refresh();
    m_pList->Refresh();
}

void CCombo::_ToggleList() { m_pList->SetIsShow(!m_pList->GetIsShow()); }

bool CCombo::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    if (InRectDrag(x, y, dwKey)) {
        // The first press on a combo that is not active both focuses it and toggles the list. It
        // returns here, because going on to the button or the toggle below could flip the list a
        // second time.
        if ((dwKey & kAnyLeftPress) && !m_bMoved && GetActive() != this) {
            TryActive();
            _ToggleList();
            if (evtMouseDown)
                evtMouseDown(this, x, y, dwKey);
            return true;
        }
        // The button's click toggles the list through _OnButtonClick, so a press it handled must
        // not reach the toggle below.
        if (m_pButton->MouseRun(x, y, dwKey))
            return true;
        if (dwKey & kAnyLeftPress) {
            _ToggleList();
            return true;
        }
    }
    // Asked even when the mouse is outside the combo, since the open list lies above or below it.
    if (m_pList->MouseRun(x, y, dwKey))
        return true;
    // A left press that neither the combo nor the list took closes the list.
    if ((dwKey & Vexlor::VL_MOUSE_LDOWN) && m_pList->GetIsShow())
        m_pList->SetIsShow(false);
    return m_bMouseIn;
}

bool CCombo::MouseScroll(int nScroll) { return IsShowAndEnabled() && m_pList->MouseScroll(nScroll); }

void CCombo::SetAlpha(uint8_t alpha)
{
    m_pList->SetAlpha(alpha);
    m_pEdit->SetAlpha(alpha);
    m_pButton->SetAlpha(alpha);
}

void CCombo::OnActive()
{
    CCompent::OnActive();
    m_pList->OnActive();
}

// Hiding the list here means a combo that loses the focus does not leave it open over other
// controls.
void CCombo::OnLost()
{
    m_pList->SetIsShow(false);
    m_pList->OnLost();
}

bool CCombo::OnListKeyDown(int key) { return IsShowAndEnabled() && m_pList->OnKeyDown(key); }

bool CCombo::OnListChar(char c)
{
    if (!IsShowAndEnabled())
        return false;
    if (c != '\r' && c != 27 && c != ' ')
        return false;
    _ToggleList();
    return true;
}

const char* CCombo::GetText() const { return m_pEdit->GetCaption(); }

void CCombo::_OnButtonClick(CGuiData* pSender, int x, int y, uint32_t dwKey)
{
    CCombo* combo = _Of(pSender);
    if (!combo)
        return;
    combo->_ToggleList();
    if (combo->evtMouseDown)
        combo->evtMouseDown(combo, x, y, dwKey);
}

void CCombo::_OnListMouseDown(CGuiData* pSender, int, int, uint32_t)
{
    if (CCombo* combo = _Of(pSender))
        combo->_ToggleList();
}

void CCombo::_OnListSelectChange(CGuiData* pSender)
{
    CCombo* combo = _Of(pSender);
    if (!combo)
        return;
    CItemRow* row = combo->m_pList->GetSelectItem();
    // With no selected row the edit keeps its text and no callback runs.
    if (!row)
        return;
    // Set before the callback so that a handler calling GetText gets the new choice.
    combo->m_pEdit->SetCaption(row->GetBegin()->GetString());
    if (combo->evtSelectChange)
        combo->evtSelectChange(combo);
}

} // namespace GUI
