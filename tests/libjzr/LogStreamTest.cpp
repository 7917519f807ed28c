#include "jzr/LogStream.h"

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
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

namespace {

std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool IsDirectory(const char* path)
{
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The text behind the "[MM-DD hh:mm:ss]" stamp of a line.
std::string TextOf(const std::string& line)
{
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

TEST(LogStream, EmptyNameThrowsItsText)
{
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
    const auto lines = ReadLines("logfile/log/again.log");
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
    std::thread other([&] { LogLine(stream) << LogBegin << "from another thread" << LogEnd; });
    other.join();
    const auto lines = ReadLines("logfile/log/midline.log");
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
    const auto lines = ReadLines("logfile/log/twice.log");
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
    const auto lines = ReadLines("logfile/log/pointers.log");
    ASSERT_EQ(lines.size(), 2u);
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
    const auto lines = ReadLines("logfile/log/threads.log");
    ASSERT_EQ(lines.size(), 801u);
    for (size_t i = 1; i < lines.size(); ++i) {
        int writer = -1, number = -1, consumed = 0;
        const std::string text = TextOf(lines[i]);
        ASSERT_EQ(std::sscanf(text.c_str(), "writer %d line %d end%n", &writer, &number, &consumed), 2) << lines[i];
        ASSERT_EQ(static_cast<size_t>(consumed), text.size()) << lines[i];
    }
}
