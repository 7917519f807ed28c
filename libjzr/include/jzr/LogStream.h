#pragma once
// The transport library's own log, apart from the program's log channels:
// a text file under "logfile" written one whole line at a time, each line
// prefixed with the local date and time. The library has one such stream,
// g_commLog, whose file logfile/log/comm.log starts afresh at each run.
//
//   LogLine(g_commLog) << LogBegin << "线程:[" << id << "]建立!" << LogEnd;
#include "jzr/RunChain.h"
#include "jzr/Sync.h"

#include <fstream>
#include <string>

namespace jzr {

class LogStream : public ChainNode {
public:
    // An empty name throws the text "日志文件名不能为空". An empty directory
    // text means "log"; the directory lies under "logfile".
    LogStream(const char* name, const char* directory);
    ~LogStream() override;

    // Emptying the chain of streams leaves the streams alive.
    void Dispose() override {}

    bool IsOpen() const { return m_file.is_open(); }
    const std::string& GetPath() const { return m_path; }

    // Takes the stream's lock for the whole line.
    void BeginLine();
    void EndLine();

private:
    friend class LogLine;
    void _Open();

    std::string m_name;
    std::string m_directory;
    std::string m_path;
    Mutex m_lock;
    bool m_lineOpen = false;
    std::ofstream m_file;
};

struct LogBeginTag {};
struct LogEndTag {};
inline constexpr LogBeginTag LogBegin{};
inline constexpr LogEndTag LogEnd{};

// A short-lived writer of one line at a time. Dropping it ends an open line,
// so a writer never leaves its stream locked.
class LogLine {
public:
    explicit LogLine(LogStream& stream) : m_stream(&stream) {}
    ~LogLine() { *this << LogEnd; }
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    LogLine& operator<<(LogBeginTag);
    LogLine& operator<<(LogEndTag);

    // A pointer as hexadecimal digits alone: the texts put "0x" in front
    // of it themselves ("this=0x").
    LogLine& operator<<(const void* pointer);

    template <class T>
    LogLine& operator<<(const T& value)
    {
        if (m_lineOpen)
            m_stream->m_file << value;
        return *this;
    }

private:
    bool m_lineOpen = false;
    LogStream* m_stream;
};

extern LogStream g_commLog;

} // namespace jzr
