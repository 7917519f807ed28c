// Reading a generated 50,000-row item table (94 columns, ten of them lists,
// the model check after each record).
#include "TableBench.h"
#include "tables/CItemRecordSet.h"

namespace {

// The row writer, the bounds of the set and the check for the last row (ID 49,999) all rest on
// this number.
constexpr int kRows = 50000;

struct ItemBenchSet : BenchSet<CItemRecordSet> {
    ItemBenchSet() : BenchSet<CItemRecordSet>(0, kRows, 128) {}
};

// One row as designers write them: names, five models, the list cells
// filled, most numbers small.
void WriteItemRow(std::ofstream& out, int id)
{
    // Only its position tells a cell apart, so the count must stay at 94: 3 here, 5 models, then
    // 5, 7 flags, 4, 7, 21 rates, 22 values, 4, 8 zeros and 8.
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
    // One pair per row is non-zero, and its place moves with the ID: row 23 has 12,0 at index 1
    // (23 % 22).
    for (int value = 0; value < 22; ++value)
        out << "\t" << (value == id % 22 ? 12 : 0) << ",0";
    out << "\t0\t100,100\t2500,2500\t0";
    for (int skipped = 0; skipped < 8; ++skipped)
        out << "\t0";
    out << "\t0\t" << id % 30 << "\t12,0,7\t1,2,3\t5,1\t25,0\t0,0\tA sturdy thing numbered " << id << ".\n";
}

const std::string& TableDir()
{
    // Being static, the table is written and converted at the first call alone. The benchmarks
    // call this for an argument, before their timed loop starts, so that work stays out of the
    // figures.
    static const std::string dir =
        PrepareBenchTable<ItemBenchSet>("gix_item_table_bench", "iteminfo", [](std::ofstream& out) {
        for (int id = 0; id < kRows; ++id)
            WriteItemRow(out, id);
    });
    return dir;
}

void BM_ItemTextParse(benchmark::State& state)
{
    MeasureTextParse<ItemBenchSet>(state, TableDir() + "/iteminfo.txt", kRows);
}

void BM_ItemBinaryLoad(benchmark::State& state)
{
    MeasureBinaryLoad<ItemBenchSet>(state, TableDir() + "/iteminfo.bin", kRows);
}

void BM_ItemPlainFread(benchmark::State& state)
{
    MeasurePlainFread(state, TableDir() + "/iteminfo.bin", kRows);
}

} // namespace

BENCHMARK(BM_ItemTextParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemBinaryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemPlainFread)->Unit(benchmark::kMillisecond);
