// The rich edit in the running program in a real window: a private X server,
// a copy of the sample working folder, and the probe typing into the edit
// through SDL key events. The screenshot is kept in the test binary's build
// folder ("rich_edit_window.bmp") for a developer to look at.
#include "RichEditWindow.h"
#include "WindowRun.h"

#include <gtest/gtest.h>

TEST(RichEditWindow, KeysTypedIntoAFocusedRichEditShowTwoRowsAndTheCaret)
{
    const std::string shot = guitest::ShotPath("rich_edit_window.bmp");
    const int code = guitest::RunInWindow(GIX_RICH_EDIT_PROBE, shot);
    if (code == guitest::kNoXvfb)
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the real-window test cannot run";
    ASSERT_NE(code, guitest::kNoDisplay) << "Xvfb did not report a display";
    ASSERT_EQ(code, 0) << "see the probe's exit codes";

    testsupport::BmpImage image;
    ASSERT_TRUE(image.Load(shot));
    EXPECT_EQ(image.Width(), 800);
    const int x1 = guitest::kFormX + guitest::kEditLeft;
    const int y1 = guitest::kFormY + guitest::kEditTop;
    EXPECT_GE(guitest::CountDark(image, x1, y1, x1 + 200, y1 + 60), 2 * guitest::kMinTextPixels);
    EXPECT_EQ(guitest::CountDark(image, x1, y1 + 80, x1 + 200, y1 + 140), 0) << "nothing below the two rows";
}
