#pragma once
// The process-wide millisecond tick, as every part of the game reads its time.
// It wraps around after 49 days: compare ticks only by unsigned difference.
// It never reads 0 while the program runs, since 0 means "none" to many callers.
// Tests switch it to a manual clock and advance it by hand.
#include <cstdint>
#include <optional>

namespace platform {

uint32_t GetTickCount();

// Whether the tick has reached the moment, by their difference, so that a
// wait across the wrap-around still ends.
inline bool IsTickReached(uint32_t tick, uint32_t when) { return static_cast<int32_t>(tick - when) >= 0; }
// A moment not set yet is reached at any tick.
inline bool IsTickReached(uint32_t tick, const std::optional<uint32_t>& when)
{
    return !when || IsTickReached(tick, *when);
}

// Manual clock for tests: while on, GetTickCount returns the value set here.
void UseManualTick(bool on, uint32_t start = 1);
void SetManualTick(uint32_t value);
void AdvanceManualTick(uint32_t ms);
bool IsManualTick();

// RAII switch for a test's scope.
class ScopedManualTick {
public:
    explicit ScopedManualTick(uint32_t start = 1) { UseManualTick(true, start); }
    ~ScopedManualTick() { UseManualTick(false); }
    ScopedManualTick(const ScopedManualTick&) = delete;
    ScopedManualTick& operator=(const ScopedManualTick&) = delete;
    void Advance(uint32_t ms) { AdvanceManualTick(ms); }
    void Set(uint32_t value) { SetManualTick(value); }
};

} // namespace platform
