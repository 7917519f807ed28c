// The running program in a real window with a modal form of buttons, check
// boxes, a scroll bar, a progress bar and pages: a private X server, a copy
// of the sample working folder, and the buttons probe starting the program's own start path there, driven by
// pushed mouse events. The screenshot ("gui_buttons.bmp") stays for a
// developer to look at.
#include "GuiButtonsProbe.h"
#include "support/ProbeWindow.h"

#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <string>

TEST(GuiButtonsWindow, ClicksInTheRunningProgramCheckStepAndCloseTheModalFormWithEachResult)
{
    std::string musicLog;
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(
        GIX_GUI_BUTTONS_PROBE, "gui_buttons.bmp", image,
        {},
        [&] { musicLog = testsupport::ReadFile("log/mus.log"); });
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(image.Width(), 800);
    guitest::ExpectPoints(image, guitest::kLookPoints);
    EXPECT_GT(image.CountOtherThan(guitest::kButtonNormal & 0xffffff, guitest::kFormX + 60, guitest::kFormY + 260,
                                   guitest::kFormX + 100, guitest::kFormY + 280),
              10)
        << "the caption over the OK button";
    EXPECT_NE(musicLog.find("sound\\click.wav"), std::string::npos) << "the clicks play sound 26";
}
