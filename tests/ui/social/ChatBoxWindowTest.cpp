// The chat box of the sample GUI scripts as the running program draws it,
// with lines of every channel, a notice and a server system line, headless
// and in a real window under a private X server. The screenshots
// ("chat_box.bmp", "chat_box_headless.bmp") stay for a developer to look at.
#include "support/ProbeWindow.h"

#include <gtest/gtest.h>

namespace {

// The open backdrop above the chat box.
constexpr int kOpenX = 600;
constexpr int kOpenY = 300;

void ExpectChatBox(const testsupport::BmpImage& image)
{
    EXPECT_EQ(image.Width(), 800);
    EXPECT_GT(image.CountOtherThan(image.At(kOpenX, kOpenY), 4, 390, 334, 556), 50) << "rows in the lists";
}

} // namespace

TEST(ChatBoxWindow, TheRunningProgramDrawsTheChatBoxHeadless)
{
    testsupport::BmpImage image;
    guitest::RunProbeHeadless(GIX_CHAT_BOX_PROBE, "chat_box_headless.bmp", image);
    if (HasFatalFailure())
        return;
    ExpectChatBox(image);
}

TEST(ChatBoxWindow, TheRunningProgramDrawsTheChatBoxInARealWindow)
{
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(GIX_CHAT_BOX_PROBE, "chat_box.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    ExpectChatBox(image);
}
