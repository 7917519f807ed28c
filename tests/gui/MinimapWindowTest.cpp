// The minimap as the running program draws it over the sample harbour, in a
// real window under a private X server. The screenshot ("minimap.bmp")
// stays for a developer to look at.
#include "MinimapWindowProbe.h"
#include "support/ProbeWindow.h"

#include <gtest/gtest.h>

using namespace apptest;

TEST(MinimapWindow, TheRunningProgramDrawsTheHarbourMinimapInARealWindow)
{
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(GIX_MINIMAP_PROBE, "minimap.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_EQ(image.Width(), 800);
    const int centreX = kMinimapLeft + kSide / 2;
    const int centreY = kRectTop + kSide / 2;
    // 1.6 pixels a metre: the NPC 24 pixels east of the arrow, the town's
    // grass around, the deep sea in the minimap's far corner.
    const uint32_t npc = image.At(centreX + 24, centreY);
    EXPECT_TRUE(guitest::Near(npc, 0xE0C040)) << "the NPC of kind 3: " << std::hex << npc;
    const uint32_t grass = image.At(centreX - 12, centreY + 12);
    EXPECT_GT((grass >> 8) & 0xff, (grass >> 16) & 0xff) << "green town: " << std::hex << grass;
    const uint32_t sea = image.At(kMinimapLeft + kSide - 3, kRectTop + kSide - 3);
    EXPECT_GT(sea & 0xff, (sea >> 16) & 0xff) << "blue sea: " << std::hex << sea;
}
