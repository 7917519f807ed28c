// The map reader meets arbitrary bytes. Whatever it accepts must write back
// into a file that reads again and writes the same bytes.
#include "engine/VLMapFile.h"
#include "platform/LogSink.h"

#include <cstdint>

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
    if (!Vexlor::ReadMapBytes(written.data(), written.size(), "fuzz", &again) || Vexlor::WriteMapBytes(again) != written)
        __builtin_trap();
    return 0;
}
