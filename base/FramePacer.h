#pragma once
// Paces the main loop's frames. A pacer thread ticks once per frame interval;
// the main loop runs a frame when a tick has come (ticks missed during a long
// frame collapse into one). Every 60 ticks the pacer measures how busy the
// frames were and suggests a new rate between 8 and 30 frames per second,
// which the world applies through ApplyRate.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class FramePacer {
public:
    static constexpr int kMinRate = 8;
    static constexpr int kMaxRate = 30;
    static constexpr int kWindowTicks = 60;

    FramePacer();
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Target rate and interval (1000 / rate, truncated); rates outside 1..1000 are refused.
    bool SetFPS(int rate);
    int GetFPS() const { return m_nTargetRate.load(); }
    int GetInterval() const { return m_nInterval.load(); }

    // Starts the pacer thread; false when it cannot be started.
    bool StartThread();
    // Stops and joins the pacer thread (at program end and in tests) and
    // forgets the run's measurement: the suggestion goes back to kMaxRate.
    void StopThread();

    // True once per due frame; sets the frame tick.
    bool IsFrameDue();
    uint32_t GetFrameTick() const { return m_dwFrameTick.load(); }
    void EndFrame();
    // Applies the pacer's suggestion when it differs from the target rate.
    void ApplyRate();
    int GetSuggestedRate() const { return m_nSuggestedRate.load(); }

    // One tick of the pacer thread; public so tests can drive the pacer
    // without its thread, with the manual tick. A tick also ends the main
    // thread's wait for messages, so a loop waiting there runs the due frame
    // at once.
    void Tick();
    // The busy time of the measuring window so far, reset in the same atomic
    // step, so a frame ending meanwhile is counted in this window or the next.
    uint32_t TakeBusyTime();

    // The rate change a busy ratio asks for.
    static int RateStep(float busyRatio);
    // A suggestion kept within kMinRate..kMaxRate.
    static int ClampRate(int rate);

private:
    void _SleepThreadProc();
    void _EndWindow(uint32_t now);
    void _ForgetWindow();

    std::atomic<int32_t> m_nTickCount{0};
    std::atomic<uint32_t> m_dwFrameTick{0};
    std::atomic<int32_t> m_nInterval{33};
    std::atomic<uint32_t> m_dwBusyTime{0};
    std::atomic<int32_t> m_nSuggestedRate{kMaxRate};
    std::atomic<int32_t> m_nTargetRate{kMaxRate};

    int m_nWindowTicks = 0;
    uint32_t m_dwWindowStart = 0;

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_bStop = false;
    std::thread m_thread;
};

FramePacer& GetFramePacer();
