#pragma once
// GUI::CGrid: picture items in a grid of equal cells, page by page (the chat
// window's face and action choosers). Below the cells a previous-page and a
// next-page button frame the page text ("page/pages"); a select picture
// follows the cell under the mouse and a press there tells evtSelectChange;
// the size handle in the lower right corner resizes the grid, which lays its
// cells out again. The pictures of the shown page step one frame every
// 150 ms.
//
// The buttons, the handle and the select picture are controls of the same
// form with the grid as their parent (so they stay out of the form's
// lists); the registry owns them, the grid routes the mouse to them and
// draws them. The grid owns its items. Init must run once the grid's sizes
// are known. Main thread only.
#include "gui/controls/CGraph.h"
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

#include <memory>
#include <string>
#include <vector>

namespace GUI {

class CDragTitle;
class CImage;
class CTextButton;

class CGrid : public CCompent {
public:
    static constexpr int kDefaultUnit = 32;
    static constexpr int kDefaultSpace = 2;
    static constexpr int kDefaultMargin = 5;
    static constexpr int kPageButtonSize = 16;
    static constexpr int kSizeHandleSize = 12;
    static constexpr uint32_t kDefaultPageColor = 0xff0000ff;
    static constexpr uint32_t kFrameStepMs = 150;

    explicit CGrid(CForm& frmOwn);
    // The copy gets its own buttons, handle and select picture, copies of the
    // source's, clones of its items and no selection.
    CGrid(const CGrid& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CGrid(*this); }
    // The page buttons' and the handle's pictures and sizes, the select
    // picture's size, the pitches.
    void Init() override;
    void Render() override;
    // Places the parts, counts columns, rows and pages and picks the page's items.
    void Refresh() override;
    // The selection follows the picture under the mouse; off the pictures it
    // goes. A left press on a picture tells evtSelectChange.
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    void SetAlpha(uint8_t alpha) override;
    // The first value is the one margin around the cells and the buttons.
    void SetMargin(int left, int top, int right, int bottom) override;
    CGuiPic* GetImage() override { return &m_Image; }
    // Enables or disables the size handle.
    void SetIsDrag(bool v) override;
    // The pictures of the shown page step once the shared timer is due; the
    // first grid to run in a frame takes the step.
    void FrameMove(uint32_t dwTime) override;
    bool IsFrameMove() override { return true; }
    // Page Down, Right and Down page on; Page Up, Left and Up back; End and
    // Home go to the last and the first page.
    bool OnKeyDown(int key) override;
    bool IsHandleKey() override { return true; }

    // The grid owns the item from now on.
    void AddItem(CGraph* pItem);
    void Clear();
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    CGraph* GetItem(int index);
    CGraph* GetSelectItem() const { return m_pSelect; }
    int GetSelectIndex() const { return m_nSelectIndex; }
    bool GetIsShowSelect() const { return m_bShowSelect; }

    // Values of 0 or less keep the old one; the select picture takes the cell size.
    void SetUnitSize(int w, int h);
    // Negative values keep the old one.
    void SetSpace(int x, int y);
    int GetUnitWidth() const { return m_nUnitWidth; }
    int GetUnitHeight() const { return m_nUnitHeight; }
    void HideSizeHandle();
    CImage* GetSelectImage() { return m_pSelectImage; }
    CDragTitle* GetSizeHandle() { return m_pSizeHandle; }
    CTextButton* GetNextButton() { return m_pNext; }
    CTextButton* GetPrevButton() { return m_pPrev; }

    // After the last page the first, before the first the last.
    void NextPage();
    void PrevPage();
    // The first and end item of the page and its text.
    void RefreshPage();
    int GetPage() const { return m_nPage; }
    int GetLastPage() const { return m_nLastPage; }
    int GetFirst() const { return m_nFirst; }
    int GetLast() const { return m_nLast; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetPitchX() const { return m_nPitchX; }
    int GetPitchY() const { return m_nPitchY; }
    const std::string& GetPageText() const { return m_strPage; }
    uint32_t GetPageColor() const { return m_dwPageColor; }
    int GetPageTextX() const { return m_nPageTextX; }
    int GetPageTextY() const { return m_nPageTextY; }

    // The shared picture timer: the next tick at which pictures step (0: at once).
    static uint32_t GetNextFrameTick();
    static void SetNextFrameTick(uint32_t dwTick);

    GuiEvent evtSelectChange = nullptr;

private:
    void _SetParent();
    void _Copy(const CGrid& src);
    void _ComputePitch();
    void _DropSelect();
    static CGrid* _Of(CGuiData* pPart);
    static void _OnNextClick(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _OnPrevClick(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _OnDragBegin(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _OnDragMove(CGuiData* pSender, int x, int y, uint32_t dwKey);

    CGuiPic m_Image;
    CImage* m_pSelectImage = nullptr;
    CDragTitle* m_pSizeHandle = nullptr;
    CTextButton* m_pNext = nullptr;
    CTextButton* m_pPrev = nullptr;
    std::string m_strPage = "0/0";
    int m_nPageTextX = 0;
    int m_nPageTextY = 0;
    int m_nPageTextWidth = 0;
    int m_nUnitHeight = kDefaultUnit;
    int m_nUnitWidth = kDefaultUnit;
    int m_nSpaceX = kDefaultSpace;
    int m_nSpaceY = kDefaultSpace;
    std::vector<std::unique_ptr<CGraph>> m_Items;
    int m_nFirst = 0;
    int m_nLast = 0;
    int m_nPage = 0;
    int m_nLastPage = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nPerPage = 0;
    int m_nMargin = kDefaultMargin;
    int m_nOriginX = 0;
    int m_nOriginY = 0;
    int m_nDragWidth = 0;
    int m_nDragHeight = 0;
    int m_nPitchX = 0;
    int m_nPitchY = 0;
    CGraph* m_pSelect = nullptr;
    int m_nSelectIndex = -1;
    bool m_bShowSelect = false;
    uint32_t m_dwPageColor = kDefaultPageColor;
};

} // namespace GUI
