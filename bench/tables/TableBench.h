#pragma once
// The steps every table benchmark measures on a generated table: the text
// parse, the binary load, and, as the yardstick, one fread of the same binary
// file. Logging is switched off, so the figures are the readers' own cost.
// Every step checks that it read the whole table (rows with the IDs 0 to
// rows - 1), else the run reports an error.
#include "base/GameConfig.h"
#include "base/LG.h"
#include "tables/CRawDataSet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

// A set whose readers the benchmark may call directly.
template <typename TSet>
class BenchSet : public TSet {
public:
    template <typename... Args>
    explicit BenchSet(Args... args) : TSet(args...)
    {
    }
    using CRawDataSet::_LoadRawDataInfo_Bin;
    using CRawDataSet::_LoadRawDataInfo_Txt;
};

// Writes "<base>.txt" with writeRows into a temporary folder and converts it
// to "<base>.bin" once; returns the folder.
template <typename TBenchSet>
std::string PrepareBenchTable(const char* folder, const char* base,
                              const std::function<void(std::ofstream&)>& writeRows)
{
    const auto path = std::filesystem::temp_directory_path() / folder;
    std::filesystem::create_directories(path);
    LG_SetDir((path / "log").c_str());
    LG_Enable(false);
    std::ofstream out(path / (std::string(base) + ".txt"));
    writeRows(out);
    out.close();
    g_bBinaryTable = false;
    TBenchSet set;
    set.LoadRawDataInfo((path / base).c_str(), false);
    return path.string();
}

// Whether a load succeeded and the set holds the first and the last row.
inline bool HoldsEveryRow(bool loaded, CRawDataSet& set, int rows)
{
    return loaded && set.GetRawDataInfo(0) && set.GetRawDataInfo(rows - 1);
}

template <typename TBenchSet>
void MeasureTextParse(benchmark::State& state, const std::string& txt, int rows)
{
    bool complete = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto set = std::make_unique<TBenchSet>();
        state.ResumeTiming();
        const bool loaded = set->_LoadRawDataInfo_Txt(txt.c_str(), '\t');
        complete = complete && HoldsEveryRow(loaded, *set, rows);
    }
    if (!complete)
        state.SkipWithError("the text form did not load every row");
    state.SetItemsProcessed(state.iterations() * rows);
}

template <typename TBenchSet>
void MeasureBinaryLoad(benchmark::State& state, const std::string& bin, int rows)
{
    bool complete = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto set = std::make_unique<TBenchSet>();
        state.ResumeTiming();
        const bool loaded = set->_LoadRawDataInfo_Bin(bin.c_str());
        complete = complete && HoldsEveryRow(loaded, *set, rows);
    }
    if (!complete)
        state.SkipWithError("the binary form did not load every row");
    state.SetItemsProcessed(state.iterations() * rows);
}

inline void MeasurePlainFread(benchmark::State& state, const std::string& bin, int rows)
{
    const auto size = static_cast<size_t>(std::filesystem::file_size(bin));
    bool complete = true;
    for (auto _ : state) {
        auto buffer = std::make_unique_for_overwrite<char[]>(size);
        FILE* file = std::fopen(bin.c_str(), "rb");
        complete = complete && file && std::fread(buffer.get(), 1, size, file) == size;
        if (file)
            std::fclose(file);
        benchmark::DoNotOptimize(buffer.get());
    }
    if (!complete)
        state.SkipWithError("the binary file was not read whole");
    state.SetItemsProcessed(state.iterations() * rows);
}
