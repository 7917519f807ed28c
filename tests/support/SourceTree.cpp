/*
 * Locates the project's sources and copies sample data out of them, so that tests write to the
 * copies. Both copying functions build their paths on SourceDir. SampleTables also records its
 * folder and process id for the handler that removes the folder at exit.
 */
#include "support/SourceTree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string g_tablesFolder;
pid_t g_tablesOwner = 0;

void RemoveSampleTables()
{
    // A death test's child leaves by exit too; only the maker removes it.
    if (getpid() != g_tablesOwner)
        return;
    std::error_code ignored;
    fs::remove_all(g_tablesFolder, ignored);
}

} // namespace

const std::string& testsupport::SourceDir()
{
    static const std::string folder = GIX_SOURCE_FOLDER;
    return folder;
}

void testsupport::CopyCheckoutGameFolder()
{
    static const char* const kLeftByPlaying[] = {"screenshot", "chats", "lua_err.txt", "effect.txt"};
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SourceDir()) / "gamedata")) {
        const std::string name = entry.path().filename().string();
        // The log test is by prefix, so "log" and "log_old" are both left out; the other names
        // must match exactly.
        const bool leftByPlaying = name.rfind("log", 0) == 0 ||
                                   std::find(std::begin(kLeftByPlaying), std::end(kLeftByPlaying), name) !=
                                       std::end(kLeftByPlaying);
        if (name == "user")
            fs::create_directory(name);
        else if (!leftByPlaying)
            fs::copy(entry.path(), name, fs::copy_options::recursive);
    }
}

const std::string& testsupport::SampleTables()
{
    // The initialiser runs once, on the first call; later calls return the same folder.
    static const std::string folder = [] {
        // mkdtemp replaces the six X's in place, so from here on the pattern holds the real path.
        std::string pattern = (fs::temp_directory_path() / "gix-tables.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("sample tables folder");
            // Ends the process here, so no test goes on with a folder that was never made.
            std::abort();
        }
        g_tablesFolder = pattern;
        g_tablesOwner = getpid();
        std::atexit(&RemoveSampleTables);
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SourceDir()) / "gamedata/scripts/table"))
            if (entry.path().extension() == ".txt")
                fs::copy_file(entry.path(), fs::path(pattern) / entry.path().filename());
        return pattern + "/";
    }();
    return folder;
}
