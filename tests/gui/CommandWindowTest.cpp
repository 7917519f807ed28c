// The running program in a real window with a bag grid and a quick bar: a
// private X server, a copy of the sample working folder, and the command
// probe dragging cells onto quick slots, using a cell, clearing a slot and
// resting over a cell through the program's own routing. The screenshot
// ("gui_command.bmp") stays for a developer to look at.
#include "GuiCommandProbe.h"

#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

TEST(CommandWindow, ACellDraggedOntoAQuickSlotIsLinkedUsedClearedAndShowsItsTooltip)
{
    using namespace guitest::command;
    testsupport::BmpImage image;
    // The base command's use would wait on a message box the probe cannot close.
    guitest::RunProbeInWindow(GIX_COMMAND_PROBE, "gui_command.bmp", image, [] {
        testsupport::WriteFile("scripts/gix.cfg", testsupport::ReadFile("scripts/gix.cfg") + "enable_lg_msg = 0\n");
    });
    if (IsSkipped() || HasFatalFailure())
        return;
    guitest::ExpectPoints(image, kLookPoints);
    EXPECT_GT(image.CountOtherThan(kForm & 0xffffff, kTipX, kTipY, kTipX + 40, kTipY + 20), 100)
        << "the tooltip's title";
}
