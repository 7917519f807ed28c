/*
 * Holds one flag for each code below 256 in a static table of atomics, so any thread may read or
 * write a key without a lock; a higher code reads as 0 and is ignored on write.
 */
#include "platform/KeyState.h"

#include <array>
#include <atomic>

namespace platform {
namespace {

std::array<std::atomic<bool>, 256> g_down{};

} // namespace

int16_t GetKeyState(uint32_t virtualKey)
{
    if (virtualKey >= g_down.size())
        return 0;
    return g_down[virtualKey].load(std::memory_order_relaxed) ? int16_t(0x8000) : int16_t(0);
}

void SetKeyState(uint32_t virtualKey, bool down)
{
    if (virtualKey < g_down.size())
        g_down[virtualKey].store(down, std::memory_order_relaxed);
}

// Clears key by key, so a reader on another thread may see some keys up and others still down.
void ClearKeyStates()
{
    for (auto& key : g_down)
        key.store(false, std::memory_order_relaxed);
}

} // namespace platform
