#pragma once
// GUI::CForm: a window of the GUI. A rectangle with a nine-piece frame, its
// controls, optional child forms and a pop-up, and the callback fields
// through which the game windows attach their behaviour. Forms are built by
// the UI scripts at start-up, registered with the form manager, placed by a
// style, shown, shown modally, activated (the active form takes key input
// and comes to the front), dragged whole, and copied: a template form is
// cloned as often as needed and the clones wait in copy pools for reuse.
//
// A form keeps five lists of its controls: the child list (drawn, refreshed,
// initialised, asked for hints), the mouse list (takes part in mouse
// routing), the Tab list (key focus, cycled by Tab), the own-control list
// (every control that is not moved; searched by Find, cloned by copies) and
// the frame-move list (the 100-ms tick). Main thread only.
#include "gui/core/CCompent.h"
#include "gui/draw/CFramePic.h"

#include <vector>

namespace GUI {

class CTextButton;

using FormEvent = void (*)(CForm* pForm);
using FormKeyDownEvent = void (*)(CForm* pForm, int& key);
using FormKeyCharEvent = bool (*)(CForm* pForm, char& ch);
using FormDragMoveEvent = void (*)(CForm* pForm, int x, int y, uint32_t dwKey);
using FormHotKeyEvent = bool (*)(CForm* pForm, char key);
using FormBeforeShowEvent = void (*)(CForm* pForm, bool& show);
using FormBeforeCloseEvent = void (*)(CForm* pForm, bool& cancel);
using FormEntrustMouseEvent = void (*)(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);

// The modal result of a confirming button (yes, OK); every other result of
// a question's box refuses.
inline constexpr int kAnswerYes = 2;

class CForm : public CGuiData {
public:
    enum eStyle { fsNone = 0, fsCenter = 1, fsMax = 11 };
    enum eAddMode { addAlways, addOnce };

    // Hidden at first; registered with the form manager under the name.
    explicit CForm(const char* name = "");
    // A copy: " Copy" after the name, its own frame, cloned controls.
    CForm(const CForm& rhs);
    ~CForm() override;

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CForm(*this); }
    void Init() override;
    // The frame, the controls and the child forms; the pop-up is drawn apart
    // (RenderPopup), in front of every window.
    void Render() override;
    void RenderPopup();
    // A pop-up is open on this shown form.
    bool IsPopupShown() const;
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    void SetParent(CGuiData* pParent) override;
    void SetAlpha(uint8_t alpha) override;
    void SetIsDrag(bool v) override;
    CGuiData* Find(const char* str) override;
    // True shows, false dismisses.
    void SetIsShow(bool v) override;
    void Reset() override;

    void Show();
    void ShowModal();
    void Close();
    // Modal result 1, then Close.
    void Dismiss();
    void SetActive();
    // The same where the form stands in the drawing order: a form behind
    // others stays behind them.
    void SetActiveInPlace();
    static CForm* GetActive();
    // A press that reaches no form: the active form loses its activation
    // (its evtLost gets null) and no form is active.
    static void DropActive();

    bool GetIsModal() const { return m_bModal; }
    int GetModalResult() const { return m_nModalResult; }
    void SetModalResult(int n) { m_nModalResult = n; }
    bool GetIsEscClose() const { return m_bEscClose; }
    void SetIsEscClose(bool v) { m_bEscClose = v; }
    char GetHotKey() const { return m_cHotKey; }
    void SetHotKey(char key) { m_cHotKey = key; }
    void SetEnterButton(CTextButton* pButton) { m_pEnterButton = pButton; }
    CTextButton* GetEnterButton() const { return m_pEnterButton; }
    CFramePic* GetFrameImage() { return &m_FrameImage; }
    // No piece of the frame names a texture: a bar of the screen (the chat
    // box, the minimap), which the mouse passes between its controls.
    bool IsFrameless();
    // A bar of the screen stays behind every window: the frameless forms,
    // and a framed one its owner marks (a teammate's frame).
    bool IsScreenBar() { return m_bScreenBar || IsFrameless(); }
    void SetIsScreenBar(bool v) { m_bScreenBar = v; }
    CGuiData* GetPopMenu() const { return m_pPopMenu; }

