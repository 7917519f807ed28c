#include "engine/VLObjectFactory.h"

#include "platform/LogSink.h"

namespace Vexlor {
namespace {

constexpr uint32_t kSoftwareDeviceVersion = 0x80100;

class SoftwareDeviceInfo : public lwIDeviceInfo {
public:
    long GetVersion(uint32_t* version) override
    {
        if (!version)
            return -1;
        *version = kSoftwareDeviceVersion;
        return 0;
    }
};

} // namespace

long lwGUIDCreateObject(std::unique_ptr<lwIDeviceInfo>* out, uint32_t classId)
{
    if (!out)
        return -1;
    out->reset();
    if (classId != kClassDeviceInfo) {
        platform::LogLine("engine", "lwGUIDCreateObject: class %u is unknown\n", classId);
        return -1;
    }
    *out = std::make_unique<SoftwareDeviceInfo>();
    return 0;
}

} // namespace Vexlor
