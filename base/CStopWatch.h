#pragma once
// A millisecond stopwatch for timing start-up steps and frame passes.
#include <cstdint>

class CStopWatch {
public:
    CStopWatch() = default;
    void Begin();
    // Milliseconds since Begin.
    uint32_t End();
    uint32_t GetElapsed() const { return m_dwElapsed; }

private:
    int64_t m_llStart = 0;
    uint32_t m_dwElapsed = 0;
};
