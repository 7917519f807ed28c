#pragma once
// What the window tests share: a probe program run under a private X server
// in a copy of the sample working folder, and colours compared as the
// screen's depth keeps them.
#include "support/Pictures.h"

#include <cstdint>
#include <functional>
#include <span>

namespace guitest {

// A point of a probe's screen, and what a window test expects there.
struct ProbePoint {
    const char* what;
    int x, y;
    uint32_t rgb;
};

// Every channel within the 16-bit screen's loss.
bool Near(uint32_t rgb, uint32_t expected);
// Expects each point of the screenshot to be near its colour.
void ExpectPoints(const testsupport::BmpImage& image, std::span<const ProbePoint> points);
// Runs the probe with the screenshot's path as its argument and loads the
// screenshot into image. The screenshot (shotName) is kept in the folder the
// test binary started in, which outlives the process's own folder, for a
// developer to look at. prepare may change the copy of the sample folder
// before the probe starts; inspect looks at what the run left in it, also
// after a failed run. The test is skipped when Xvfb is not installed and
// fails when the probe does not end with 0.
void RunProbeInWindow(const char* probe, const char* shotName, testsupport::BmpImage& image,
                      const std::function<void()>& prepare = {}, const std::function<void()>& inspect = {});
// The same run with the dummy video driver, no X server needed.
void RunProbeHeadless(const char* probe, const char* shotName, testsupport::BmpImage& image);

} // namespace guitest
