#pragma once
// A gate for periodic work inside the frame step: open once each time more
// than the interval has passed since it last opened.
#include <cstdint>

class CFrameTimer {
public:
    explicit CFrameTimer(uint32_t intervalMs) : m_dwInterval(intervalMs) {}

    // Ticks are compared by unsigned difference, so the gate survives the
    // tick's wrap.
    bool IsTimeOut(uint32_t tick)
    {
        if (tick - m_dwLast <= m_dwInterval)
            return false;
        m_dwLast = tick;
        return true;
    }

    uint32_t m_dwLast = 0;
    uint32_t m_dwInterval;
};
