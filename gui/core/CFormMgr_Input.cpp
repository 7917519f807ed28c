// The form manager's frame and input: timers, the control tick, mouse
// routing, the hover hint, the wheel, keys, characters and hot keys.
#include "gui/core/CFormMgr.h"

#include "gui/controls/CItemObj.h"
#include "gui/core/CCompent.h"
#include "gui/core/CCursor.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/core/CGuiTimer.h"
#include "gui/core/CImeInput.h"
#include "gui/core/CMenu.h"
#include "gui/draw/CGuiRender.h"

namespace GUI {
namespace {

constexpr uint32_t kWmHotKey = 0x0312;
constexpr uint32_t kModAlt = 1;
constexpr uint32_t kAnyPress = 0x08;

// Zero means that nothing in the GUI lay under the last routed mouse event, 1 that the GUI took
// it. Other values come from GetMouseMode of the control under the mouse. FrameMove reads it to
// decide whether a resting mouse may raise a hint.
int g_nMouseState = 1;

} // namespace

int CFormMgr::GetMouseState() { return g_nMouseState; }

void CFormMgr::FrameMove(int x, int y, uint32_t dwKey, uint32_t dwTime)
{
    // While disabled, timers, ticks, mouse routing and the cursor all stand still; the state is
    // zeroed so that callers see no GUI under the mouse.
    if (!m_bEnabled) {
        g_nMouseState = 0;
        return;
    }
    CGuiTimer::FrameMove(dwTime);
    // The next tick counts from the current time, so a late frame causes one tick and no catching
    // up. A tick at 1000 sets 1100; if the next frame comes at 1160, it ticks once and sets 1260.
    if (dwTime >= m_dwNextControlTick) {
        m_dwNextControlTick = dwTime + kControlTickMs;
        for (CForm* form : m_Modals)
            form->FrameMove(dwTime);
        for (auto it = m_ShowForms.rbegin(); it != m_ShowForms.rend(); ++it)
            (*it)->FrameMove(dwTime);
    }
    if (dwKey != 0) {
        MouseRun(x, y, dwKey);
        m_nHoverFrames = 0;
    } else if (g_nMouseState != 0 && m_Modals.empty()) {
        // Equality starts the hint once per rest, on the fifth quiet frame. The counter goes on
        // rising, which keeps RenderHint drawing, until input or a modal form sets it back to 0.
        if (++m_nHoverFrames == kHintFrames)
            _StartHint(x, y);
    } else {
        m_nHoverFrames = 0;
    }
    if (GetCursorRequest() == kNoCursorRequest)
        CCursor::I().Restore();
    else
        CCursor::I().SetCursor(GetCursorRequest());
}

void CFormMgr::_StartHint(int x, int y)
{
    // The old hint object and item go first, so an early return below leaves no hint from the
    // previous place.
    m_pHintObject = nullptr;
    CItemObj::ClearHintItem();
    CGuiRender::I().ScreenToUI(x, y);
    CForm* form = GetHitForm(x, y);
    if (!form || _IsUnderPopup(x, y))
        return;
    m_pHintObject = form->GetHintCompent(x, y);
    // The cast gives null when no hint object was found or when it is not a control; the item is
    // then not prepared.
    auto* control = dynamic_cast<CCompent*>(m_pHintObject);
    if (control && CItemObj::GetHintItem())
        CItemObj::GetHintItem()->ReadyForHint(x, y, control);
}

// An open pop-up lies in front of every window: what it covers gives no hint.
bool CFormMgr::_IsUnderPopup(int x, int y)
{
    for (CForm* form : m_ShowForms)
        if (form->IsPopupShown() && form->GetPopMenu()->InRect(x, y))
            return true;
    return false;
}

// Offers the event in a fixed order: running drag, top modal form, open pop-ups, shown forms from
// the front, then the world. The first taker ends the walk. True means the GUI keeps the event.
bool CFormMgr::MouseRun(int x, int y, uint32_t dwKey)
{
    g_nMouseState = 0;
    CGuiRender::I().ScreenToUI(x, y);
    // Both requests are cleared before routing, so handlers must set them anew on each event. If
    // none asks for a cursor, FrameMove restores the normal one.
    SetCursorRequest(kNoCursorRequest);
    CCompent::SetMouseCompent(nullptr);
    if (CDrag* drag = CDrag::GetDrag()) {
        drag->MouseRun(x, y, dwKey);
        g_nMouseState = 1;
        return true;
    }
    if (!m_Modals.empty()) {
        CForm* top = m_Modals.back();
        top->MouseRun(x, y, dwKey);
        // The result is read only after the form has handled the event, so the click that sets it
        // also closes the form. Forms behind a modal one get nothing.
        if (top->GetModalResult() != 0)
            top->Close();
        g_nMouseState = 1;
        return true;
    }
    // A form's handler may show or close forms: walk a copy.
    const FormList shown = m_ShowForms;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if ((*it)->PopMouseRun(x, y, dwKey)) {
            g_nMouseState = 1;
            return true;
        }
    // Pop-ups had their turn above, so a press that gets here missed them all: it closes them and
    // still goes on to the forms.
    if (dwKey & kAnyPress)
        CMenu::CloseAll();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (!(*it)->MouseRun(x, y, dwKey))
            continue;
        CCompent* under = CCompent::GetMouseCompent();
        g_nMouseState = under ? under->GetMouseMode() : 1;
        // A control whose mouse mode is not 1 lets the event through to the caller, although its
        // form has handled it.
        return g_nMouseState == 1;
    }
    // A press in the world takes the activation from the active form, as a
    // press on another form would.
    if (dwKey & kAnyPress)
        CForm::DropActive();
    return false;
}

