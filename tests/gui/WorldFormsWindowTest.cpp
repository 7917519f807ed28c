// The world template's forms of the sample GUI scripts as the running
// program draws them: the HUD the world scene opens with, the bag and the
// attribute window, headless and in a real window under a private X server.
// The screenshots ("world_forms.bmp", "world_forms_headless.bmp") stay for a
// developer to look at.
#include "support/ProbeWindow.h"

#include <gtest/gtest.h>

namespace {

// Inside the bottom bar clear of its controls, inside the bag's panel, and
// the open backdrop between the windows.
constexpr int kBarX = 790;
constexpr int kBarY = 598;
constexpr int kBagX = 700;
constexpr int kBagY = 260;
constexpr int kOpenX = 400;
constexpr int kOpenY = 300;

void ExpectWorldForms(const testsupport::BmpImage& image)
{
    EXPECT_EQ(image.Width(), 800);
    const uint32_t backdrop = image.At(kOpenX, kOpenY);
    EXPECT_NE(image.At(kBarX, kBarY), backdrop) << "the bottom bar";
    EXPECT_NE(image.At(kBagX, kBagY), backdrop) << "the bag's panel";
    EXPECT_GT(image.CountOtherThan(image.At(kBagX, kBagY), 505, 490, 785, 515), 20)
        << "the gold caption and the lock button at the bag's foot";
}

} // namespace

TEST(WorldForms, TheRunningProgramDrawsTheHudHeadless)
{
    testsupport::BmpImage image;
    guitest::RunProbeHeadless(GIX_WORLD_FORMS_PROBE, "world_forms_headless.bmp", image);
    if (HasFatalFailure())
        return;
    ExpectWorldForms(image);
}

TEST(WorldForms, TheRunningProgramDrawsTheHudInARealWindow)
{
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(GIX_WORLD_FORMS_PROBE, "world_forms.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    ExpectWorldForms(image);
}
