#pragma once
// What the loading-screen probe shows on its 800 x 600 screen, shared with
// the window test that looks at the screenshot.
#include <cstdint>

namespace apptest {

// The sample loading picture: twelve tiles of 32 x 32 texels.
constexpr const char* kLoadingPicture = "texture/ui/loading.tga";
constexpr int kTileTexels = 32;
// 200-pixel tiles on a screen that is not 1024 wide.
constexpr int kTilePixels = 200;
// The sun stands in the top-right tile, over its middle.
constexpr uint32_t kSunColor = 0xFFF4D86A;
// Frames of the new scene before the screenshot: well inside the countdown.
constexpr int kShotFrame = 5;

} // namespace apptest
