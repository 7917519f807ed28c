/*
 * Times intervals on the steady clock, which changes to the system time do not disturb.
 */
#include "base/CStopWatch.h"

#include <chrono>

namespace {

int64_t NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void CStopWatch::Begin() { m_llStart = NowMicroseconds(); }

uint32_t CStopWatch::End()
{
    // Whole milliseconds only: 1999 microseconds give 1.
    m_dwElapsed = static_cast<uint32_t>((NowMicroseconds() - m_llStart) / 1000);
    return m_dwElapsed;
}
