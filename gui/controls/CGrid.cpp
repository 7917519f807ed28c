/*
 * Shows picture items in rows and columns, one page at a time, with page buttons, a hover
 * selection and a handle that resizes the grid. Refresh does the layout: it places the parts,
 * derives columns, rows and the last page from size and pitch, and ends in RefreshPage, which sets
 * the item range from m_nFirst up to m_nLast. Render, MouseRun and FrameMove work from these
 * stored values, so a new margin, cell size or item takes effect only with the next Refresh.
 * Buttons and handle report to static handlers, which reach their grid through the sender's
 * parent.
 */
#include "gui/controls/CGrid.h"

#include "base/LG.h"
#include "engine/VLInput.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CDrag.h"
#include "gui/draw/CGuiFont.h"
#include "platform/WinMsg.h"

#include <algorithm>
#include <cstdio>

namespace GUI {
namespace {

constexpr int kHandleOverCursor = 1;
constexpr const char* kButtonFile = "texture/ui/grid/button.tga";
constexpr const char* kSizeFile = "texture/ui/grid/size.tga";
// A resize keeps more than this many pitches in each direction.
constexpr int kMinPitches = 3;

// The next tick at which the pictures of a grid step; one for all grids.
uint32_t g_dwNextFrame = 0;

} // namespace

CGrid::CGrid(CForm& frmOwn)
    : CCompent(frmOwn), m_Image(this, 1), m_pSelectImage(new CImage(frmOwn)), m_pSizeHandle(new CDragTitle(frmOwn)),
      m_pNext(new CTextButton(frmOwn)), m_pPrev(new CTextButton(frmOwn))
{
    _ComputePitch();
    _SetParent();
}

CGrid::CGrid(const CGrid& rhs)
    : CCompent(rhs), m_Image(this, 1), m_pSelectImage(static_cast<CImage*>(rhs.m_pSelectImage->Clone())),
      m_pSizeHandle(static_cast<CDragTitle*>(rhs.m_pSizeHandle->Clone())),
      m_pNext(static_cast<CTextButton*>(rhs.m_pNext->Clone())),
      m_pPrev(static_cast<CTextButton*>(rhs.m_pPrev->Clone()))
{
    // _Copy replaces the items but leaves the selection alone, so _SetParent has to follow it,
    // here and in CopyFrom, to clear the selection.
    _Copy(rhs);
    _SetParent();
}

bool CGrid::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    const auto& src = static_cast<const CGrid&>(*pSrc);
    m_pSelectImage->CopyFrom(src.m_pSelectImage);
    m_pSizeHandle->CopyFrom(src.m_pSizeHandle);
    m_pNext->CopyFrom(src.m_pNext);
    m_pPrev->CopyFrom(src.m_pPrev);
    _Copy(src);
    _SetParent();
    return true;
}

void CGrid::_Copy(const CGrid& src)
{
    evtSelectChange = src.evtSelectChange;
    m_Image.Copy(src.m_Image);
    m_Items.clear();
    // Each item is cloned, so the two grids share no pictures.
    for (const auto& item : src.m_Items)
        m_Items.emplace_back(static_cast<CGraph*>(item->Clone()));
    m_strPage = src.m_strPage;
    m_nPageTextX = src.m_nPageTextX;
    m_nPageTextY = src.m_nPageTextY;
    m_nPageTextWidth = src.m_nPageTextWidth;
    m_nUnitHeight = src.m_nUnitHeight;
    m_nUnitWidth = src.m_nUnitWidth;
    m_nSpaceX = src.m_nSpaceX;
    m_nSpaceY = src.m_nSpaceY;
    // The range is copied together with the items it indexes, so it fits the new list even before
    // the copy's first Refresh.
    m_nFirst = src.m_nFirst;
    m_nLast = src.m_nLast;
    m_nPage = src.m_nPage;
    m_nLastPage = src.m_nLastPage;
    m_nColumns = src.m_nColumns;
    m_nRows = src.m_nRows;
    m_nPerPage = src.m_nPerPage;
    m_nMargin = src.m_nMargin;
    m_nOriginX = src.m_nOriginX;
    m_nOriginY = src.m_nOriginY;
    m_nDragWidth = src.m_nDragWidth;
    m_nDragHeight = src.m_nDragHeight;
    m_nPitchX = src.m_nPitchX;
    m_nPitchY = src.m_nPitchY;
    m_dwPageColor = src.m_dwPageColor;
}

