#pragma once
// What the loading-screen probe shows on its 800 x 600 screen, shared with
// the window test that looks at the screenshot.
#include <cstdint>

namespace apptest {

// 200-pixel tiles on a screen that is not 1024 wide.
constexpr int kTilePixels = 200;
// The sun stands in the top-right tile, over its middle.
constexpr uint32_t kSunColor = 0xFFF4D86A;
// Frames of the new scene before the screenshot: well inside the countdown.
constexpr int kShotFrame = 5;
// A broadcast notice that comes in during the switch shows over the
// loading screen, in its translucent box at the top.
constexpr const char* kNoticeText = "The harbour of Argent closes at dusk";
constexpr uint32_t kNoticeTextColor = 0xFFFFFF00;
// Inside the notice box, right of its text, and the open sky beside it.
constexpr int kNoticeBoxX = 600;
constexpr int kSkyBesideX = 700;
constexpr int kNoticeY = 10;

} // namespace apptest
