#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// The folders of the scopes still open, each with the process that made it.
// A process that ends by exit (a death test's child) leaves its scopes
// without their destructors; the exit handler removes their folders then,
// but only its own: a forked child must not take its parent's folder.
struct OpenFolder {
    std::string path;
    pid_t owner;
    bool operator==(const OpenFolder&) const = default;
};

std::mutex g_openLock;
std::vector<OpenFolder>& OpenFolders()
{
    static std::vector<OpenFolder> s_folders;
    return s_folders;
}

void RemoveOpenFolders()
{
    std::lock_guard<std::mutex> guard(g_openLock);
    std::error_code ignored;
    for (const OpenFolder& folder : OpenFolders())
        if (folder.owner == getpid())
            fs::remove_all(folder.path, ignored);
    OpenFolders().clear();
}

void Register(const std::string& folder)
{
    // The list is made before the handler is set, so it is still there when
    // the handler runs.
    static const bool handlerSet = (OpenFolders(), std::atexit(&RemoveOpenFolders) == 0);
    (void)handlerSet;
    std::lock_guard<std::mutex> guard(g_openLock);
    OpenFolders().push_back({folder, getpid()});
}

void Unregister(const std::string& folder)
{
    std::lock_guard<std::mutex> guard(g_openLock);
    std::vector<OpenFolder>& folders = OpenFolders();
    folders.erase(std::remove(folders.begin(), folders.end(), OpenFolder{folder, getpid()}), folders.end());
}

std::string RunningTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr)
        return "outside-test";
    return std::string(info->test_suite_name()) + "." + info->name();
}

} // namespace

ScopedWorkDir::ScopedWorkDir() : m_previous(fs::current_path().string())
{
    // The process id keeps two processes running the same test apart.
    const fs::path dir = fs::path(m_previous) /
        (RunningTestName() + "." + std::to_string(static_cast<long>(getpid())));
    fs::remove_all(dir);
    fs::create_directories(dir);
    m_dir = dir.string();
    Register(m_dir);
    fs::current_path(dir);
}

ScopedWorkDir::~ScopedWorkDir()
{
    std::error_code ignored;
    fs::current_path(m_previous, ignored);
    fs::remove_all(m_dir, ignored);
    Unregister(m_dir);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent);
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace testsupport
