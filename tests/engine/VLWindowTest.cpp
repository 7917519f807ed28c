// The engine in a real window: a private X server (Xvfb) on a free display,
// and the probe program opening its window there.
#include "ScreenFixture.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

using namespace enginetest;

TEST(VLWindow, OpensARealWindowUnderXvfbAndSavesItsScreenshot)
{
    const std::string program = testsupport::FindProgram("Xvfb");
    if (program.empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the real-window test cannot run";
    const testsupport::Xvfb server(program);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not report a display";
    unlink("window.bmp");
    ASSERT_EQ(server.Run(GIX_WINDOW_PROBE, {"window.bmp"}), 0);

    const testsupport::BmpImage shot("window.bmp");
    ASSERT_TRUE(shot.IsLoaded());
    EXPECT_EQ(shot.Width(), 320);
    EXPECT_EQ(shot.At(50, 50), 0xff0000u);
    EXPECT_EQ(shot.At(200, 200), 0u);
}
