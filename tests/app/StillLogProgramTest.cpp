// The whole program at the test gate, the player standing still in the
// harbour: the logs grow only by what happens (a packet from the gate),
// never by a line per frame.
#include "GateTour.h"

#include "support/ChildProcess.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;
using gamerun::Holds;
using gamerun::RunLog;

namespace {

// Five seconds at the loop's 30 frames a second.
constexpr int kStillFrames = 150;
// What happens meanwhile (a packet from the gate) may write a line or two;
// a line a frame writes 150, or with its repeats left out at least ten and
// the note that they were.
constexpr long kEventLines = 5;

// Every channel's text so far, from every log folder of the run.
std::map<std::string, std::string> AllLogs()
{
    std::map<std::string, std::string> logs;
    for (const fs::directory_entry& folder : fs::directory_iterator("."))
        if (folder.is_directory() && folder.path().filename().string().rfind("log", 0) == 0)
            for (const fs::directory_entry& file : fs::directory_iterator(folder.path()))
                if (file.path().extension() == ".log")
                    logs[file.path().stem().string()] += testsupport::ReadFile(file.path().string());
    return logs;
}

// What each channel but the input script's own gained between the two.
std::map<std::string, std::string> LinesAdded(const std::map<std::string, std::string>& before,
                                              const std::map<std::string, std::string>& after)
{
    std::map<std::string, std::string> added;
    for (const auto& [channel, text] : after) {
        const auto earlier = before.find(channel);
        const size_t from = earlier == before.end() ? 0 : std::min(earlier->second.size(), text.size());
        if (channel != "input" && from < text.size())
            added[channel] = text.substr(from);
    }
    return added;
}

class StillLogProgram : public gamerun::GateTourProgram {};

} // namespace

TEST_F(StillLogProgram, StandingStillInTheHarbourWritesNoLineAFrame)
{
    const std::string road = gamerun::kLoginRoad;
    const int stillLine = int(std::count(road.begin(), road.end(), '\n')) + 1;
    // The still stretch ends where the next wait begins, before the quit.
    PrepareRun(road + "wait " + std::to_string(kStillFrames) + "\nwait 30\nquit\n");
    if (HasFatalFailure())
        return;
    const pid_t gix = testsupport::StartChild(GIX_PROGRAM, {"startgame", "input:tour.txt"}, gamerun::kHeadless,
                                              "gix.out");
    ASSERT_GT(gix, 0);
    const auto reached = [](int line) {
        return testsupport::WaitFor(
            [line] { return Holds(RunLog("input"), "line " + std::to_string(line) + "\n"); },
            gamerun::kStartDeadline);
    };
    const bool still = reached(stillLine);
    const std::map<std::string, std::string> before = AllLogs();
    const bool moved = still && reached(stillLine + 1);
    const std::map<std::string, std::string> after = AllLogs();
    EXPECT_EQ(testsupport::WaitChild(gix, gamerun::kStartDeadline), 0) << testsupport::ReadFile("gix.out");
    ASSERT_TRUE(still && moved) << RunLog("input");
    for (const auto& [channel, text] : LinesAdded(before, after)) {
        EXPECT_LE(std::count(text.begin(), text.end(), '\n'), kEventLines) << channel << ":\n" << text;
        EXPECT_FALSE(Holds(text, "left out of this log")) << channel << ":\n" << text;
    }
}
