// The rich edit in the running program in a real window: a private X server,
// a copy of the sample working folder, and the probe typing into the edit
// through SDL key events. The screenshot is kept beside the test binary's
// working folder ("rich_edit_window.bmp") for a developer to look at.
#include "RichEditWindow.h"

#include "support/ScopedWorkDir.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(RichEditWindow, KeysTypedIntoAFocusedRichEditShowTwoRowsAndTheCaret)
{
    const std::string program = testsupport::FindProgram("Xvfb");
    if (program.empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the real-window test cannot run";
    const std::string shot = (fs::current_path() / "rich_edit_window.bmp").string();
    const testsupport::ScopedWorkDir dir;
    fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata", ".", fs::copy_options::recursive);
    fs::remove(shot);
    const testsupport::Xvfb server(program, "1024x768x24");
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not report a display";
    ASSERT_EQ(server.Run(GIX_RICH_EDIT_PROBE, {shot}), 0) << "see the probe's exit codes";

    testsupport::BmpImage image;
    ASSERT_TRUE(image.Load(shot));
    EXPECT_EQ(image.Width(), 800);
    const int x1 = guitest::kFormX + guitest::kEditLeft;
    const int y1 = guitest::kFormY + guitest::kEditTop;
    EXPECT_GE(guitest::CountDark(image, x1, y1, x1 + 200, y1 + 60), 2 * guitest::kMinTextPixels);
    EXPECT_EQ(guitest::CountDark(image, x1, y1 + 80, x1 + 200, y1 + 140), 0) << "nothing below the two rows";
}
