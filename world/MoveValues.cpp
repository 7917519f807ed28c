/*
 * Holds the values the move states share and keeps the running ping and frame-rate statistics,
 * which RecordPing updates and logs with each reported ping.
 */
#include "world/MoveValues.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"

#include <algorithm>

namespace {

constexpr int kTextPing = 404;

} // namespace

int g_nLastPing = 500;
float g_fMoveRate = 1.0f;
int g_nPingDistance = 240;
int g_nMoveSegmentLen = -1;
MoveTiming g_MoveTiming;
PingStats g_PingStats;

void RecordPing(int ping)
{
    PingStats& s = g_PingStats;
    g_nLastPing = ping;
    s.nMax = std::max(s.nMax, ping);
    s.nMin = std::min(s.nMin, ping);
    // Shifted from the oldest end, so no value is overwritten before it is copied.
    s.nRecent[2] = s.nRecent[1];
    s.nRecent[1] = s.nRecent[0];
    s.nRecent[0] = ping;
    s.nSum += ping;
    // Counted before the averages are taken, so the divisor is at least 1.
    ++s.nCount;
    const int fps = Vexlor::g_Render.GetFPS();
    s.nMaxFps = std::max(s.nMaxFps, fps);
    s.nMinFps = std::min(s.nMinFps, fps);
    s.nFpsSum += fps;
    LG("ping", Text(kTextPing), s.nRecent[0], s.nRecent[1], s.nRecent[2], s.nMax, static_cast<int>(s.nSum / s.nCount),
       s.nMin, s.nMaxFps, static_cast<int>(s.nFpsSum / s.nCount), s.nMinFps);
}
