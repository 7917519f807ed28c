#pragma once
// Leaving the world: back to the character list, back to the login, or
// quitting the program. One object, g_stExitCtrl. Each request is answered
// in its question form of the system menu: the server is told, then the
// scene switches or the program ends within the same click, so a request
// is pending only while Execute runs (or while the connection-lost message
// of that click finds it). It also shows the server's leave countdown.
// Main thread.
#include <cstdint>

namespace GUI {

class CExitCtrl {
public:
    enum Kind : int32_t { kNone = 0, kChangeCha = 1, kExit = 2, kRelogin = 3 };
    static constexpr int kCountdownText = 776;
    static constexpr int kCancelledText = 777;
    // The reason given for a connection the player closes on purpose.
    static constexpr int kLeaveReason = 65534;

    // Back to the character list: the end-play request (434), then the
    // login scene waits for the server's list.
    void ChangeCha();
    // Back to the login: the logout call (432), then the region form.
    void Relogin();
    // Quits the program after the logout call.
    void Exit();
    // Records a request of that kind, now, for the next Execute; each of
    // the three above starts with it.
    void Request(Kind kind);
    // Carries out the pending request; true when one was pending.
    bool Execute();
    // No request is pending any more; done on every map switch.
    void Clear() { m_nKind = kNone; }

    // The server lets the player leave in that many milliseconds: the end
    // tick is kept and the whole seconds are said as a system line.
    void StartCountdown(uint32_t ms);
    // The server called the leave off.
    void StopCountdown();

    // The system menu's passes: every request is carried out when its
    // question is answered, so there is nothing left to do here.
    void FrameMove(uint32_t /*tick*/) {}
    void CloseForm() {}

    Kind GetKind() const { return m_nKind; }
    uint32_t GetRequestTick() const { return m_dwRequestTick; }
    // 0 while no countdown runs.
    uint32_t GetCountdownEnd() const { return m_dwCountdownEnd; }

private:
    static void _BackToLogin(Kind kind);

    Kind m_nKind = kNone;
    uint32_t m_dwRequestTick = 0;
    uint32_t m_dwCountdownEnd = 0;
};

} // namespace GUI

extern GUI::CExitCtrl g_stExitCtrl;
