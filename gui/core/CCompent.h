#pragma once
// GUI::CCompent: a control on a form (buttons, labels, lists, edit boxes,
// pictures, command slots). It adds to the GUI object its owning form, the
// keyboard focus (one focused control in the whole process), alignment in
// its parent, the mouse mode that tells the application whether a click on it
// also reaches the world, and slots 25-35: a timed tick, hint and command hit
// tests, the drop protocol for dragged command icons, focus notices and keys.
//
// GUI::CCommandCompent is the base of the controls that hold command icons.
// Main thread only.
#include "gui/core/CGuiData.h"

namespace GUI {

class CCommandObj;
class CCompent;

using GuiEvent = void (*)(CGuiData* pSender);
using GuiCompentEvent = void (*)(CCompent* pSender);
// A command control's use veto: clearing use stops the use.
using GuiUseCommandEvent = void (*)(CCommandObj* pCommand, bool& use);

class CCompent : public CGuiData {
public:
    // What the application is told when a control takes the mouse.
    enum eMouseMode { mmNormal = 1, mmView = 2, mmTextList = 3 };
    // Answers of OnDrop: the target took the command, refused it, or links it.
    enum eDrop { dropTaken = 0, dropRefused = 1, dropLinked = 2 };

    explicit CCompent(CForm& frmOwn);
    CCompent(const CCompent& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CCompent(*this); }
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    // A parent other than the owning form marks the control as moved.
    void SetParent(CGuiData* pParent) override;
    // Stored only when the control has a parent.
    void SetAlign(int nAlign) override;
    CForm* GetForm() override { return m_pForm; }
    // Moved controls never get a drag record.
    void SetIsDrag(bool v) override;
    // A sibling by name, through the owning form.
    CGuiData* Find(const char* str) override;
    // Showing a control that takes key focus gives it focus.
    void SetIsShow(bool v) override;
    void AddToForm() override;

    virtual void FrameMove(uint32_t /*dwTime*/) {}
    virtual bool IsFrameMove() { return false; }
    virtual CGuiData* GetHintCompent(int x, int y);
    virtual CCompent* GetCommandCompent(int /*x*/, int /*y*/) { return nullptr; }
    virtual GuiUseCommandEvent GetUseCommandEvent() { return nullptr; }
    virtual int OnDrop(CCommandObj* /*pCommand*/, int /*x*/, int /*y*/) { return dropRefused; }
    // The owning form's Tab index follows this control, then evtActive.
    virtual void OnActive();
    virtual void OnLost();
    virtual bool OnKeyDown(int /*key*/) { return false; }
    virtual bool OnChar(char /*c*/) { return false; }
    // Whether the control takes part in mouse routing without key focus.
    virtual bool IsHandleKey() { return false; }

    // Like AddToForm, but each list only gets the control when it is not in it.
    void AddToFormOnce();
    // Gives focus unless the control is moved, takes no key focus or has it.
    void TryActive();
    // The control's own hint text as a tip beside the mouse.
    void RenderTipText(int x, int y) { CGuiData::RenderHint(x, y); }
    // Forms and containers route the mouse to it.
    bool IsMouseTaker() { return IsHandleKey() || m_bKeyFocus; }

    void SetIsKeyFocus(bool v) { m_bKeyFocus = v; }
    bool GetIsKeyFocus() const { return m_bKeyFocus; }
    int GetAlign() const { return m_nAlign; }
    bool GetIsMoved() const { return m_bMoved; }
    void SetMouseMode(int mode) { m_nMouseMode = mode; }
    int GetMouseMode() const { return m_nMouseMode; }
    // A container places its children without marking them moved.
    void SetParentDirect(CGuiData* pParent) { m_pParent = pParent; }
    // Form copies take their cloned controls over.
    void SetOwnForm(CForm* pForm);

    // Focus moves only here: the old control's OnLost, then the new one's OnActive.
    static void SetActive(CCompent* pActive);
    static CCompent* GetActive();
    static CCompent* GetMouseCompent();
    static void SetMouseCompent(CCompent* pCompent);

    GuiCompentEvent evtLost = nullptr;
    GuiCompentEvent evtActive = nullptr;

    ~CCompent() override;

protected:
    CForm* m_pForm = nullptr;
    bool m_bKeyFocus = false;
    int m_nAlign = 0;
    bool m_bMoved = false;
    int m_nMouseMode = mmNormal;

private:
    void _ApplyAlign();
};

class CCommandCompent : public CCompent {
public:
    explicit CCommandCompent(CForm& frmOwn) : CCompent(frmOwn) {}
    CCommandCompent(const CCommandCompent& rhs) = default;
    CGuiData* Clone() override { return new CCommandCompent(*this); }
    // This control when it is shown, enabled and under the point.
    CCompent* GetCommandCompent(int x, int y) override;
    bool IsHandleKey() override { return true; }
};

} // namespace GUI
