#pragma once
// The engine's file object, made by lwGUIDCreateObject: an existing game
// file opened for reading (the path goes through platform's file lookup)
// and read in order. Only reading is offered; any other access, or a
// creation mode other than opening an existing file, is refused.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace Vexlor {

enum : uint32_t {
    LW_GUID_FILE = 1,
    LW_GENERIC_READ = 0x80000000u,
    LW_FILE_SHARE_READ = 0x00000001u,
    LW_OPEN_EXISTING = 3,
    LW_FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u,
};

class lwIFile {
public:
    // 0 when open; negative with a log line otherwise. share and flags are
    // kept as given.
    long CreateFile(const char* file, uint32_t access, uint32_t share, uint32_t creation, uint32_t flags);
    // Reads up to size bytes; *read tells how many came (fewer at the end).
    // Negative when the file is not open or a read fails.
    long ReadFile(void* buffer, uint32_t size, uint32_t* read);
    long CloseFile();
    bool IsOpen() const { return m_file != nullptr; }

private:
    struct Close {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<FILE, Close> m_file;
    std::string m_name;
};

// Makes the engine object of the given kind; only LW_GUID_FILE exists.
long lwGUIDCreateObject(std::unique_ptr<lwIFile>* out, uint32_t guid);

} // namespace Vexlor
