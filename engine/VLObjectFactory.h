#pragma once
// The engine's object factory. The program asks it for two kinds of object:
// the information object of the drawing device (class 42), whose version the
// start-up check compares with 0x80100 (the software screen reports exactly
// that version), and prepared groups of device states (class 28,
// lwRenderStateAtomSet.h). Results of type long are negative on failure.
#include "engine/lwRenderStateAtomSet.h"

#include <cstdint>
#include <memory>

namespace Vexlor {

constexpr uint32_t kClassDeviceInfo = 42;
constexpr uint32_t kClassRenderStateAtomSet = 28;
constexpr uint32_t kClassAnimClock = 12;

class lwIDeviceInfo {
public:
    virtual ~lwIDeviceInfo() = default;
    // 0 and the version, or negative.
    virtual long GetVersion(uint32_t* version) = 0;
};

// An animation clock (class 12): time in milliseconds that runs only when
// its owner advances it by the frame's time.
class lwIAnimClock {
public:
    virtual ~lwIAnimClock() = default;
    // Starts (again) at the time given.
    virtual void Play(float startMs) = 0;
    virtual void Update(float elapsedMs) = 0;
    virtual float GetCurrentTime() const = 0;
};

// 0 and the object in out, or negative for an unknown class (out is then
// empty). The object is released when out lets go of it.
long lwGUIDCreateObject(std::unique_ptr<lwIDeviceInfo>* out, uint32_t classId);
long lwGUIDCreateObject(std::unique_ptr<lwRenderStateAtomSet>* out, uint32_t classId);
long lwGUIDCreateObject(std::unique_ptr<lwIAnimClock>* out, uint32_t classId);

} // namespace Vexlor
