/*
 * Wraps a C file stream for reading only. CreateFile must succeed before ReadFile can deliver
 * bytes; each failure is logged and returned as -1.
 */
#include "engine/lwFile.h"

#include "platform/LogSink.h"
#include "platform/Path.h"

namespace Vexlor {

long lwIFile::CreateFile(const char* file, uint32_t access, uint32_t, uint32_t creation, uint32_t)
{
    // Closing comes before the checks, so even a refused call leaves the earlier file closed.
    CloseFile();
    const char* name = file ? file : "";
    if (access != LW_GENERIC_READ || creation != LW_OPEN_EXISTING) {
        platform::LogLine("engine", "file [%s]: only reading an existing file is offered\n", name);
        return -1;
    }
    m_file.reset(platform::OpenFile(name, "rb"));
    if (!m_file) {
        platform::LogLine("engine", "file [%s] cannot be opened\n", name);
        return -1;
    }
    m_name = name;
    return 0;
}

long lwIFile::ReadFile(void* buffer, uint32_t size, uint32_t* read)
{
    // Cleared first, so the caller sees 0 bytes after any failure.
    if (read)
        *read = 0;
    if (!m_file || (!buffer && size > 0)) {
        platform::LogLine("engine", "file [%s]: read without an open file or a buffer\n", m_name.c_str());
        return -1;
    }
    const size_t got = std::fread(buffer, 1, size, m_file.get());
    // A short count alone is not an error: at the end of the file the call still returns 0, with
    // the smaller count in *read.
    if (got < size && std::ferror(m_file.get())) {
        platform::LogLine("engine", "file [%s]: read failed\n", m_name.c_str());
        return -1;
    }
    if (read)
        *read = uint32_t(got);
    return 0;
}

long lwIFile::CloseFile()
{
    m_file.reset();
    m_name.clear();
    return 0;
}

long lwGUIDCreateObject(std::unique_ptr<lwIFile>* out, uint32_t guid)
{
    // On refusal the caller's pointer keeps what it held.
    if (!out || guid != LW_GUID_FILE) {
        platform::LogLine("engine", "lwGUIDCreateObject: no object of kind %u\n", guid);
        return -1;
    }
    *out = std::make_unique<lwIFile>();
    return 0;
}

} // namespace Vexlor
