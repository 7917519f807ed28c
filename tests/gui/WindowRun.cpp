/*
 * Finds Xvfb, gives the probe a scratch copy of the sample data and a display of its own, then
 * loads the picture it left.
 */
#include "WindowRun.h"

#include "support/ScopedWorkDir.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace guitest {

void RunInWindow(const char* probe, const char* name, testsupport::BmpImage& image)
{
    const std::string program = testsupport::FindProgram("Xvfb");
    if (program.empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the real-window test cannot run";
    const std::string shot = (fs::path(GIX_SHOT_DIR) / name).string();
    {
        // Declared before the server, so the folder goes only after the server object is
        // destroyed.
        const testsupport::ScopedWorkDir dir;
        fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata", ".", fs::copy_options::recursive);
        // A picture left by an earlier run could otherwise pass for this one's.
        fs::remove(shot);
        const testsupport::Xvfb server(program, "1024x768x24");
        ASSERT_FALSE(server.Display().empty()) << "Xvfb did not report a display";
        ASSERT_EQ(server.Run(probe, {shot}), 0) << "see the probe's exit codes";
    }
    ASSERT_TRUE(image.Load(shot)) << shot;
}

} // namespace guitest
