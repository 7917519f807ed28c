/*
 * Serves the tick from the steady clock or, while the manual switch is on, from a stored value;
 * both are atomics, so no lock is taken.
 */
#include "platform/Tick.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

std::atomic<bool> g_manual{false};
std::atomic<uint32_t> g_manualValue{1};

uint32_t NonZero(uint32_t t) { return t == 0 ? 1 : t; }

} // namespace

uint32_t GetTickCount()
{
    if (g_manual.load(std::memory_order_acquire))
        return NonZero(g_manualValue.load(std::memory_order_acquire));
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return NonZero(static_cast<uint32_t>(ms));
}

void UseManualTick(bool on, uint32_t start)
{
    // The value goes in before the switch, so a thread that sees the manual clock on also sees its
    // start.
    g_manualValue.store(start, std::memory_order_release);
    g_manual.store(on, std::memory_order_release);
}

void SetManualTick(uint32_t value) { g_manualValue.store(value, std::memory_order_release); }

// The sum wraps: 0xFFFFFFFF plus 1 stores 0, which GetTickCount reads as 1.
void AdvanceManualTick(uint32_t ms) { g_manualValue.fetch_add(ms, std::memory_order_acq_rel); }

bool IsManualTick() { return g_manual.load(std::memory_order_acquire); }

} // namespace platform
