// The whole program on the player's road, against the sample world's gate in
// this process, started as ./run.sh starts it (the binary tables converted
// first, "startgame" and an input script):
// - each scene standing still (login, character selection, creation, the
//   harbour) at the loop's 30 frames a second: the share of one core the
//   program uses meanwhile, headless and in a real window under Xvfb (the
//   goal: at most 10 % in every scene);
// - the time from the program's start to the gate's first answered walk,
//   with the input script waiting only where the forms need it (the goal:
//   at most 3 s).
// With a short benchmark time (as test.sh runs it) each scene stands still
// for less time; the figures then mean little.
#include "GateTour.h"
#include "ScratchFolder.h"

#include "support/ChildProcess.h"
#include "support/GameFolderRun.h"
#include "support/ScopedWorkDir.h"
#include "support/Xvfb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int g_stillFrames = 150;

const char* const kScenes[] = {"login", "select", "create", "world"};

// The road with a still stretch in each scene; the line numbers of the
// still steps come back in `stillLines`.
std::string StillRoad(std::vector<int>& stillLines)
{
    const std::string still = "wait " + std::to_string(g_stillFrames) + "\n";
    const std::string settle = "wait 15\n";
    const std::string parts[] = {
        settle,
        std::string(gamerun::kAccountTyped) + gamerun::kAccountSent + "wait 20\n" + settle,
        "click 302 550\nwait 40\n",
        std::string(gamerun::kCreateSkipper) + "wait 40\nclick 204 550\nwaitlog entermap 60000 harbor\nwait 60\n",
    };
    std::string script;
    stillLines.clear();
    for (const std::string& part : parts) {
        script += part;
        stillLines.push_back(static_cast<int>(std::count(script.begin(), script.end(), '\n')) + 1);
        script += still;
    }
    return script + "quit\n";
}

// From the region form to a click on the harbour's ground; the walk's
// answer is the gate's move of the character. The script waits only where
// the road needs it: the character list, and the harbour keeper's welcome
// page, which comes a moment after the entry and is closed by its "Bye".
const std::string kWalkRoad = std::string(gamerun::kAccountTyped) + gamerun::kAccountSent + R"(click 200 380
wait 2
click 204 550
waitlog entermap 60000 harbor
wait 60
click 287 360
wait 10
click 280 300
waitlog Marin+1001 60000 ===Recieve(Move)
quit
)";
// The frames the walk's script waits of its own (its "wait" steps), with
// the clicks and typed letters of one frame each.
constexpr int kWalkRoadFrames = 2 + 2 + 6 + 6 + 2 + 60 + 10 + 5;

