// Reading a generated 50,000-row shade table (fourteen columns, no lists, no
// engine calls after each record): the text parse, the binary load, and, as
// the yardstick, one fread of the same binary file. Logging is switched off,
// so the figures are the readers' own cost.
#include "app/GameConfig.h"
#include "app/LG.h"
#include "tables/CShadeSet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 50000;

class BenchShadeSet : public CShadeSet {
public:
    BenchShadeSet() : CShadeSet(0, kRows) {}
    using CRawDataSet::_LoadRawDataInfo_Bin;
    using CRawDataSet::_LoadRawDataInfo_Txt;
};

const std::string& TableDir()
{
    static const std::string dir = [] {
        const auto path = std::filesystem::temp_directory_path() / "gix_tables_bench";
        std::filesystem::create_directories(path);
        LG_SetDir((path / "log").c_str());
        LG_Enable(false);
        std::ofstream out(path / "shades.txt");
        for (int id = 0; id < kRows; ++id)
            out << id << "\tshade" << id << ".tga\tShade " << id % 97 << "\t" << id % 9 << ".5\t" << id % 2
                << "\t0\t0\t1\t" << id % 3 << "\t255\t" << id % 256 << "\t0\t128\t" << id % 5 << "\n";
        out.close();
        g_bBinaryTable = false;
        BenchShadeSet set;
        set.LoadRawDataInfo((path / "shades").c_str(), false);
        return path.string();
    }();
    return dir;
}

void BM_TextParse(benchmark::State& state)
{
    const std::string txt = TableDir() + "/shades.txt";
    for (auto _ : state) {
        state.PauseTiming();
        auto set = std::make_unique<BenchShadeSet>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(set->_LoadRawDataInfo_Txt(txt.c_str(), '\t'));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BinaryLoad(benchmark::State& state)
{
    const std::string bin = TableDir() + "/shades.bin";
    for (auto _ : state) {
        state.PauseTiming();
        auto set = std::make_unique<BenchShadeSet>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(set->_LoadRawDataInfo_Bin(bin.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PlainFread(benchmark::State& state)
{
    const std::string bin = TableDir() + "/shades.bin";
    const auto size = static_cast<size_t>(std::filesystem::file_size(bin));
    for (auto _ : state) {
        std::unique_ptr<char[]> buffer(new char[size]);
        FILE* file = std::fopen(bin.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.get(), 1, size, file));
        std::fclose(file);
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_TextParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFread)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
