// Reading a generated 50,000-row shade table (fourteen columns, no lists, no
// engine calls after each record).
#include "TableBench.h"
#include "tables/CShadeSet.h"

namespace {

constexpr int kRows = 50000;

struct ShadeBenchSet : BenchSet<CShadeSet> {
    ShadeBenchSet() : BenchSet<CShadeSet>(0, kRows) {}
};

const std::string& TableDir()
{
    static const std::string dir =
        PrepareBenchTable<ShadeBenchSet>("gix_tables_bench", "shades", [](std::ofstream& out) {
        // Row 100, for example, holds 100, shade100.tga, Shade 3, 1.5, 0, 0, 0, 1, 1, 255, 100, 0,
        // 128, 0: fourteen cells.
        for (int id = 0; id < kRows; ++id)
            out << id << "\tshade" << id << ".tga\tShade " << id % 97 << "\t" << id % 9 << ".5\t" << id % 2
                << "\t0\t0\t1\t" << id % 3 << "\t255\t" << id % 256 << "\t0\t128\t" << id % 5 << "\n";
    });
    return dir;
}

void BM_TextParse(benchmark::State& state)
{
    MeasureTextParse<ShadeBenchSet>(state, TableDir() + "/shades.txt", kRows);
}

void BM_BinaryLoad(benchmark::State& state)
{
    // The binary file comes from the conversion inside TableDir, not from the text benchmark, so
    // each benchmark can run alone or in another order.
    MeasureBinaryLoad<ShadeBenchSet>(state, TableDir() + "/shades.bin", kRows);
}

void BM_PlainFread(benchmark::State& state)
{
    MeasurePlainFread(state, TableDir() + "/shades.bin", kRows);
}

} // namespace

BENCHMARK(BM_TextParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFread)->Unit(benchmark::kMillisecond);
// This defines main, so a program can link just one file that has this line.
BENCHMARK_MAIN();
