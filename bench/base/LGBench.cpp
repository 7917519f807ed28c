// Log lines per second through LG, against the plain stdio loop it is built on.
// Each run counts the lines that reached its file: a run that wrote nothing
// (a missing folder, say) measures nothing and reports an error.
#include "base/LG.h"
#include "platform/Path.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

const char* kDir = "lg_bench";

int64_t CountLines(const std::string& path)
{
    std::ifstream in(path);
    int64_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

// Thread 0 starts each run with an empty folder; the threads meet before the
// timed loop and after it, so the count covers every thread's lines.
void BeginRun(benchmark::State& state)
{
    if (state.thread_index() != 0)
        return;
    LG_CloseAll();
    std::filesystem::remove_all(kDir);
    LG_SetDir(kDir);
}

void CheckRun(benchmark::State& state, const std::string& path)
{
    if (state.thread_index() != 0)
        return;
    LG_CloseAll();
    const int64_t logged = state.iterations() * state.threads();
    if (CountLines(path) != logged)
        state.SkipWithError("the file does not hold every line logged");
}

void BM_LG(benchmark::State& state)
{
    BeginRun(state);
    int i = 0;
    for (auto _ : state) {
        ++i;
        LG("bench", "frame %d took %d ms on map %s\n", i, i % 40, "garner");
    }
    state.SetItemsProcessed(state.iterations());
    CheckRun(state, std::string(kDir) + "/bench.log");
}
BENCHMARK(BM_LG)->Threads(1)->Threads(4)->UseRealTime();

platform::FilePtr g_plain;

void BM_PlainFprintf(benchmark::State& state)
{
    BeginRun(state);
    if (state.thread_index() == 0) {
        std::filesystem::create_directories(kDir);
        g_plain.reset(std::fopen("lg_bench/plain.log", "a+"));
    }
    int i = 0;
    for (auto _ : state) {
        ++i;
        std::fprintf(g_plain.get(), "[%s]frame %d took %d ms on map %s\n", "12-14 05:02:39", i, i % 40, "garner");
        std::fflush(g_plain.get());
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0)
        g_plain.reset();
    CheckRun(state, std::string(kDir) + "/plain.log");
}
BENCHMARK(BM_PlainFprintf)->Threads(1)->Threads(4)->UseRealTime();

} // namespace
