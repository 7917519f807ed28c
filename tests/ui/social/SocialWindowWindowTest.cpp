// The friends window at the test gate in a real window under a private X
// server: the gate's friends, the mate's details and a friend added by
// name. The screenshot ("social_window.bmp") stays for a developer to look
// at.
#include "support/LetterContrast.h"
#include "support/ProbeWindow.h"

#include "gui/draw/ReadableColor.h"

#include <gtest/gtest.h>

namespace {

// The friends tree of the probe's friends window, moved to (560, 120).
constexpr int kTreeLeft = 568;
constexpr int kTreeTop = 166;
constexpr int kTreeRight = 752;
constexpr int kTreeBottom = 402;
// The colours the tree gives its rows: the groups' captions and the
// offline friends black, the online ones red.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kOnlineRed = 0xFFFC2F20;

} // namespace

// Every row of the tree reads on its ground: the groups, the two friends
// on shore offline and the mate online.
TEST(SocialWindowWindow, TheRunningProgramShowsTheGatesFriendsInARealWindow)
{
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(GIX_SOCIAL_WINDOW_PROBE, "social_window.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(image.Width(), 800);
    for (const uint32_t colour : {kBlack, GUI::ReadableOn(kOnlineRed, GUI::kPageGround)}) {
        SCOPED_TRACE(testing::Message() << std::hex << colour);
        EXPECT_GE(testsupport::LettersStandingOut(image, colour & 0xFFFFFF, kTreeLeft, kTreeTop, kTreeRight,
                                                  kTreeBottom, GUI::kReadableContrast),
                  0.9);
    }
}
