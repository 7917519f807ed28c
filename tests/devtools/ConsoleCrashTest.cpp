/*
 * Runs the throw, th1 and th2 words in a child process, because they write crash reports and two
 * of them end the program. The child arms the crash handler itself, which leaves the test process
 * without it. The parent then judges the exit code, the report file and the arguments the reporter
 * recorded.
 */
#include "ConsoleFixture.h"

#include "base/CrashHandler.h"
#include "base/StringSet.h"

#include "support/ScopedWorkDir.h"
#include "support/TextLines.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A reporter that records the arguments it was started with.
std::string MakeReporter()
{
    // Written under another name and then renamed, so reporter.args is complete as soon as it
    // exists.
    testsupport::WriteFile("reporter.sh", "#!/bin/sh\necho \"$@\" > reporter.tmp && mv reporter.tmp reporter.args\n");
    fs::permissions("reporter.sh", fs::perms::owner_all);
    return fs::absolute("reporter.sh").string();
}

void ArmCrashHandler(const std::string& reporter)
{
    SetCrashReportDir("crash");
    SetCrashReporter(reporter.c_str());
    InstallCrashHandler();
}

TEST_F(ConsoleTest, ThrowWritesTheCrashReportStartsTheReporterAndGoesOn)
{
    // A plain fork keeps the child in this work folder, where the parent later finds its files.
    GTEST_FLAG_SET(death_test_style, "fast");
    fs::create_directories("crash");
    const std::string reporter = MakeReporter();
    EXPECT_EXIT(
        {
            ArmCrashHandler(reporter);
            const bool replied = Command("throw") == Text(120);
            // Without the static destructors: the fixture's scene is still current.
            ::_exit(replied ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
    const std::string report = testsupport::ReadFile("crash/exception2.txt");
    EXPECT_NE(report.find(" : "), std::string::npos) << report;
    EXPECT_NE(report.find("WriteCrashReport"), std::string::npos) << "the trace starts in the command";
    // The reporter is a process of its own and may finish after the child has ended.
    ASSERT_TRUE(testsupport::WaitFor([] { return fs::exists("reporter.args"); }));
    EXPECT_NE(testsupport::ReadFile("reporter.args").find("exception2.txt"), std::string::npos);
}

TEST_F(ConsoleTest, Th1AndTh2EndTheProgramThroughTheCrashHandler)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    fs::create_directories("crash");
    for (const char* line : {"th1", "th2"}) {
        SCOPED_TRACE(line);
        EXPECT_EXIT(
            {
                ArmCrashHandler("");
                Command(line);
            },
            ::testing::ExitedWithCode(255), "");
    }
    EXPECT_TRUE(fs::exists("crash/exception2.txt"));
}

} // namespace
