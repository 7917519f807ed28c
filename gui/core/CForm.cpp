/*
 * Implements a window that owns the order in which its controls and child forms are drawn, hit by
 * the mouse, focused and ticked. Controls enter through _AddCompent, which sorts them into lists
 * that the other methods walk. Showing, closing and activating go through the form manager, and
 * one process-wide pointer names the active form. Child forms skip most of that: they follow their
 * parent and merely flip their shown flag. Callbacks run in the middle of these steps, so the
 * order of state changes around them matters.
 */
#include "gui/core/CForm.h"

#include "app/CGameApp.h"
#include "engine/VLKeys.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CDrag.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "gui/draw/TexturesAndColors.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstring>

namespace GUI {
namespace {

// Not an owning pointer; the destructor clears it when the active form goes away.
CForm* g_pActiveForm = nullptr;
// Where the grabbed form's corner sits from the press point.
int g_nGrabX = 0;
int g_nGrabY = 0;

template <typename T>
bool Contains(const std::vector<T*>& list, const T* p)
{
    return std::find(list.begin(), list.end(), p) != list.end();
}

// Some piece of the frame names a texture: the form draws its ground.
bool HasFrame(CFramePic& frame)
{
    for (int piece = 0; piece < CFramePic::ppMax; ++piece)
        if (frame.GetImage(piece)->nTexture >= 0)
            return true;
    return false;
}

template <typename T>
void Remove(std::vector<T*>& list, const T* p)
{
    list.erase(std::remove(list.begin(), list.end(), p), list.end());
}

// Tab moves to the next control while the left Shift key is held, else back.
bool LeftShiftHeld() { return g_pGameApp && g_pGameApp->IsKeyContinue(Vexlor::DIK_LSHIFT); }

} // namespace

// A form starts hidden and registers itself with the manager at once; the destructor takes it out
// again.
CForm::CForm(const char* name) : m_FrameImage(this)
{
    SetName(name);
    m_bShow = false;
    CFormMgr::I().AddForm(this);
}

CForm::CForm(const CForm& rhs) : CGuiData(rhs), m_bModal(rhs.m_bModal), m_FrameImage(this)
{
    m_FrameImage.Copy(rhs.m_FrameImage);
    // The suffix is added before AddForm, so the copy is registered under its new name: "Menu"
    // registers as "Menu Copy".
    m_strName += " Copy";
    CFormMgr::I().AddForm(this);
    _Copy(rhs);
}

CForm::~CForm()
{
    // Cleared without calling evtLost, so no callback receives a form that is being destroyed.
    if (g_pActiveForm == this)
        g_pActiveForm = nullptr;
    CFormMgr::I().DelForm(this);
}

bool CForm::CopyFrom(const CGuiData* pSrc)
{
    if (!CGuiData::CopyFrom(pSrc))
        return false;
    const auto& src = static_cast<const CForm&>(*pSrc);
    m_FrameImage.Copy(src.m_FrameImage);
    _Copy(src);
    return true;
}

void CForm::_Copy(const CForm& src)
{
    evtShow = src.evtShow;
    evtHide = src.evtHide;
    evtActive = src.evtActive;
    evtLost = src.evtLost;
    evtKeyDown = src.evtKeyDown;
    evtKeyChar = src.evtKeyChar;
    evtPlaced = src.evtPlaced;
    evtDragMove = src.evtDragMove;
    evtHotKey = src.evtHotKey;
    evtEscClose = src.evtEscClose;
    evtBeforeShow = src.evtBeforeShow;
    evtBeforeClose = src.evtBeforeClose;
    evtEntrustMouseEvent = src.evtEntrustMouseEvent;
    m_bEscClose = src.m_bEscClose;
    m_bScreenBar = src.m_bScreenBar;
    m_nOffX = src.m_nOffX;
    m_nOffY = src.m_nOffY;
    // This still points to the source's button; Init replaces it with this form's control of the
    // same name.
    m_pEnterButton = src.m_pEnterButton;
    m_nModalResult = src.m_nModalResult;
    m_nStyle = src.m_nStyle;
    // From here on, state that belongs to one form on the screen is reset: the copy is hidden, not
    // modal, and has no hot key or pop-up.
    m_bShow = false;
    _InstallDragHandlers();
    m_nActiveIndex = 0;
    m_cHotKey = 0;
    m_pPointer = nullptr;
    m_bModal = false;
    m_pPopMenu = nullptr;
    _CopyCompent(src);
}

void CForm::_CopyCompent(const CForm& src)
{
    for (CCompent* control : src.m_AllCompents) {
        auto* clone = dynamic_cast<CCompent*>(control->Clone());
        if (!clone)
            continue;
        // The owning form must be set before the parent. SetParent marks a control as moved when
        // its parent is not its owning form, and _AddCompent keeps a moved control out of every
        // list but the tick list.
        clone->SetOwnForm(this);
        clone->SetParent(this);
        clone->AddToForm();
    }
}

// The lists narrow step by step: every control gets ticks, those not moved can be found by name,
// direct children are drawn, and of these some take the mouse or the Tab focus.
void CForm::_AddCompent(CCompent* pCompent, eAddMode mode)
{
    const bool once = mode == addOnce;
    if (!once || !Contains(m_FrameCompents, pCompent))
        m_FrameCompents.push_back(pCompent);
    if (pCompent->GetIsMoved())
        return;
    if (!once || !Contains(m_AllCompents, pCompent))
        m_AllCompents.push_back(pCompent);
    if (pCompent->GetParent() != this || (once && Contains(m_Compents, pCompent)))
        return;
    m_Compents.push_back(pCompent);
    // The mouse and Tab lists are filled only when the control first becomes a drawn child, so its
    // key focus flag has to be set before it is added.
    if (pCompent->IsMouseTaker())
        m_MouseCompents.push_back(pCompent);
    if (pCompent->GetIsKeyFocus())
        m_TabCompents.push_back(pCompent);
}

void CForm::Init()
{
    // A parent present at this point serves as a template: the link is cut and the parent form's
    // controls are cloned into this one. The pointer is cleared directly because SetParent would
    // dismiss the form. If the parent is not a form, Init stops before placing the form or
    // initializing its controls.
    if (m_pParent) {
        CGuiData* source = m_pParent;
        m_pParent = nullptr;
        auto* sourceForm = dynamic_cast<CForm*>(source);
        if (!sourceForm)
            return;
        _CopyCompent(*sourceForm);
    }
    ApplyStyle();
    for (CCompent* c : m_Compents)
        c->Init();
    // The button belongs to another form when this one was copied. It is looked up here by name
    // and becomes null if no text button of that name is found.
    if (m_pEnterButton && m_pEnterButton->GetForm() != this) {
        const std::string name = m_pEnterButton->GetName();
        m_pEnterButton = dynamic_cast<CTextButton*>(Find(name.c_str()));
    }
}

void CForm::Render()
{
    // The order sets the layers: frame, then controls, then child forms on top. The pop-up is left
    // to RenderPopup so that it can be drawn later, over other things.
    m_FrameImage.Render();
    for (CCompent* c : m_Compents)
        if (c->GetIsShow())
            c->Render();
    for (CForm* child : m_ChildForms)
        if (child->GetIsShow())
            child->Render();
}

void CForm::RenderPopup()
{
    if (IsPopupShown())
        m_pPopMenu->Render();
}

bool CForm::IsPopupShown() const { return m_pPopMenu && m_bShow && m_pPopMenu->GetIsShow(); }

void CForm::Refresh()
{
    CGuiData::Refresh();
    m_FrameImage.Refresh();
    for (CCompent* c : m_Compents)
        c->Refresh();
    for (CForm* child : m_ChildForms)
        child->Refresh();
}

bool CForm::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    // Input is offered in the reverse of the drawing order, so what was drawn last and lies on top
    // gets the event first.
    for (auto it = m_ChildForms.rbegin(); it != m_ChildForms.rend(); ++it)
        if ((*it)->MouseRun(x, y, dwKey))
            return true;
    for (auto it = m_MouseCompents.rbegin(); it != m_MouseCompents.rend(); ++it) {
        if (!(*it)->MouseRun(x, y, dwKey))
            continue;
        // A container has already named the child that was hit; it must not be replaced by the
        // container itself.
        if (!CCompent::GetMouseCompent())
            CCompent::SetMouseCompent(*it);
        // The control's handler may have closed or disabled the form, so the state is tested again
        // before the form is made active.
        if (IsShowAndEnabled() && (dwKey & 0x01))
            _ActiveByMouse(dwKey);
        return true;
    }
    // A form without a frame draws nothing between its controls: there the
    // mouse reaches the forms behind it, and the world.
    if (IsFrameless()) {
        m_bMouseIn = false;
        return false;
    }
    if (InRect(x, y) && (dwKey & 0x01) && IsShowAndEnabled())
        _ActiveByMouse(dwKey);
    // Only a form without a parent can be dragged by its ground; a child form stays where it is
    // inside its parent.
    if (!m_pParent && GetDrag() && GetDrag()->BeginMouseRun(this, m_bMouseIn, x, y, dwKey) != CDrag::beNone)
        return true;
    return m_bMouseIn;
}

