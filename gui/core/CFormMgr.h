#pragma once
// CFormMgr: the one process-wide object that holds all forms and drives the
// GUI. So far only what the drawing and the dragging call of it exists.
#include <cstdint>

namespace GUI {

class CFormMgr {
public:
    static constexpr int kNoCursorRequest = 23;

    static CFormMgr& I();

    // After a change of the screen's size: every form takes its placement again.
    void SetScreen();

    // The cursor the GUI asks for (a cursor index 0..22, or 23 for none);
    // reset to none before each mouse routing, applied after it.
    static void SetCursorRequest(int index);
    static int GetCursorRequest();
};

} // namespace GUI
