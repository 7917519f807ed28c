#pragma once
// GUI::CCombo: a drop-down chooser. An edit box shows the chosen text (its
// background picture is the combo's frame), a drop button and a press on the
// combo open and close a list box above or below it, and choosing a row
// closes the list and copies the row's text into the edit.
//
// The edit, the list and the button are controls of the combo's form with
// the combo as their parent; the registry owns them. Main thread only.
#include "gui/controls/ControlEvents.h"
#include "gui/core/CCompent.h"

namespace GUI {

class CEdit;
class CList;
class CTextButton;

class CCombo : public CCompent {
public:
    enum eStyle { styleUp = 0, styleDown = 1 };

    explicit CCombo(CForm& frmOwn);
    CCombo(const CCombo& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CCombo(*this); }
    // Lays out the edit and the list, closes the list and selects its first
    // row when it has one.
    void Init() override;
    void Render() override;
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    bool MouseScroll(int nScroll) override;
    void SetAlpha(uint8_t alpha) override;
    void OnActive() override;
    // Closes the list.
    void OnLost() override;
    bool IsHandleKey() override { return true; }
    virtual bool OnListKeyDown(int key);
    // Enter, Esc and space open a closed list and close an open one.
    virtual bool OnListChar(char c);

    CList* GetList() { return m_pList; }
    CEdit* GetEdit() { return m_pEdit; }
    CTextButton* GetButton() { return m_pButton; }
    const char* GetText() const;
    // Takes effect at the next Init.
    void SetStyle(int style) { m_nStyle = style; }
    int GetStyle() const { return m_nStyle; }

    GuiEvent evtSelectChange = nullptr;
    GuiMouseEvent evtMouseDown = nullptr;

private:
    void _SetParent();
    void _RefreshListPos();
    void _ToggleList();
    static CCombo* _Of(CGuiData* pPart);
    static void _OnButtonClick(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _OnListMouseDown(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _OnListSelectChange(CGuiData* pSender);

    CEdit* m_pEdit;
    CList* m_pList;
    CTextButton* m_pButton;
    int m_nStyle = styleDown;
};

} // namespace GUI
