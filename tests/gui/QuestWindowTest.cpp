// The running program in a real window with a quest page and a chat memo: a
// private X server, a copy of the sample working folder, and the quest probe
// picking a reward through the program's own routing. The screenshot
// ("gui_quest.bmp") stays for a developer to look at.
#include "GuiQuestProbe.h"

#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

TEST(QuestWindow, AQuestPageAndAChatMemoWithFacesShowAndARewardIsPicked)
{
    using namespace guitest::quest;
    testsupport::BmpImage image;
    // The probe's own face 0 is the first of that number, so the sample
    // chat faces stay out.
    guitest::RunProbeInWindow(GIX_QUEST_PROBE, "gui_quest.bmp", image,
                              [] { testsupport::WriteFile("scripts/lua/scene/face.tlu", ""); });
    if (IsSkipped() || HasFatalFailure())
        return;
    guitest::ExpectPoints(image, kLookPoints);
    EXPECT_GT(image.CountOtherThan(kForm & 0xffffff, kPageX, kPageY, kPageX + 200, kPageY + 14), 20)
        << "the quest's name";
    int faces = 0;
    for (int y = kChatY; y < kChatY + 300; ++y)
        for (int x = kChatX; x < kChatX + 330; ++x)
            faces += guitest::Near(image.At(x, y), kFace & 0xffffff);
    EXPECT_GE(faces, 3 * 18 * 18) << "three faces in the chat memo";
}
