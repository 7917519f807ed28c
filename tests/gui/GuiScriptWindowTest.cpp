// The running program in a real window with a form a UI script built and
// filled: a private X server, a copy of the sample working folder, and the
// script probe. The screenshot ("gui_script.bmp") stays for a developer to
// look at.
#include "GuiScriptProbe.h"

#include <gtest/gtest.h>

TEST(GuiScriptWindow, AScriptBuiltListTreeAndMemoDrawInTheProgramsWindow)
{
    using namespace guitest::script;
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(GIX_SCRIPT_PROBE, "gui_script.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    guitest::ExpectPoints(image, kLookPoints);
    EXPECT_GT(image.CountOtherThan(kPanel & 0xffffff, kFormX + 24, kFormY + 24, kFormX + 200, kFormY + 120), 20)
        << "the list's rows";
    EXPECT_GT(image.CountOtherThan(kPanel & 0xffffff, kFormX + 24, kFormY + 244, kFormX + 300, kFormY + 264), 10)
        << "the memo's first row";
}
