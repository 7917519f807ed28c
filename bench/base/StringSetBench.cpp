// The load of an enciphered message table against its floor: reading the same
// file into memory and running the same number of DES blocks. The table load
// should cost little beyond the cipher.
#include "base/Des.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "platform/Path.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 20000;
const char* const kTxtPath = "StringSetBench.txt";
const char* const kBinPath = "StringSetBench.bin";

// A table of kLines entries of 10 to 69 bytes, about half of them two-byte
// characters, written once per run.
void MakeTable()
{
    static bool made = false;
    if (made)
        return;
    platform::RemoveFile(kBinPath);
    std::ofstream txt(kTxtPath, std::ios::binary);
    for (int id = 0; id < kLines; ++id) {
        std::string text;
        const int length = 10 + id % 60;
        while (static_cast<int>(text.size()) + 2 <= length)
            text += id % 2 ? "\xCF\xFB" : "ab";
        txt << '[' << id << "]\t\"" << text << "\"\n";
    }
    txt.close();
    StringSet::MakeBin(kBinPath, kTxtPath);
    made = true;
}

std::string ReadWhole(const char* path)
{
    std::string bytes;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return bytes;
    char chunk[64 * 1024];
    for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), file)) > 0;)
        bytes.append(chunk, n);
    std::fclose(file);
    return bytes;
}

void BM_StringSetLoadBin(benchmark::State& state)
{
    MakeTable();
    StringSet set;
    bool complete = true;
    for (auto _ : state) {
        const bool loaded = set.LoadBin(kBinPath);
        complete = complete && loaded && set.GetString(kLines - 1)[0] != '\0';
    }
    if (!complete)
        state.SkipWithError("the message table did not load every text");
}
BENCHMARK(BM_StringSetLoadBin)->Unit(benchmark::kMillisecond);

void BM_ReadFileAndDesBlocks(benchmark::State& state)
{
    MakeTable();
    DesKeySchedule schedule;
    DesMakeSchedule(g_Config.m_StringSetKey, schedule);
    size_t blocks = 0;
    for (auto _ : state) {
        const std::string bytes = ReadWhole(kBinPath);
        size_t digits = 0;
        for (char c : bytes)
            digits += c != '\n';
        uint8_t block[8] = {};
        blocks = digits / 16;
        for (size_t i = 0; i < blocks; ++i)
            DesCryptBlock(schedule, kDesDecrypt, block, block);
        benchmark::DoNotOptimize(block);
    }
    if (blocks < kLines)
        state.SkipWithError("the message table file held fewer blocks than lines");
}
BENCHMARK(BM_ReadFileAndDesBlocks)->Unit(benchmark::kMillisecond);

} // namespace