void CForm::_ActiveByMouse(uint32_t dwKey)
{
    // A modal form is neither activated nor reordered by the mouse.
    if (!(dwKey & 0x08) || m_bModal)
        return;
    // A form made active where it stood comes to the front when the player
    // presses on it.
    if (g_pActiveForm != this)
        SetActive();
    else if (!m_pParent)
        CFormMgr::I().SetTop(this);
}

void CForm::SetParent(CGuiData* pParent)
{
    if (pParent == this)
        return;
    // The form is dismissed while the old parent is still set, so a child merely loses its shown
    // flag, while a top-level form goes through the full close with its callbacks. This also
    // happens when the new parent turns out not to be a form and the link stays unchanged.
    Dismiss();
    auto* newParent = dynamic_cast<CForm*>(pParent);
    if (pParent && !newParent)
        return;
    if (auto* oldParent = dynamic_cast<CForm*>(m_pParent))
        oldParent->_RemoveChildForm(this);
    m_pParent = pParent;
    // Naming the current parent again takes the child out and appends it, which puts it on top of
    // its siblings.
    if (newParent)
        newParent->m_ChildForms.push_back(this);
}

void CForm::_RemoveChildForm(CForm* pForm) { Remove(m_ChildForms, pForm); }

int CForm::ClearChildForms()
{
    int count = 0;
    while (!m_ChildForms.empty()) {
        CForm* last = m_ChildForms.back();
        // Leaving through SetParent also hides the child.
        last->SetParent(nullptr);
        // A child that will not leave would hold the loop.
        if (!m_ChildForms.empty() && m_ChildForms.back() == last)
            m_ChildForms.pop_back();
        ++count;
    }
    return count;
}

