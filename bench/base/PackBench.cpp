// Reading a 256-tile minimap pack tile by tile (open, header, grid, every
// tile's bytes), against one fread of the same file. Goal: within 2x.
#include "base/CPackFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 16;
// The 54 bytes of bitmap headers plus 32 x 32 x 3 = 3072 bytes of pixels.
constexpr size_t kTileBytes = 3126;  // a 32 x 32 24-bit bitmap

// The pack is made once, in its own folder below the current one.
struct PackSetup {
    PackSetup()
    {
        const fs::path folder = dir / "texture/minimap/bench";
        fs::remove_all(dir);
        fs::create_directories(folder);
        // Each temporary stream closes its file at the end of its statement, so every tile is
        // complete on disk before Pack reads the folder. A tile is one byte repeated, x + y, from
        // 0 to 30.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                std::ofstream(folder / ("sm_" + std::to_string(x) + "_" + std::to_string(y) + ".bmp"),
                              std::ios::binary)
                    << std::string(kTileBytes, static_cast<char>(x + y));
        // This moves the working folder of the whole program and is not undone; both benchmarks
        // reach the pack by paths relative to it.
        fs::current_path(dir);
        CPackFile writer;
        packed = writer.Pack("texture\\minimap\\bench", "texture\\minimap\\bench\\bench.pk", "*.bmp");
        size = packed ? fs::file_size("texture/minimap/bench/bench.pk") : 0;
    }
    // Made absolute before the constructor body runs, so it does not depend on the later change of
    // working folder.
    fs::path dir = fs::absolute("pack_bench");
    bool packed = false;
    uintmax_t size = 0;
};

PackSetup& Setup()
{
    static PackSetup setup;
    return setup;
}

void BM_PackReadAllTiles(benchmark::State& state)
{
    if (!Setup().packed) {
        state.SkipWithError("pack not written");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        // A new object per pass keeps opening and closing the pack inside the measured time.
        CPackFile pack;
        if (!pack.LoadMiniMap("bench"))
            break;
        for (int y = 0; y < pack.GetGridHeight(); ++y)
            for (int x = 0; x < pack.GetGridWidth(); ++x)
                if (const CPackEntry* tile = pack.GetGridEntry(x, y))
                    if (const auto tileBytes = pack.ReadEntry(*tile))
                        bytes += tileBytes->size();
    }
    // Each pass must add 16 x 16 x 3126 = 800256 bytes. A missing grid entry or an unreadable tile
    // adds nothing, so the sum falls short.
    if (bytes != state.iterations() * kSide * kSide * kTileBytes)
        state.SkipWithError("not every tile was read");
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_PackReadAllTiles);

void BM_FreadWholePack(benchmark::State& state)
{
    if (!Setup().packed) {
        state.SkipWithError("pack not written");
        return;
    }
    std::vector<char> buffer(Setup().size);
    size_t bytes = 0;
    for (auto _ : state) {
        FILE* f = std::fopen("texture/minimap/bench/bench.pk", "rb");
        if (!f)
            break;
        bytes += std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
    }
    if (bytes != state.iterations() * buffer.size())
        state.SkipWithError("short read");
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_FreadWholePack);

} // namespace
