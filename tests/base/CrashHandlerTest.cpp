/*
 * Runs the separate probe program, lets it fault and checks what the crash handler leaves behind.
 * RunProbe starts it in the current folder and waits for its end; the report is then read from
 * log/exception2.txt and searched for its header and stack frames. The fault has to happen in a
 * child, since the handler ends the process. The last tests call the naming, signal and path
 * functions directly, with no child. A test that starts the probe needs its own working folder
 * first, because reports are appended.
 */
#include "base/CrashHandler.h"

#include "support/ScopedWorkDir.h"
#include "support/TextLines.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

// Handed to posix_spawn so the probe inherits this process's environment.
extern char** environ;

namespace fs = std::filesystem;
using testsupport::CountOf;
using testsupport::Lines;
using testsupport::ReadFile;
using testsupport::ScopedWorkDir;
using testsupport::WaitFor;
using testsupport::WriteFile;

namespace {

// Runs the probe in the current folder; its exit code, or -2 when it died of a signal.
int RunProbe(const std::string& mode, const std::string& reporter = "")
{
    // By custom the first word is the program itself; the probe reads the mode, the log folder and
    // the optional reporter after it.
    std::vector<std::string> words = {CRASH_PROBE_PATH, mode, "log"};
    if (!reporter.empty())
        words.push_back(reporter);
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so words must not change from here until the
    // spawn. The list has to end with a null pointer.
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting -1. The -3 can't be mistaken for an
    // exit code, which is 0 to 255, nor for the -2 of a signal.
    if (::posix_spawn(&pid, CRASH_PROBE_PATH, nullptr, nullptr, argv.data(), environ) != 0)
        return -3;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Only the low eight bits of an exit code arrive here, so a child that exits with -1 is seen
    // as 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// A reporter that records the arguments it was started with.
std::string MakeReporter()
{
    // Written under another name and then renamed, so a test that sees reporter.args finds it
    // complete.
    WriteFile("reporter.sh", "#!/bin/sh\necho \"$@\" > reporter.tmp && mv reporter.tmp reporter.args\n");
    fs::permissions("reporter.sh", fs::perms::owner_all);
    return fs::absolute("reporter.sh").string();
}

// A frame line "<file>(<line>) : <module> at <function>".
bool HasFrame(const std::string& report, const std::string& module, const std::string& function)
{
    // Compares the end of the line first and then looks at what stands before it, so a file path
    // may itself contain brackets or spaces.
    for (const std::string& line : Lines(report)) {
        const std::string tail = " : " + module + " at " + function;
        if (line.size() <= tail.size() || line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        const std::string head = line.substr(0, line.size() - tail.size());
        const size_t open = head.rfind('(');
        // At least one digit, and nothing but digits, must stand between the last '(' and the
        // closing ')'. For "CrashProbe.cpp(42)" the bracket is at 14, the size is 18 and the first
        // non-digit is at 17, the last character.
        if (open != std::string::npos && head.back() == ')' && open + 2 < head.size() &&
            head.find_first_not_of("0123456789", open + 1) == head.size() - 1)
            return true;
    }
    return false;
}

// The header's faulting address: at least eight uppercase hexadecimal digits.
bool HeaderAddressIsHex(const std::string& report)
{
    const size_t at = report.find(") at 0x");
    const size_t end = report.find("\nThe stack trace: \n");
    // The 7 is the length of ") at 0x". Without the last test, an end mark before the address
    // would make the subtraction below wrap to a huge length.
    if (at == std::string::npos || end == std::string::npos || end < at + 7)
        return false;
    const std::string digits = report.substr(at + 7, end - at - 7);
    return digits.size() >= 8 && digits.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

} // namespace

TEST(CrashHandler, AFaultingChildWritesTheReportStartsTheReporterAndExitsMinusOne)
{
    // The abort code has no name of its own, so its hexadecimal digits stand in the name's place.
    const struct {
        const char* mode;
        const char* header;
        const char* function;
    } kCases[] = {
        {"null", "Access Violation (0xc0000005) at 0x", "probe::WriteThroughNull()"},
        {"overflow", "Stack Overflow (0xc00000fd) at 0x", "probe::Recurse()"},
        {"abort", "40000015 (0x40000015) at 0x", "probe::Abort()"},
        {"divide", "Integer Divide by Zero (0xc0000094) at 0x", "probe::Divide()"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mode);
        // A new folder for each mode, so the report holds this fault alone.
        ScopedWorkDir dir;
        const std::string reporter = MakeReporter();
        // 255 is the exit code -1; a probe killed by the signal itself would give -2.
        EXPECT_EQ(RunProbe(c.mode, reporter), 255);
        const std::string report = ReadFile("log/exception2.txt");
        // rfind with position 0 only tests the start of the text.
        EXPECT_EQ(report.rfind("open exception file ok!\n", 0), 0u) << report;
        EXPECT_NE(report.find(std::string(c.header)), std::string::npos) << report;
        EXPECT_TRUE(HeaderAddressIsHex(report)) << report;
        EXPECT_TRUE(HasFrame(report, "crash_probe", c.function)) << report;
        // The reporter is a process of its own and may still be running after the probe has ended,
        // so its file is waited for.
        ASSERT_TRUE(WaitFor([] { return fs::exists("reporter.args"); }));
        // The report's absolute path is the only argument; echo adds the line end.
        EXPECT_EQ(ReadFile("reporter.args"), fs::absolute("log/exception2.txt").string() + "\n");
    }
}

TEST(CrashHandler, ASecondReportInOneRunAppends)
{
    // One probe run writes a trace and then faults. The opening line must appear once, with the
    // trace ahead of the fault, so the second report neither truncates the file nor opens it anew.
    ScopedWorkDir dir;
    EXPECT_EQ(RunProbe("trace-then-null"), 255) << "no reporter configured: none starts";
    const std::string report = ReadFile("log/exception2.txt");
    EXPECT_EQ(CountOf(report, "open exception file ok!"), 1u) << report;
    const size_t trace = report.find("crash_probe at probe::TraceHere()");
    const size_t fault = report.find("Access Violation (0xc0000005)");
    ASSERT_NE(trace, std::string::npos) << report;
    ASSERT_NE(fault, std::string::npos) << report;
    EXPECT_LT(trace, fault);
    EXPECT_NE(report.find("\n (0) : crash_probe at _start()\n"), std::string::npos) << "a frame without lines";
}

TEST(CrashHandler, FormatDirectives)
{
    ScopedWorkDir dir;
    // The mode returns normally, hence exit code 0. In its format "%%" gives one percent sign, the
    // unknown "%q" and the lone "%" at the end stay as they are, and the next frame's "[" follows
    // at once because no line end is added.
    EXPECT_EQ(RunProbe("format"), 0);
    const std::string report = ReadFile("log/exception2.txt");
    EXPECT_EQ(report.rfind("open exception file ok!\n[%|%q|0|probe::TraceHere()|crash_probe|%[", 0), 0u)
        << report;
}

TEST(CrashHandler, NamesEveryCodeAndUnknownOnesByTheirDigits)
{
    // Unknown codes come out as lower-case hexadecimal without leading zeros, so 0 is just "0".
    const struct {
        uint32_t code;
        const char* name;
    } kCases[] = {
        {0xC0000005, "Access Violation"}, {0xC00000FD, "Stack Overflow"}, {0x80000003, "Breakpoint"},
        {0xE06D7363, "Microsoft C++ Exception"}, {0xE0000001, "e0000001"}, {0, "0"}, {0x40000015, "40000015"},
    };
    for (const auto& c : kCases)
        EXPECT_STREQ(GetExceptionName(c.code).text, c.name);
}

TEST(CrashHandler, SignalsMapToTheirExceptionCodes)
{
    // An invented stack pointer. A fault 64 bytes below it counts as a stack overflow; one a
    // megabyte below, or at address 0, is an access violation. For SIGBUS, SIGFPE, SIGILL and
    // SIGTRAP the signal's own code picks the result.
    const uintptr_t sp = 0x7ffff0000000;
    const struct {
        int signal, siCode;
        uintptr_t address;
        uint32_t code;
    } kCases[] = {
        {SIGSEGV, SEGV_MAPERR, 0, crash::kAccessViolation},
        {SIGSEGV, SEGV_MAPERR, sp - 64, crash::kStackOverflow},
        {SIGSEGV, SEGV_ACCERR, sp - 1024 * 1024, crash::kAccessViolation},
        {SIGBUS, BUS_ADRALN, 8, crash::kDatatypeMisalignment},
        {SIGBUS, BUS_ADRERR, 8, crash::kInPageError},
        {SIGFPE, FPE_INTDIV, 0, crash::kIntDivideByZero},
        {SIGFPE, FPE_FLTDIV, 0, crash::kFltDivideByZero},
        {SIGFPE, FPE_FLTINV, 0, crash::kFltInvalidOperation},
        {SIGILL, ILL_ILLOPC, 0, crash::kIllegalInstruction},
        {SIGILL, ILL_PRVOPC, 0, crash::kPrivInstruction},
        {SIGTRAP, TRAP_BRKPT, 0, crash::kBreakpoint},
        {SIGTRAP, TRAP_TRACE, 0, crash::kSingleStep},
        {SIGABRT, SI_TKILL, 0, crash::kFatalAppExit},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.signal) + "/" + std::to_string(c.siCode));
        EXPECT_EQ(GetSignalExceptionCode(c.signal, c.siCode, c.address, sp), c.code);
    }
}

TEST(CrashHandler, TheCrashFileJoinsTheLogFolderWithOneSeparator)
{
    // A backslash is added only where the folder doesn't already end in a separator; a slash that
    // is there is kept.
    EXPECT_EQ(MakeCrashFilePath("log"), "log\\exception2.txt");
    EXPECT_EQ(MakeCrashFilePath("log/"), "log/exception2.txt");
    EXPECT_EQ(MakeCrashFilePath("log1\\"), "log1\\exception2.txt");
    // D5 5C is one GBK character ending in the code of '\\', not a separator.
    EXPECT_EQ(MakeCrashFilePath("log\xD5\x5C"), "log\xD5\x5C\\exception2.txt");
    EXPECT_EQ(GetStackFrameFormat(), std::string("%f(%l) : %m at %s\n"));
    // With no context there is no stack to walk, and the call says so by returning false.
    EXPECT_FALSE(WriteStackTrace(nullptr, 0, nullptr));
}
