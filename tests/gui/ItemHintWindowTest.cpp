// The running program in a real window with a bag window of item commands:
// a private X server, a copy of the sample working folder, and the item
// tooltip probe resting the mouse over a forged sword through the program's
// own routing. The screenshot ("item_hint.bmp") stays for a developer to
// look at.
#include "ItemHintProbe.h"

#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(ItemHintWindow, TheMouseRestingOnAForgedSwordShowsItsTooltipOnScreen)
{
    using namespace guitest::itemhint;
    testsupport::BmpImage image;
    int x = 0, y = 0, w = 0, h = 0;
    guitest::RunProbeInWindow(GIX_ITEM_HINT_PROBE, "item_hint.bmp", image, {},
                              [&] { std::ifstream(kBoxFile) >> x >> y >> w >> h; });
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_GT(w, 100);
    EXPECT_GT(h, 150) << "a dozen lines";
    EXPECT_LT(x, kRestX + 40) << "moved left to stay on screen";
    EXPECT_LE(x + w + 10, image.Width());
    EXPECT_LE(y + h + 10, image.Height());
    // The title in the colour of its quality: the small font's strokes
    // blend it with the box, so count the pixels of its hue.
    const auto purple = [](uint32_t rgb) {
        const int r = rgb >> 16 & 0xff, g = rgb >> 8 & 0xff, b = rgb & 0xff;
        return r > 0x60 && b > 0x80 && g + 0x30 < r && g + 0x30 < b;
    };
    int titlePixels = 0;
    for (int py = y; py < y + 18; ++py)
        for (int px = x; px < x + w; ++px)
            titlePixels += purple(image.At(px, py)) ? 1 : 0;
    EXPECT_GT(titlePixels, 50);
    // The box is drawn over the bag window: its body differs from the form's colour.
    EXPECT_GT(image.CountOtherThan(kForm & 0xffffff, x, y + 20, x + w, y + h), w * (h - 20) / 2);
}
