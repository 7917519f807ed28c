// The whole program, as a player starts it: the game folder converted to
// binary tables, then a headless run that reaches its main loop and ends as a
// closed window ends it; and a start without "startgame".
#include "base/StringSet.h"

#include "support/GameFolderRun.h"

#include "support/ChildProcess.h"
#include "support/ScopedWorkDir.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using gamerun::CopyGameFolder;
using gamerun::Holds;
using gamerun::kHeadless;
using gamerun::kStartDeadline;
using gamerun::RemoveRunLogs;
using gamerun::RunLog;
using gamerun::RunToTheEnd;

namespace {

constexpr std::chrono::seconds kIdleRun(2);

} // namespace

TEST(GixProgram, RunsHeadlessFromACopyOfTheGameFolderAndEndsCleanly)
{
    const testsupport::ScopedWorkDir dir;
    CopyGameFolder();
    ASSERT_EQ(RunToTheEnd({"startgame", "table_bin"}), 0) << testsupport::ReadFile("gix.out");
    ASSERT_TRUE(std::filesystem::exists("scripts/table/iteminfo.bin"));
    // The table run's logs must not be read for the next run's.
    RemoveRunLogs();

    const pid_t gix = testsupport::StartChild(GIX_PROGRAM, {"startgame"}, kHeadless, "gix.out");
    ASSERT_GT(gix, 0);
    // The pacer thread starts with the main loop, which follows the start-up.
    const bool looping = testsupport::WaitFor(
        [] { return Holds(RunLog("threadid"), "_SleepThreadProc") && Holds(RunLog("init"), "init use time = "); },
        kStartDeadline);
    // The loop idles a while, as before a player's first input; nothing here
    // waits on that time. Then the interrupt, which is what a closed window
    // is to the headless program.
    if (looping)
        std::this_thread::sleep_for(kIdleRun);
    kill(gix, SIGINT);
    EXPECT_EQ(testsupport::WaitChild(gix, kStartDeadline), 0) << testsupport::ReadFile("gix.out");
    ASSERT_TRUE(looping) << testsupport::ReadFile("gix.out");

    EXPECT_TRUE(Holds(RunLog("init"), "init use time = "));
    const std::string tables = RunLog("table");
    EXPECT_TRUE(Holds(tables, "from bin: loaded"));
    EXPECT_FALSE(Holds(tables, "from bin: failed")) << tables;
    EXPECT_TRUE(Holds(RunLog("end"), "NetIF release end"));
    EXPECT_TRUE(Holds(RunLog("exit"), "[MSG]CExitTest"));
    EXPECT_EQ(RunLog("error"), "");
    EXPECT_FALSE(Holds(testsupport::ReadFile("gix.out"), "cannot be written"));
}

TEST(GixProgram, WithoutStartGameEndsAtOnceWithCodeZero)
{
    const testsupport::ScopedWorkDir dir;
    CopyGameFolder();
    EXPECT_EQ(RunToTheEnd({}), 0) << testsupport::ReadFile("gix.out");
    StringSet texts;
    ASSERT_TRUE(texts.LoadTxt(StringSet::kTxtPath));
    EXPECT_TRUE(Holds(RunLog("error"), texts.GetString(190)));
    EXPECT_TRUE(Holds(RunLog("exit"), "[MSG]CExitTest"));
}

// A second copy started while the first runs reads the same settings file
// before either knows its log folder. Each copy's mistakes land once in its
// own folder's init log, beside that run's later lines, and the fresh start
// of the folder's files at start-up does not wipe them.
TEST(GixProgram, EachRunningCopyKeepsTheMistakesOfTheSettingsInItsOwnInitLog)
{
    const testsupport::ScopedWorkDir dir;
    CopyGameFolder();
    std::ofstream("scripts/gix.cfg", std::ios::app) << "\nmusic = off\nconsle = 1\nMaxChaNum = lots\nno value\n";
    std::ofstream("quit.txt") << "waitlog init 60000 init use time\nquit\n";
    const pid_t first = testsupport::StartChild(GIX_PROGRAM, {"startgame"}, kHeadless, "first.out");
    ASSERT_GT(first, 0);
    const bool firstLooping =
        testsupport::WaitFor([] { return Holds(RunLog("init"), "init use time = "); }, kStartDeadline);
    EXPECT_EQ(RunToTheEnd({"startgame", "input:quit.txt"}), 0) << testsupport::ReadFile("gix.out");
    kill(first, SIGINT);
    EXPECT_EQ(testsupport::WaitChild(first, kStartDeadline), 0) << testsupport::ReadFile("first.out");
    ASSERT_TRUE(firstLooping) << testsupport::ReadFile("first.out");

    const char* kMistakes[] = {"[music] = off is not a whole number",
                               "unknown key [consle]", "[MaxChaNum] = lots is no pool size",
                               "not a key, '=' and a value"};
    int folders = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(".")) {
        const std::string init = testsupport::ReadFile(entry.path().string() + "/init.log");
        if (!entry.is_directory() || init.empty())
            continue;
        SCOPED_TRACE(entry.path().string());
        ++folders;
        const size_t started = init.find("init use time = ");
        EXPECT_NE(started, std::string::npos) << init;
        for (const char* mistake : kMistakes) {
            EXPECT_LT(init.find(mistake), started) << init;
            EXPECT_EQ(init.find(mistake), init.rfind(mistake)) << "once: " << init;
        }
    }
    EXPECT_EQ(folders, 2);
}

