// The whole program, as a player starts it: the game folder converted to
// binary tables, then a headless run that reaches its main loop and ends as a
// closed window ends it; and a start without "startgame".
#include "base/StringSet.h"

#include "support/ChildProcess.h"
#include "support/ScopedWorkDir.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::seconds kStartDeadline(120);
constexpr std::chrono::seconds kIdleRun(2);
const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

// Removes the log folders of earlier runs, so the next run's are the only ones.
void RemoveRunLogs()
{
    std::vector<fs::path> logs;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        if (entry.is_directory() && entry.path().filename().string().rfind("log", 0) == 0)
            logs.push_back(entry.path());
    for (const fs::path& log : logs)
        fs::remove_all(log);
}

// A copy of the project's game folder without what earlier runs left in it.
void CopyGameFolder()
{
    fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata", ".", fs::copy_options::recursive);
    RemoveRunLogs();
    for (const fs::directory_entry& entry : fs::directory_iterator("scripts/table"))
        if (entry.path().extension() == ".bin")
            fs::remove(entry.path());
}

int RunToTheEnd(const std::vector<std::string>& args)
{
    return testsupport::WaitChild(testsupport::StartChild(GIX_PROGRAM, args, kHeadless, "gix.out"), kStartDeadline);
}

// The text of a log channel of the run. The first copy of the program logs
// to "log", further copies running at the same time to "log1", "log2", ...;
// a further copy writes its first lines to "log" before it knows its number,
// so the channel's text is gathered from every log folder.
std::string RunLog(const std::string& channel)
{
    std::string text;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        const std::string path = entry.path().string() + "/" + channel + ".log";
        if (entry.is_directory() && entry.path().filename().string().rfind("log", 0) == 0 && fs::exists(path))
            text += testsupport::ReadFile(path);
    }
    return text;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(GixProgram, RunsHeadlessFromACopyOfTheGameFolderAndEndsCleanly)
{
    const testsupport::ScopedWorkDir dir;
    CopyGameFolder();
    ASSERT_EQ(RunToTheEnd({"startgame", "table_bin"}), 0) << testsupport::ReadFile("gix.out");
    ASSERT_TRUE(fs::exists("scripts/table/iteminfo.bin"));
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
