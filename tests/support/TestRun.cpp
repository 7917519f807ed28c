/*
 * Runs a test binary inside a fresh folder made below the one it was started in. The folder's path
 * and maker are kept in globals because the exit handler takes no arguments.
 */
#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// The undefined behaviour sanitizer's runtime calls this by name for its default options.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

namespace testsupport {

namespace {

std::string g_runFolder;
pid_t g_runOwner = 0;

void RemoveRunFolder()
{
    // A death test's child leaves by exit too; only the process that made
    // the folder takes it away.
    if (getpid() != g_runOwner)
        return;
    std::error_code ignored;
    // Steps out first, so the process is not standing in the folder it removes.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(g_runFolder, ignored);
}

bool EnterRunFolder()
{
    std::string pattern = (std::filesystem::current_path() / "run.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        std::perror("test run folder");
        return false;
    }
    g_runFolder = pattern;
    g_runOwner = getpid();
    std::atexit(&RemoveRunFolder);
    return true;
}

} // namespace

int RunTestBinary(int argc, char** argv)
{
    // The final 0 keeps a value that the environment already has.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    if (!EnterRunFolder())
        return 1;
    return RUN_ALL_TESTS();
}

} // namespace testsupport
