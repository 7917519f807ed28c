/*
 * Creates engine objects by class number and hands them out through owning pointers. Three
 * overloads, picked by the type of the caller's pointer, share one template that empties the
 * pointer, checks the number and builds the concrete class.
 */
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

class AnimClock : public lwIAnimClock {
public:
    void Play(float startMs) override
    {
        m_time = startMs;
        m_playing = true;
    }
    void Update(float elapsedMs) override
    {
        // Time stands still until the first Play, and a zero or negative step is ignored, so the
        // clock never runs backwards between plays: Play(100) then Update(16) gives 116, and
        // Update(-5) leaves 116.
        if (m_playing && elapsedMs > 0.0f)
            m_time += elapsedMs;
    }
    float GetCurrentTime() const override { return m_time; }

private:
    float m_time = 0.0f;
    bool m_playing = false;
};

} // namespace

// Makes the object of the class the caller's pointer holds, or refuses with
// a log line.
template <class Object, class Made>
long CreateOf(std::unique_ptr<Object>* out, uint32_t classId, uint32_t expected)
{
    if (!out)
        return -1;
    // Emptied before the class check, so a refused call cannot leave the caller holding an earlier
    // object.
    out->reset();
    if (classId != expected) {
        platform::LogLine("engine", "lwGUIDCreateObject: class %u is unknown\n", classId);
        return -1;
    }
    *out = std::make_unique<Made>();
    return 0;
}

long lwGUIDCreateObject(std::unique_ptr<lwIDeviceInfo>* out, uint32_t classId)
{
    return CreateOf<lwIDeviceInfo, SoftwareDeviceInfo>(out, classId, kClassDeviceInfo);
}

long lwGUIDCreateObject(std::unique_ptr<lwRenderStateAtomSet>* out, uint32_t classId)
{
    return CreateOf<lwRenderStateAtomSet, lwRenderStateAtomSet>(out, classId, kClassRenderStateAtomSet);
}

long lwGUIDCreateObject(std::unique_ptr<lwIAnimClock>* out, uint32_t classId)
{
    return CreateOf<lwIAnimClock, AnimClock>(out, classId, kClassAnimClock);
}

} // namespace Vexlor