void CForm::SetAlpha(uint8_t alpha)
{
    m_FrameImage.SetAlpha(alpha);
    for (CCompent* c : m_Compents)
        c->SetAlpha(alpha);
}

void CForm::SetIsDrag(bool v)
{
    // The base call comes first because it is what makes the drag record; without a record there
    // is nothing to install the handlers on.
    CGuiData::SetIsDrag(v);
    _InstallDragHandlers();
}

void CForm::_InstallDragHandlers()
{
    if (CDrag* drag = GetDrag()) {
        // All three handlers end up in _DragMove, so evtDragMove also runs at the start and at the
        // release of a drag.
        drag->evtMouseDragBegin = _DragBegin;
        drag->evtMouseDragMove = _DragMove;
        drag->evtMouseDragEnd = _DragMove;
    }
}

void CForm::_DragBegin(CGuiData* pSender, int x, int y, uint32_t dwKey)
{
    // The form has not moved yet, so this is its distance from the press point: a form at 100
    // pressed at 130 gives -30.
    g_nGrabX = pSender->GetX() - CDrag::GetStartX();
    g_nGrabY = pSender->GetY() - CDrag::GetStartY();
    _DragMove(pSender, x, y, dwKey);
}

void CForm::_DragMove(CGuiData* pSender, int x, int y, uint32_t dwKey)
{
    // The position is computed from the start point and not added to the current one, so repeated
    // events do not pile up. Pressed at 130 with a grab of -30, an offset of 15 puts the form at
    // 145 - 30 = 115.
    pSender->SetPos(CDrag::GetX() + g_nGrabX, CDrag::GetY() + g_nGrabY);
    pSender->Refresh();
    auto* form = static_cast<CForm*>(pSender);
    if (form->evtDragMove)
        form->evtDragMove(form, x, y, dwKey);
}

CGuiData* CForm::Find(const char* str)
{
    if (!str)
        return nullptr;
    // Among controls of the same name the one added first is found; moved controls are not
    // searched.
    for (CCompent* c : m_AllCompents)
        if (c->GetName() == str)
            return c;
    return nullptr;
}

void CForm::SetIsShow(bool v)
{
    if (v)
        Show();
    else
        Dismiss();
}

void CForm::Reset()
{
    for (CCompent* c : m_Compents)
        c->Reset();
}

bool CForm::_MayShow()
{
    // A child form shows with its parent: only its flag changes.
    if (m_pParent) {
        // Answering false makes Show and ShowModal stop here, so a child form gets no callbacks,
        // no activation and no place in the manager's lists.
        m_bShow = true;
        return false;
    }
    bool show = true;
    if (evtBeforeShow)
        evtBeforeShow(this, show);
    return show;
}