// The parts hang on this grid; a copy's selection would point at the
// source's items, so there is none.
void CGrid::_SetParent()
{
    m_pSelect = nullptr;
    m_nSelectIndex = -1;
    m_bShowSelect = false;
    // _Of finds the grid through this parent link; without it the click and drag handlers would do
    // nothing.
    m_pNext->SetParent(this);
    m_pNext->evtMouseClick = _OnNextClick;
    m_pPrev->SetParent(this);
    m_pPrev->evtMouseClick = _OnPrevClick;
    m_pSizeHandle->SetParent(this);
    m_pSizeHandle->SetIsShowDrag(false);
    if (CDrag* drag = m_pSizeHandle->GetDrag()) {
        drag->SetOverCursor(kHandleOverCursor);
        // The grid resizes itself and places the handle in its corner.
        drag->SetIsMove(false);
        drag->SetIsSnap(false);
        drag->evtMouseDragBegin = _OnDragBegin;
        drag->evtMouseDragMove = _OnDragMove;
        // The release runs the same handler as a move, so the last offset is applied too.
        drag->evtMouseDragEnd = _OnDragMove;
    }
    m_pSelectImage->SetParent(this);
}

void CGrid::_ComputePitch()
{
    m_nPitchX = m_nSpaceX + m_nUnitWidth;
    m_nPitchY = m_nSpaceY + m_nUnitHeight;
}

void CGrid::Init()
{
    m_pNext->SetSize(kPageButtonSize, kPageButtonSize);
    m_pPrev->SetSize(kPageButtonSize, kPageButtonSize);
    m_pSizeHandle->SetSize(kSizeHandleSize, kSizeHandleSize);
    bool loaded = m_pNext->LoadImage(kButtonFile, kPageButtonSize, kPageButtonSize, 0, kPageButtonSize, true);
    // The load stands before "&& loaded" so that it still runs when an earlier one has failed.
    loaded = m_pPrev->LoadImage(kButtonFile, kPageButtonSize, kPageButtonSize, 0, 0, true) && loaded;
    loaded = m_pSizeHandle->GetImage()->LoadImage(kSizeFile, kSizeHandleSize, kSizeHandleSize, 0, 0, 0, 0.0f, 0.0f) &&
             loaded;
    if (!loaded)
        LG("gui", "%s: the grid's pictures cannot be named; its page buttons or size handle draw nothing\n",
           m_strName.c_str());
    m_pSelectImage->SetSize(m_nUnitWidth, m_nUnitHeight);
    m_strPage = "0/0";
    // The width of this placeholder is what Refresh reserves between the two buttons; the real
    // page text is not measured, so the next button stays put when pages turn.
    m_nPageTextWidth = CGuiFont::I().GetWidth(m_strPage.c_str());
    _ComputePitch();
}

void CGrid::Refresh()
{
    CCompent::Refresh();
    m_Image.Refresh();
    const int w = GetWidth();
    const int h = GetHeight();
    m_pSizeHandle->SetPos(w - m_pSizeHandle->GetWidth(), h - m_pSizeHandle->GetHeight());
    m_pSizeHandle->Refresh();
    m_pPrev->SetPos(m_nMargin, h - m_pPrev->GetHeight() - m_nMargin);
    m_pPrev->Refresh();
    // Read only after m_pPrev has been placed and refreshed, since the text position follows from
    // the button's own.
    m_nPageTextX = m_pPrev->GetX2() + m_nMargin;
    m_nPageTextY = m_pPrev->GetY() + (m_pPrev->GetHeight() - CGuiFont::I().GetHeight("S")) / 2;
    // From the left edge: margin, previous button, margin, page text, margin, next button; hence
    // three margins.
    m_pNext->SetPos(m_pPrev->GetWidth() + 3 * m_nMargin + m_nPageTextWidth, m_pPrev->GetTop());
    m_pNext->Refresh();
    m_pSelectImage->Refresh();
    m_nOriginX = GetX() + m_nMargin;
    m_nOriginY = GetY() + m_nMargin;
    // Only whole pitches count, and a grid smaller than its margins gets 0 columns rather than a
    // negative number.
    m_nColumns = std::max(0, (w - 2 * m_nMargin) / m_nPitchX);
    m_nRows = std::max(0, (h - 2 * m_nMargin - m_pNext->GetHeight()) / m_nPitchY);
    m_nPerPage = m_nColumns * m_nRows;
    const int count = GetItemCount();
    // Rounds up, then turns the count into a zero-based index: 25 items at 10 per page give (25 +
    // 9) / 10 - 1 = 2. No items would give -1, which max lifts to 0; a grid without room for a
    // cell skips the division.
    m_nLastPage = m_nPerPage > 0 ? std::max(0, (count + m_nPerPage - 1) / m_nPerPage - 1) : 0;
    RefreshPage();
}

void CGrid::RefreshPage()
{
    // Page 2 at 10 per page with 25 items shows items 20 to 24: m_nFirst is 20 and m_nLast, one
    // past the end, is min(30, 25) = 25. The text counts from 1 and reads "3/3".
    m_nFirst = m_nPage * m_nPerPage;
    m_nLast = std::min(m_nFirst + m_nPerPage, GetItemCount());
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", m_nPage + 1, m_nLastPage + 1);
    m_strPage = text;
}

