// The running program in a real window with two edit boxes and a combo box:
// a private X server, a copy of the sample working folder, and the edit probe
// typing ASCII and Chinese characters through the program's own key path.
// The screenshot ("gui_edits.bmp") stays for a developer to look at.
#include "GuiEditProbe.h"
#include "support/ProbeWindow.h"

#include <gtest/gtest.h>

TEST(EditWindow, TypedKeysReachTheFocusedEditAndTabMovesToTheNext)
{
    using namespace guitest::edits;
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(GIX_EDIT_PROBE, "gui_edits.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_TRUE(guitest::Near(image.At(kNameX + 280, kNameY + 12), kEditBack & 0xffffff)) << "the edit's background";
    EXPECT_GT(image.CountOtherThan(kEditBack & 0xffffff, kNameX, kNameY, kNameX + 80, kNameY + 20), 20)
        << "the typed name";
    EXPECT_GT(image.CountOtherThan(kEditBack & 0xffffff, kNameX, kPasswordY, kNameX + 40, kPasswordY + 20), 10)
        << "the asterisks";
    EXPECT_TRUE(guitest::Near(image.At(kComboX + 100, kComboY + 60), kComboList & 0xffffff)) << "the open list";
}
