/*
 * Gives a test a working folder of its own, named with the process id so that test programs
 * running side by side do not share it.
 */
#include "ModelSamples.h"

#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace enginetest {

WorkDir::WorkDir(const std::string& name)
    : m_dir(fs::temp_directory_path() / (name + "." + std::to_string(::getpid()))), m_previous(fs::current_path())
{
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    fs::current_path(m_dir);
}

WorkDir::~WorkDir()
{
    // Errors are swallowed because a destructor must not throw; the folder is left before it is
    // removed.
    std::error_code ignored;
    fs::current_path(m_previous, ignored);
    fs::remove_all(m_dir, ignored);
}

void WorkDir::Write(const std::string& path, const std::string& text) const
{
    const fs::path file = m_dir / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace enginetest
