// The pack reader meets arbitrary bytes: the input is the whole pack, read
// through a stream over a buffer of exactly its size; every entry the header
// passes is then read and the tile grid built.
#include "base/CPackFile.h"
#include "base/LG.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused packs log a line each; the fuzzer would spend its time writing them.
    LG_Enable(false);
    return 0;
}

namespace {

void ReadAll(CPackFile& pack, const CPackDir& dir)
{
    for (const CPackEntry& entry : dir.files)
        if (!pack.ReadEntry(entry).has_value())
            __builtin_trap();
    for (const CPackDir& sub : dir.dirs)
        ReadAll(pack, sub);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::unique_ptr<char[]> bytes(new char[size]);
    std::memcpy(bytes.get(), data, size);
    FILE* stream = ::fmemopen(bytes.get(), size, "rb");
    CPackFile pack;
    if (!stream || !pack.Attach(stream))
        return 0;
    pack.BuildTileGrid();
    for (int y = 0; y < pack.GetGridHeight(); ++y)
        for (int x = 0; x < pack.GetGridWidth(); ++x)
            (void)pack.GetGridEntry(x, y);
    ReadAll(pack, pack.GetRoot());
    return 0;
}
