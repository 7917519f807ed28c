#pragma once
// CDrag: the drag record of a draggable GUI object (made by
// CGuiData::SetIsDrag, owned by the object, copied by value with it) and the
// one drag that can run in the whole process.
//
// A drag starts when the left button is pressed on the object and the mouse
// then moves by the start distance (at once on the press when that is 0 or
// less); while it runs the form manager sends every mouse event to
// CDrag::MouseRun instead of to the forms. The left release ends it: the
// offset is snapped to the grid, the object moves by it, the end callback
// runs. A release that never arrives (the button went up outside the window)
// cannot leave a drag running: the first event that finds the button up
// notes the time, a later one ends the drag without the end callback.
// Deleting the dragged object ends its drag. Main thread only.
#include "gui/core/CFormMgr.h"

#include <cstdint>

namespace GUI {

class CGuiData;

// A drag callback: the object, the mouse point and the mouse key bits.
using GuiDragEvent = void (*)(CGuiData* pSender, int x, int y, uint32_t dwKey);

class CDrag {
public:
    enum eState { stNone = 0, stPress = 1, stDrag = 2 };
    // Answers of BeginMouseRun.
    enum eBegin { beNone = 0, bePress = 1, beDragStarted = 2 };

    static constexpr int kDefaultStartDistance = 2;
    static constexpr int kMaxStartDistance = 30;
    static constexpr int kNormalCursor = 0;
    static constexpr int kDefaultDragCursor = 2;

    // Ignored unless below kMaxStartDistance (compared unsigned, so a
    // negative distance is ignored too).
    void SetStartDistance(int n);
    int GetStartDistance() const { return m_nStartDistance; }
    void SetOverCursor(int index) { m_nOverCursor = index; }
    // Whether the object itself moves by the drag's offset when it ends.
    void SetIsMove(bool v) { m_bMove = v; }
    // Whether the offset lands the object on the snap grid when the drag ends.
    void SetIsSnap(bool v) { m_bSnap = v; }
    void SetDragCursor(int index) { m_nDragCursor = index; }
    int GetState() const { return m_nState; }

    // For every mouse event that reaches the draggable object: beDragStarted
    // when the drag started in this call, bePress while pressed and waiting
    // for the start distance, beNone otherwise.
    int BeginMouseRun(CGuiData* pObj, bool bMouseIn, int x, int y, uint32_t dwKey);
    // For every mouse event while this record's drag runs; true when used.
    bool MouseRun(int x, int y, uint32_t dwKey);
    // Idle; no drag runs; the GUI cursor request becomes the normal cursor.
    void EndDrag();

    // Replaces each size that is greater than 0.
    static void SetSnapToGrid(int width, int height);
    static int GetSnapWidth();
    static int GetSnapHeight();

    static CDrag* GetDrag();
    static CGuiData* GetDragObj();
    static int GetStartX();
    static int GetStartY();
    static int GetDragX();
    static int GetDragY();
    // An owner that keeps its object inside limits corrects the offset from
    // its move callback; the drop then moves the object by the corrected one.
    static void SetDragX(int x);
    static void SetDragY(int y);
    static int GetX() { return GetStartX() + GetDragX(); }
    static int GetY() { return GetStartY() + GetDragY(); }

    GuiDragEvent evtMouseDragBegin = nullptr;
    GuiDragEvent evtMouseDragMove = nullptr;
    GuiDragEvent evtMouseDragEnd = nullptr;

private:
    void _Start(CGuiData* pObj, int x, int y, uint32_t dwKey);
    void _End(int x, int y, uint32_t dwKey);

    int m_nStartDistance = kDefaultStartDistance;
    int m_nState = stNone;
    bool m_bMove = true;
    bool m_bSnap = true;
    int m_nOverCursor = CFormMgr::kNoCursorRequest;
    int m_nDragCursor = kDefaultDragCursor;
};

} // namespace GUI