    // 1..11 stored as given, 0 as 1 (centre), anything else as 0.
    void SetStyle(int style, int xOffset = 0, int yOffset = 0, bool bRefresh = false);
    int GetStyle() const { return m_nStyle; }
    int GetXOffset() const { return m_nOffX; }
    int GetYOffset() const { return m_nOffY; }
    // Places the form in the game window's client area by its style.
    void ApplyStyle();

    CCompent* GetActiveCompent();
    void SetActiveIndex(CCompent* pCompent);
    int GetActiveIndex() const { return m_nActiveIndex; }
    // Focus to the next (or previous) usable control of the Tab list.
    bool NextActive(bool bForward);
    CCompent* GetCommandCompent(int x, int y);
    CGuiData* GetHintCompent(int x, int y);
    // The 100-ms tick of every shown control of the frame-move list.
    void FrameMove(uint32_t dwTime);
    bool OnChar(char c);
    bool OnKeyDown(int key);

    int ClearChildForms();
    const std::vector<CForm*>& GetChildForms() const { return m_ChildForms; }
    // Opens the pop-up at (x, y) on this form, moved left or up as far as it
    // must to lie whole on the screen; null only clears the field.
    void PopMenu(CGuiData* pPopup, int x = 0, int y = 0);
    bool PopMouseRun(int x, int y, uint32_t dwKey);

    // Enters a control in the lists (CCompent::AddToForm and AddToFormOnce).
    void _AddCompent(CCompent* pCompent, eAddMode mode);
    const std::vector<CCompent*>& GetCompents() const { return m_Compents; }
    const std::vector<CCompent*>& GetTabCompents() const { return m_TabCompents; }
    const std::vector<CCompent*>& GetMouseCompents() const { return m_MouseCompents; }
    const std::vector<CCompent*>& GetAllCompents() const { return m_AllCompents; }
    const std::vector<CCompent*>& GetFrameCompents() const { return m_FrameCompents; }

    // Takes a destroyed pop-up out of every form.
    static void ForgetPopup(CGuiData* pPopup);

    FormEvent evtShow = nullptr;
    FormEvent evtHide = nullptr;
    FormEvent evtActive = nullptr;
    // Given the form that takes the activation, null for none.
    FormEvent evtLost = nullptr;
    FormKeyDownEvent evtKeyDown = nullptr;
    FormKeyCharEvent evtKeyChar = nullptr;
    FormEvent evtPlaced = nullptr;
    FormDragMoveEvent evtDragMove = nullptr;
    FormHotKeyEvent evtHotKey = nullptr;
    FormEvent evtEscClose = nullptr;
    FormBeforeShowEvent evtBeforeShow = nullptr;
    FormBeforeCloseEvent evtBeforeClose = nullptr;
    FormEntrustMouseEvent evtEntrustMouseEvent = nullptr;

private:
    // False for a child form (which only takes the show flag) and on a veto.
    bool _MayShow();
    void _Copy(const CForm& src);
    void _CopyCompent(const CForm& src);
    void _ActiveByMouse(uint32_t dwKey);
    void _Activate(bool bToFront);
    static void _KeepInsideScreen(CGuiData& popup);
    void _InstallDragHandlers();
    void _RemoveChildForm(CForm* pForm);
    static void _DragBegin(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _DragMove(CGuiData* pSender, int x, int y, uint32_t dwKey);

    std::vector<CCompent*> m_Compents;       // child list
    std::vector<CCompent*> m_MouseCompents;  // mouse list
    std::vector<CCompent*> m_TabCompents;    // Tab list
    std::vector<CCompent*> m_AllCompents;    // own-control list
    std::vector<CCompent*> m_FrameCompents;  // frame-move list
    std::vector<CForm*> m_ChildForms;
    int m_nActiveIndex = 0;
    bool m_bModal = false;
    int m_nModalResult = 0;
    int m_nStyle = fsNone;
    bool m_bEscClose = true;
    bool m_bScreenBar = false;
    CFramePic m_FrameImage;
    CTextButton* m_pEnterButton = nullptr;
    char m_cHotKey = 0;
    CGuiData* m_pPopMenu = nullptr;
    int m_nOffX = 0;
    int m_nOffY = 0;
};

} // namespace GUI
