// The engine in a real window: a private X server (Xvfb) on a free display,
// and the probe program opening its window there.
#include "support/Pictures.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(VLWindow, OpensARealWindowUnderXvfbAndSavesItsScreenshot)
{
    const std::string program = testsupport::FindProgram("Xvfb");
    if (program.empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the real-window test cannot run";
    const testsupport::Xvfb server(program);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not report a display";
    unlink("window.bmp");
    ASSERT_EQ(server.Run(GIX_WINDOW_PROBE, {"window.bmp"}), 0);

    testsupport::BmpImage shot;
    ASSERT_TRUE(shot.Load("window.bmp"));
    EXPECT_EQ(shot.Width(), 320);
    EXPECT_EQ(shot.At(50, 50), 0xff0000u);
    EXPECT_EQ(shot.At(200, 200), 0u);
}
