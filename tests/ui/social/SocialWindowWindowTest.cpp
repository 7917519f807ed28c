// The friends window at the test gate in a real window under a private X
// server: the gate's friends, the mate's details and a friend added by
// name. The screenshot ("social_window.bmp") stays for a developer to look
// at.
#include "../../gui/ProbeWindow.h"

#include <gtest/gtest.h>

TEST(SocialWindowWindow, TheRunningProgramShowsTheGatesFriendsInARealWindow)
{
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(GIX_SOCIAL_WINDOW_PROBE, "social_window.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(image.Width(), 800);
}
