// Reading a generated 50,000-row item table (94 columns, ten of them lists,
// the model check after each record): the text parse, the binary load, and,
// as the yardstick, one fread of the same binary file. Logging is switched
// off, so the figures are the readers' own cost.
#include "app/GameConfig.h"
#include "app/LG.h"
#include "tables/CItemRecordSet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 50000;

class BenchItemSet : public CItemRecordSet {
public:
    BenchItemSet() : CItemRecordSet(0, kRows, 128) {}
    using CRawDataSet::_LoadRawDataInfo_Bin;
    using CRawDataSet::_LoadRawDataInfo_Txt;
};

// One row as designers write them: names, five models, the list cells
// filled, most numbers small.
void WriteItemRow(std::ofstream& out, int id)
{
    out << id << "\tItem " << id << "\ticon" << id % 500;
    for (int model = 0; model < 5; ++model)
        out << "\tmodel" << id % 300 << "_" << model;
    out << "\t" << id % 7 << "\t0\t" << id % 40 << "\t0\t0";
    for (int flag = 0; flag < 7; ++flag)
        out << "\t" << (id + flag) % 2;
    out << "\t" << (id % 3 == 0 ? 99 : 1) << "\t0\t" << id * 3 % 10000 << "\t" << (id % 4 == 0 ? "-1" : "1,2");
    out << "\t" << id % 60 << "\t1,2,8,9,12\t0\t0\t" << id % 10 << "\t-1\t0";
    for (int rate = 0; rate < 21; ++rate)
        out << "\t" << (rate == id % 21 ? 50 : 0);
    for (int value = 0; value < 22; ++value)
        out << "\t" << (value == id % 22 ? 12 : 0) << ",0";
    out << "\t0\t100,100\t2500,2500\t0";
    for (int skipped = 0; skipped < 8; ++skipped)
        out << "\t0";
    out << "\t0\t" << id % 30 << "\t12,0,7\t1,2,3\t5,1\t25,0\t0,0\tA sturdy thing numbered " << id << ".\n";
}

const std::string& TableDir()
{
    static const std::string dir = [] {
        const auto path = std::filesystem::temp_directory_path() / "gix_item_table_bench";
        std::filesystem::create_directories(path);
        LG_SetDir((path / "log").c_str());
        LG_Enable(false);
        std::ofstream out(path / "iteminfo.txt");
        for (int id = 0; id < kRows; ++id)
            WriteItemRow(out, id);
        out.close();
        g_bBinaryTable = false;
        BenchItemSet set;
        set.LoadRawDataInfo((path / "iteminfo").c_str(), false);
        return path.string();
    }();
    return dir;
}

void BM_ItemTextParse(benchmark::State& state)
{
    const std::string txt = TableDir() + "/iteminfo.txt";
    for (auto _ : state) {
        state.PauseTiming();
        auto set = std::make_unique<BenchItemSet>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(set->_LoadRawDataInfo_Txt(txt.c_str(), '\t'));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ItemBinaryLoad(benchmark::State& state)
{
    const std::string bin = TableDir() + "/iteminfo.bin";
    for (auto _ : state) {
        state.PauseTiming();
        auto set = std::make_unique<BenchItemSet>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(set->_LoadRawDataInfo_Bin(bin.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ItemPlainFread(benchmark::State& state)
{
    const std::string bin = TableDir() + "/iteminfo.bin";
    const auto size = static_cast<size_t>(std::filesystem::file_size(bin));
    for (auto _ : state) {
        auto buffer = std::make_unique_for_overwrite<char[]>(size);
        FILE* file = std::fopen(bin.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.get(), 1, size, file));
        std::fclose(file);
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_ItemTextParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemBinaryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemPlainFread)->Unit(benchmark::kMillisecond);
