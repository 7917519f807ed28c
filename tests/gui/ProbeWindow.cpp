/*
 * Runs a probe under its own X server in a copy of the sample data, and compares screenshot
 * colours channel by channel.
 */
#include "ProbeWindow.h"

#include "support/ScopedWorkDir.h"
#include "support/Xvfb.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace guitest {

bool NearRgb(uint32_t rgb, uint32_t expected)
{
    // A channel may be off by 8 either way: 0xE0 accepts 0xD8 to 0xE8.
    for (int shift : {0, 8, 16})
        if (std::abs(int(rgb >> shift & 0xff) - int(expected >> shift & 0xff)) > 8)
            return false;
    return true;
}

int RunProbe(const std::string& xvfb, const char* probe, const std::vector<std::string>& arguments,
             const std::function<void()>& prepare, const std::function<void()>& inspect)
{
    // Made first and so destroyed last: inspect() still finds the probe's files.
    const testsupport::ScopedWorkDir dir;
    fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata", ".", fs::copy_options::recursive);
    if (prepare)
        prepare();
    const testsupport::Xvfb server(xvfb, "1024x768x24");
    if (server.Display().empty())
        return kNoDisplay;
    const int code = server.Run(probe, arguments);
    if (inspect)
        inspect();
    return code;
}

} // namespace guitest
