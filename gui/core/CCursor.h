#pragma once
// GUI::CCursor: the game's 23 mouse cursors (normal, hovering, dragging,
// waiting, attack, skill, land, sail, ...), loaded once at GUI start, and
// the choice of the one the window shows.
//
// Two parties ask for a cursor. The GUI asks for the current frame only (the
// form manager passes on the cursor request of its mouse routing); the rest
// of the application (the scene's mouse controller, the connection wait,
// item and skill actions) sets a cursor that stays until changed. The GUI's
// request wins while it is set. Render, once per frame after the GUI is
// drawn, hands the engine the wanted cursor only when it changed; a cursor
// whose file could not be loaded is never applied, so the one showing stays.
//
// Index 23 (kNone) means that no cursor is asked for. Main thread only.
#include "engine/VLCursor.h"

#include <memory>

namespace GUI {

class CCursor {
public:
    static constexpr int kCount = 23;
    static constexpr int kNone = 23;
    static constexpr int kNormal = 0;
    static constexpr int kWait = 6;

    static CCursor& I();

    // Loads every cursor file (again, when called again), logs text 746 for
    // each one that is missing, and asks for the normal cursor.
    void Init();
    bool IsInit() const { return m_bInit; }
    // The GUI's request for this frame; false, changing nothing, outside 0..22.
    bool SetCursor(int index);
    // Withdraws the GUI's request: the application's cursor shows again.
    void Restore() { m_bGuiRequest = false; }
    // The application's cursor; indexes outside 0..22 are ignored.
    void SetCursorIndex(int index);
    void Render();

    bool IsGuiRequest() const { return m_bGuiRequest; }
    int GetGuiCursor() const { return m_nGuiCursor; }
    int GetCursorIndex() const { return m_nAppCursor; }
    int GetAppliedCursor() const { return m_nApplied; }
    // The loaded cursor of an index, or null.
    const Vexlor::VLCursor* GetHandle(int index) const;

    // The file each index loads from.
    static const char* GetFile(int index);

private:
    CCursor() = default;
    static bool _IsCursor(int index) { return index >= 0 && index < kCount; }
    void _Apply();

    bool m_bInit = false;
    bool m_bGuiRequest = false;
    int m_nGuiCursor = kNone;
    int m_nAppCursor = kNone;
    int m_nApplied = kNone;
    std::unique_ptr<Vexlor::VLCursor> m_hCursor[kCount];
};

// Shows the wait cursor for the guard's life, then the normal cursor.
class CWaitCursor {
public:
    CWaitCursor() { CCursor::I().SetCursorIndex(CCursor::kWait); }
    ~CWaitCursor() { CCursor::I().SetCursorIndex(CCursor::kNormal); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

} // namespace GUI
