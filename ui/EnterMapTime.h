#pragma once
// The tick at which the player entered the current map (0: not in a map);
// world and trade chat wait a while after it. Main thread.
#include <cstdint>

inline uint32_t g_dwEnterMapTime = 0;

inline void SetEnterMapTime(uint32_t tick) { g_dwEnterMapTime = tick; }
inline uint32_t GetEnterMapTime() { return g_dwEnterMapTime; }
