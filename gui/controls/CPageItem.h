#pragma once
// GUI::CPageItem: one page of a tabbed control (GUI::CPage): a container of
// controls with its own tab picture (two frames: 0 normal, 1 active) and a
// background picture that covers the page. Both pictures are controls of the
// page's form with the page as parent; clicking the tab selects the page.
// The tab stays clickable while its page is hidden. Main thread only.
#include "gui/core/CContainer.h"

namespace GUI {

class CImage;

class CPageItem : public CContainer {
public:
    explicit CPageItem(CForm& frmOwn);
    // The copy gets its own pictures, copies of the source's.
    CPageItem(const CPageItem& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CPageItem(*this); }
    // The background, then the shown controls; the page control draws the tab.
    void Render() override;
    // The background takes the page's size.
    void Refresh() override;
    // The tab first, then the controls.
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    void SetAlpha(uint8_t alpha) override;
    CGuiData* GetHintCompent(int x, int y) override;

    // Shows or hides the page and shows its tab active or normal.
    void SetIsActive(bool v);
    // Selects this page on its page control.
    void OnTitleClick();

    CImage* GetTitle() { return m_pTitle; }
    CImage* GetBackground() { return m_pBackground; }
    void SetIndex(int index) { m_nIndex = index; }
    int GetIndex() const { return m_nIndex; }

private:
    void _Bind();
    static void _OnTitleDown(CGuiData* pSender, int x, int y, uint32_t dwKey);

    CImage* m_pTitle;
    CImage* m_pBackground;
    int m_nIndex = 0;
};

} // namespace GUI
