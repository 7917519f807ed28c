// The running program in a real window with the passive controls: a private
// X server, a copy of the sample working folder, and the controls probe
// starting the program's own start path there; the screenshot is read back.
#include "GuiControlsProbe.h"

#include "support/ProbeWindow.h"

#include <gtest/gtest.h>

using namespace guitest;

TEST(GuiControlsWindow, LabelsTitlePicturesHintAndCursorShowInARealWindow)
{
    testsupport::BmpImage image;
    RunProbeInWindow(GIX_CONTROLS_PROBE, "gui_controls.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_EQ(image.Width(), 800);
    const struct {
        const char* what;
        int x, y;
        uint32_t argb;
    } kPoints[] = {
        {"form", kControlsForm.x + kControlsForm.w - 5, kControlsForm.y + kControlsForm.h - 5, kFormColor},
        {"picture, stretched to its control", kPicture.x + kPicture.w - 3, kPicture.y + kPicture.h - 3, kPictureColor},
        {"frame picture, tiled over its control", kFramePicture.x + kFramePicture.w - 3,
         kFramePicture.y + kFramePicture.h - 3, kFramePictureColor},
        {"cursor's tip at the mouse", kMouse.x, kMouse.y, 0xFF000000},
        {"cursor's white inside", kMouse.x + 1, kMouse.y + 2, 0xFFFFFFFF},
    };
    for (const auto& p : kPoints)
        EXPECT_TRUE(Near(image.At(p.x, p.y), p.argb & 0xffffff))
            << p.what << ": " << std::hex << image.At(p.x, p.y) << " where " << (p.argb & 0xffffff) << " was expected";

    const uint32_t form = kFormColor & 0xffffff;
    EXPECT_GT(image.CountOtherThan(form, kLabel.x, kLabel.y, kLabel.x + kLabel.w, kLabel.y + kLabel.h), 50)
        << "the label's text";
    const int centre = kCentredLabel.x + kCentredLabel.w / 2;
    EXPECT_GT(image.CountOtherThan(form, centre - 40, kCentredLabel.y, centre + 40, kCentredLabel.y + 16), 50)
        << "the centred label's text around the middle";
    EXPECT_EQ(image.CountOtherThan(form, kCentredLabel.x, kCentredLabel.y, kCentredLabel.x + 20, kCentredLabel.y + 16),
              0)
        << "nothing at the centred label's left end";
    // The banner fades by the clock, however slowly the frames came: still
    // lighter than the window's background, no lighter than its picture,
    // with the title's red text over it.
    const int bannerY = (600 - 24) / 3;
    const uint32_t banner = image.At(400, bannerY + 1);
    EXPECT_GT(banner >> 16 & 0xff, (kFormColor >> 16 & 0xff) + 8) << std::hex << banner;
    EXPECT_LE(banner >> 16 & 0xff, kBannerColor >> 16 & 0xff) << std::hex << banner;
    EXPECT_GT(image.CountOtherThan(banner, 330, bannerY + 5, 470, bannerY + 20), 100) << "the title's text";
    // The tip's translucent box darkens the picture right of the mouse,
    // where its text does not reach.
    const uint32_t tip = image.At(kMouse.x + 36, kMouse.y - 1);
    EXPECT_LT(tip >> 8 & 0xff, (kPictureColor >> 8 & 0xff) / 2 + 8) << std::hex << tip;
    EXPECT_GT(image.CountOtherThan(tip, kMouse.x + 40, kMouse.y, kMouse.x + 140, kMouse.y + 12), 50)
        << "the tip's text";
}