void CGrid::Render()
{
    m_Image.Render(GetX(), GetY());
    int x = m_nOriginX;
    int y = m_nOriginY;
    int column = 0;
    for (int i = m_nFirst; i < m_nLast; ++i) {
        m_Items[static_cast<size_t>(i)]->Render(x, y);
        if (++column < m_nColumns) {
            x += m_nPitchX;
        } else {
            column = 0;
            x = m_nOriginX;
            y += m_nPitchY;
        }
    }
    // Drawn after the items so that the marker lies over the selected one.
    if (m_bShowSelect)
        m_pSelectImage->Render();
    if (m_pPrev->GetIsShow())
        m_pPrev->Render();
    CGuiFont::I().Render(m_strPage.c_str(), m_nPageTextX, m_nPageTextY, m_dwPageColor);
    if (m_pNext->GetIsShow())
        m_pNext->Render();
    if (m_pSizeHandle->GetIsShow())
        m_pSizeHandle->Render();
}

bool CGrid::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    if (!InRectDrag(x, y, dwKey)) {
        _DropSelect();
        return GetIsMouseIn();
    }
    if (dwKey & Vexlor::VL_MOUSE_LDOWN)
        TryActive();
    // The buttons and the handle come before the cells; a point one of them takes leaves the
    // selection as it is.
    if (m_pNext->MouseRun(x, y, dwKey) || m_pPrev->MouseRun(x, y, dwKey) || m_pSizeHandle->MouseRun(x, y, dwKey))
        return true;
    // The pitch includes the gap, so a point in a gap counts for the cell to its left or above.
    // With 5 columns and m_nFirst 10, column 2 in row 1 is item 2 + 5 + 10 = 17.
    const int column = (x - m_nOriginX) / m_nPitchX;
    const int row = (y - m_nOriginY) / m_nPitchY;
    const int index = column + row * m_nColumns + m_nFirst;
    // The column test also keeps a point right of the last column from landing on the first item
    // of the next row; the count test covers the empty cells of the last page.
    if (column < 0 || row < 0 || column >= m_nColumns || row >= m_nRows || index >= GetItemCount()) {
        _DropSelect();
        return true;
    }
    CGraph* item = m_Items[static_cast<size_t>(index)].get();
    // The item being left goes back to frame 0.
    if (m_pSelect && m_pSelect != item)
        m_pSelect->ResetFrame();
    // Hovering is enough to select; the button only decides whether the event fires.
    m_pSelect = item;
    m_nSelectIndex = index;
    m_bShowSelect = true;
    m_pSelectImage->SetPos(column * m_nPitchX + m_nMargin, row * m_nPitchY + m_nMargin);
    m_pSelectImage->Refresh();
    // Comes last, so the handler already sees the new selection.
    if ((dwKey & Vexlor::VL_MOUSE_LDOWN) && evtSelectChange)
        evtSelectChange(this);
    return true;
}

void CGrid::_DropSelect()
{
    if (!m_pSelect)
        return;
    m_bShowSelect = false;
    m_nSelectIndex = -1;
    m_pSelect->ResetFrame();
    m_pSelect = nullptr;
}

void CGrid::NextPage()
{
    // Wraps from the last page to the first; PrevPage wraps the other way.
    m_nPage = m_nPage >= m_nLastPage ? 0 : m_nPage + 1;
    Refresh();
}

void CGrid::PrevPage()
{
    m_nPage = m_nPage <= 0 ? m_nLastPage : m_nPage - 1;
    Refresh();
}

bool CGrid::OnKeyDown(int key)
{
    if (!IsShowAndEnabled())
        return false;
    switch (key) {
    case platform::VK_NEXT:
    case platform::VK_RIGHT:
    case platform::VK_DOWN: NextPage(); break;
    case platform::VK_PRIOR:
    case platform::VK_LEFT:
    case platform::VK_UP: PrevPage(); break;
    case platform::VK_END:
        m_nPage = m_nLastPage;
        Refresh();
        break;
    case platform::VK_HOME:
        m_nPage = 0;
        Refresh();
        break;
    default: return false;
    }
    return true;
}

void CGrid::FrameMove(uint32_t dwTime)
{
    // The signed difference keeps the order right when the tick counter wraps: at time 5 with the
    // next step due at 0xFFFFFFF0 the difference is 21, so the step is due. A stored 0 means no
    // step has been set and lets the call through.
    if (g_dwNextFrame != 0 && static_cast<int32_t>(dwTime - g_dwNextFrame) < 0)
        return;
    // The tick is shared, so this also holds back the other grids' calls until it is due again or
    // SetNextFrameTick changes it.
    g_dwNextFrame = dwTime + kFrameStepMs;
    for (int i = m_nFirst; i < m_nLast; ++i)
        m_Items[static_cast<size_t>(i)]->NextFrame();
}

