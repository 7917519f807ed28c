#pragma once
// GUI::CGoodsGrid: the item grid of the bag, the bank, a ship's hold, shops,
// booths and trades. A fixed number of cells in rows and columns under a
// vertical scroll bar; each filled cell owns one command. The player uses a
// cell (double click), drags it onto another cell, another control or no
// window, and drops commands from other controls on it; every game decision
// (take a drop, swap two cells, throw a cell away, a right press, veto a
// use) is a callback of the window that owns the grid.
//
// The scroll bar is a control of the same form with the grid as its parent;
// the registry owns it. Cells are laid out from the cell origin by the pitch
// (cell size plus gap); points in a gap belong to the cell to their left
// and above. The used count always equals the number of filled cells.
// Deleting the command being dragged out of the grid ends that drag. Main
// thread only.
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

#include <memory>
#include <vector>

namespace GUI {

class CCommandObj;
class CGoodsGrid;
class CScroll;

// A cell's command dragged onto no window; accept deletes it.
using GuiGridThrowEvent = void (*)(CGoodsGrid* pSender, int nIndex, bool& accept);
// A drag from one cell onto another; accept exchanges them.
using GuiGridSwapEvent = void (*)(CGoodsGrid* pSender, int nTarget, int nSource, bool& accept);
// A command from another control dropped on a cell; accept takes it.
using GuiGridAcceptEvent = void (*)(CGoodsGrid* pSender, CCommandObj* pCommand, int nIndex, bool& accept);
// A right press on a filled cell.
using GuiGridRMouseEvent = void (*)(CGoodsGrid* pSender, CCommandObj* pCommand, int nIndex);

class CGoodsGrid : public CCommandCompent {
public:
    static constexpr int kDefaultUnit = 32;
    static constexpr int kDefaultSpace = 2;
    // More cells than any window shows; a larger content is refused.
    static constexpr int kMaxCells = 4096;

    explicit CGoodsGrid(CForm& frmOwn);
    // Settings, scroll bar and pictures of the other grid; no commands.
    CGoodsGrid(const CGoodsGrid& rhs);
    ~CGoodsGrid() override;

    // Deletes its own commands, then takes the other grid's settings.
    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CGoodsGrid(*this); }
    // The pitch, the cell picture's size and the scroll bar's place and range.
    void Init() override;
    void Render() override;
    // The cell origin, the visible cell count and range.
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    bool MouseScroll(int nScroll) override;
    void SetAlpha(uint8_t alpha) override;
    void SetMargin(int left, int top, int right, int bottom) override;
    CGuiPic* GetImage() override { return &m_Image; }
    void DragRender() override;
    // The hit cell's tooltip, else the grid's own hint text.
    void RenderHint(int x, int y) override;
    void Reset() override;
    // The grid's own hint text wins over the item tooltips.
    CGuiData* GetHintCompent(int x, int y) override;
    GuiUseCommandEvent GetUseCommandEvent() override { return evtUseCommand; }
    // dropTaken when the cell under the point accepts the command (deleting
    // what it held), else dropRefused.
    int OnDrop(CCommandObj* pCommand, int x, int y) override;

    // False for a size below 1 or above kMaxCells. A new size keeps the
    // commands of the cells both sizes have and deletes the others.
    bool SetContent(int rows, int columns);
    // Each size above 0 replaces the cell's.
    void SetUnitSize(int width, int height);
    // Each gap of 0 or more replaces the grid's.
    void SetSpace(int x, int y);
    // The grid owns the command after; a different one in the cell is
    // deleted. Null empties the cell.
    bool SetItem(int index, CCommandObj* pCommand);
    bool DelItem(int index);
    bool SwapItem(int a, int b);
    void Clear();
    CCommandObj* GetItem(int index) const;
    int FindIndex(const CCommandObj* pCommand) const;
    // The empty cells in ascending order, at most max of them.
    void GetEmptyIndexes(int* indexes, int& count, int max) const;
    void SetItemValid(bool v);

    CGuiPic* GetUnitImage() { return &m_UnitImage; }
    CScroll* GetScroll() { return m_pScroll; }
    int GetMaxNum() const { return static_cast<int>(m_Cells.size()); }
    int GetUsedNum() const { return m_nUsedNum; }
    int GetRow() const { return m_nRow; }
    int GetCol() const { return m_nCol; }
    int GetFirstShow() const { return m_nFirst; }
    int GetEndShow() const { return m_nEnd; }
    int GetCellX() const { return m_nCellX; }
    int GetCellY() const { return m_nCellY; }
    int GetGrabX() const { return m_nGrabX; }
    int GetGrabY() const { return m_nGrabY; }
    int GetDragIndex() const { return m_nDragIndex; }
    // The screen point at the middle of a cell in view; false for a cell
    // scrolled out of view or past the count.
    bool GetCellCentre(int index, int& x, int& y) const;
    CCommandObj* GetDragCommand() const { return m_pDragCommand; }
    void SetIsSaleStyle(bool v) { m_bSaleStyle = v; }
    void SetIsShowItemHint(bool v) { m_bItemHint = v; }

    GuiGridThrowEvent evtThrowItem = nullptr;
    GuiGridSwapEvent evtSwapItem = nullptr;
    GuiGridAcceptEvent evtBeforeAccept = nullptr;
    GuiGridRMouseEvent evtRMouseEvent = nullptr;
    GuiUseCommandEvent evtUseCommand = nullptr;

private:
    bool _IsIndex(int index) const { return static_cast<unsigned>(index) < m_Cells.size(); }
    void _Bind();
    void _CopySettings(const CGoodsGrid& src);
    // The cell under the point, -1 for none; a hit keeps the grab offsets.
    int _GetHitIndex(int x, int y);
    void _SetScrollRange();
    void _FitUnitImage();
    // Deletes the cell's command; a command dragged out of the grid ends its drag.
    void _DeleteCell(int index);
    // The cell forgets its command without deleting it.
    void _ReleaseCell(int index);
    void _BeginCellDrag();
    void _RenderCommand(CCommandObj* pCommand, int x, int y);
    static void _OnScroll(CGuiData* pSender);
    static void _OnDragEnd(CGuiData* pSender, int x, int y, uint32_t dwKey);
    void _DropInside(int x, int y);
    void _DropOnControl(CCompent* pTarget, int x, int y);
    void _Throw();

    CGuiPic m_Image;
    CScroll* m_pScroll = nullptr;
    CGuiPic m_UnitImage;
    std::vector<std::unique_ptr<CCommandObj>> m_Cells;
    bool m_bSaleStyle = false;
    int m_nUnitHeight = kDefaultUnit;
    int m_nUnitWidth = kDefaultUnit;
    int m_nSpaceX = kDefaultSpace;
    int m_nSpaceY = kDefaultSpace;
    int m_nRow = 0;
    int m_nCol = 0;
    int m_nMarginLeft = 0;
    int m_nMarginTop = 0;
    int m_nMarginRight = 0;
    int m_nMarginBottom = 0;
    int m_nCellX = 0;
    int m_nCellY = 0;
    int m_nShowCount = 0;
    int m_nPitchX = kDefaultUnit + kDefaultSpace;
    int m_nPitchY = kDefaultUnit + kDefaultSpace;
    int m_nFirst = 0;
    int m_nEnd = 0;
    CCommandObj* m_pDragCommand = nullptr;
    int m_nDragIndex = -1;
    int m_nGrabX = 0;
    int m_nGrabY = 0;
    int m_nUsedNum = 0;
    bool m_bItemHint = true;
    int m_nHitIndex = -1;
};

} // namespace GUI
