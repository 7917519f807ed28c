/*
 * Runs a probe program as a child process, under a private X server or with the dummy video
 * driver, and loads the screenshot it leaves for the test to compare by colour. Both runners
 * report through gtest's assertions, which return only from the runner itself, so a caller goes on
 * after a failure or skip unless it checks for one.
 */
#include "support/ProbeWindow.h"

#include "support/ChildProcess.h"
#include "support/ScopedWorkDir.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace guitest {

bool Near(uint32_t rgb, uint32_t expected)
{
    // Compares channel by channel, with a difference of 8 still accepted: 0xff against 0xf7
    // passes, against 0xf6 fails.
    for (int shift : {0, 8, 16})
        if (std::abs(int(rgb >> shift & 0xff) - int(expected >> shift & 0xff)) > 8)
            return false;
    return true;
}

void ExpectPoints(const testsupport::BmpImage& image, std::span<const ProbePoint> points)
{
    for (const ProbePoint& p : points)
        EXPECT_TRUE(Near(image.At(p.x, p.y), p.rgb))
            << p.what << ": " << std::hex << image.At(p.x, p.y) << " where " << p.rgb << " was expected";
}

void RunProbeInWindow(const char* probe, const char* shotName, testsupport::BmpImage& image,
                      const std::function<void()>& prepare, const std::function<void()>& inspect)
{
    const std::string program = testsupport::FindProgram("Xvfb");
    if (program.empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the real-window test cannot run";
    // A test starts in its process's own folder, which goes when the binary ends.
    const std::string shot = (fs::current_path().parent_path() / shotName).string();
    // Removes the picture of an earlier run, so that a probe that saves nothing cannot pass with
    // an old one.
    fs::remove(shot);
    const testsupport::ScopedWorkDir dir;
    testsupport::CopyCheckoutGameFolder();
    // Runs after the copy, so its changes are not overwritten, and before the probe reads the
    // folder.
    if (prepare)
        prepare();
    const testsupport::Xvfb server(program, "1024x768x24");
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not report a display";
    const int code = server.Run(probe, {shot});
    // Comes before the exit code is asserted, because a failed assertion returns at once and would
    // skip it.
    if (inspect)
        inspect();
    ASSERT_EQ(code, 0) << "see the probe's exit codes; its output ends:\n" << testsupport::Xvfb::RunOutputTail();
    ASSERT_TRUE(image.Load(shot));
}

void RunProbeHeadless(const char* probe, const char* shotName, testsupport::BmpImage& image)
{
    // An absolute path, taken before the working folder changes, so the probe and the load below
    // mean the same file.
    const std::string shot = (fs::current_path().parent_path() / shotName).string();
    fs::remove(shot);
    const testsupport::ScopedWorkDir dir;
    testsupport::CopyCheckoutGameFolder();
    const pid_t child =
        testsupport::StartChild(probe, {shot}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, "probe.out");
    ASSERT_GT(child, 0);
    ASSERT_EQ(testsupport::WaitChild(child), 0) << "see the probe's exit codes";
    ASSERT_TRUE(image.Load(shot));
}

} // namespace guitest
