#pragma once
// GUI::CMenuItem: one text entry of a pop-up menu. Its size is the text's in
// the GUI font, measured once when the entry is made, so an entry keeps its
// place in the menu whatever font is current later. The id numbers the
// entries of one menu from 1; the menu's handlers usually compare the text
// with message-table texts instead.
#include "gui/controls/CItemObj.h"

#include <string>

namespace GUI {

class CMenuItem : public CItemObj {
public:
    // A greyed entry reads on the menu's light ground and on the light bar
    // under the entry chosen last, and stands out less than an enabled one.
    static constexpr uint32_t kEnabledColor = 0xFF000000;
    static constexpr uint32_t kDisabledColor = 0xFF686868;

    CMenuItem(const char* text, int id);
    CMenuItem(const CMenuItem& rhs) = default;

    // Only from another menu entry: every field.
    bool CopyFrom(const CItemObj* pSrc) override;
    CItemObj* Clone() override { return new CMenuItem(*this); }
    // Black when enabled, grey when not.
    void Render(int x, int y) override;
    int GetWidth() override { return m_nWidth; }
    int GetHeight() override { return m_nHeight; }
    const char* GetString() override { return m_strText.c_str(); }

    void SetIsEnabled(bool v) { m_bEnabled = v; }
    bool GetIsEnabled() const { return m_bEnabled; }
    // A hidden entry takes no room in its menu, is not drawn and takes no
    // mouse. No menu of the game hides an entry: it greys it instead.
    bool GetIsHide() const { return m_bHide; }
    int GetID() const { return m_nID; }

private:
    std::string m_strText;
    bool m_bEnabled = true;
    bool m_bHide = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nID = 0;
};

} // namespace GUI
