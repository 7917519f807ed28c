// The running program in a real window: a private X server, a copy of the
// sample working folder, and the probe starting the program's own start path
// there with the GUI showcase and its forms, driven by pushed mouse and keys.
// The screenshot ("gui_window.bmp") stays for a developer to look at.
#include "GuiShowcase.h"

#include "support/ProbeWindow.h"

#include <gtest/gtest.h>

using guitest::Near;

TEST(GuiWindow, TheRunningProgramShowsTheGuiDrawingInARealWindow)
{
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(GIX_GUI_PROBE, "gui_window.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(image.Width(), 800);
    for (int i = 0; i < guitest::kShowcasePointCount; ++i) {
        const guitest::ShowcasePoint& p = guitest::kShowcasePoints[i];
        EXPECT_TRUE(Near(image.At(p.x, p.y), p.rgb))
            << p.what << ": " << std::hex << image.At(p.x, p.y) << " where " << p.rgb << " was expected";
    }
    EXPECT_GT(image.CountOtherThan(0x0a0a7d, 40, 40, 300, 100), 100) << "text over the frame";

    const guitest::ShowcasePoint kForms[] = {
        {"rear form alone", 60, 320, guitest::kRearForm & 0xffffff},
        {"rear form brought over the front one by the press", 180, 380, guitest::kRearForm & 0xffffff},
        {"front form alone", 320, 380, guitest::kFrontForm & 0xffffff},
        {"modal form over both", 220, 440, guitest::kModalForm & 0xffffff},
        {"hot-key form hidden by Alt+H", 480, 350, 0x0a0a7d},
    };
    for (const guitest::ShowcasePoint& p : kForms)
        EXPECT_TRUE(Near(image.At(p.x, p.y), p.rgb))
            << p.what << ": " << std::hex << image.At(p.x, p.y) << " where " << p.rgb << " was expected";
}
