// The map reader meets arbitrary bytes. Whatever it accepts must write back
// into a file that reads again to the same tiles.
#include "engine/VLMapFile.h"
#include "platform/LogSink.h"

#include <cstdint>
#include <cstring>

namespace {

bool SameTiles(const Vexlor::VLMapData& a, const Vexlor::VLMapData& b)
{
    if (a.width != b.width || a.height != b.height || a.tiles.size() != b.tiles.size())
        return false;
    for (size_t i = 0; i < a.tiles.size(); ++i) {
        const Vexlor::VLTileData& p = a.tiles[i];
        const Vexlor::VLTileData& q = b.tiles[i];
        if (std::memcmp(&p.height, &q.height, sizeof(p.height)) != 0 || p.regions != q.regions ||
            p.texture != q.texture || p.island != q.island || p.blocks != q.blocks || p.isDefault != q.isDefault)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Refusals are expected here; their log lines would only slow the run.
    static const bool quiet = (platform::SetLogSink([](const char*, const char*) {}), true);
    (void)quiet;
    Vexlor::VLMapData map;
    if (!Vexlor::ReadMapBytes(data, size, "fuzz", &map))
        return 0;
    const std::vector<uint8_t> written = Vexlor::WriteMapBytes(map);
    Vexlor::VLMapData again;
    if (!Vexlor::ReadMapBytes(written.data(), written.size(), "fuzz", &again) || !SameTiles(map, again))
        __builtin_trap();
    return 0;
}
