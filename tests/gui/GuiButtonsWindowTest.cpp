// The running program in a real window with a modal form of buttons, check
// boxes, a scroll bar, a progress bar and pages: a private X server, a copy
// of the sample working folder whose music table names the click sound, and
// the buttons probe starting the program's own start path there, driven by
// pushed mouse events. The screenshot is kept in the folder the test binary
// started in ("gui_buttons.bmp") for a developer to look at.
#include "GuiButtonsProbe.h"
#include "ProbeWindow.h"

#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(GuiButtonsWindow, ClicksInTheRunningProgramCheckStepAndCloseTheModalFormWithEachResult)
{
    const std::string program = testsupport::FindProgram("Xvfb");
    if (program.empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the real-window test cannot run";
    const std::string shot = (fs::current_path().parent_path() / "gui_buttons.bmp").string();
    fs::remove(shot);
    std::string musicLog;
    const int code = guitest::RunProbe(
        program, GIX_GUI_BUTTONS_PROBE, {shot},
        [] {
            const std::string table = "scripts/table/musicinfo.txt";
            testsupport::WriteFile(table, testsupport::ReadFile(table) + "26\tsound\\click.wav\t1\n");
        },
        [&] { musicLog = testsupport::ReadFile("log/mus.log"); });
    ASSERT_NE(code, guitest::kNoDisplay) << "Xvfb did not report a display";
    ASSERT_EQ(code, 0) << "see the probe's exit codes";

    testsupport::BmpImage image;
    ASSERT_TRUE(image.Load(shot));
    EXPECT_EQ(image.Width(), 800);
    for (const guitest::ProbePoint& p : guitest::kLookPoints)
        EXPECT_TRUE(guitest::NearRgb(image.At(p.x, p.y), p.rgb))
            << p.what << ": " << std::hex << image.At(p.x, p.y) << " where " << p.rgb << " was expected";
    EXPECT_GT(image.CountOtherThan(guitest::kButtonNormal & 0xffffff, guitest::kFormX + 60, guitest::kFormY + 260,
                                   guitest::kFormX + 100, guitest::kFormY + 280),
              10)
        << "the caption over the OK button";
    EXPECT_NE(musicLog.find("sound\\click.wav"), std::string::npos) << "the clicks play sound 26";
}