void CForm::Show()
{
    if (!_MayShow())
        return;
    // A form already on the screen is only brought to the front: evtShow does not run again and a
    // modal form stays modal. The veto in evtBeforeShow has been asked even so.
    if (m_bShow) {
        CFormMgr::I().SetTop(this);
        return;
    }
    m_bModal = false;
    m_bShow = true;
    CFormMgr::I()._AddShowForm(this);
    SetActive();
    if (evtShow)
        evtShow(this);
}

void CForm::ShowModal()
{
    // A form that is already shown is not turned into a modal one; it has to be closed first.
    if (m_bShow)
        return;
    if (!_MayShow())
        return;
    m_bModal = true;
    m_nModalResult = 0;
    CFormMgr::I()._AddModal(this);
    m_bShow = true;
    SetActive();
    if (evtShow)
        evtShow(this);
}

void CForm::Close()
{
    if (m_pParent) {
        // A child form closes without asking evtBeforeClose and without evtHide.
        m_bShow = false;
        CFormMgr::I()._ForgetHintOn(this);
        return;
    }
    if (!m_bShow)
        return;
    bool cancel = false;
    if (evtBeforeClose)
        evtBeforeClose(this, cancel);
    // A veto leaves the form shown, active and registered as before.
    if (cancel)
        return;
    m_bShow = false;
    CFormMgr::I()._ForgetHintOn(this);
    if (m_bModal) {
        // The modal result can still be read during this call; it is zero by the time evtHide
        // runs.
        CFormMgr::I()._ModalClose(this);
        m_nModalResult = 0;
    } else {
        CFormMgr::I()._DelShowForm(this);
        // The focus is dropped only when it lies in this form, so closing it does not disturb
        // typing in another one.
        if (CCompent* focused = CCompent::GetActive(); focused && focused->GetForm() == this)
            CCompent::SetActive(nullptr);
        // Another form takes over only if this one was active; closing a form in the background
        // changes nothing for the active one.
        if (g_pActiveForm == this)
            CFormMgr::I()._ActiveTopForm();
    }
    if (evtHide)
        evtHide(this);
}

void CForm::Dismiss()
{
    // ShowModal sets the result to 0, so a 1 during the modal close tells a dismissal from a plain
    // Close. The value is set first because Close hands it on and then clears it.
    m_nModalResult = 1;
    Close();
}

bool CForm::IsFrameless() { return !HasFrame(m_FrameImage); }

void CForm::SetActive() { _Activate(true); }

void CForm::SetActiveInPlace() { _Activate(false); }

void CForm::_Activate(bool bToFront)
{
    // For the form that is already active this does nothing at all, not even raise it, which is
    // why _ActiveByMouse calls SetTop itself.
    if (g_pActiveForm == this)
        return;
    // The focus returns to the control last used through the Tab list if it can take it. Otherwise
    // the current focus is kept, unless it sits on a hidden control.
    if (!m_TabCompents.empty() && m_nActiveIndex >= 0 && m_nActiveIndex < static_cast<int>(m_TabCompents.size()) &&
        m_TabCompents[static_cast<size_t>(m_nActiveIndex)]->IsNormal())
        CCompent::SetActive(m_TabCompents[static_cast<size_t>(m_nActiveIndex)]);
    else if (CCompent* focused = CCompent::GetActive(); focused && !focused->GetIsShow())
        CCompent::SetActive(nullptr);
    if (CForm* old = g_pActiveForm) {
        // The old form is told which form replaces it; DropActive passes null because none does.
        if (old->evtLost)
            old->evtLost(this);
        // The order of forms changes only when another form was active before and neither of the
        // two is modal.
        if (bToFront && !old->m_bModal && !m_bModal)
            CFormMgr::I().SetTop(this);
    }
    // During this callback GetActive still answers with the previous form, because the pointer
    // changes afterwards.
    if (evtActive)
        evtActive(this);
    g_pActiveForm = this;
}

CForm* CForm::GetActive() { return g_pActiveForm; }

void CForm::DropActive()
{
    CForm* old = g_pActiveForm;
    if (!old)
        return;
    // Cleared before the callback, so evtLost already sees that no form is active.
    g_pActiveForm = nullptr;
    if (old->evtLost)
        old->evtLost(nullptr);
}

