#pragma once
// The tick at which the player entered the current map (0: not in a map);
// world and trade chat wait a while after it. Main thread.
//
// FIXME: the chat's use of it comes with the chat issue; until then the
// tick is only kept.
#include <cstdint>

inline uint32_t g_dwEnterMapTime = 0;

inline void SetEnterMapTime(uint32_t tick) { g_dwEnterMapTime = tick; }
