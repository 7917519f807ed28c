/*
 * Keeps the register of all forms and decides which of them are on screen, in what order, and
 * which control has the key focus. Forms are grouped in templates; switching to one rebuilds the
 * show list from the show flags of its forms. The show list runs from the rearmost form to the
 * front one, and the modal list has the newest modal form last. Showing, closing and raising forms
 * change these lists first and then settle the focus from them. The lists hold plain pointers, so
 * a form that goes away must pass through DelForm.
 */
#include "gui/core/CFormMgr.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "gui/controls/CItemObj.h"
#include "gui/core/CCompent.h"
#include "gui/core/CCursor.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/core/CImeInput.h"
#include "gui/core/CMenu.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "gui/draw/CTextParse.h"
#include "gui/draw/EditCursorImage.h"
#include "scene/CGameScene.h"
#include "tulua/TuLua.h"

#include <algorithm>
#include <strings.h>

namespace GUI {
namespace {

enum FormMgrText { kTextDuplicateForm = 574, kTextNoFont = 747 };

int g_cursorRequest = CFormMgr::kNoCursorRequest;

template <typename T>
bool Contains(const std::vector<T>& list, const T& v)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Keeps the order of the remaining entries, which the show list and the modal list rely on.
template <typename T>
void Remove(std::vector<T>& list, const T& v)
{
    list.erase(std::remove(list.begin(), list.end(), v), list.end());
}

template <typename T>
bool AddOnce(std::vector<T>& list, T v)
{
    if (Contains(list, v))
        return false;
    list.push_back(v);
    return true;
}

// A missing UI script goes unreported: a game may leave one out.
void RunUiScript(const char* path) { (void)TLU_LoadScript(path); }

} // namespace

CFormMgr& CFormMgr::I()
{
    static CFormMgr s_mgr;
    return s_mgr;
}

bool CFormMgr::Init()
{
    // Once a run has succeeded, further calls skip the whole block and only clear m_bEnabled,
    // until Clear resets m_bInit.
    if (!m_bInit) {
        LoadEditCursorImage("texture/ui/editcursor.tga");
        RunUiScript("scripts/lua/font.tlu");
        // The font script must have supplied a font by now; without one the start ends here,
        // before any form script runs.
        if (!CGuiFont::I().HasFont()) {
            LG("ui", "%s\n", g_StringSet.GetString(kTextNoFont));
            return false;
        }
        CGuiRender::I().SetScreen(Vexlor::g_Render.GetScrWidth(), Vexlor::g_Render.GetScrHeight(),
                                  Vexlor::g_Render.IsFullScreen());
        RunUiScript("scripts/lua/gui.tlu");
        if (g_Config.m_bEditor)
            RunUiScript("scripts/lua/forms/editor.tlu");
        CCursor::I().Init();
        g_TextParse.Init();
        CGuiData::AllAddToForm();
        // Goes by index and reads the size anew on each pass: a form's Init may register further
        // forms, which would invalidate the iterators of a range loop. Forms added this way are
        // initialised too.
        for (size_t i = 0; i < m_AllForms.size(); ++i)
            m_AllForms[i]->Init();
        // The show list is built before the init events run, so they find the forms that the
        // scripts left shown already in it.
        _RefreshTemplete();
        for (FormInitEvent evt : m_InitEvents)
            if (!evt(this))
                return false;
        RefreshAll();
        m_bInit = true;
    }
    m_bEnabled = false;
    return m_bInit;
}

void CFormMgr::Clear()
{
    m_bEnabled = false;
    if (m_bInit)
        CGuiData::ClearAllGui();
    m_AllForms.clear();
    m_Modals.clear();
    CImeInput::I().Clear();
    g_TextParse.Clear();
    CGuiFont::I().Reset();
    // The next start runs with no scene's template, as the first did: the
    // game windows' managers find their forms in the default list.
    m_nCurTemplete = -1;
    m_pCurList = &m_DefaultList;
    // The registered events are kept, so the next Init runs the same init events again.
    m_bInit = false;
}

void CFormMgr::HideAll()
{
    // The qualified call sets the flag without CForm::SetIsShow, so the forms are not dismissed
    // one by one. That is why the show list, the focus and the hint are cleared by hand below.
    for (CForm* form : m_AllForms)
        form->CGuiData::SetIsShow(false);
    m_ShowForms.clear();
    CCompent::SetActive(nullptr);
    _DropHint();
}

void CFormMgr::RefreshAll()
{
    for (CForm* form : m_AllForms)
        form->Refresh();
}

void CFormMgr::SetScreen()
{
    // All forms are placed for the new screen first, so that the refresh works from their final
    // positions.
    for (CForm* form : m_AllForms)
        form->ApplyStyle();
    RefreshAll();
}

bool CFormMgr::AddForm(CForm* pForm)
{
    // Names are compared without regard to case, though FindInTemplete matches them exactly:
    // "Login" is refused while "login" is registered, yet a search for "login" does not find
    // "Login".
    for (CForm* form : m_AllForms)
        if (::strcasecmp(form->GetName().c_str(), pForm->GetName().c_str()) == 0) {
            LG("gui", "%s\n",
               FormatMessageText(g_StringSet.GetString(kTextDuplicateForm), pForm->GetName().c_str()).c_str());
            return false;
        }
    if (!AddOnce(m_AllForms, pForm))
        return false;
    // A form that is modal at this point is entered in m_AllForms alone, so a search of the
    // default list does not find it.
    if (!pForm->GetIsModal())
        m_DefaultList.push_back(pForm);
    return true;
}

void CFormMgr::DelForm(CForm* pForm)
{
    Remove(m_AllForms, pForm);
    Remove(m_Modals, pForm);
    Remove(m_ShowForms, pForm);
    Remove(m_DefaultList, pForm);
    // A form may stand in several templates at once, so each list is searched.
    for (FormList& list : m_Templetes)
        Remove(list, pForm);
    ForgetObject(pForm);
}

void CFormMgr::ForgetObject(CGuiData* pObj)
{
    if (m_pHintObject == pObj)
        m_pHintObject = nullptr;
    CForm::ForgetPopup(pObj);
    CMenu::ForgetParent(pObj);
}

bool CFormMgr::SetFormTempleteMax(int count)
{
    if (count < 0)
        return false;
    // Every template list starts empty again, whatever it held before. The current list may have
    // been one of those replaced, so its pointer goes back to the default list.
    m_Templetes.assign(static_cast<size_t>(count), FormList{});
    m_pCurList = &m_DefaultList;
    if (CDrag* drag = CDrag::GetDrag())
        drag->EndDrag();
    return true;
}

CFormMgr::FormList* CFormMgr::_TempleteList(int index)
{
    if (index == -1)
        return &m_DefaultList;
    // With three templates, -1 gives the default list, 0 to 2 a template, and -2 or 3 null.
    if (index < -1 || index >= GetTempleteMax())
        return nullptr;
    return &m_Templetes[static_cast<size_t>(index)];
}

bool CFormMgr::AddFormToTemplete(CForm* pForm, int index)
{
    // Index -1 is refused here: the default list is filled by AddForm alone.
    if (index < 0 || index >= GetTempleteMax() || pForm->GetIsModal())
        return false;
    return AddOnce(m_Templetes[static_cast<size_t>(index)], pForm);
}

bool CFormMgr::SwitchTemplete(int index)
{
    FormList* list = _TempleteList(index);
    if (!list)
        return false;
    if (index == m_nCurTemplete)
        return true;
    m_pHintObject = nullptr;
    m_nCurTemplete = index;
    if (index != -1 && list == m_pCurList)
        return false;
    m_pCurList = list;
    // The forms of the template being left keep their show flags, so they are listed again when it
    // is switched back.
    _RefreshTemplete();
    return true;
}

CForm* CFormMgr::FindInTemplete(const char* name, int index)
{
    const FormList* list = _TempleteList(index);
    if (!list || !name)
        return nullptr;
    for (CForm* form : *list)
        if (form->GetName() == name)
            return form;
    return nullptr;
}

CForm* CFormMgr::Find(const char* name)
{
    const CGameScene* scene = CGameApp::GetCurScene();
    // The scene's own template number takes precedence over the current one. A form that stands
    // only in the default list is therefore not found while the scene names another template.
    return FindInTemplete(name, scene ? scene->GetSceneDesc().nUITemplete : m_nCurTemplete);
}

void CFormMgr::_AddShowForm(CForm* pForm)
{
    // A form already listed keeps its place; raising it is the work of SetTop.
    if (!Contains(m_ShowForms, pForm))
        _PutInFront(pForm);
}

void CFormMgr::_DelShowForm(CForm* pForm) { Remove(m_ShowForms, pForm); }

void CFormMgr::SetTop(CForm* pForm)
{
    if (m_ShowForms.empty() || m_ShowForms.back() == pForm)
        return;
    const auto it = std::find(m_ShowForms.begin(), m_ShowForms.end(), pForm);
    if (it != m_ShowForms.end()) {
        m_ShowForms.erase(it);
        _PutInFront(pForm);
    }
    // A bar kept behind a window keeps the focus its activation gave it.
    if (m_ShowForms.back() == pForm)
        _ActiveCompent();
}

// The screen's bars (the frameless forms: the chat box and its say line,
// the minimap; the teammates' frames) come in front of one another but stay
// behind every window, so a window opened over a bar keeps its clicks when
// the bar is clicked or shown again.
void CFormMgr::_PutInFront(CForm* pForm)
{
    if (!pForm->IsScreenBar()) {
        m_ShowForms.push_back(pForm);
        return;
    }
    // With bars A B and windows W X, a bar C goes in before W: A B C W X. Without any window the
    // search gives the end, and the bar is appended.
    const auto firstWindow = std::find_if(m_ShowForms.begin(), m_ShowForms.end(),
                                          [](CForm* form) { return !form->IsScreenBar(); });
    m_ShowForms.insert(firstWindow, pForm);
}

void CFormMgr::_AddModal(CForm* pForm)
{
    // The newest modal form stands last and gets the focus; one already listed keeps its place.
    AddOnce(m_Modals, pForm);
    _ActiveCompent();
}

void CFormMgr::_ModalClose(CForm* pForm)
{
    if (!Contains(m_Modals, pForm)) {
        LG("gui", "msgCFormMgr::_ModalClose(%s) not find this form\n", pForm->GetName().c_str());
        return;
    }
    // Removed before the focus is settled, so that the modal form beneath it, if any, is the one
    // that takes over.
    Remove(m_Modals, pForm);
    _ActiveTopForm();
}

void CFormMgr::_ActiveCompent()
{
    if (!m_Modals.empty()) {
        // While a modal form is open the search ends here, even if that form has no active
        // control: the focus is then null rather than passing to a window behind.
        CCompent::SetActive(m_Modals.back()->GetActiveCompent());
        return;
    }
    for (auto it = m_ShowForms.rbegin(); it != m_ShowForms.rend(); ++it)
        if (CCompent* c = (*it)->GetActiveCompent()) {
            CCompent::SetActive(c);
            return;
        }
    // No shown form offers a control. The present focus may stay only if its form is still shown
    // and enabled.
    CCompent* focused = CCompent::GetActive();
    if (focused && (!focused->GetForm() || !focused->GetForm()->IsShowAndEnabled()))
        CCompent::SetActive(nullptr);
}

void CFormMgr::_ForgetHintOn(CForm* pForm)
{
    // The hint object may be a control deep inside the form, so its chain of parents is followed
    // up to the form itself.
    for (CGuiData* obj = m_pHintObject; obj; obj = obj->GetParent())
        if (obj == pForm) {
            _DropHint();
            return;
        }
}

// The next hint comes from what lies under the mouse after it rests again.
void CFormMgr::_DropHint()
{
    m_pHintObject = nullptr;
    CItemObj::ClearHintItem();
    m_nHoverFrames = 0;
}

void CFormMgr::_ActiveTopForm()
{
    // A form that closed hands the focus on without changing which of the
    // shown forms stands in front of which.
    _ActiveCompent();
    if (CCompent* focused = CCompent::GetActive()) {
        CForm* form = focused->GetForm();
        // The test against the active form avoids activating it a second time.
        if (form && form != CForm::GetActive())
            form->SetActiveInPlace();
        return;
    }
    if (!m_Modals.empty()) {
        m_Modals.back()->SetActive();
        return;
    }
    for (CForm* form : m_ShowForms)
        if (form->IsShowAndEnabled()) {
            form->SetActiveInPlace();
            return;
        }
}

void CFormMgr::_RefreshTemplete()
{
    // The focus may belong to a form of the list being left, so it is dropped before the new one
    // is chosen.
    CCompent::SetActive(nullptr);
    m_ShowForms.clear();
    // Forms are entered in the order of the template list, so a later one lies in front of an
    // earlier one.
    for (CForm* form : *m_pCurList)
        if (form->GetIsShow())
            m_ShowForms.push_back(form);
    m_Modals.clear();
    // Must come last, since it chooses from the show list and the modal list just rebuilt.
    _ActiveTopForm();
}

CForm* CFormMgr::GetHitForm(int x, int y)
{
    for (auto it = m_ShowForms.rbegin(); it != m_ShowForms.rend(); ++it) {
        // Child forms are tested before their owner, and by their own rectangles, so a child is
        // hit even where it reaches beyond the owner.
        for (CForm* child : (*it)->GetChildForms())
            if (child->GetIsShow() && child->InRect(x, y))
                return child;
        if ((*it)->GetIsShow() && (*it)->InRect(x, y))
            return *it;
    }
    return nullptr;
}

CForm* CFormMgr::GetEscCloseForm()
{
    // A template switch can leave a form of the last scene's template
    // active; Esc closes only what the current template shows.
    const auto shownHere = [this](CForm* form) {
        return std::find(m_ShowForms.begin(), m_ShowForms.end(), form) != m_ShowForms.end() ||
               std::find(m_Modals.begin(), m_Modals.end(), form) != m_Modals.end();
    };
    // The active form has first claim, then the modal forms, and last the shown forms from front
    // to back. Forms with Esc closing switched off are passed over at each stage.
    if (CForm* active = CForm::GetActive(); active && active->GetIsEscClose() && shownHere(active))
        return active;
    for (CForm* form : m_Modals)
        if (form->GetIsEscClose())
            return form;
    for (auto it = m_ShowForms.rbegin(); it != m_ShowForms.rend(); ++it)
        if ((*it)->GetIsEscClose())
            return *it;
    return nullptr;
}

bool CFormMgr::AddKeyDownEvent(KeyDownEvent evt) { return AddOnce(m_KeyDownEvents, evt); }
bool CFormMgr::AddKeyCharEvent(KeyCharEvent evt) { return AddOnce(m_KeyCharEvents, evt); }
bool CFormMgr::AddHotKeyEvent(HotKeyEvent evt) { return AddOnce(m_HotKeyEvents, evt); }
// Only Init runs these, so an event added after a successful Init waits until Clear and the next
// Init.
bool CFormMgr::AddFormInit(FormInitEvent evt) { return AddOnce(m_InitEvents, evt); }

void CFormMgr::SetCursorRequest(int index) { g_cursorRequest = index; }

int CFormMgr::GetCursorRequest() { return g_cursorRequest; }

} // namespace GUI
