#pragma once
// GUI::CList: the list box. Equally high rows in a text area inside the
// margins, a vertical scroll bar at the right edge that shows itself only
// while there are more rows than fit, a background picture, a picture behind
// every visible row and a select bar. The rows live in the list's own row
// set; every change of the row count made through the list keeps the scroll
// range in step. Presses, the wheel and (with the key-focus flag, which a
// list starts without) the arrow and paging keys select and scroll.
//
// The scroll bar is a control of the same form with the list as its parent;
// the registry owns it. Main thread only.
#include "gui/controls/ControlEvents.h"
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

#include <memory>

namespace GUI {

class CItemRow;
class CListItems;
class CScroll;

class CList : public CCompent {
public:
    static constexpr uint32_t kFontColor = 0xff000000;
    static constexpr uint32_t kSelectColor = 0xff00ff71;

    // One column, with an item picture the list owns.
    explicit CList(CForm& frmOwn);
    // n columns (several from 2 on), with an item picture without owner.
    CList(CForm& frmOwn, int nColumns);
    // Copies the scroll bar, the row settings without rows, both pictures,
    // the margins, colours and callbacks.
    CList(const CList& rhs);
    ~CList() override;

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CList(*this); }
    // Places the scroll bar and selects the first row when there is one.
    void Init() override;
    void Render() override;
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    bool MouseScroll(int nScroll) override;
    void SetAlpha(uint8_t alpha) override;
    // Takes effect at the next Refresh.
    void SetMargin(int left, int top, int right, int bottom) override;
    CGuiPic* GetImage() override { return &m_Image; }
    // The scroll bar's handling of the key first, then the selection moves.
    bool OnKeyDown(int key) override;
    bool IsHandleKey() override { return true; }
    // The list's height for n rows; false for n of 0 or less.
    virtual bool SetShowRowNum(int n);

    CItemRow* NewItem();
    CItemRow* Add(const char* str);
    bool Del(CItemRow* pRow);
    CListItems* GetItems() { return m_pItems.get(); }
    CScroll* GetScroll() { return m_pScroll; }
    CItemRow* GetSelectItem();
    CGuiPic* GetItemImage() { return &m_ItemImage; }

    // Ignored for 0 or less.
    void SetRowHeight(int h);
    int GetRowHeight() const { return m_nRowHeight; }
    void SetFontColor(uint32_t color) { m_dwFontColor = color; }
    uint32_t GetFontColor() const { return m_dwFontColor; }
    void SetSelectColor(uint32_t color) { m_dwSelectColor = color; }
    uint32_t GetSelectColor() const { return m_dwSelectColor; }
    void SetIsChangeColor(bool v) { m_bChangeColor = v; }
    bool GetIsChangeColor() const { return m_bChangeColor; }
    int GetMarginLeft() const { return m_nLeftMargin; }
    int GetMarginTop() const { return m_nTopMargin; }
    int GetMarginRight() const { return m_nRightMargin; }
    int GetMarginBottom() const { return m_nBottomMargin; }

    // The scroll range follows the row count; the visible window follows.
    void RefreshScroll();

    GuiEvent evtSelectChange = nullptr;
    GuiMouseEvent evtMouseDown = nullptr;
    GuiMouseEvent evtMouseEvent = nullptr;

private:
    void _SetParent();
    void _CopyOwn(const CList& src);
    void _SetScrollPage();
    static void _OnScroll(CGuiData* pSender);

    CScroll* m_pScroll = nullptr;
    std::unique_ptr<CListItems> m_pItems;
    CGuiPic m_Image;
    CGuiPic m_ItemImage;
    int m_nLeftMargin = 5;
    int m_nTopMargin = 5;
    int m_nRightMargin = 5;
    int m_nBottomMargin = 5;
    int m_nRowHeight = 22;
    uint32_t m_dwFontColor = kFontColor;
    uint32_t m_dwSelectColor = kSelectColor;
    bool m_bChangeColor = true;
};

} // namespace GUI