// The console's "exit 3" in the running program, which built its GUI in its
// own start order: the process ends with that code and without a crash
// report or a sanitizer's finding.
TEST(GixProgram, TheConsolesExitEndsTheProgramWithItsCode)
{
    const testsupport::ScopedWorkDir dir;
    CopyGameFolder();
    std::ofstream("scripts/gix.cfg", std::ios::app) << "\nconsole = 1\n";
    std::ofstream("exit.txt") << "waitlog init 60000 init use time\nkey Backquote\ntype exit 3\nkey Return\n"
                                 "wait 100\nquit\n";
    EXPECT_EQ(RunToTheEnd({"startgame", "input:exit.txt"}), 3) << testsupport::ReadFile("gix.out");
    EXPECT_FALSE(std::filesystem::exists("log/exception2.txt"));
    EXPECT_FALSE(Holds(testsupport::ReadFile("gix.out"), "Sanitizer")) << testsupport::ReadFile("gix.out");
}

// A game window that misses a control ends the start-up: the manager's
// failure on "gui", then the GUI's and the engine's texts on "init".
TEST(GixProgram, AMissingControlOfAGameWindowEndsTheStart)
{
    const testsupport::ScopedWorkDir dir;
    CopyGameFolder();
    const std::string forms = "scripts/lua/forms/item.tlu";
    std::string text = testsupport::ReadFile(forms);
    const size_t at = text.find("\"grdItem\"");
    ASSERT_NE(at, std::string::npos);
    testsupport::WriteFile(forms, text.replace(at, 9, "\"grdGone\""));
    RunToTheEnd({"startgame"});
    StringSet texts;
    ASSERT_TRUE(texts.LoadTxt(StringSet::kTxtPath));
    EXPECT_TRUE(Holds(RunLog("gui"), "[MSG][GUI::CEquipMgr] Init failed")) << RunLog("gui");
    const std::string init = RunLog("init");
    EXPECT_TRUE(Holds(init, texts.GetString(69))) << init;
    EXPECT_TRUE(Holds(init, texts.GetString(191))) << init;
    EXPECT_FALSE(Holds(init, "init use time = ")) << "the main loop never started";
}

// Tables cut short (an interrupted copy) are named once, at start, in one
// box the player can read; the game still starts.
TEST(GixProgram, DamagedTablesAreNamedOnceAtStart)
{
    const testsupport::ScopedWorkDir dir;
    CopyGameFolder();
    ASSERT_EQ(RunToTheEnd({"startgame", "table_bin"}), 0) << testsupport::ReadFile("gix.out");
    RemoveRunLogs();
    for (const char* table : {"scripts/table/iteminfo.bin", "scripts/table/Characterinfo.bin"}) {
        const std::string bytes = testsupport::ReadFile(table);
        testsupport::WriteFile(table, bytes.substr(0, bytes.size() / 2 + 1));
    }
    std::ofstream("start.txt") << "waitlog init 60000 init use time\nquit\n";
    EXPECT_EQ(RunToTheEnd({"startgame", "input:start.txt"}), 0) << testsupport::ReadFile("gix.out");
    const std::string boxes = RunLog("msgbox");
    const std::string title = "[Damaged game data] Some game data could not be read whole";
    EXPECT_NE(boxes.find(title), std::string::npos) << boxes;
    EXPECT_EQ(boxes.find(title), boxes.rfind(title)) << "one box names them all";
    EXPECT_TRUE(Holds(boxes, "- scripts/table/iteminfo.bin is cut short after record")) << boxes;
    EXPECT_TRUE(Holds(boxes, "- scripts/table/Characterinfo.bin is cut short after record")) << boxes;
}

// A game folder on a read-only mount (a user and mount namespace of the
// test's own, since the permission bits do not stop a superuser): the
// program names it once, at start, and plays on.
TEST(GixProgram, AGameFolderThatCannotBeWrittenIsNamedOnceAtStart)
{
    const testsupport::ScopedWorkDir dir;
    CopyGameFolder();
    ASSERT_EQ(RunToTheEnd({"startgame", "table_bin"}), 0) << testsupport::ReadFile("gix.out");
    RemoveRunLogs();
    std::ofstream("start.txt") << "wait 500\nquit\n";
    const std::string readOnly = "mount --bind . . && mount -o remount,bind,ro . && cd \"$PWD\" && ";
    if (testsupport::WaitChild(testsupport::StartChild("/usr/bin/unshare", {"-rm", "sh", "-c", readOnly + "true"},
                                                       {}, "probe.out")) != 0)
        GTEST_SKIP() << "no read-only mount here: " << testsupport::ReadFile("probe.out");
    const std::string run = readOnly + "! touch unwritten && exec " GIX_PROGRAM " startgame input:start.txt";
    const pid_t gix = testsupport::StartChild("/usr/bin/unshare", {"-rm", "sh", "-c", run}, kHeadless, "gix.out");
    EXPECT_EQ(testsupport::WaitChild(gix, kStartDeadline), 0) << testsupport::ReadFile("gix.out");
    const std::string out = testsupport::ReadFile("gix.out");
    const std::string named = "gix: The game folder " + std::filesystem::current_path().string() + " cannot be written";
    EXPECT_NE(out.find(named), std::string::npos) << out;
    EXPECT_EQ(out.find(named), out.rfind(named)) << "named once";
    EXPECT_FALSE(std::filesystem::exists("log")) << "the folder was written";
}
