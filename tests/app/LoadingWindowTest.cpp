// The loading screen in a real window: a private X server, a copy of the
// sample working folder, and the loading probe switching scenes on the
// program's own start path; the screenshot taken during the countdown is
// read back.
#include "LoadingWindowProbe.h"

#include "support/ProbeWindow.h"

#include <gtest/gtest.h>

using namespace apptest;
using namespace guitest;

TEST(LoadingWindow, TheTwelveTilesCoverTheScreenDuringASceneSwitchUnderANotice)
{
    testsupport::BmpImage image;
    RunProbeInWindow(GIX_LOADING_PROBE, "app_loading.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_EQ(image.Width(), 4 * kTilePixels);
    ASSERT_EQ(image.Height(), 3 * kTilePixels);
    const auto middle = [&](int column, int row) {
        return image.At(column * kTilePixels + kTilePixels / 2, row * kTilePixels + kTilePixels / 2);
    };
    EXPECT_TRUE(Near(middle(3, 0), kSunColor & 0xffffff)) << "the sun in the top-right tile: " << std::hex
                                                          << middle(3, 0);
    const uint32_t box = image.At(kNoticeBoxX, kNoticeY);
    const uint32_t sky = image.At(kSkyBesideX, kNoticeY);
    EXPECT_LT((box & 0xff) + 0x20, sky & 0xff) << "the notice's box darkens the sky: " << std::hex << box << " "
                                               << sky;
    EXPECT_GT(image.CountOtherThan(box, kNoticeBoxX - 380, kNoticeY - 4, kNoticeBoxX - 200, kNoticeY + 12), 50)
        << "the notice's text at the box's left";
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        const uint32_t sea = middle(column, 2);
        EXPECT_GT(sea & 0xff, (sea >> 16) + 0x20) << "deep sea along the bottom row: " << std::hex << sea;
        EXPECT_LT(sea & 0xff, 0x80u) << std::hex << sea;
        if (column < 3) {
            const uint32_t sky = middle(column, 0);
            EXPECT_GT(sky & 0xff, (sky >> 16) + 0x40) << "sky along the top row: " << std::hex << sky;
            EXPECT_GT(sky & 0xff, sea & 0xff) << "the sky is lighter than the deep sea";
        }
    }
}
