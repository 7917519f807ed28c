// The rich edit in the running program in a real window: a private X server,
// a copy of the sample working folder, and the probe typing into the edit
// through SDL key events.
#include "RichEditWindow.h"
#include "support/ProbeWindow.h"

#include <gtest/gtest.h>

TEST(RichEditWindow, KeysTypedIntoAFocusedRichEditShowTwoRowsAndTheCaret)
{
    testsupport::BmpImage image;
    ASSERT_NO_FATAL_FAILURE(guitest::RunProbeInWindow(GIX_RICH_EDIT_PROBE, "rich_edit_window.bmp", image));
    if (IsSkipped())
        return;
    EXPECT_EQ(image.Width(), 800);
    const int x1 = guitest::kFormX + guitest::kEditLeft;
    const int y1 = guitest::kFormY + guitest::kEditTop;
    EXPECT_GE(guitest::CountDark(image, x1, y1, x1 + 200, y1 + 60), 2 * guitest::kMinTextPixels);
    EXPECT_EQ(guitest::CountDark(image, x1, y1 + 80, x1 + 200, y1 + 140), 0) << "nothing below the two rows";
}
