#pragma once
// A folder of its own under the system's temporary folder for a benchmark
// to run in, so that nothing it writes (logs, tables, models) lands in the
// source tree: it holds a copy of the named parts of the sample gamedata/
// ("." for all of it) and is the working folder while it lives. It is
// removed when it goes.
#include <filesystem>
#include <initializer_list>
#include <string>

#include <unistd.h>

namespace benchsupport {

class ScratchFolder {
public:
    ScratchFolder(const char* name, std::initializer_list<const char*> samples)
        : m_folder(std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid())))
    {
        namespace fs = std::filesystem;
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        const fs::path data = fs::path(GIX_SOURCE_DIR) / "gamedata";
        for (const char* sample : samples) {
            fs::create_directories((m_folder / sample).parent_path());
            fs::copy(data / sample, m_folder / sample, fs::copy_options::recursive);
        }
        fs::current_path(m_folder);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& GetPath() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

} // namespace benchsupport
