#pragma once
// GUI::CPage: a tabbed control. It holds a row of pages (GUI::CPageItem),
// each covering the whole control with its tab in a row over the top edge;
// selecting a page (SetIndex, or a click on its tab) shows it, hides the
// others and calls evtSelectPage. Tabs are laid out in a row of fixed-size
// buttons (style 0), share the width equally (style 1) or keep the places
// the scripts gave them (style 2). After Init page 0 shows. Main thread only.
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

#include <vector>

namespace GUI {

class CPageItem;

class CPage : public CCompent {
public:
    enum eButtonStyle { btnFixed = 0, btnShared = 1, btnOwn = 2 };
    static constexpr int kButtonWidth = 100;
    static constexpr int kButtonHeight = 30;

    explicit CPage(CForm& frmOwn);
    // No pages; the source's background, tab layout and callback; no page
    // selected yet.
    CPage(const CPage& rhs);

    // The base settings only, not the pages or the tab layout.
    bool CopyFrom(const CGuiData* pSrc) override { return CCompent::CopyFrom(pSrc); }
    CGuiData* Clone() override { return new CPage(*this); }
    void Init() override;
    // The background, the shown page, then every tab.
    void Render() override;
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    void SetAlpha(uint8_t alpha) override;
    CGuiPic* GetImage() override { return &m_Image; }
    CGuiData* GetHintCompent(int x, int y) override;
    CCompent* GetCommandCompent(int x, int y) override;
    bool IsHandleKey() override { return true; }

    // A new page at the end of the row, on this control's form.
    CPageItem* NewPage();
    // Selects page n; the current page and n past the pages do nothing (so
    // -1 does nothing either). When the focused control went with the hidden
    // page, the form's next Tab control takes the focus.
    void SetIndex(unsigned n);
    // The page last selected, -1 before the first SetIndex.
    int GetIndex() const { return m_nIndex; }
    int GetPageCount() const { return m_nPageCount; }
    CPageItem* GetPage(int index);
    void SetPageButton(int style, int width, int height);
    int GetButtonStyle() const { return m_nButtonStyle; }
    int GetButtonWidth() const { return m_nButtonWidth; }
    int GetButtonHeight() const { return m_nButtonHeight; }

    GuiEvent evtSelectPage = nullptr;

private:
    void _RefreshButtons();

    int m_nIndex = -1;
    int m_nPageCount = 0;
    CGuiPic m_Image;
    std::vector<CPageItem*> m_Pages;
    int m_nButtonStyle = btnFixed;
    int m_nButtonWidth = kButtonWidth;
    int m_nButtonHeight = kButtonHeight;
    int m_nButtonOffset = 0;
};

} // namespace GUI
