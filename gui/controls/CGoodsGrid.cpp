/*
 * Holds commands in a scrolled grid of cells, draws the shown ones and moves commands by drag and
 * drop. A filled cell owns its command, and m_nUsedNum has to match the number of filled cells.
 * Init works out the pitch, and SetContent runs it; Refresh then sets the screen origin and the
 * shown range from m_nFirst to m_nEnd, on which drawing and hit tests rely. A drag starts in
 * MouseRun, and _OnDragEnd ends it as a swap, a handover to another control or a throw, subject to
 * the callbacks.
 */
#include "gui/controls/CGoodsGrid.h"

#include "base/LG.h"
#include "engine/VLInput.h"
#include "gui/controls/CCommandObj.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CommandSlotSteps.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"

#include <algorithm>

namespace GUI {
namespace {

constexpr uint32_t kDoubleClick = 0x100;

} // namespace

CGoodsGrid::CGoodsGrid(CForm& frmOwn)
    : CCommandCompent(frmOwn), m_Image(this, 1), m_pScroll(new CScroll(frmOwn)), m_UnitImage(this, 1)
{
    m_pScroll->SetIsShow(false);
    _Bind();
}

CGoodsGrid::CGoodsGrid(const CGoodsGrid& rhs)
    : CCommandCompent(rhs), m_Image(this, 1), m_pScroll(static_cast<CScroll*>(rhs.m_pScroll->Clone())),
      m_UnitImage(this, 1)
{
    m_Image.Copy(rhs.m_Image);
    m_UnitImage.Copy(rhs.m_UnitImage);
    _CopySettings(rhs);
    _Bind();
}

CGoodsGrid::~CGoodsGrid() { Clear(); }

bool CGoodsGrid::CopyFrom(const CGuiData* pSrc)
{
    if (!CCommandCompent::CopyFrom(pSrc))
        return false;
    const auto& src = static_cast<const CGoodsGrid&>(*pSrc);
    // The grid is reduced to no cells, so that SetContent in _CopySettings rebuilds it even for
    // the same size; the commands themselves are not copied.
    Clear();
    m_Cells.clear();
    m_nRow = 0;
    m_nCol = 0;
    m_pScroll->CopyFrom(src.m_pScroll);
    m_Image.Copy(src.m_Image);
    m_UnitImage.Copy(src.m_UnitImage);
    _CopySettings(src);
    _Bind();
    return true;
}

void CGoodsGrid::_CopySettings(const CGoodsGrid& src)
{
    m_nMarginLeft = src.m_nMarginLeft;
    m_nMarginTop = src.m_nMarginTop;
    m_nMarginRight = src.m_nMarginRight;
    m_nMarginBottom = src.m_nMarginBottom;
    m_nUnitWidth = src.m_nUnitWidth;
    m_nUnitHeight = src.m_nUnitHeight;
    m_nSpaceX = src.m_nSpaceX;
    m_nSpaceY = src.m_nSpaceY;
    evtThrowItem = src.evtThrowItem;
    evtSwapItem = src.evtSwapItem;
    evtBeforeAccept = src.evtBeforeAccept;
    evtRMouseEvent = src.evtRMouseEvent;
    evtUseCommand = src.evtUseCommand;
    m_bSaleStyle = src.m_bSaleStyle;
    m_bItemHint = src.m_bItemHint;
    // Needed before SetContent, which computes the shown range from it.
    m_nShowCount = src.m_nShowCount;
    if (src.m_nRow > 0)
        SetContent(src.m_nRow, src.m_nCol);
    m_nFirst = src.m_nFirst;
    m_nEnd = std::min(src.m_nEnd, GetMaxNum());
}

void CGoodsGrid::_Bind()
{
    // _OnScroll finds its grid through the scroll bar's parent, so a new or copied bar needs this
    // grid as its parent.
    m_pScroll->SetParent(this);
    m_pScroll->evtChange = _OnScroll;
    slotsteps::MakeDragRecord(*this, _OnDragEnd);
}

bool CGoodsGrid::SetContent(int rows, int columns)
{
    // The columns test comes first, as it keeps the division from a zero divisor; comparing by
    // division avoids a product that could overflow.
    if (rows < 1 || columns < 1 || rows > kMaxCells / columns) {
        LG("gui", "goods grid %s: %d x %d cells refused\n", m_strName.c_str(), rows, columns);
        return false;
    }
    if (rows == m_nRow && columns == m_nCol)
        return true;
    const int count = rows * columns;
    // Surplus cells go through _DeleteCell before the resize, so that a drag of one of their
    // commands ends first. The used cells are counted anew below, as _DeleteCell leaves the number
    // alone.
    for (int i = count; i < GetMaxNum(); ++i)
        _DeleteCell(i);
    m_Cells.resize(static_cast<size_t>(count));
    m_nRow = rows;
    m_nCol = columns;
    m_nUsedNum = static_cast<int>(std::count_if(m_Cells.begin(), m_Cells.end(), [](const auto& c) { return c != nullptr; }));
    Init();
    // The shown range must not reach past fewer cells before the next Refresh.
    _SetScrollRange();
    return true;
}

void CGoodsGrid::SetUnitSize(int width, int height)
{
    if (width > 0)
        m_nUnitWidth = width;
    if (height > 0)
        m_nUnitHeight = height;
}

void CGoodsGrid::SetSpace(int x, int y)
{
    if (x >= 0)
        m_nSpaceX = x;
    if (y >= 0)
        m_nSpaceY = y;
}

void CGoodsGrid::SetMargin(int left, int top, int right, int bottom)
{
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
}

void CGoodsGrid::Init()
{
    m_nPitchX = m_nUnitWidth + m_nSpaceX;
    m_nPitchY = m_nUnitHeight + m_nSpaceY;
    _FitUnitImage();
    const int scrollWidth = m_pScroll->GetWidth();
    const int height = m_nHeight - m_nMarginTop - m_nMarginBottom;
    m_pScroll->SetPos(m_nWidth - m_nMarginRight - scrollWidth, m_nMarginTop);
    m_pScroll->SetSize(scrollWidth, height);
    // Only whole rows count: height 100 and pitch 32 show 3 rows, so 10 rows give a scroll range
    // of 0 to 7.
    const int shownRows = height / m_nPitchY;
    m_pScroll->SetRange(0.0f, static_cast<float>(m_nRow - shownRows));
    m_pScroll->Init();
}

void CGoodsGrid::Refresh()
{
    CCommandCompent::Refresh();
    _FitUnitImage();
    m_pScroll->Refresh();
    m_nCellX = GetX() + m_nMarginLeft;
    m_nCellY = GetY() + m_nMarginTop;
    m_nShowCount = std::max((m_nHeight - m_nMarginBottom - m_nMarginTop) / m_nPitchY, 0) * m_nCol;
    _SetScrollRange();
}

void CGoodsGrid::_FitUnitImage()
{
    // Loaded stretched, the picture would take the whole grid's size at
    // every Refresh; each cell shows it in the cell's size.
    m_UnitImage.SetIsStretch(false);
    m_UnitImage.SetScale(m_nUnitWidth, m_nUnitHeight);
}

void CGoodsGrid::_SetScrollRange()
{
    // The position is cut to a whole row: 2.7 with 4 columns starts at cell 8, and 12 shown cells
    // of 18 in all end at 18, not 20.
    m_nFirst = static_cast<int>(m_pScroll->GetRange().GetPosition()) * m_nCol;
    m_nEnd = std::min(m_nFirst + m_nShowCount, GetMaxNum());
}

void CGoodsGrid::_OnScroll(CGuiData* pSender)
{
    if (auto* grid = dynamic_cast<CGoodsGrid*>(pSender->GetParent()))
        grid->_SetScrollRange();
}

// Turns a screen point into a cell index and stores it in m_nHitIndex for RenderHint, or -1 for no
// cell. With first shown cell 8, 4 columns, pitch 34 and an offset of 75, 40 the result is 8 + 4 +
// 2 = 14. The space right of and below a cell counts as part of it.
int CGoodsGrid::_GetHitIndex(int x, int y)
{
    m_nHitIndex = -1;
    const int dx = x - m_nCellX;
    const int dy = y - m_nCellY;
    // A point in the margin left of or above the first cell hits none.
    if (dx < 0 || dy < 0)
        return -1;
    const int column = dx / m_nPitchX;
    if (column >= m_nCol)
        return -1;
    const int index = m_nFirst + dy / m_nPitchY * m_nCol + column;
    if (index >= m_nEnd)
        return -1;
    // The hover hint hit-tests too; a running drag keeps where it was grabbed.
    if (!m_pDragCommand) {
        m_nGrabX = dx % m_nPitchX;
        m_nGrabY = dy % m_nPitchY;
    }
    m_nHitIndex = index;
    return index;
}

void CGoodsGrid::_RenderCommand(CCommandObj* pCommand, int x, int y)
{
    if (m_bSaleStyle)
        pCommand->SaleRender(x, y, m_nUnitWidth, m_nUnitHeight);
    else
        pCommand->Render(x, y);
}

void CGoodsGrid::Render()
{
    m_Image.Render(GetX(), GetY());
    const bool unitImage = !m_UnitImage.IsNull();
    for (int i = m_nFirst; i < m_nEnd; ++i) {
        const int x = m_nCellX + (i - m_nFirst) % m_nCol * m_nPitchX;
        const int y = m_nCellY + (i - m_nFirst) / m_nCol * m_nPitchY;
        if (unitImage)
            m_UnitImage.Render(x, y);
        if (CCommandObj* command = m_Cells[static_cast<size_t>(i)].get())
            _RenderCommand(command, x, y);
    }
    if (m_pScroll->GetIsShow())
        m_pScroll->Render();
}

bool CGoodsGrid::MouseRun(int x, int y, uint32_t dwKey)
{
    if (const auto run = slotsteps::RunScrolledMouse(*this, *m_pScroll, x, y, dwKey);
        run != slotsteps::ScrolledMouse::kContent)
        return run == slotsteps::ScrolledMouse::kScrollBar;
    const int index = _GetHitIndex(x, y);
    if (index < 0)
        return true;
    CCommandObj* command = m_Cells[static_cast<size_t>(index)].get();
    // A command that handles the press itself ends the run here, before double click and drag.
    if ((dwKey & Vexlor::VL_MOUSE_LDOWN) && command && command->MouseDown())
        return true;
    if (dwKey & kDoubleClick) {
        if (command)
            command->StartCommand();
        return true;
    }
    if (dwKey & Vexlor::VL_MOUSE_RDOWN) {
        if (command && evtRMouseEvent)
            evtRMouseEvent(this, command, index);
        return true;
    }
    if (CDrag* drag = GetDrag(); drag && drag->BeginMouseRun(this, m_bMouseIn, x, y, dwKey) == CDrag::beDragStarted)
        _BeginCellDrag();
    return m_bMouseIn;
}

void CGoodsGrid::_BeginCellDrag()
{
    // The cell is looked up at the drag's start point, not where the mouse is now. This must
    // precede setting m_pDragCommand, because _GetHitIndex records the grab offset only while no
    // drag command is set.
    const int index = _GetHitIndex(CDrag::GetStartX(), CDrag::GetStartY());
    if (index < 0 || !m_Cells[static_cast<size_t>(index)]) {
        GetDrag()->EndDrag();
        return;
    }
    m_pDragCommand = m_Cells[static_cast<size_t>(index)].get();
    m_nDragIndex = index;
}

void CGoodsGrid::DragRender()
{
    if (m_pDragCommand)
        _RenderCommand(m_pDragCommand, CDrag::GetX() - m_nGrabX, CDrag::GetY() - m_nGrabY);
}

void CGoodsGrid::_OnDragEnd(CGuiData* pSender, int x, int y, uint32_t)
{
    auto* grid = dynamic_cast<CGoodsGrid*>(pSender);
    if (!grid)
        return;
    // Cleared first, so that deleting the command in _Throw does not try to end a drag that is
    // already ending.
    grid->m_pDragCommand = nullptr;
    // The grid may have been given fewer cells during the drag.
    if (!grid->_IsIndex(grid->m_nDragIndex))
        return;
    CForm* form = CFormMgr::I().GetHitForm(x, y);
    if (form && form == grid->GetForm() && grid->InRect(x, y))
        grid->_DropInside(x, y);
    else if (form)
        grid->_DropOnControl(form->GetCommandCompent(x, y), x, y);
    else
        grid->_Throw();
}

void CGoodsGrid::_DropInside(int x, int y)
{
    const int target = _GetHitIndex(x, y);
    if (target < 0 || target == m_nDragIndex)
        return;
    bool accept = false;
    // Without a callback nothing moves; an empty target is allowed, and the command then just
    // changes its cell.
    if (evtSwapItem)
        evtSwapItem(this, target, m_nDragIndex, accept);
    if (accept)
        SwapItem(target, m_nDragIndex);
}

// Only dropTaken hands over ownership, as another goods grid's OnDrop does; a quick slot merely
// links, and the command stays here.
void CGoodsGrid::_DropOnControl(CCompent* pTarget, int x, int y)
{
    CCommandObj* command = m_Cells[static_cast<size_t>(m_nDragIndex)].get();
    if (!pTarget || !command)
        return;
    // The target's callbacks may have moved the cell's command meanwhile.
    if (pTarget->OnDrop(command, x, y) == dropTaken && m_Cells[static_cast<size_t>(m_nDragIndex)].get() == command)
        _ReleaseCell(m_nDragIndex);
}

void CGoodsGrid::_Throw()
{
    if (!m_Cells[static_cast<size_t>(m_nDragIndex)])
        return;
    bool accept = false;
    if (evtThrowItem)
        evtThrowItem(this, m_nDragIndex, accept);
    if (accept)
        DelItem(m_nDragIndex);
}

int CGoodsGrid::OnDrop(CCommandObj* pCommand, int x, int y)
{
    if (!pCommand)
        return dropRefused;
    const int index = _GetHitIndex(x, y);
    if (index < 0)
        return dropRefused;
    bool accept = false;
    if (evtBeforeAccept)
        evtBeforeAccept(this, pCommand, index, accept);
    if (!accept)
        return dropRefused;
    // SetItem destroys a command already in the cell, so evtBeforeAccept has the last say on
    // replacing it. The dropTaken below tells the source to give up the command without deleting
    // it.
    SetItem(index, pCommand);
    return dropTaken;
}

// Takes ownership on success; with a bad index the command stays the caller's.
bool CGoodsGrid::SetItem(int index, CCommandObj* pCommand)
{
    if (!_IsIndex(index))
        return false;
    // Nothing to hold: the cell is emptied and counted as such.
    if (!pCommand) {
        DelItem(index);
        return true;
    }
    auto& cell = m_Cells[static_cast<size_t>(index)];
    // Resetting the pointer to the command it already holds would delete it. Replacing a command
    // keeps m_nUsedNum, while filling an empty cell adds one.
    if (cell.get() != pCommand) {
        if (cell)
            _DeleteCell(index);
        else
            ++m_nUsedNum;
        cell.reset(pCommand);
    }
    pCommand->SetParent(this);
    pCommand->SetIndex(index);
    return true;
}

bool CGoodsGrid::DelItem(int index)
{
    if (!_IsIndex(index) || !m_Cells[static_cast<size_t>(index)])
        return false;
    _DeleteCell(index);
    --m_nUsedNum;
    return true;
}

// Destroys the cell's command, ending its drag first so that DragRender cannot draw a dead
// command. m_nUsedNum is left to the caller, since a replacement in SetItem does not change it.
void CGoodsGrid::_DeleteCell(int index)
{
    auto& cell = m_Cells[static_cast<size_t>(index)];
    if (cell && cell.get() == m_pDragCommand) {
        slotsteps::EndOwnDrag(*this);
        m_pDragCommand = nullptr;
    }
    cell.reset();
}

// For a filled cell whose command now belongs to the drop target: the pointer is given up without
// deleting it.
void CGoodsGrid::_ReleaseCell(int index)
{
    (void)m_Cells[static_cast<size_t>(index)].release();
    --m_nUsedNum;
}

bool CGoodsGrid::SwapItem(int a, int b)
{
    if (!_IsIndex(a) || !_IsIndex(b))
        return false;
    // Either cell may be empty, and the number of used cells stays the same; only the indexes
    // stored in the commands need an update.
    std::swap(m_Cells[static_cast<size_t>(a)], m_Cells[static_cast<size_t>(b)]);
    for (int index : {a, b})
        if (CCommandObj* command = m_Cells[static_cast<size_t>(index)].get())
            command->SetIndex(index);
    return true;
}

void CGoodsGrid::Clear()
{
    for (int i = 0; i < GetMaxNum(); ++i)
        _DeleteCell(i);
    m_nUsedNum = 0;
}

CCommandObj* CGoodsGrid::GetItem(int index) const
{
    return _IsIndex(index) ? m_Cells[static_cast<size_t>(index)].get() : nullptr;
}

bool CGoodsGrid::GetCellCentre(int index, int& x, int& y) const
{
    // Cells scrolled out of view have no place on the screen and leave x and y untouched. Cell 14
    // with first cell 8, 4 columns, pitch 34 and size 32 has its centre 84 right of and 50 below
    // the cell origin.
    if (!_IsIndex(index) || index < m_nFirst || index >= m_nEnd || m_nCol < 1)
        return false;
    x = m_nCellX + (index - m_nFirst) % m_nCol * m_nPitchX + m_nUnitWidth / 2;
    y = m_nCellY + (index - m_nFirst) / m_nCol * m_nPitchY + m_nUnitHeight / 2;
    return true;
}

int CGoodsGrid::FindIndex(const CCommandObj* pCommand) const
{
    // Null is tested here, or it would match the first empty cell.
    for (int i = 0; i < GetMaxNum(); ++i)
        if (pCommand && m_Cells[static_cast<size_t>(i)].get() == pCommand)
            return i;
    return -1;
}

void CGoodsGrid::GetEmptyIndexes(int* indexes, int& count, int max) const
{
    count = 0;
    // The array must have room for max entries, which are filled in ascending order.
    for (int i = 0; i < GetMaxNum() && count < max; ++i)
        if (!m_Cells[static_cast<size_t>(i)])
            indexes[count++] = i;
}

void CGoodsGrid::SetItemValid(bool v)
{
    for (auto& cell : m_Cells)
        if (cell)
            cell->SetIsValid(v);
}

bool CGoodsGrid::MouseScroll(int nScroll)
{
    if (!IsShowAndEnabled())
        return false;
    if (m_bMouseIn)
        m_pScroll->MouseScroll(nScroll);
    return m_bMouseIn;
}

void CGoodsGrid::SetAlpha(uint8_t alpha)
{
    m_pScroll->SetAlpha(alpha);
    m_Image.SetAlpha(alpha);
    m_UnitImage.SetAlpha(alpha);
}

void CGoodsGrid::Reset() { m_pScroll->Reset(); }

CGuiData* CGoodsGrid::GetHintCompent(int x, int y)
{
    if (!m_bShow || !InRect(x, y))
        return nullptr;
    // The grid's own hint text goes before the hints of its items.
    if (!m_strHint.empty())
        return this;
    if (!m_bItemHint)
        return nullptr;
    // Also leaves the hit index for RenderHint; -1 makes GetItem return null.
    const int index = _GetHitIndex(x, y);
    return CItemObj::SetHintItem(GetItem(index)) ? this : nullptr;
}

void CGoodsGrid::RenderHint(int x, int y)
{
    if (CCommandObj* command = GetItem(m_nHitIndex))
        command->RenderHint(x, y);
    else
        RenderTipText(x, y);
}

} // namespace GUI
