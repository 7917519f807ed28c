/*
 * Runs the press, move and release steps of dragging a GUI object. Each draggable object has its
 * own CDrag with settings and a state, while the start point, the offset and the running drag sit
 * in one shared DragState. BeginMouseRun takes the record from idle to pressed to dragging,
 * MouseRun then follows the mouse, and _End or EndDrag brings it back to idle. Owners join in
 * through the three callbacks, which may change the shared offset.
 */
#include "gui/core/CDrag.h"

#include "app/CGameApp.h"
#include "engine/VLInput.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiData.h"

#include <cstdlib>

namespace GUI {
namespace {

constexpr uint32_t kMove = 0x80;

// The one drag that can run, and the grid drops snap to.
struct DragState {
    // Both pointers are set together in _Start and cleared together in EndDrag; neither owns what
    // it points to.
    CDrag* drag = nullptr;
    CGuiData* obj = nullptr;
    int startX = 0;
    int startY = 0;
    int dragX = 0;
    int dragY = 0;
    // Zero means that no missed release has been noticed during this drag.
    uint32_t releaseTick = 0;
    int snapWidth = 4;
    int snapHeight = 4;
};

DragState& State()
{
    static DragState s_state;
    return s_state;
}

// Without an application object the button counts as up, so a waiting press is dropped.
bool IsLeftHeld() { return g_pGameApp && g_pGameApp->IsMouseButtonPress(0); }

// Rounds down also below zero, so drops past the window's left or top edge
// land on the grid too.
int FloorDiv(int value, int step) { return value / step - (value % step != 0 && value < 0 ? 1 : 0); }

// The offset that puts the object's absolute edge on the nearest grid line
// (a tie rounds up).
int SnapOffset(int edge, int offset, int step) { return FloorDiv(edge + offset + step / 2, step) * step - edge; }

} // namespace

void CDrag::SetStartDistance(int n)
{
    if (static_cast<unsigned>(n) < static_cast<unsigned>(kMaxStartDistance))
        m_nStartDistance = n;
}

int CDrag::BeginMouseRun(CGuiData* pObj, bool bMouseIn, int x, int y, uint32_t dwKey)
{
    if (!bMouseIn)
        return beNone;
    DragState& s = State();
    if (m_nState == stNone) {
        if (!(dwKey & Vexlor::VL_MOUSE_LDOWN)) {
            CFormMgr::SetCursorRequest(m_nOverCursor);
            return beNone;
        }
        s.releaseTick = 0;
        m_nState = stPress;
        s.startX = x;
        s.startY = y;
        s.dragX = 0;
        s.dragY = 0;
        // With a start distance of 0 there is nothing to wait for, and the press itself starts the
        // drag.
        if (m_nStartDistance > 0)
            return bePress;
        _Start(pObj, x, y, dwKey);
        return beDragStarted;
    }
    if (m_nState == stPress) {
        // The button went up before the mouse had moved far enough: the press was a click, so the
        // record returns to idle and no callback runs.
        if (!IsLeftHeld()) {
            EndDrag();
            return beNone;
        }
        if (!(dwKey & kMove))
            return beNone;
        s.dragX = x - s.startX;
        s.dragY = y - s.startY;
        // Both axes must stay under the distance to keep waiting. With the default of 2, a move of
        // (1, 1) still waits and (2, 0) starts the drag.
        if (std::abs(s.startX - x) < m_nStartDistance && std::abs(s.startY - y) < m_nStartDistance)
            return bePress;
        _Start(pObj, x, y, dwKey);
        return beDragStarted;
    }
    return beNone;
}

void CDrag::_Start(CGuiData* pObj, int x, int y, uint32_t dwKey)
{
    DragState& s = State();
    m_nState = stDrag;
    s.obj = pObj;
    s.drag = this;
    CFormMgr::SetCursorRequest(m_nDragCursor);
    if (evtMouseDragBegin)
        evtMouseDragBegin(pObj, x, y, dwKey);
}

bool CDrag::MouseRun(int x, int y, uint32_t dwKey)
{
    DragState& s = State();
    if (dwKey & Vexlor::VL_MOUSE_LUP) {
        _End(x, y, dwKey);
        return true;
    }
    const uint32_t now = CGameApp::GetCurTick();
    if (s.releaseTick == 0 && !IsLeftHeld())
        s.releaseTick = now;
    // The event that notes the time gives a difference of 0 and does not end the drag; an event
    // with a later tick does. The signed difference stays right when the tick counter wraps.
    if (s.releaseTick != 0 && static_cast<int32_t>(now - s.releaseTick) > 0) {
        EndDrag();
        return true;
    }
    if (!(dwKey & kMove))
        return false;
    CFormMgr::SetCursorRequest(m_nDragCursor);
    // The offset is worked out anew from the start point, so a correction made by the move
    // callback does not add up over later events.
    s.dragX = x - s.startX;
    s.dragY = y - s.startY;
    if (evtMouseDragMove)
        evtMouseDragMove(s.obj, x, y, dwKey);
    return true;
}

void CDrag::_End(int x, int y, uint32_t dwKey)
{
    DragState& s = State();
    if (CGuiData* obj = s.obj) {
        if (m_bSnap) {
            // With a grid of 4, an edge at 10 and an offset of 5, 10 + 5 + 2 = 17 rounds down to
            // 16, so the offset becomes 6 and the edge lands on 16.
            s.dragX = SnapOffset(obj->GetX(), s.dragX, s.snapWidth);
            s.dragY = SnapOffset(obj->GetY(), s.dragY, s.snapHeight);
        }
        if (m_bMove) {
            obj->SetPos(obj->GetLeft() + s.dragX, obj->GetTop() + s.dragY);
            obj->Refresh();
        }
        if (evtMouseDragEnd)
            evtMouseDragEnd(obj, x, y, dwKey);
    }
    // The end callback may have ended the drag, or deleted the object and
    // with it this record.
    if (s.drag == this)
        EndDrag();
}

void CDrag::EndDrag()
{
    // The start point and the offset are left as they were, so their getters keep answering with
    // the last drag's values until the next press.
    DragState& s = State();
    m_nState = stNone;
    s.drag = nullptr;
    s.obj = nullptr;
    CFormMgr::SetCursorRequest(kNormalCursor);
}

void CDrag::SetSnapToGrid(int width, int height)
{
    // The grid is shared by all drag records, so a change applies to every later drop.
    DragState& s = State();
    if (width > 0)
        s.snapWidth = width;
    if (height > 0)
        s.snapHeight = height;
}

int CDrag::GetSnapWidth() { return State().snapWidth; }
int CDrag::GetSnapHeight() { return State().snapHeight; }
CDrag* CDrag::GetDrag() { return State().drag; }
CGuiData* CDrag::GetDragObj() { return State().obj; }
int CDrag::GetStartX() { return State().startX; }
int CDrag::GetStartY() { return State().startY; }
int CDrag::GetDragX() { return State().dragX; }
int CDrag::GetDragY() { return State().dragY; }
void CDrag::SetDragX(int x) { State().dragX = x; }
void CDrag::SetDragY(int y) { State().dragY = y; }

} // namespace GUI
