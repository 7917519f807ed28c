#pragma once
// CGuiTimer: the GUI's timers. The form manager runs them every frame
// (CGuiTimer::FrameMove with the application's tick); the game windows use
// them for periodic work. A timer fires when more than its interval has
// passed since it last fired (late ticks are not caught up); without a
// callback it sets its fired flag instead.
//
// The records live in one process-wide list for the whole run: a released
// timer's record is handed to the next Create, so callers drop their
// pointer when they release. Main thread only.
#include <cstdint>

namespace GUI {

class CGuiTimer;
using GuiTimerEvent = void (*)(CGuiTimer* pTimer);

class CGuiTimer {
public:
    // A running timer: a released record when there is one (the latest in
    // the list), else a new one with the next id. Its last firing counts from
    // now. A reused record keeps its fired flag and user fields.
    static CGuiTimer* Create(uint32_t dwInterval, GuiTimerEvent evt);
    // Every timer's OnTimer, in list order.
    static void FrameMove(uint32_t dwTick);
    // Records ever made, running or released.
    static int GetCount();

    // Stops the timer; its record may be handed out again. True.
    bool Release();
    void OnTimer(uint32_t dwTick);

    int GetID() const { return m_nID; }
    void SetInterval(uint32_t dwInterval) { m_dwInterval = dwInterval; }
    uint32_t GetInterval() const { return m_dwInterval; }
    bool IsFired() const { return m_bFired; }
    bool IsReleased() const { return m_bReleased; }
    void SetUserID(int id) { m_nUserID = id; }
    int GetUserID() const { return m_nUserID; }
    void SetUserPoint(void* p) { m_pUserPoint = p; }
    void* GetUserPoint() const { return m_pUserPoint; }

private:
    GuiTimerEvent m_evtTimer = nullptr;
    int m_nID = 0;
    uint32_t m_dwInterval = 0;
    bool m_bFired = false;
    uint32_t m_dwLastTick = 0;
    int m_nUserID = 0;
    void* m_pUserPoint = nullptr;
    bool m_bReleased = false;
};

} // namespace GUI