void CForm::SetStyle(int style, int xOffset, int yOffset, bool bRefresh)
{
    m_nOffX = xOffset;
    m_nOffY = yOffset;
    // Asking for fsNone gives a centered form; fsNone itself is stored for values outside the
    // known range.
    if (style == fsNone)
        m_nStyle = fsCenter;
    else if (style > fsNone && style <= fsMax)
        m_nStyle = style;
    else
        m_nStyle = fsNone;
    if (bRefresh) {
        ApplyStyle();
        Refresh();
    }
}

void CForm::ApplyStyle()
{
    platform::RECT client{};
    platform::GetClientRect(GetAppHWND(), &client);
    const int W = client.right - client.left;
    const int H = client.bottom - client.top;
    const int w = m_nWidth;
    const int h = m_nHeight;
    // Brings back a form that lies past the right edge, as after the window shrank: with W 800 and
    // w 200, a left of 900 becomes 600. The style below may then place it anew.
    if (m_nLeft > W) {
        m_nLeft = W - w;
        m_nOffX = 0;
    }
    if (m_nTop > H) {
        m_nTop = H - h;
        m_nOffY = 0;
    }
    // Style 0 keeps the position, 1 centers on both axes, 2 across and 3 down. Styles 4 to 7 hold
    // the offset from the left, right, top or bottom edge, and 8 to 11 from a corner. An axis the
    // style does not name keeps its value. Style 5 with W 800, w 200 and an offset of 10 gives a
    // left of 590.
    switch (m_nStyle) {
    case 0: m_nOffX = m_nOffY = 0; break;
    case 1: m_nLeft = W / 2 - w / 2; m_nTop = H / 2 - h / 2; m_nOffX = m_nOffY = 0; break;
    case 2: m_nLeft = W / 2 - w / 2; m_nOffX = m_nOffY = 0; break;
    case 3: m_nTop = H / 2 - h / 2; m_nOffX = m_nOffY = 0; break;
    case 4: m_nLeft = m_nOffX; break;
    case 5: m_nLeft = W - w - m_nOffX; break;
    case 6: m_nTop = m_nOffY; break;
    case 7: m_nTop = H - h - m_nOffY; break;
    case 8: m_nLeft = m_nOffX; m_nTop = m_nOffY; break;
    case 9: m_nLeft = W - w - m_nOffX; m_nTop = m_nOffY; break;
    case 10: m_nLeft = m_nOffX; m_nTop = H - h - m_nOffY; break;
    case 11: m_nLeft = W - w - m_nOffX; m_nTop = H - h - m_nOffY; break;
    default: break;
    }
    // Runs on every placement, after the position is settled, so the handler can read the final
    // place.
    if (evtPlaced)
        evtPlaced(this);
}

CCompent* CForm::GetActiveCompent()
{
    if (m_TabCompents.empty())
        return nullptr;
    if (m_nActiveIndex >= 0 && m_nActiveIndex < static_cast<int>(m_TabCompents.size()) &&
        m_TabCompents[static_cast<size_t>(m_nActiveIndex)]->IsNormal())
        return m_TabCompents[static_cast<size_t>(m_nActiveIndex)];
    // The fallback only answers with a control; it does not move the Tab index or the focus.
    for (CCompent* c : m_TabCompents)
        if (c->IsShowAndEnabled())
            return c;
    return nullptr;
}

void CForm::SetActiveIndex(CCompent* pCompent)
{
    const auto it = std::find(m_TabCompents.begin(), m_TabCompents.end(), pCompent);
    // A control outside the Tab list leaves the index alone, and the list test comes first so that
    // null is not dereferenced.
    if (it != m_TabCompents.end() && pCompent->IsNormal())
        m_nActiveIndex = static_cast<int>(it - m_TabCompents.begin());
}

bool CForm::NextActive(bool bForward)
{
    const int count = static_cast<int>(m_TabCompents.size());
    if (count == 0) {
        CCompent::SetActive(nullptr);
        return false;
    }
    // At most one full round is made, so the loop ends even when no control can take the focus.
    // With three controls, forward from index 2 wraps to 0 and back from 0 wraps to 2. The
    // starting control is tried last and keeps the focus if it is the only usable one.
    for (int tried = 0; tried < count; ++tried) {
        m_nActiveIndex = bForward ? m_nActiveIndex + 1 : m_nActiveIndex - 1;
        if (m_nActiveIndex >= count)
            m_nActiveIndex = 0;
        if (m_nActiveIndex < 0)
            m_nActiveIndex = count - 1;
        CCompent* candidate = m_TabCompents[static_cast<size_t>(m_nActiveIndex)];
        if (candidate->IsNormal()) {
            CCompent::SetActive(candidate);
            return true;
        }
    }
    CCompent::SetActive(nullptr);
    return false;
}

