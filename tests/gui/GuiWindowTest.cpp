// The running program in a real window: a private X server, a copy of the
// sample working folder, and the probe starting the program's own start path
// there with the GUI showcase and its forms, driven by pushed mouse and keys.
// The screenshot is kept in the folder the test binary started in
// ("gui_window.bmp") for a developer to look at.
#include "GuiShowcase.h"
#include "ProbeWindow.h"

#include "support/Pictures.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

using guitest::NearRgb;

TEST(GuiWindow, TheRunningProgramShowsTheGuiDrawingInARealWindow)
{
    const std::string program = testsupport::FindProgram("Xvfb");
    if (program.empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the real-window test cannot run";
    // The test's own folder goes when the binary ends; the one it started in stays.
    const std::string shot = (fs::current_path().parent_path() / "gui_window.bmp").string();
    fs::remove(shot);
    const int code = guitest::RunProbe(program, GIX_GUI_PROBE, {shot});
    ASSERT_NE(code, guitest::kNoDisplay) << "Xvfb did not report a display";
    ASSERT_EQ(code, 0) << "see the probe's exit codes";

    testsupport::BmpImage image;
    ASSERT_TRUE(image.Load(shot));
    EXPECT_EQ(image.Width(), 800);
    for (int i = 0; i < guitest::kShowcasePointCount; ++i) {
        const guitest::ShowcasePoint& p = guitest::kShowcasePoints[i];
        EXPECT_TRUE(NearRgb(image.At(p.x, p.y), p.rgb))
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
        EXPECT_TRUE(NearRgb(image.At(p.x, p.y), p.rgb))
            << p.what << ": " << std::hex << image.At(p.x, p.y) << " where " << p.rgb << " was expected";
}
