#include "gui/core/CGuiTimer.h"

#include "platform/Tick.h"

#include <cstddef>
#include <deque>

namespace GUI {
namespace {

// A deque keeps every record where it is while the list grows.
std::deque<CGuiTimer>& Timers()
{
    static std::deque<CGuiTimer> s_timers;
    return s_timers;
}

int g_lastTimerId = 0;

} // namespace

CGuiTimer* CGuiTimer::Create(uint32_t dwInterval, GuiTimerEvent evt)
{
    std::deque<CGuiTimer>& timers = Timers();
    CGuiTimer* timer = nullptr;
    for (auto it = timers.rbegin(); it != timers.rend() && !timer; ++it)
        if (it->m_bReleased)
            timer = &*it;
    if (!timer) {
        timer = &timers.emplace_back();
        timer->m_nID = ++g_lastTimerId;
    }
    timer->m_dwInterval = dwInterval;
    timer->m_evtTimer = evt;
    timer->m_dwLastTick = platform::GetTickCount();
    timer->m_bReleased = false;
    return timer;
}

void CGuiTimer::FrameMove(uint32_t dwTick)
{
    std::deque<CGuiTimer>& timers = Timers();
    // A callback may create timers; the ones it adds wait for the next frame.
    const size_t count = timers.size();
    for (size_t i = 0; i < count; ++i)
        timers[i].OnTimer(dwTick);
}

int CGuiTimer::GetCount() { return static_cast<int>(Timers().size()); }

bool CGuiTimer::Release()
{
    m_bReleased = true;
    return true;
}

// Ticks wrap after 49 days: "later" is a positive signed difference, so a
// timer keeps firing across the wrap.
void CGuiTimer::OnTimer(uint32_t dwTick)
{
    if (m_bReleased || m_dwInterval == 0)
        return;
    const int32_t passed = static_cast<int32_t>(dwTick - m_dwLastTick);
    if (passed <= 0 || static_cast<uint32_t>(passed) <= m_dwInterval)
        return;
    if (m_evtTimer)
        m_evtTimer(this);
    else
        m_bFired = true;
    m_dwLastTick = dwTick;
}

} // namespace GUI
