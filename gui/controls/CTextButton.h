#pragma once
// GUI::CTextButton: a button with a caption. So far only the click that a
// form's Enter key gives: it is counted.
#include "gui/core/CCompent.h"

namespace GUI {

class CTextButton : public CCompent {
public:
    explicit CTextButton(CForm& frmOwn) : CCompent(frmOwn) {}
    CTextButton(const CTextButton& rhs) = default;
    CGuiData* Clone() override { return new CTextButton(*this); }
    bool IsHandleKey() override { return true; }

    // Clicks the button as the mouse would.
    void DoClick() { ++m_nClicks; }
    int GetClickCount() const { return m_nClicks; }

private:
    int m_nClicks = 0;
};

} // namespace GUI