bool CFormMgr::MouseScroll(int nScroll)
{
    if (!m_bEnabled)
        return false;
    m_nHoverFrames = 0;
    // This is the control found by the last MouseRun; the wheel makes no hit test of its own.
    CCompent* under = CCompent::GetMouseCompent();
    return under && under->MouseScroll(nScroll);
}

bool CFormMgr::OnKeyDown(int key)
{
    if (!m_bEnabled)
        return false;
    // Hooks take the key by reference, so one that returns false may still change what later
    // hooks, the form and the control receive.
    for (KeyDownEvent evt : m_KeyDownEvents)
        if (evt(key))
            return true;
    if (CForm* active = CForm::GetActive())
        active->OnKeyDown(key);
    // Focus is read after the active form's turn, so a control the form has just focused gets this
    // key. OnChar does the opposite on purpose.
    if (CCompent* focused = CCompent::GetActive())
        focused->OnKeyDown(key);
    return true;
}

bool CFormMgr::OnChar(char c)
{
    if (!m_bEnabled)
        return false;
    for (KeyCharEvent evt : m_KeyCharEvents)
        if (evt(c))
            return true;
    // Esc may close the form and with it clear or move the focus; the
    // character still goes to the control that was focused when it came.
    CCompent* focused = CCompent::GetActive();
    if (CForm* active = CForm::GetActive(); active && active->OnChar(c))
        return true;
    return focused && focused->OnChar(c);
}

void CFormMgr::_ToggleForm(CForm* pForm)
{
    if (pForm->GetIsShow())
        pForm->Close();
    else
        pForm->Show();
}

bool CFormMgr::OnHotKey(char key, int value)
{
    if (!m_bEnabled)
        return false;
    // The back of each list is the form in front; a modal form comes before any shown one.
    CForm* first = !m_Modals.empty() ? m_Modals.back() : (m_ShowForms.empty() ? nullptr : m_ShowForms.back());
    if (first && first->evtHotKey && first->evtHotKey(first, key))
        return true;
    for (HotKeyEvent evt : m_HotKeyEvents)
        if (evt(key, value))
            return true;
    // A modal form swallows hot keys that nobody took, so no form can be toggled behind it.
    if (!m_Modals.empty())
        return true;
    for (CForm* form : *m_pCurList)
        if (form->GetHotKey() == key) {
            // Returning right after the toggle means the list is not walked again once callbacks
            // may have changed it; only the first match reacts.
            _ToggleForm(form);
            return true;
        }
    return false;
}

bool CFormMgr::OnMessage(uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (!m_bEnabled)
        return false;
    // Other messages are shown to the IME box, but false is returned whatever it answers, so the
    // application goes on handling them.
    if (message != kWmHotKey) {
        (void)CImeInput::I().OnMessage(message, wparam, lparam);
        return false;
    }
    const uint32_t low = static_cast<uint32_t>(lparam) & 0xFFFF;
    // The low word holds the modifiers and the high word the virtual key: 0x00450001 gives low 1
    // (Alt) and key 0x45, which toggles each form whose hot key is 'E'.
    const int virtualKey = static_cast<int>(static_cast<uint32_t>(lparam) >> 16 & 0xFFFF);
    if (low == kModAlt) {
        // A form's show or close callback may change the list.
        const FormList forms = *m_pCurList;
        for (CForm* form : forms)
            if (form->GetHotKey() > 0 && form->GetHotKey() == virtualKey)
                _ToggleForm(form);
    }
    return true;
}

} // namespace GUI
