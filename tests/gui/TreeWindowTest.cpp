// The running program in a real window with a tree and an NPC talk memo: a
// private X server, a copy of the sample working folder, and the tree probe
// opening, closing and selecting nodes and hovering a memo entry through the
// program's own routing. The screenshot ("gui_tree.bmp") stays for a
// developer to look at.
#include "GuiTreeProbe.h"

#include <gtest/gtest.h>

TEST(TreeWindow, PressesOpenCloseAndSelectNodesAndTheMemoHighlightsItsEntry)
{
    using namespace guitest::tree;
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(GIX_TREE_PROBE, "gui_tree.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    guitest::ExpectPoints(image, kLookPoints);
    EXPECT_GT(image.CountOtherThan(kForm & 0xffffff, kMemoX + 2, kMemoY + 4, kMemoX + 200, kMemoY + 20), 10)
        << "the memo's first caption row";
}
