#pragma once
// The parameter block of a move request: the path in centimetres (point 0
// is where the walk starts), at most kMaxPoints of it, and the last ping.
#include <cstdint>

struct stNetMoveInfo {
    static constexpr int kMaxPoints = 32;

    struct Point {
        int32_t x;
        int32_t y;
    };

    int32_t nPing;
    Point points[kMaxPoints];
    int32_t nCount;
};
static_assert(sizeof(stNetMoveInfo) == 264);
