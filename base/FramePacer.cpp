/*
 * Paces frames with a timed thread and adapts the rate to the load. Ticks raise a counter that
 * IsFrameDue empties, EndFrame adds the frame's length to a busy total, and every 60th tick
 * compares that total with the elapsed time to suggest a rate. Atomics carry these values between
 * threads. EndFrame measures from the tick stored by the last successful IsFrameDue.
 */
#include "base/FramePacer.h"

#include "base/LG.h"
#include "platform/MessageQueue.h"
#include "platform/Tick.h"

#include <sys/syscall.h>
#include <unistd.h>

FramePacer::FramePacer() { SetFPS(kMaxRate); }

FramePacer::~FramePacer() { StopThread(); }

bool FramePacer::SetFPS(int rate)
{
    if (rate < 1 || rate > 1000) {
        LG("frame", "SetFPS(%d) refused: the rate must lie in 1..1000\n", rate);
        return false;
    }
    m_nTargetRate = rate;
    m_nInterval = static_cast<int32_t>(1000.0 / rate);
    return true;
}

bool FramePacer::StartThread()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_thread.joinable())
        return true;
    // The window fields are not atomic, so they are reset before the thread that uses them exists.
    _ForgetWindow();
    m_dwWindowStart = platform::GetTickCount();
    m_bStop = false;
    try {
        m_thread = std::thread(&FramePacer::_SleepThreadProc, this);
    } catch (const std::system_error& e) {
        LG("error", "frame pacer thread not started: %s\n", e.what());
        return false;
    }
    return true;
}

void FramePacer::StopThread()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bStop = true;
    }
    m_wake.notify_all();
    // A thread cannot join itself, so a call from the pacer thread only sets the flag.
    if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id())
        return;
    if (m_thread.joinable())
        m_thread.join();
    // What the thread measured was the wall clock of its own run: a stopped
    // pacer suggests what a new one does, so a later ApplyRate sets no rate
    // from frames that are gone.
    _ForgetWindow();
}

void FramePacer::_ForgetWindow()
{
    m_nSuggestedRate = kMaxRate;
    m_dwBusyTime = 0;
    m_nWindowTicks = 0;
}

void FramePacer::_SleepThreadProc()
{
    LG("threadid", "%d:%s\n", static_cast<int>(::syscall(SYS_gettid)), "_SleepThreadProc");
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_bStop) {
        // The interval is read anew for each wait, so SetFPS takes effect from the next one.
        // StopThread's notification ends the wait early.
        m_wake.wait_for(lock, std::chrono::milliseconds(m_nInterval.load()), [this] { return m_bStop; });
        if (m_bStop)
            break;
        lock.unlock();
        Tick();
        lock.lock();
    }
}

void FramePacer::Tick()
{
    m_nTickCount.fetch_add(1);
    platform::WakeMessageWait();
    if (++m_nWindowTicks >= kWindowTicks)
        _EndWindow(platform::GetTickCount());
}

void FramePacer::_EndWindow(uint32_t now)
{
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32.
    const uint32_t elapsed = now - m_dwWindowStart;
    const uint32_t busy = TakeBusyTime();
    const float ratio = elapsed == 0 ? 0.0f : static_cast<float>(busy) / static_cast<float>(elapsed);
    // With 700 ms busy out of 2000 the ratio is 0.35 and the step 3, so a target of 20 suggests
    // 23.
    m_nSuggestedRate = ClampRate(m_nTargetRate.load() + RateStep(ratio));
    m_nWindowTicks = 0;
    m_dwWindowStart = now;
}

uint32_t FramePacer::TakeBusyTime() { return m_dwBusyTime.exchange(0); }

int FramePacer::RateStep(float r)
{
    if (r < 0.5f)
        return 3;
    if (r < 0.6f)
        return 2;
    if (r < 0.7f)
        return 1;
    // The highest limit is tested first, or 0.99 would stop at a smaller step. Ratios from 0.7 to
    // 0.9 keep the rate.
    if (r > 0.98f)
        return -3;
    if (r > 0.95f)
        return -2;
    if (r > 0.9f)
        return -1;
    return 0;
}

int FramePacer::ClampRate(int rate)
{
    if (rate < kMinRate)
        return kMinRate;
    if (rate > kMaxRate)
        return kMaxRate;
    return rate;
}

bool FramePacer::IsFrameDue()
{
    if (m_nTickCount.exchange(0) <= 0)
        return false;
    m_dwFrameTick = platform::GetTickCount();
    return true;
}

void FramePacer::EndFrame() { m_dwBusyTime.fetch_add(platform::GetTickCount() - m_dwFrameTick.load()); }

void FramePacer::ApplyRate()
{
    const int suggested = m_nSuggestedRate.load();
    if (suggested != m_nTargetRate.load())
        SetFPS(suggested);
}

FramePacer& GetFramePacer()
{
    static FramePacer s_pacer;
    return s_pacer;
}