// The processor time so far, in seconds, of the process or thread whose
// /proc/.../stat file this is.
double StatCpuSeconds(const std::string& statFile)
{
    std::ifstream stat(statFile);
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Every thread of a child so far.
double ChildCpuSeconds(pid_t pid) { return StatCpuSeconds("/proc/" + std::to_string(pid) + "/stat"); }

// The child's main thread, whose loop takes the input and draws each frame.
double FrameLoopCpuSeconds(pid_t pid)
{
    const std::string id = std::to_string(pid);
    return StatCpuSeconds("/proc/" + id + "/task/" + id + "/stat");
}

bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

// Waits until the program's log of the channel holds the text, or it ended.
bool WaitForLog(pid_t pid, const std::string& channel, const std::string& text)
{
    const Clock::time_point deadline = Clock::now() + gamerun::kStartDeadline;
    while (Clock::now() < deadline && Alive(pid)) {
        if (gamerun::Holds(gamerun::RunLog(channel), text))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// A prepared copy of the game folder and the gate for one run.
struct RoadRun {
    RoadRun() : folder("RoadBench", {}), copied((gamerun::CopyGameFolder(), true))
    {
        prepared = gamerun::PrepareSampleWorldRun(gate.gate->Port());
    }
    benchsupport::ScratchFolder folder;
    // The gate reads the packet scrambler's scripts in the game folder.
    bool copied;
    gamerun::SampleGate gate;
    bool prepared = false;
};

// False, with the benchmark's error, when the run's game folder could not
// be prepared.
bool Prepared(benchmark::State& state, const RoadRun& run)
{
    if (!run.prepared)
        state.SkipWithError("the game folder could not be prepared");
    return run.prepared;
}

pid_t StartProgram(const testsupport::Xvfb* server, const char* script)
{
    std::vector<std::string> environment = gamerun::kHeadless;
    if (server)
        environment = {"DISPLAY=" + server->Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                       "ASAN_OPTIONS=detect_leaks=0"};
    return testsupport::StartChild(GIX_PROGRAM, {"startgame", std::string("input:") + script}, environment,
                                   "gix.out");
}

void BM_StillScenes(benchmark::State& state)
{
    const bool window = state.range(0) != 0;
    for (auto _ : state) {
        RoadRun run;
        if (!Prepared(state, run))
            break;
        std::unique_ptr<testsupport::Xvfb> server;
        if (window) {
            // Without Xvfb (Debian package xvfb) there is no window to measure.
            const std::string xvfb = testsupport::FindProgram("Xvfb");
            if (xvfb.empty())
                continue;
            server = std::make_unique<testsupport::Xvfb>(xvfb, "800x600x24");
            if (server->Display().empty()) {
                state.SkipWithError("Xvfb gave no display");
                break;
            }
        }
        std::vector<int> lines;
        std::ofstream("still.txt") << StillRoad(lines);
        const pid_t pid = StartProgram(server.get(), "still.txt");
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!WaitForLog(pid, "input", "line " + std::to_string(lines[i]) + "\n"))
                break;
            const double cpu = ChildCpuSeconds(pid);
            const Clock::time_point start = Clock::now();
            if (!WaitForLog(pid, "input", "line " + std::to_string(lines[i] + 1) + "\n"))
                break;
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            state.counters[std::string(kScenes[i]) + "_cpu_percent"] = 100.0 * (ChildCpuSeconds(pid) - cpu) / wall;
        }
        const int code = testsupport::WaitChild(pid, gamerun::kStartDeadline);
        if (code != 0 || state.counters.size() != lines.size())
            state.SkipWithError(("the road did not reach its end: " + gamerun::RunLog("input")).c_str());
    }
}
BENCHMARK(BM_StillScenes)->ArgName("window")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Into the harbour, the welcome page closed by its "Bye", then ten seconds
// standing still: the whole process's share of a core (what a player's task
// manager shows) beside the frame loop's own (the main thread), the rest
// being the drawing workers, the transport's, the sound's and the frame
// pacer's threads.
void BM_HarbourAfterBye(benchmark::State& state)
{
    for (auto _ : state) {
        RoadRun run;
        if (!Prepared(state, run))
            break;
        const std::string script = gamerun::kLoginRoad + "click 286 358\nwait 30\nwait " +
                                   std::to_string(g_stillFrames * 2) + "\nquit\n";
        const int stillLine = static_cast<int>(std::count(script.begin(), script.end(), '\n')) - 1;
        std::ofstream("harbour.txt") << script;
        const pid_t pid = StartProgram(nullptr, "harbour.txt");
        bool measured = false;
        if (WaitForLog(pid, "input", "line " + std::to_string(stillLine) + "\n")) {
            const double process = ChildCpuSeconds(pid);
            const double frameLoop = FrameLoopCpuSeconds(pid);
            const Clock::time_point start = Clock::now();
            if (WaitForLog(pid, "input", "line " + std::to_string(stillLine + 1) + "\n")) {
                const double wall = std::chrono::duration<double>(Clock::now() - start).count();
                const double processShare = 100.0 * (ChildCpuSeconds(pid) - process) / wall;
                const double frameLoopShare = 100.0 * (FrameLoopCpuSeconds(pid) - frameLoop) / wall;
                state.counters["process_cpu_percent"] = processShare;
                state.counters["frame_loop_cpu_percent"] = frameLoopShare;
                state.counters["other_threads_cpu_percent"] = processShare - frameLoopShare;
                measured = true;
            }
        }
        const int code = testsupport::WaitChild(pid, gamerun::kStartDeadline);
        if (code != 0 || !measured)
            state.SkipWithError(("the harbour's still stretch was not measured whole: " + gamerun::RunLog("input")).c_str());
    }
}
BENCHMARK(BM_HarbourAfterBye)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_StartToWalk(benchmark::State& state)
{
    for (auto _ : state) {
        RoadRun run;
        if (!Prepared(state, run))
            break;
        std::ofstream("walk.txt") << kWalkRoad;
        const Clock::time_point start = Clock::now();
        const pid_t pid = StartProgram(nullptr, "walk.txt");
        const bool walked = WaitForLog(pid, "marin+1001", "===Recieve(Move)");
        state.counters["start_to_walk_s"] = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["script_frames_s"] = kWalkRoadFrames / 30.0;
        const int code = testsupport::WaitChild(pid, gamerun::kStartDeadline);
        if (!walked || code != 0)
            state.SkipWithError(("the walk was not answered: " + gamerun::RunLog("input")).c_str());
    }
}
BENCHMARK(BM_StartToWalk)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // A short benchmark time (test.sh's run of every benchmark) keeps each
    // scene still for a second instead of five.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0 && std::atof(argv[i] + 21) < 0.5)
            g_stillFrames = 30;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
