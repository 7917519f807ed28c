#include "WindowRun.h"

#include "support/ScopedWorkDir.h"
#include "support/Xvfb.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace guitest {

std::string ShotPath(const char* name) { return (fs::path(GIX_SHOT_DIR) / name).string(); }

int RunInWindow(const char* probe, const std::string& shot)
{
    const std::string program = testsupport::FindProgram("Xvfb");
    if (program.empty())
        return kNoXvfb;
    const testsupport::ScopedWorkDir dir;
    fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata", ".", fs::copy_options::recursive);
    fs::remove(shot);
    const testsupport::Xvfb server(program, "1024x768x24");
    if (server.Display().empty())
        return kNoDisplay;
    return server.Run(probe, {shot});
}

} // namespace guitest
