// The entry of every test binary. Tests run headless wherever they are
// started (CTest, test.sh's shuffled runs, a developer's shell): SDL gets its
// dummy video and audio drivers unless the caller chose others. Each process
// works in a fresh folder of its own, so tests of one binary that CTest runs
// side by side never write over each other's files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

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

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    if (!EnterRunFolder())
        return 1;
    return RUN_ALL_TESTS();
}
