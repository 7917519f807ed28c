/*
 * Moves integer points along a compass heading with a sine table instead of the maths library.
 * GetStepPos wraps IntPoint::Step, which folds the angle into one quadrant, gets the distance
 * along each axis from Term and puts the sign on afterwards.
 */
#include "base/CompassStep.h"

#include <algorithm>
#include <climits>

namespace {

// sin(k degrees) for k = 0 to 90, to six decimal places; cos(k) is sin(90 - k).
constexpr float kSine[91] = {
    0.000000f, 0.017452f, 0.034899f, 0.052336f, 0.069756f, 0.087156f, 0.104528f, 0.121869f,
    0.139173f, 0.156434f, 0.173648f, 0.190809f, 0.207912f, 0.224951f, 0.241922f, 0.258819f,
    0.275637f, 0.292372f, 0.309017f, 0.325568f, 0.342020f, 0.358368f, 0.374607f, 0.390731f,
    0.406737f, 0.422618f, 0.438371f, 0.453990f, 0.469472f, 0.484810f, 0.500000f, 0.515038f,
    0.529919f, 0.544639f, 0.559193f, 0.573576f, 0.587785f, 0.601815f, 0.615661f, 0.629320f,
    0.642788f, 0.656059f, 0.669131f, 0.681998f, 0.694658f, 0.707107f, 0.719340f, 0.731354f,
    0.743145f, 0.754710f, 0.766044f, 0.777146f, 0.788011f, 0.798636f, 0.809017f, 0.819152f,
    0.829038f, 0.838671f, 0.848048f, 0.857167f, 0.866025f, 0.874620f, 0.882948f, 0.891007f,
    0.898794f, 0.906308f, 0.913545f, 0.920505f, 0.927184f, 0.933580f, 0.939693f, 0.945519f,
    0.951057f, 0.956305f, 0.961262f, 0.965926f, 0.970296f, 0.974370f, 0.978148f, 0.981627f,
    0.984808f, 0.987688f, 0.990268f, 0.992546f, 0.994522f, 0.996195f, 0.997564f, 0.998630f,
    0.999391f, 0.999848f, 1.000000f,
};

// Both lookups need 0 to 90 degrees; Step folds the angle into that range before calling them.
float Sine(int degrees) { return kSine[degrees]; }
float Cosine(int degrees) { return kSine[90 - degrees]; }

// distance x value + 0.5, truncated toward zero, so a negative distance
// rounds toward zero as well: -10 x 1 + 0.5 gives -9.
int64_t Term(int32_t distance, float value)
{
    // The clamp keeps the result within 32-bit range, and returning it as 64 bits lets Step negate
    // even INT_MIN without overflow.
    const double term = static_cast<float>(distance) * value + 0.5;
    return static_cast<int64_t>(std::clamp<double>(term, INT_MIN, INT_MAX));
}

} // namespace

void IntPoint::Step(int16_t angle, int32_t distance)
{
    // The remainder keeps the angle's sign: 450 becomes 90, while -90 stays -90 and returns
    // without moving.
    const int a = angle % 360;
    if (a < 0)
        return;
    int64_t dx = 0;
    int64_t dy = 0;
    if (a < 90) {
        dx = Term(distance, Sine(a));
        dy = -Term(distance, Cosine(a));
    } else if (a < 180) {
        // For 135 degrees and distance 100 both lookups use 45: 70.7107 + 0.5 truncates to 71, so
        // the point moves by +71, +71.
        dx = Term(distance, Sine(180 - a));
        dy = Term(distance, Cosine(180 - a));
    } else if (a < 270) {
        dx = -Term(distance, Sine(a - 180));
        dy = Term(distance, Cosine(a - 180));
    } else {
        dx = -Term(distance, Sine(360 - a));
        dy = -Term(distance, Cosine(360 - a));
    }
    // Coordinates wrap around like the 32-bit integers they are instead of overflowing.
    x = static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(dx));
    y = static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(dy));
}

// The start position is passed by value, so outX and outY may be the caller's own x and y.
void GetStepPos(int32_t x, int32_t y, int16_t angle, int32_t distance, int32_t& outX, int32_t& outY)
{
    IntPoint point{x, y};
    point.Step(angle, distance);
    outX = point.x;
    outY = point.y;
}
