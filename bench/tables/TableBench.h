#pragma once
// The steps every table benchmark measures on a generated table: the text
// parse, the binary load, and, as the yardstick, one fread of the same binary
// file. Logging is switched off, so the figures are the readers' own cost.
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

template <typename TBenchSet>
void MeasureTextParse(benchmark::State& state, const std::string& txt, int rows)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto set = std::make_unique<TBenchSet>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(set->_LoadRawDataInfo_Txt(txt.c_str(), '\t'));
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

template <typename TBenchSet>
void MeasureBinaryLoad(benchmark::State& state, const std::string& bin, int rows)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto set = std::make_unique<TBenchSet>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(set->_LoadRawDataInfo_Bin(bin.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

inline void MeasurePlainFread(benchmark::State& state, const std::string& bin, int rows)
{
    const auto size = static_cast<size_t>(std::filesystem::file_size(bin));
    for (auto _ : state) {
        auto buffer = std::make_unique_for_overwrite<char[]>(size);
        FILE* file = std::fopen(bin.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.get(), 1, size, file));
        std::fclose(file);
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
