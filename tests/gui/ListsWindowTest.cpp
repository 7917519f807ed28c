// The running program in a real window with a list box and a list view: a
// private X server, a copy of the sample working folder, and the lists probe
// scrolling and selecting through the program's own routing. The screenshot
// ("gui_lists.bmp") stays for a developer to look at.
#include "GuiListsProbe.h"
#include "support/ProbeWindow.h"

#include <gtest/gtest.h>

TEST(ListsWindow, TheWheelKeysAndPressesScrollAndSelectInTheRunningProgram)
{
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(GIX_LISTS_PROBE, "gui_lists.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    guitest::ExpectPoints(image, guitest::lists::kLookPoints);
    EXPECT_GT(image.CountOtherThan(guitest::lists::kListBack & 0xffffff, guitest::lists::kListX + 5,
                                   guitest::lists::kListRowsTop, guitest::lists::kListX + 120,
                                   guitest::lists::kListRowsTop + 20),
              10)
        << "the first shown row's text";
}
