#pragma once
// Moving an integer point a distance along a compass heading in whole
// degrees, from tables of sine and cosine rounded to six places, so that
// every build steps a character to the same centimetre. 0 degrees points to
// decreasing y and angles grow clockwise: 90 toward increasing x, 180 toward
// increasing y, 270 toward decreasing x. The characters' movement in the
// world steps their positions with it.
#include <cstdint>

struct IntPoint {
    int32_t x;
    int32_t y;

    // Moves the point. The angle is taken modulo 360 with its sign; a
    // negative remainder (a negative angle that is not a multiple of 360)
    // leaves the point where it is.
    void Step(int16_t angle, int32_t distance);
};

void GetStepPos(int32_t x, int32_t y, int16_t angle, int32_t distance, int32_t& outX, int32_t& outY);
