// Log lines per second through LG, against the plain stdio loop it is built on.
#include "base/LG.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

const char* kDir = "lg_bench";

void BM_LG(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        std::filesystem::remove_all(kDir);
        LG_SetDir(kDir);
    }
    int i = 0;
    for (auto _ : state)
        {
        ++i;
        LG("bench", "frame %d took %d ms on map %s\n", i, i % 40, "garner");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LG)->Threads(1)->Threads(4)->UseRealTime();

std::unique_ptr<FILE, FileCloser> g_plain;

void BM_PlainFprintf(benchmark::State& state)
{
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
}
BENCHMARK(BM_PlainFprintf)->Threads(1)->Threads(4)->UseRealTime();

} // namespace
