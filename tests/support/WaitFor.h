#pragma once
// Waits on a condition with a deadline instead of sleeping for a fixed time.
// The deadline is generous: it only bounds a test that would otherwise hang,
// so a slow, loaded machine still passes.
#include <chrono>
#include <thread>

namespace testsupport {

inline constexpr std::chrono::milliseconds kWaitLimit(10000);

template <class Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = kWaitLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return pred();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace testsupport