uint32_t CGrid::GetNextFrameTick() { return g_dwNextFrame; }

void CGrid::SetNextFrameTick(uint32_t dwTick) { g_dwNextFrame = dwTick; }

void CGrid::SetAlpha(uint8_t alpha)
{
    m_Image.SetAlpha(alpha);
    m_pSizeHandle->SetAlpha(alpha);
    m_pNext->SetAlpha(alpha);
    m_pPrev->SetAlpha(alpha);
    // Replaces only the top byte: 0xFF102030 with alpha 0x80 becomes 0x80102030.
    m_dwPageColor = (m_dwPageColor & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
}

// The left value serves as the margin on all sides; the others are ignored.
void CGrid::SetMargin(int left, int, int, int) { m_nMargin = left; }

void CGrid::SetIsDrag(bool v) { m_pSizeHandle->SetIsEnabled(v); }

void CGrid::HideSizeHandle() { m_pSizeHandle->SetIsShow(false); }

void CGrid::AddItem(CGraph* pItem)
{
    if (!pItem) {
        LG("gui", "%s: no picture item to add to the grid\n", m_strName.c_str());
        return;
    }
    // The grid owns the item from here on. The page count and visible range do not change until
    // Refresh, so several items can be added before one call.
    m_Items.emplace_back(pItem);
}

void CGrid::Clear()
{
    // The selection would point at a deleted item.
    m_pSelect = nullptr;
    m_nSelectIndex = -1;
    m_bShowSelect = false;
    m_Items.clear();
    // Set before Refresh, which computes the range from it; the range must shrink to nothing
    // before the next Render indexes the emptied list.
    m_nPage = 0;
    Refresh();
}

CGraph* CGrid::GetItem(int index)
{
    // A negative index becomes a huge size_t, so the one comparison rejects both ends.
    return static_cast<size_t>(index) < m_Items.size() ? m_Items[static_cast<size_t>(index)].get() : nullptr;
}

void CGrid::SetUnitSize(int w, int h)
{
    // Sizes below 1 are ignored, as are negative gaps in SetSpace, so neither call can bring the
    // pitch that Refresh and MouseRun divide by down to 0.
    if (w > 0)
        m_nUnitWidth = w;
    if (h > 0)
        m_nUnitHeight = h;
    m_pSelectImage->SetSize(m_nUnitWidth, m_nUnitHeight);
    m_pSelectImage->Refresh();
    _ComputePitch();
}

void CGrid::SetSpace(int x, int y)
{
    if (x >= 0)
        m_nSpaceX = x;
    if (y >= 0)
        m_nSpaceY = y;
    _ComputePitch();
}

CGrid* CGrid::_Of(CGuiData* pPart) { return pPart ? dynamic_cast<CGrid*>(pPart->GetParent()) : nullptr; }

void CGrid::_OnNextClick(CGuiData* pSender, int, int, uint32_t)
{
    if (CGrid* grid = _Of(pSender))
        grid->NextPage();
}

void CGrid::_OnPrevClick(CGuiData* pSender, int, int, uint32_t)
{
    if (CGrid* grid = _Of(pSender))
        grid->PrevPage();
}

void CGrid::_OnDragBegin(CGuiData* pSender, int x, int y, uint32_t dwKey)
{
    CGrid* grid = _Of(pSender);
    if (!grid)
        return;
    // _OnDragMove adds the drag offset to this starting size, not to the current one, so
    // successive moves do not pile up.
    grid->m_nDragWidth = grid->GetWidth();
    grid->m_nDragHeight = grid->GetHeight();
    _OnDragMove(pSender, x, y, dwKey);
}

void CGrid::_OnDragMove(CGuiData* pSender, int, int, uint32_t)
{
    CGrid* grid = _Of(pSender);
    if (!grid)
        return;
    const int w = grid->m_nDragWidth + CDrag::GetDragX();
    // At a pitch of 34 a width of 102 is refused and 103 accepted. A refusal in either direction
    // drops the whole move, the other direction included.
    if (w <= kMinPitches * grid->m_nPitchX)
        return;
    const int h = grid->m_nDragHeight + CDrag::GetDragY();
    if (h <= kMinPitches * grid->m_nPitchY)
        return;
    grid->SetSize(w, h);
    grid->Refresh();
    // A larger grid needs fewer pages. With 25 items on page 2, growing from 10 to 20 per page
    // makes 1 the last page; the page drops to 1 and RefreshPage sets the range to items 20 to 24.
    if (grid->m_nPage > grid->m_nLastPage) {
        grid->m_nPage = grid->m_nLastPage;
        grid->RefreshPage();
    }
}

} // namespace GUI
