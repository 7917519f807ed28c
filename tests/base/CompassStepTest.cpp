/*
 * Checks the step along a compass heading, where 0 points to smaller y and 90 to larger x.
 * GetStepPos takes the start, angle and distance and writes the end point to its last two
 * arguments; IntPoint::Step moves a point in place.
 */
#include "base/CompassStep.h"

#include <gtest/gtest.h>

#include <climits>

TEST(CompassStep, StepsAlongTheHeadingAsTheTablesRoundIt)
{
    // The sizes are rounded by adding one half and cutting: 30 degrees over 100 gives 86.6 + 0.5,
    // so 87. 450 counts as 90 and -360 as 0, but -90 and -1 give no step.
    const struct {
        int16_t angle;
        int32_t distance;
        int32_t x, y;
    } kCases[] = {
        {0, 10, 0, -10},    {90, 10, 10, 0},     {180, 10, 0, 10},   {270, 10, -10, 0},
        {450, 10, 10, 0},   {-360, 10, 0, -10},  {-90, 10, 0, 0},    {-1, 10, 0, 0},
        {45, 10, 7, -7},    {135, 10, 7, 7},     {225, 10, -7, 7},   {315, 10, -7, -7},
        {30, 100, 50, -87}, {359, 1000, -17, -1000},
        // -10 x 1 + 0.5 = -9.5 truncates toward zero to -9, which is taken from y.
        {0, -10, 0, 9},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.angle << ", distance " << c.distance);
        int32_t x = 0;
        int32_t y = 0;
        GetStepPos(0, 0, c.angle, c.distance, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(CompassStep, StartsFromTheGivenPoint)
{
    IntPoint point{1000, -2000};
    point.Step(90, 250);
    EXPECT_EQ(point.x, 1250);
    EXPECT_EQ(point.y, -2000);
}

TEST(CompassStep, ExtremeDistancesWrapInsteadOfOverflowing)
{
    int32_t x = 0;
    int32_t y = 0;
    // INT_MAX + INT_MAX wraps to -2 in 32 bits; at 90 degrees y gets nothing added.
    GetStepPos(INT_MAX, INT_MIN, 90, INT_MAX, x, y);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, INT_MIN);
    // INT_MIN + 0.5 is cut toward zero, hence the one more.
    GetStepPos(0, 0, 180, INT_MIN, x, y);
    EXPECT_EQ(y, INT_MIN + 1);
}
