/*
 * Checks log streams by writing through short-lived line writers and reading the files back. A
 * stream writes a line of its own on opening and another on closing, so the expected line counts
 * include the opening line, and the closing one only where the stream is gone before the file is
 * read. The last part swaps the process's standard output for a pseudo terminal or a pipe, to see
 * what a stream reports when its file cannot be opened.
 */
#include "jzr/LogStream.h"

#include "support/ScopedWorkDir.h"
#include "support/TextLines.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <fstream>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using jzr::LogBegin;
using jzr::LogEnd;
using jzr::LogLine;
using jzr::LogStream;
using testsupport::Lines;
using testsupport::ReadFile;

namespace {

bool IsDirectory(const char* path)
{
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The text behind the "[MM-DD hh:mm:ss]" stamp of a line.
std::string TextOf(const std::string& line)
{
    // A '0' in the shape stands for any digit and other characters must match exactly. A line
    // without the stamp comes back marked, so the comparison fails and shows it.
    const char* kShape = "[00-00 00:00:00]";
    bool stamped = line.size() >= 16;
    for (size_t i = 0; stamped && i < 16; ++i)
        stamped = kShape[i] == '0' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0 : line[i] == kShape[i];
    return stamped ? line.substr(16) : "<unstamped: " + line + ">";
}

} // namespace

// Other test processes share the working folder and restart comm.log, so
// its contents are checked on streams of their own names below.
TEST(LogStream, TheCommLogIsOpenFromTheStart)
{
    EXPECT_TRUE(jzr::g_commLog.IsOpen());
    EXPECT_EQ(jzr::g_commLog.GetPath(), "logfile/log/comm.log");
}

TEST(LogStream, DirectoryTextsMapUnderLogfile)
{
    // Null and empty both mean the "log" folder. A leading slash or backslash is kept as the
    // separator, and a text without one gets a slash.
    const struct { const char* directory; const char* path; } kCases[] = {
        {"", "logfile/log/dirtest.log"},
        {nullptr, "logfile/log/dirtest.log"},
        {"/net", "logfile/net/dirtest.log"},
        {"\\win", "logfile\\win/dirtest.log"},
        {"a/b", "logfile/a/b/dirtest.log"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        LogStream stream("dirtest", c.directory);
        EXPECT_TRUE(stream.IsOpen());
        EXPECT_EQ(stream.GetPath(), c.path);
    }
    EXPECT_TRUE(IsDirectory("logfile/a"));
    EXPECT_TRUE(IsDirectory("logfile/a/b"));
}

// D5 5C is one GBK character whose second byte is the code of '\\'.
TEST(LogStream, AFolderNameWithATrailByte5CIsOneFolder)
{
    // The hex escape ends at 'n' only because that is no hex digit; a name going on with a to f or
    // 0 to 9 would be absorbed into it.
    LogStream stream("dirtest", "gbk\xD5\x5Cname");
    EXPECT_TRUE(stream.IsOpen());
    EXPECT_TRUE(IsDirectory("logfile/gbk\xD5\x5Cname"));
    EXPECT_FALSE(IsDirectory("logfile/gbk\xD5")) << "the name was cut at its trail byte";
}

TEST(LogStream, EmptyNameThrowsItsText)
{
    // What is thrown is a plain character pointer, so a handler for std::exception would not catch
    // it.
    try {
        LogStream stream("", "log");
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "日志文件名不能为空");
    }
}

TEST(LogStream, EachStartTruncatesAndTheCloseLineEndsTheFile)
{
    {
        LogStream stream("again", "log");
        LogLine(stream) << LogBegin << "first run " << 1 << LogEnd;
    }
    {
        LogStream stream("again", "log");
        LogLine(stream) << LogBegin << "second run" << LogEnd;
    }
    const auto lines = Lines(ReadFile("logfile/log/again.log"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(TextOf(lines[0]), "日志流被成功打开.");
    EXPECT_EQ(TextOf(lines[1]), "second run");
    EXPECT_EQ(TextOf(lines[2]), "日志流被成功关闭.");
}

TEST(LogStream, AWriterDroppedMidLineEndsItAndFreesTheStream)
{
    LogStream stream("midline", "log");
    {
        LogLine line(stream);
        line << LogBegin << "cut short";
    }
    // Written from a second thread, since a hold left behind by the first writer need not stop its
    // own thread.
    std::thread other([&] { LogLine(stream) << LogBegin << "from another thread" << LogEnd; });
    other.join();
    // The stream is still open, so the lines must have reached the file already and there is no
    // closing line yet.
    const auto lines = Lines(ReadFile("logfile/log/midline.log"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(TextOf(lines[1]), "cut short");
    EXPECT_EQ(TextOf(lines[2]), "from another thread");
}

TEST(LogStream, ASecondBeginOnOneWriterEndsTheFirstLine)
{
    LogStream stream("twice", "log");
    {
        LogLine line(stream);
        line << LogBegin << "one" << LogBegin << "two" << LogEnd;
    }
    const auto lines = Lines(ReadFile("logfile/log/twice.log"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(TextOf(lines[1]), "one");
    EXPECT_EQ(TextOf(lines[2]), "two");
}

// The library's texts write "0x" in front of a pointer themselves.
TEST(LogStream, PointersAreWrittenAsDigitsWithoutAPrefix)
{
    LogStream stream("pointers", "log");
    LogLine(stream) << LogBegin << "this=0x" << reinterpret_cast<const void*>(uintptr_t{0xAB12}) << " m_p=" << 3
                    << LogEnd;
    const auto lines = Lines(ReadFile("logfile/log/pointers.log"));
    ASSERT_EQ(lines.size(), 2u);
    // The digits are upper case and padded to the full pointer width: with 8-byte pointers, 12
    // zeros come before AB12.
    EXPECT_EQ(TextOf(lines[1]), "this=0x" + std::string(2 * sizeof(void*) - 4, '0') + "AB12 m_p=3");
}

TEST(LogStream, LinesFromManyThreadsNeverInterleave)
{
    LogStream stream("threads", "log");
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&stream, t] {
            for (int i = 0; i < 200; ++i)
                LogLine(stream) << LogBegin << "writer " << t << " line " << i << " end" << LogEnd;
        });
    for (auto& w : writers)
        w.join();
    const auto lines = Lines(ReadFile("logfile/log/threads.log"));
    // 4 writers times 200 lines, plus the opening line.
    ASSERT_EQ(lines.size(), 801u);
    for (size_t i = 1; i < lines.size(); ++i) {
        int writer = -1, number = -1, consumed = 0;
        const std::string text = TextOf(lines[i]);
        // %n is not counted in the result, hence 2. If " end" is missing, `consumed` stays 0, and
        // text after it makes the line longer than `consumed`; both fail the next check.
        ASSERT_EQ(std::sscanf(text.c_str(), "writer %d line %d end%n", &writer, &number, &consumed), 2) << lines[i];
        ASSERT_EQ(static_cast<size_t>(consumed), text.size()) << lines[i];
    }
}

namespace {

// The standard output led into a pseudo terminal (or a pipe) while a test
// runs; what arrived at the other end is read back.
class StdoutTaken {
public:
    explicit StdoutTaken(bool terminal)
    {
        // Text buffered so far belongs to the real output and must leave before the descriptor is
        // switched.
        std::fflush(stdout);
        int other = -1;
        if (terminal) {
            m_reader = posix_openpt(O_RDWR | O_NOCTTY);
            EXPECT_GE(m_reader, 0);
            EXPECT_EQ(grantpt(m_reader), 0);
            EXPECT_EQ(unlockpt(m_reader), 0);
            other = open(ptsname(m_reader), O_RDWR | O_NOCTTY);
            // Without raw mode the terminal would turn "\n" into "\r\n" on output, and the
            // expected lines would not match.
            termios raw{};
            tcgetattr(other, &raw);
            cfmakeraw(&raw);
            tcsetattr(other, TCSANOW, &raw);
        } else {
            int ends[2] = {-1, -1};
            EXPECT_EQ(pipe(ends), 0);
            m_reader = ends[0];
            other = ends[1];
        }
        m_saved = dup(STDOUT_FILENO);
        dup2(other, STDOUT_FILENO);
        // Descriptor 1 now refers to the same end, so the extra one is not needed.
        close(other);
    }
    ~StdoutTaken()
    {
        // Flushed while the substitute is still in place, so nothing written during the test
        // spills into the restored output.
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        close(m_reader);
    }
    StdoutTaken(const StdoutTaken&) = delete;
    StdoutTaken& operator=(const StdoutTaken&) = delete;

    // What arrived, up to the first line end.
    std::string Line()
    {
        std::string got;
        // A message that never comes gives a short or empty text after ten seconds instead of a
        // hang. Stdout is not flushed here, so the writer must have done that itself.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (got.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{m_reader, POLLIN, 0};
            char buffer[256];
            if (poll(&ready, 1, 100) == 1) {
                const ssize_t n = read(m_reader, buffer, sizeof(buffer));
                if (n <= 0)
                    break;
                got.append(buffer, size_t(n));
            }
        }
        return got;
    }

private:
    int m_reader = -1;
    int m_saved = -1;
};

// The u8 literals keep the expected bytes UTF-8 whatever encoding the program's plain literals
// use.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

} // namespace

// A log that cannot be opened says so on the standard output: in the
// encoding of the user's locale on a terminal, in the program's own bytes
// into a file or a pipe.
TEST(LogStream, AStreamThatCannotOpenSaysSoInTheTerminalsEncoding)
{
    std::filesystem::create_directories("logfile");
    // A regular file under this name keeps the folder "logfile/blocked/log" from being created, so
    // the stream cannot open.
    std::ofstream("logfile/blocked") << "a file where the folder would be";
    const char* keptLocale = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer from getenv; afterwards the pointer only
    // tells whether the variable was set.
    const std::string kept = keptLocale ? keptLocale : "";
    // In the "C" locale each Chinese character becomes one '?', giving runs of 7, 5 and 6, and the
    // wide comma becomes a plain one.
    const struct {
        const char* locale;
        bool terminal;
        std::string line;
    } kCases[] = {
        {"C.UTF-8", true, Utf8(u8"文件写打开失败，日志到文件[shut]的功能被关闭\n")},
        {"en_GB.UTF-8", true, Utf8(u8"文件写打开失败，日志到文件[shut]的功能被关闭\n")},
        {"C", true, "???????,?????[shut]??????\n"},
        {"C.UTF-8", false, "文件写打开失败，日志到文件[shut]的功能被关闭\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.locale) + (c.terminal ? " terminal" : " pipe"));
        setenv("LC_ALL", c.locale, 1);
        // The test's own reports go to the standard output too: checked once it is back.
        bool opened = true;
        std::string line;
        {
            StdoutTaken out(c.terminal);
            // The temporary stream is gone at the end of this statement, before the line is read.
            opened = LogStream("shut", "blocked/log").IsOpen();
            line = out.Line();
        }
        EXPECT_FALSE(opened);
        EXPECT_EQ(line, c.line);
    }
    // An unset variable is removed again, since setting it to an empty text would not restore the
    // same environment.
    if (keptLocale)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
}
