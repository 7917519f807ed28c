#pragma once
// The process-wide values the move states share and the main character's
// walk reads. Only the main character's states change the rate, the ping
// distance and the timing.
#include <cstdint>

// The latest ping the server reported (milliseconds).
extern int g_nLastPing;
// Multiplies the main character's per-frame walking progress.
extern float g_fMoveRate;
// How far the main character walks during one ping (centimetres).
extern int g_nPingDistance;
// The developer's leg length (the console's "move"): above 0 the main
// character's walks are sent in legs of about this length.
extern int g_nMoveSegmentLen;

struct MoveTiming {
    uint32_t dwStartTick = 0;
    uint32_t dwEndTick = 0;
    // The earliest tick of the next throttled re-planning of a walk.
    uint32_t dwNextContinueTick = 0;
};
extern MoveTiming g_MoveTiming;

// A ping reported by the server: kept as the last ping, and written with
// the recent pings, their extremes and averages and the frame rate's on the
// "ping" log.
void RecordPing(int ping);

// The ping statistics, put back to their start by tests.
struct PingStats {
    int nMax = 0;
    int nMin = 5000;
    int nRecent[3] = {};
    int64_t nSum = 0;
    int nCount = 0;
    int nMaxFps = 0;
    int nMinFps = 500;
    int64_t nFpsSum = 0;
};
extern PingStats g_PingStats;
