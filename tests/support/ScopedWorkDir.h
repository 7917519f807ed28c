#pragma once
// Gives a test an empty working folder of its own, made under the folder the
// test binary started in and named after the running test, and returns to the
// previous folder when it goes out of scope. Tests of one binary may run in
// one process, in any order, or in several processes at once: each gets a
// fresh folder, so none sees another's files.
#include <filesystem>
#include <string>

namespace testsupport {

class ScopedWorkDir {
public:
    ScopedWorkDir();
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

    const std::string& Path() const { return m_dir; }

private:
    std::string m_previous;
    std::string m_dir;
};

// Writes a file below the current folder, creating its folders.
void WriteFile(const std::string& path, const std::string& bytes);
// The whole file, byte for byte, or an empty text when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

} // namespace testsupport