CCompent* CForm::GetCommandCompent(int x, int y)
{
    for (auto it = m_MouseCompents.rbegin(); it != m_MouseCompents.rend(); ++it)
        if (CCompent* command = (*it)->GetCommandCompent(x, y))
            return command;
    return nullptr;
}

CGuiData* CForm::GetHintCompent(int x, int y)
{
    // An open pop-up menu covers what lies under it; its entries carry no hint.
    if (m_pPopMenu && m_pPopMenu->GetIsShow() && m_pPopMenu->InRect(x, y))
        return nullptr;
    for (CCompent* c : m_Compents)
        if (CGuiData* hint = c->GetHintCompent(x, y))
            return hint;
    // The form's own hint is the last resort, given for a point that no control claimed; the
    // form's rectangle is not tested here.
    return m_strHint.empty() ? nullptr : this;
}

void CForm::FrameMove(uint32_t dwTime)
{
    // This list also holds moved controls, which the other lists leave out; hidden controls get no
    // ticks.
    for (CCompent* c : m_FrameCompents)
        if (c->GetIsShow())
            c->FrameMove(dwTime);
}

bool CForm::OnChar(char c)
{
    if (!IsShowAndEnabled())
        return false;
    // A handler that answers true stops the form's own keys, such as Tab and Enter, though the
    // character is still reported as unused.
    if (evtKeyChar && evtKeyChar(this, c))
        return false;
    switch (c) {
    case '\t':
        NextActive(LeftShiftHeld());
        return true;
    case '\r':
        if (m_pEnterButton && m_pEnterButton->IsShowAndEnabled()) {
            m_pEnterButton->DoClick();
            return true;
        }
        return false;
    case 27:
        // The answer is false even when the form closes, so the caller sees the key as unused.
        if (m_bEscClose)
            Dismiss();
        return false;
    default:
        return false;
    }
}

bool CForm::OnKeyDown(int key)
{
    if (IsShowAndEnabled() && evtKeyDown)
        evtKeyDown(this, key);
    // The handler is only told of the key; the form does not claim it.
    return false;
}

void CForm::PopMenu(CGuiData* pPopup, int x, int y)
{
    // Passing null just forgets the pop-up; it is not hidden here.
    m_pPopMenu = pPopup;
    if (!pPopup)
        return;
    // The former form must let go before SetParent overwrites the link to it, or two forms would
    // draw and route the same pop-up.
    if (auto* owner = dynamic_cast<CForm*>(pPopup->GetParent()); owner && owner != this)
        owner->PopMenu(nullptr);
    pPopup->SetParent(this);
    pPopup->SetPos(x, y);
    pPopup->SetIsShow(true);
    pPopup->Refresh();
    _KeepInsideScreen(*pPopup);
}

// A pop-up opened near the right or bottom edge moves left or up until it
// lies whole on the screen, so that every entry can be read and clicked.
void CForm::_KeepInsideScreen(CGuiData& popup)
{
    // The screen size is converted to UI units because the pop-up's position and size are compared
    // with it.
    int width = CGuiRender::I().GetScreenWidth();
    int height = CGuiRender::I().GetScreenHeight();
    CGuiRender::I().ScreenToUI(width, height);
    // On a width of 800, a pop-up 120 wide at 750 moves to 680. One wider than the screen gives a
    // negative limit, which the outer max turns into 0, so its left edge stays visible.
    const int left = std::max(0, std::min(popup.GetLeft(), width - popup.GetWidth()));
    const int top = std::max(0, std::min(popup.GetTop(), height - popup.GetHeight()));
    if (left == popup.GetLeft() && top == popup.GetTop())
        return;
    popup.SetPos(left, top);
    popup.Refresh();
}

bool CForm::PopMouseRun(int x, int y, uint32_t dwKey)
{
    return m_pPopMenu && m_bShow && m_pPopMenu->MouseRun(x, y, dwKey);
}

void CForm::ForgetPopup(CGuiData* pPopup)
{
    // Pointers are only compared and the pop-up is not touched, so this also works while it is
    // being destroyed.
    for (CForm* form : CFormMgr::I().GetAllForms())
        if (form->m_pPopMenu == pPopup)
            form->m_pPopMenu = nullptr;
}

} // namespace GUI
