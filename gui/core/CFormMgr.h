#pragma once
// CFormMgr: the one process-wide object that holds all forms and drives the
// GUI. It starts the GUI (fonts, screen, the forms the UI scripts build,
// cursors, the game windows' init hooks), keeps the lists of forms (all of
// them, the shown ones front to back, the modal stack, and one template per
// scene), and every frame runs the GUI timers, the 100-ms control tick, the
// mouse routing and the hover hint. Keys, characters, Alt hot keys and the
// wheel come from the application and go to the hooks first, then the
// active form, then the focused control. It draws the forms and, for the
// developer, an overlay that lists them all. Main thread only.
//
// The GUI ends only through Clear, which the application calls before the
// process ends (its normal end and every early exit): the fonts, the IME
// box and the text layout it releases are objects of their own whose end
// comes in no fixed order, so the manager's destructor reaches none of them.
#include <cstdint>
#include <vector>

namespace GUI {

class CForm;
class CGuiData;

class CFormMgr {
public:
    static constexpr int kNoCursorRequest = 23;
    static constexpr int kHintFrames = 5;
    static constexpr uint32_t kControlTickMs = 100;

    using KeyDownEvent = bool (*)(int& key);
    using KeyCharEvent = bool (*)(char& ch);
    using HotKeyEvent = bool (*)(char& key, int& value);
    using FormInitEvent = bool (*)(CFormMgr* pMgr);
    using FormList = std::vector<CForm*>;

    static CFormMgr& I();

    // Fonts, screen, forms, cursors, control lists, form Init, init hooks;
    // once. Leaves the GUI disabled; returns whether it is initialised.
    bool Init();
    void Clear();
    void SetEnabled(bool v) { m_bEnabled = v; }
    bool GetEnabled() const { return m_bEnabled; }
    bool IsInit() const { return m_bInit; }
    // Hides every form without Close or callbacks; clears focus.
    void HideAll();
    void RefreshAll();
    // After a change of the screen's size: every form takes its placement again.
    void SetScreen();

    // Refused (text 574 on "gui") when another form has the name in any letter case.
    bool AddForm(CForm* pForm);
    void DelForm(CForm* pForm);
    bool SetFormTempleteMax(int count);
    bool AddFormToTemplete(CForm* pForm, int index);
    bool SwitchTemplete(int index);
    CForm* FindInTemplete(const char* name, int index);
    CForm* Find(const char* name);
    int GetTempleteMax() const { return static_cast<int>(m_Templetes.size()); }
    int GetTempleteIndex() const { return m_nCurTemplete; }
    int GetModalCount() const { return static_cast<int>(m_Modals.size()); }
    const FormList& GetAllForms() const { return m_AllForms; }
    const FormList& GetShowForms() const { return m_ShowForms; }
    const FormList& GetModals() const { return m_Modals; }

    void _AddShowForm(CForm* pForm);
    void _DelShowForm(CForm* pForm);
    void SetTop(CForm* pForm);
    void _AddModal(CForm* pForm);
    void _ModalClose(CForm* pForm);
    // A closing form takes along the hover hint of itself or of anything on it.
    void _ForgetHintOn(CForm* pForm);
    void _ActiveCompent();
    void _ActiveTopForm();
    void _RefreshTemplete();
    CForm* GetHitForm(int x, int y);
    CForm* GetEscCloseForm();

    bool AddKeyDownEvent(KeyDownEvent evt);
    bool AddKeyCharEvent(KeyCharEvent evt);
    bool AddHotKeyEvent(HotKeyEvent evt);
    bool AddFormInit(FormInitEvent evt);

    void FrameMove(int x, int y, uint32_t dwKey, uint32_t dwTime);
    bool MouseRun(int x, int y, uint32_t dwKey);
    bool MouseScroll(int nScroll);
    bool OnKeyDown(int key);
    bool OnChar(char c);
    bool OnHotKey(char key, int value);
    bool OnMessage(uint32_t message, uintptr_t wparam, intptr_t lparam);

    void Render();
    void RenderHint(int x, int y);
    void RenderDebug();
    CGuiData* GetHintObject() const { return m_pHintObject; }
    int GetHoverFrames() const { return m_nHoverFrames; }

    // A destroyed object leaves the hint and every form's pop-up, and a
    // destroyed form every menu popped up on it.
    void ForgetObject(CGuiData* pObj);

    static int GetMouseState();
    static void SetCursorRequest(int index);
    static int GetCursorRequest();
    static void SetShowDebug(bool v);
    static bool GetShowDebug();
    static void SetShowDebugFrame(bool v);
    static void SetShowDebugBackground(bool v);

private:
    CFormMgr() = default;
    FormList* _TempleteList(int index);
    void _ToggleForm(CForm* pForm);
    // Into the shown list, in front of its kind: a window in front of all,
    // a bar in front of the bars only.
    void _PutInFront(CForm* pForm);
    void _StartHint(int x, int y);
    bool _IsUnderPopup(int x, int y);
    void _DropHint();
    void _RenderDebugStats(uint32_t totalMs);

    FormList m_AllForms;
    FormList* m_pCurList = &m_DefaultList;
    FormList m_Modals;
    FormList m_ShowForms;
    std::vector<FormList> m_Templetes;
    FormList m_DefaultList;
    bool m_bEnabled = false;
    bool m_bInit = false;
    std::vector<KeyDownEvent> m_KeyDownEvents;
    std::vector<KeyCharEvent> m_KeyCharEvents;
    std::vector<FormInitEvent> m_InitEvents;
    std::vector<HotKeyEvent> m_HotKeyEvents;
    int m_nCurTemplete = -1;
    int m_nHoverFrames = 0;
    CGuiData* m_pHintObject = nullptr;
    uint32_t m_dwNextControlTick = 0;
    int m_nDebugFrame = 0;
};

} // namespace GUI
