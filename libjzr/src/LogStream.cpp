/*
 * Writes named log files in which lines from several threads do not mix. LogLine turns the begin
 * and end tags into BeginLine and EndLine, and the stream's lock stays held from one to the other.
 * Open streams are also listed in a shared chain under a lock of its own.
 */
#include "jzr/LogStream.h"

#include "platform/Path.h"
#include "platform/TerminalText.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace jzr {
namespace {

// The process-wide chain of open streams, created by the first stream and
// deleted with the last. Constant-initialised, so it is ready for streams
// built by static initialisers.
std::mutex g_streamsLock;
RunChain* g_streams = nullptr;

// Null or empty gives "logfile/log"; both "net" and "/net" give "logfile/net".
std::string DirectoryOf(const char* directory)
{
    std::string text = (directory && *directory) ? directory : "log";
    if (text[0] == '/' || text[0] == '\\')
        return "logfile" + text;
    return "logfile/" + text;
}

} // namespace

LogStream g_commLog("comm", "log");

// An empty name throws a plain string literal, before the stream joins the chain. A file that will
// not open does not throw: the stream only reports it and is still listed.
LogStream::LogStream(const char* name, const char* directory)
{
    if (!name || !*name)
        throw "日志文件名不能为空";
    m_name = name;
    m_directory = DirectoryOf(directory);
    _Open();
    if (IsOpen())
        LogLine(*this) << LogBegin << "日志流被成功打开." << LogEnd;
    else
        platform::PrintText(stdout, "文件写打开失败，日志到文件[" + m_name + "]的功能被关闭\n");

    std::lock_guard<std::mutex> hold(g_streamsLock);
    if (!g_streams)
        g_streams = new RunChain;
    g_streams->Add(this);
}

LogStream::~LogStream()
{
    {
        std::lock_guard<std::mutex> hold(g_streamsLock);
        if (g_streams && g_streams->Remove(this) == 1) {
            delete g_streams;
            g_streams = nullptr;
        }
    }
    LogLine(*this) << LogBegin << "日志流被成功关闭." << LogEnd;
    m_file.close();
}

void LogStream::_Open()
{
    // A folder that cannot be made shows when the file will not open.
    platform::MakeDirectories(m_directory);
    m_path = m_directory + "/" + m_name + ".log";
    // Truncation discards what an earlier run left under the same name.
    m_file.open(platform::ResolvePath(m_path), std::ios::out | std::ios::trunc);
}

void LogStream::BeginLine()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char prefix[32];
    std::snprintf(prefix, sizeof(prefix), "[%02d-%02d %02d:%02d:%02d]", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
    // Stays locked on return, so the same thread must call EndLine. As EndLine clears m_lineOpen
    // before unlocking, finding it set here means that this thread began a second line inside its
    // first.
    m_lock.lock();
    if (m_lineOpen)
        m_file << '\n';
    m_lineOpen = true;
    m_file << prefix;
}

void LogStream::EndLine()
{
    // The flush comes before the unlock, so a finished line is handed to the system before another
    // begins.
    m_file << std::endl;
    m_lineOpen = false;
    m_lock.unlock();
}

LogLine& LogLine::operator<<(LogBeginTag)
{
    *this << LogEnd;
    m_stream->BeginLine();
    m_lineOpen = true;
    return *this;
}

LogLine& LogLine::operator<<(const void* pointer)
{
    char digits[2 * sizeof(void*) + 1];
    std::snprintf(digits, sizeof(digits), "%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)),
                  reinterpret_cast<uintptr_t>(pointer));
    return *this << digits;
}

LogLine& LogLine::operator<<(LogEndTag)
{
    // Only an open line is ended, so a repeated end tag cannot unlock twice.
    if (m_lineOpen) {
        m_lineOpen = false;
        m_stream->EndLine();
    }
    return *this;
}

} // namespace jzr
