#pragma once
// The player's pending request to leave (back to the selection, quit,
// relogin), carried out when the connection goes.
namespace GUI {

class CExitCtrl {
public:
    // Performs a pending leave request; true when one was pending.
    static bool Execute()
    {
        const bool pending = s_bPending;
        s_bPending = false;
        return pending;
    }

    // No leave request is pending any more; done on every map switch.
    static void Clear() { s_bPending = false; }

    // FIXME: nothing requests a leave yet; the flag stands for the request.
    static inline bool s_bPending = false;
};

} // namespace GUI
