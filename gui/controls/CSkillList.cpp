/*
 * Shows skill commands as scrolling rows with a selection, a raise button and icon dragging. Init
 * settles the row height and fills an empty list, and Refresh turns size and margins into the
 * edges and visible row count that drawing and hit testing share. Scrolling and keys go through
 * _SetFirstRow, which keeps the drawn range from m_nFirst up to but not including m_nEnd. Adding
 * or removing a row leaves that range as it was until the next Refresh. Selection and drag are
 * kept as positions in m_Rows, so they depend on the order of the rows.
 */
#include "gui/controls/CSkillList.h"

#include "engine/VLInput.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CSkillCommand.h"
#include "gui/controls/CommandSlotSteps.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "tables/CSkillRecord.h"

#include <algorithm>

namespace GUI {
namespace {

constexpr uint32_t kDoubleClick = 0x100;
// The gap between a row's button and the scroll bar.
constexpr int kButtonGap = 5;

// These are the Windows virtual-key codes. They run without a gap from 33 to 40, which lets
// OnKeyDown reject other keys with two comparisons.
enum Key { kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40 };

} // namespace

CSkillList::CSkillList(CForm& frmOwn)
    : CCompent(frmOwn), m_Background(this, 1), m_SelectImage(nullptr, 1), m_ButtonImage(this, kButtonFrames),
      m_pScroll(new CScroll(frmOwn))
{
    _Bind();
}

CSkillList::CSkillList(const CSkillList& rhs)
    : CCompent(rhs), m_Background(this, 1), m_SelectImage(nullptr, 1), m_ButtonImage(this, kButtonFrames),
      m_pScroll(static_cast<CScroll*>(rhs.m_pScroll->Clone()))
{
    m_ButtonImage.Copy(rhs.m_ButtonImage);
    m_Background.Copy(rhs.m_Background);
    m_SelectImage.Copy(rhs.m_SelectImage);
    _CopySettings(rhs);
    _Bind();
}

// Clear ends a row drag in progress before the rows go, which the vector's own destructor would
// not do.
CSkillList::~CSkillList() { Clear(); }

bool CSkillList::CopyFrom(const CGuiData* pSrc)
{
    if (!dynamic_cast<const CSkillList*>(pSrc))
        return false;
    _Bind();
    return true;
}

// Takes over only what callers set. The text offset comes from Init and the content edges from
// Refresh, so a copy needs both before it is drawn.
void CSkillList::_CopySettings(const CSkillList& src)
{
    evtButtonClick = src.evtButtonClick;
    m_nMarginLeft = src.m_nMarginLeft;
    m_nMarginTop = src.m_nMarginTop;
    m_nMarginRight = src.m_nMarginRight;
    m_nMarginBottom = src.m_nMarginBottom;
    m_nRowHeight = src.m_nRowHeight;
    m_nTextX = src.m_nTextX;
    m_dwTextColor = src.m_dwTextColor;
    m_nSelectHeight = src.m_nSelectHeight;
    m_nSelectX = src.m_nSelectX;
    m_bButtonShown = src.m_bButtonShown;
}

// _OnScroll finds its list through the scroll bar's parent, so a cloned bar must be given the new
// list here for its changes to arrive.
void CSkillList::_Bind()
{
    m_pScroll->SetParent(this);
    m_pScroll->evtChange = _OnScroll;
    slotsteps::MakeDragRecord(*this, _OnDragEnd);
}

int CSkillList::_ScrollWidth() const { return m_pScroll->GetWidth(); }

void CSkillList::SetMargin(int left, int top, int right, int bottom)
{
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
}

void CSkillList::Init()
{
    if (m_nRowHeight <= 0)
        m_nRowHeight = kMinRowHeight;
    // A selection bar of no height, or one taller than the row, becomes as tall as the row.
    if (m_nSelectHeight <= 0 || m_nSelectHeight > m_nRowHeight)
        m_nSelectHeight = m_nRowHeight;
    const int height = m_nHeight - m_nMarginTop - m_nMarginBottom;
    m_pScroll->SetSize(_ScrollWidth(), height);
    m_pScroll->SetPos(m_nWidth - m_nMarginRight - _ScrollWidth(), m_nMarginTop);
    m_pScroll->Init();
    // A page is one row less than what fits, so a row stays in view as a landmark: a height of 360
    // with rows of 36 gives 9.
    m_pScroll->SetPageSize(static_cast<float>(height / m_nRowHeight - 1));
    // The measured text is a line break because GetListText returns two lines, the name and the
    // level below it. A row of 36 and a text height of 24 give an offset of 6.
    m_nTextY = (m_nRowHeight - CGuiFont::I().GetHeight("\n")) / 2;
    m_SelectImage.SetScale(m_nWidth - m_nMarginLeft - m_nMarginRight - m_nSelectX - _ScrollWidth(), m_nSelectHeight);
    // A later Init only lays out again; filling twice would show each skill in two rows.
    if (!m_Rows.empty())
        return;
    // The last ID is included, and IDs without a record are skipped. Without a record set the list
    // stays empty.
    if (CSkillRecordSet* skills = CSkillRecordSet::I())
        for (int id = 0; id <= skills->GetLastID(); ++id)
            if (CSkillRecord* skill = GetSkillRecordInfo(id); skill && skill->HasIcon())
                AddCommand(new CSkillCommand(skill));
}

// Must run after a change of size, margins or rows. The last row counts as visible once its
// selection bar fits: a content height of 176, rows of 36 and a bar of 32 give (176 + 36 - 32) /
// 36 = 5, though five full rows would need 180.
void CSkillList::Refresh()
{
    CCompent::Refresh();
    m_Background.Refresh();
    m_SelectImage.Refresh();
    m_ButtonImage.Refresh();
    m_nContentLeft = GetX() + m_nMarginLeft;
    m_nContentTop = GetY() + m_nMarginTop;
    m_nContentRight = GetX() + m_nWidth - m_nMarginRight;
    m_nContentBottom = GetY() + m_nHeight - m_nMarginBottom;
    // Counted from the right edge: with the edge at 300, a button 16 wide, a scroll bar of 12 and
    // the gap of 5, the button starts at 267.
    m_nButtonX = m_nContentRight - m_ButtonImage.GetWidth(0) - _ScrollWidth() - kButtonGap;
    m_nButtonY = (m_nRowHeight - m_ButtonImage.GetHeight(0)) / 2;
    // Before Init settles the row height there are no rows to lay out.
    m_nVisibleRows = m_nRowHeight > 0
                         ? (m_nHeight + m_nRowHeight - m_nMarginTop - m_nMarginBottom - m_nSelectHeight) / m_nRowHeight
                         : 0;
    // The range is the number of rows that do not fit, so 20 rows with 5 visible scroll from 0 to
    // 15, and a list that fits does not scroll.
    m_pScroll->SetRange(0.0f, static_cast<float>(std::max(GetRowCount() - m_nVisibleRows, 0)));
    _SetFirstRow(m_nFirst);
    m_pScroll->Refresh();
}

void CSkillList::_SetFirstRow(int row)
{
    // A first row that no longer exists falls back to the top. An empty list gets 0 for both ends,
    // so the drawing loops do nothing.
    m_nFirst = row >= 0 && row < GetRowCount() ? row : 0;
    m_nEnd = std::min(m_nFirst + m_nVisibleRows, GetRowCount());
}

void CSkillList::_OnScroll(CGuiData* pSender)
{
    // The position is a float and is cut to a whole row, so 3.7 shows row 3 at the top.
    if (auto* list = dynamic_cast<CSkillList*>(pSender->GetParent()))
        list->_SetFirstRow(static_cast<int>(list->m_pScroll->GetRange().GetPosition()));
}

int CSkillList::_GetHitIndex(int x, int y) const
{
    if (x < m_nContentLeft || x > m_nContentRight || y < m_nContentTop || y > m_nContentBottom)
        return -1;
    // The strip below the last visible row is no hit. The height test also guards the division
    // below.
    if (m_nRowHeight <= 0 || y >= m_nContentTop + m_nVisibleRows * m_nRowHeight)
        return -1;
    // With first row 10, content top 100 and rows of 36, a y of 180 gives 10 + 80 / 36 = 12. In a
    // short list the result can lie past the last row, which the next line turns into -1.
    const int row = m_nFirst + (y - m_nContentTop) / m_nRowHeight;
    return row < GetRowCount() ? row : -1;
}

bool CSkillList::_IsOnButton(int row, int x, int y) const
{
    // Must match the button position used in Render, or presses would miss the drawn button.
    const int top = m_nContentTop + (row - m_nFirst) * m_nRowHeight + m_nButtonY;
    return x >= m_nButtonX && x <= m_nButtonX + m_ButtonImage.GetWidth(0) && y >= top &&
           y <= top + m_ButtonImage.GetHeight(0);
}

void CSkillList::Render()
{
    m_Background.Render(GetX(), GetY());
    // A selection scrolled out of view is not drawn but stays selected.
    if (m_nSelectIndex >= m_nFirst && m_nSelectIndex < m_nEnd)
        m_SelectImage.Render(m_nContentLeft + m_nSelectX, m_nContentTop + (m_nSelectIndex - m_nFirst) * m_nRowHeight);
    for (int row = m_nFirst; row < m_nEnd; ++row) {
        const int top = m_nContentTop + (row - m_nFirst) * m_nRowHeight;
        CSkillCommand* command = m_Rows[static_cast<size_t>(row)].get();
        command->Render(m_nContentLeft, top);
        // GetListText reuses one buffer, so each text is drawn before the next row asks for its
        // own.
        CGuiFont::I().Render(command->GetListText(), m_nContentLeft + m_nTextX, top + m_nTextY, m_dwTextColor);
    }
    // A second pass puts the buttons over the icons and over any text long enough to reach them.
    for (int row = m_nFirst; row < m_nEnd; ++row) {
        const CSkillRecord* skill = m_Rows[static_cast<size_t>(row)]->GetSkillRecord();
        const int top = m_nContentTop + m_nButtonY + (row - m_nFirst) * m_nRowHeight;
        const int state = skill ? skill->nLearnState : CSkillRecord::LEARN_NONE;
        // Hiding the buttons affects only this state; the disabled frame of a finished skill is
        // still drawn. Other states, and a row without a record, get no button.
        if (state == CSkillRecord::LEARN_BELOW_LEVEL && m_bButtonShown)
            m_ButtonImage.RenderFrame(row == m_nButtonRow ? kButtonHover : kButtonNormal, m_nButtonX, top);
        else if (state == CSkillRecord::LEARN_REACHED)
            m_ButtonImage.RenderFrame(kButtonDisabled, m_nButtonX, top);
    }
    if (m_pScroll->GetIsShow())
        m_pScroll->Render();
}

bool CSkillList::MouseRun(int x, int y, uint32_t dwKey)
{
    if (const auto run = slotsteps::RunScrolledMouse(*this, *m_pScroll, x, y, dwKey);
        run != slotsteps::ScrolledMouse::kContent)
        return run == slotsteps::ScrolledMouse::kScrollBar;
    // Cleared on each run and set again further down, so the highlight goes out once the mouse
    // leaves the button.
    m_nButtonRow = -1;
    const int row = _GetHitIndex(x, y);
    if (row < 0)
        return true;
    if (CDrag* drag = GetDrag(); drag && drag->BeginMouseRun(this, m_bMouseIn, x, y, dwKey) == CDrag::beDragStarted) {
        // DragRender and _OnDragEnd find the dragged command by this index. The vertical grab
        // offset is the pointer's place within the row: y 180, top 100 and two rows of 36 above
        // give 8.
        m_nDragIndex = row;
        m_nGrabX = m_nSelectX / 2;
        m_nGrabY = y - m_nContentTop - (row - m_nFirst) * m_nRowHeight;
        return true;
    }
    CSkillCommand* command = m_Rows[static_cast<size_t>(row)].get();
    if (dwKey & Vexlor::VL_MOUSE_LDOWN) {
        const CSkillRecord* skill = command->GetSkillRecord();
        const bool raisable = skill && skill->nLearnState == CSkillRecord::LEARN_BELOW_LEVEL;
        // Returns before the selection changes. A press where no raise button is active falls
        // through and selects the row.
        if (evtButtonClick && m_bButtonShown && raisable && _IsOnButton(row, x, y)) {
            evtButtonClick(this, command);
            return true;
        }
        m_nSelectIndex = row;
    } else if ((dwKey & Vexlor::VL_MOUSE_MOVE) && _IsOnButton(row, x, y)) {
        m_nButtonRow = row;
    }
    // Starts the selected row, set by the press above or an earlier one. In an empty list
    // GetCommand gives null and nothing starts.
    if (dwKey & kDoubleClick)
        if (CSkillCommand* selected = GetCommand(m_nSelectIndex))
            selected->StartCommand();
    return true;
}

bool CSkillList::MouseScroll(int nScroll)
{
    if (!IsShowAndEnabled() || !m_bMouseIn)
        return false;
    m_pScroll->MouseScroll(nScroll);
    return true;
}

void CSkillList::SetAlpha(uint8_t alpha)
{
    m_Background.SetAlpha(alpha);
    m_SelectImage.SetAlpha(alpha);
    m_ButtonImage.SetAlpha(alpha);
    m_pScroll->SetAlpha(alpha);
}

bool CSkillList::OnKeyDown(int key)
{
    if (!m_bEnabled || key < kPageUp || key > kDown)
        return false;
    const int page = static_cast<int>(m_pScroll->GetPageSize());
    switch (key) {
    case kPageUp: m_nSelectIndex -= page; break;
    case kPageDown: m_nSelectIndex += page; break;
    case kEnd: m_nSelectIndex = GetRowCount() - 1; break;
    case kHome: m_nSelectIndex = 0; break;
    case kRight:
    case kDown: ++m_nSelectIndex; break;
    default: --m_nSelectIndex; break;
    }
    // Steps may overshoot and are pulled back here: page up by 9 from row 3 gives -6 and ends at
    // 0. An empty list ends at 0 too.
    m_nSelectIndex = std::clamp(m_nSelectIndex, 0, std::max(GetRowCount() - 1, 0));
    // Stays -1 while the selection is in view. Moving up makes the selected row the first; moving
    // down makes it the last, so row 12 with 5 visible rows gives a first row of 8.
    int first = -1;
    if (m_nSelectIndex < m_nFirst)
        first = m_nSelectIndex;
    else if (m_nEnd > 0 && m_nSelectIndex >= m_nEnd)
        first = std::max(m_nSelectIndex - m_nVisibleRows + 1, 0);
    if (first >= 0) {
        _SetFirstRow(first);
        m_pScroll->GetRange().SetPosition(static_cast<float>(m_nSelectIndex));
        m_pScroll->Refresh();
    }
    return true;
}

CGuiData* CSkillList::GetHintCompent(int x, int y)
{
    if (!m_bShow || !InRect(x, y))
        return nullptr;
    if (!m_strHint.empty())
        return this;
    const int row = _GetHitIndex(x, y);
    if (row < 0)
        return nullptr;
    // For a row the list itself is still the returned control; the row is handed over through
    // SetHintItem.
    return CItemObj::SetHintItem(m_Rows[static_cast<size_t>(row)].get()) ? this : nullptr;
}

void CSkillList::DragRender()
{
    // Without a drag the index is -1, GetCommand gives null and nothing is drawn.
    if (CSkillCommand* command = GetCommand(m_nDragIndex))
        command->Render(CDrag::GetX() - m_nGrabX, CDrag::GetY() - m_nGrabY);
}

void CSkillList::_OnDragEnd(CGuiData* pSender, int x, int y, uint32_t)
{
    auto* list = dynamic_cast<CSkillList*>(pSender);
    if (!list)
        return;
    CSkillCommand* command = list->GetCommand(list->m_nDragIndex);
    // Reset before the drop, so the early return below leaves no drag behind. The command had to
    // be fetched first.
    list->m_nDragIndex = -1;
    CForm* form = CFormMgr::I().GetHitForm(x, y);
    CCompent* target = form ? form->GetCommandCompent(x, y) : nullptr;
    if (!command || !target)
        return;
    // A quick slot links the skill and the row stays; a control that takes
    // the command as its own gets it, and the row leaves the list.
    if (target->OnDrop(command, x, y) == dropTaken) {
        // OnDrop runs the target's code, so the row is looked up again by pointer instead of by
        // its old index.
        auto row = std::find_if(list->m_Rows.begin(), list->m_Rows.end(),
                                [command](const auto& held) { return held.get() == command; });
        if (row != list->m_Rows.end())
            list->_ReleaseRow(row);
        list->Refresh();
    }
}

// Erasing the unique_ptr alone would delete the command, so it has to give up ownership first.
void CSkillList::_ReleaseRow(std::vector<std::unique_ptr<CSkillCommand>>::iterator row)
{
    (void)row->release();
    m_Rows.erase(row);
}

void CSkillList::_EndRowDrag()
{
    if (m_nDragIndex >= 0) {
        slotsteps::EndOwnDrag(*this);
        m_nDragIndex = -1;
    }
}

bool CSkillList::AddCommand(CSkillCommand* pCommand)
{
    // A second unique_ptr to the same command would delete it twice. On false the list has taken
    // nothing over.
    if (!pCommand || std::any_of(m_Rows.begin(), m_Rows.end(), [pCommand](const auto& held) { return held.get() == pCommand; }))
        return false;
    m_Rows.emplace_back(pCommand);
    pCommand->SetParent(this);
    pCommand->SetIndex(GetRowCount() - 1);
    return true;
}

bool CSkillList::DelSkill(int skillId)
{
    auto row = std::find_if(m_Rows.begin(), m_Rows.end(),
                            [skillId](const auto& command) { return command->GetSkillID() == skillId; });
    if (row == m_Rows.end())
        return false;
    // Ends the drag whichever row is being dragged, since erasing shifts the later rows and the
    // stored index could then name another skill.
    _EndRowDrag();
    _ReleaseRow(row);
    return true;
}

// Gives the first match. A row without a record reports ID 0, so a search for 0 can find it.
CSkillCommand* CSkillList::FindCommand(int skillId) const
{
    for (const auto& command : m_Rows)
        if (command->GetSkillID() == skillId)
            return command.get();
    return nullptr;
}

CSkillCommand* CSkillList::GetCommand(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_Rows[static_cast<size_t>(row)].get() : nullptr;
}

void CSkillList::Clear()
{
    // The drag ends first because its index refers to a row that is about to be deleted.
    _EndRowDrag();
    m_Rows.clear();
}

} // namespace GUI
