#pragma once
// The player's pending request to leave (back to the selection, quit,
// relogin), carried out when the connection goes, and the server's
// countdown before it lets the player leave.
#include <cstdint>

namespace GUI {

class CExitCtrl {
public:
    static constexpr int kCountdownText = 776;
    static constexpr int kCancelledText = 777;

    // Performs a pending leave request; true when one was pending.
    static bool Execute()
    {
        const bool pending = s_bPending;
        s_bPending = false;
        return pending;
    }

    // No leave request is pending any more; done on every map switch.
    static void Clear() { s_bPending = false; }

    // The server lets the player leave in that many milliseconds: the end
    // tick is kept and the whole seconds are said as a system line.
    static void StartCountdown(uint32_t ms);
    // The server called the leave off: nothing is pending any more.
    static void StopCountdown();
    // 0 while no countdown runs.
    static uint32_t GetCountdownEnd() { return s_dwCountdownEnd; }

    // FIXME: nothing requests a leave yet; the flag stands for the request.
    static inline bool s_bPending = false;

private:
    static inline uint32_t s_dwCountdownEnd = 0;
};

} // namespace GUI
