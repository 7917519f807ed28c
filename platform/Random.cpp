#include "platform/Random.h"

#include <atomic>
#include <cerrno>
#include <sys/random.h>

namespace platform {
namespace {

std::atomic<uint32_t> g_state{1};

} // namespace

int Rand()
{
    // The linear congruential step of the Windows C run-time, whose range
    // and sequence the game's tables of expected rolls assume.
    uint32_t state = g_state.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = state * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7fff);
}

void SRand(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

bool SecureRandom(void* buffer, size_t size)
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t got = getrandom(out, size, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace platform
