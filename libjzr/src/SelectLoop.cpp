#include "jzr/SelectLoop.h"

#include "jzr/DataSocket.h"
#include "jzr/LogStream.h"
#include "jzr/ReceiveThread.h"
#include "jzr/Sender.h"
#include "jzr/TcpCommApp.h"
#include "jzr/ThreadPool.h"
#include "platform/TerminalText.h"
#include "platform/Tick.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace jzr {
namespace {

// The wait of a pass that must look again soon: without a wake descriptor,
// while a close waits for a task or the receiving thread for its start, and
// while the clock is behind the tick or driven by hand.
constexpr uint32_t kPassWaitMs = 2;
constexpr uint32_t kRatePassMs = 1000;
constexpr uint32_t kKeepAliveMs = 2000;
constexpr int32_t kPriorityHighest = 2;

// The application whose loop runs on this thread.
thread_local const TcpCommApp* t_loopApp = nullptr;

// Milliseconds from `then` to `now`. A stamp another thread took after this
// pass read the clock counts as taken now.
uint32_t TicksSince(uint32_t now, int32_t then)
{
    const auto since = static_cast<int32_t>(now - static_cast<uint32_t>(then));
    return since > 0 ? static_cast<uint32_t>(since) : 0;
}

struct LoopThreadMark {
    explicit LoopThreadMark(const TcpCommApp* app) { t_loopApp = app; }
    ~LoopThreadMark() { t_loopApp = nullptr; }
};

} // namespace

bool TcpCommApp::IsLoopThread() const { return t_loopApp == this; }

PreAllocHolder<DisconnectTask>& DisconnectTaskPool()
{
    static PreAllocHolder<DisconnectTask> pool(1, 50);
    return pool;
}

uint32_t RatePerSecond(uint32_t count, uint32_t elapsedMs)
{
    if (elapsedMs == 0)
        return 0;
    return count >= 4294967u ? count / elapsedMs * 1000 : count * 1000 / elapsedMs;
}

int32_t RunTask::Process()
{
    m_ran = true;
    SetCurrentThreadPriority(kPriorityHighest);
    m_app->Run(this);
    SetCurrentThreadPriority(0);
    return 0;
}

Task* RunTask::Finish()
{
    TcpCommApp* unrun = m_ran ? nullptr : m_app;
    delete this;
    if (unrun)
        unrun->_LoopEnded();
    return nullptr;
}

void SocketSets::Clear()
{
    entries.clear();
    fds.clear();
    hasWrite = false;
    hasException = false;
    readyCount = 0;
    waitMs = kRatePassMs;
}

void SocketSets::DueIn(uint32_t ms)
{
    if (ms < waitMs)
        waitMs = ms;
}

void SocketSets::Add(DataSocket* datasock, bool write)
{
    entries.push_back({datasock, write});
    short events = POLLPRI;
    if (write)
        events |= POLLOUT;
    fds.push_back({datasock->GetSocket(), events, 0});
    hasException = true;
    hasWrite = hasWrite || write;
}

// An error or a hang-up is left to the receive or send call, which reports
// it as the reason the connection closes (a reset, the peer's close).
bool SocketSets::IsWritable(size_t i) const
{
    return entries[i].write && (fds[i].revents & (POLLOUT | POLLERR | POLLHUP)) != 0;
}

bool SocketSets::IsException(size_t i) const { return (fds[i].revents & (POLLPRI | POLLNVAL)) != 0; }

void DisconnectTask::Init(DataSocket* datasock, int32_t reason, TcpCommApp* app)
{
    m_datasock = datasock;
    m_reason = reason;
    m_app = app;
}

int32_t DisconnectTask::Process()
{
    try {
        m_app->OnDisconnect(m_datasock, m_reason);
    } catch (...) {
    }
    m_datasock->Free();
    m_datasock = nullptr;
    return 0;
}

Task* DisconnectTask::Finish()
{
    if (m_datasock) {
        m_datasock->Free();
        m_datasock = nullptr;
    }
    m_app->OnCloseTaskDone();
    Free();
    return nullptr;
}

int TcpClientApp::Run(RunTask* task)
{
    LoopThreadMark mark(this);
    SocketSets sets;
    m_receiving->Start();
    while (!task->IsPoolStopping() && m_stop.Get() == 0) {
        try {
            _RunPass(sets);
        } catch (...) {
            // Out of memory for a task or the sets: the next pass, a wait
            // later, tries again.
            LogLine(g_commLog) << LogBegin << "TcpClientApp::Run: 本轮循环发生异常,下一轮继续" << LogEnd;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPassWaitMs));
        }
        if (GetSleepMs() != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(GetSleepMs()));
    }
    m_receiving->Stop();
    m_stop.Set(0);
    _LoopEnded();
    return 0;
}

// Without connections the wait is on the wake descriptor alone.
void TcpClientApp::_RunPass(SocketSets& sets)
{
    // Data queued from here on wakes the wait below; data queued earlier is
    // seen by this pass's bookkeeping.
    _ResetWake();
    sets.Clear();
    if (!m_receiving->IsRunning() && !m_receiving->Start())
        sets.DueIn(kPassWaitMs);
    CheckSockets(sets);
    const bool canWake = _WakeFd() >= 0;
    if (canWake)
        sets.fds.push_back({_WakeFd(), POLLIN, 0});
    else
        sets.DueIn(kPassWaitMs);
    // A failed wait is ignored: the next pass builds the sets again.
    int ready = ::poll(sets.fds.data(), sets.fds.size(), static_cast<int>(sets.waitMs));
    if (canWake) {
        if (sets.fds.back().revents != 0) {
            _DrainWake();
            --ready;
        }
        sets.fds.pop_back();
    }
    if (ready > 0) {
        sets.readyCount = ready;
        ServeReadySockets(sets);
    }
}

// The application tick never goes back: a clock that does is reported and
// the tick still rises by one, a pass every few milliseconds until the clock
// has caught up. A hand-driven clock may jump at any moment, so it is looked
// at as often.
uint32_t TcpCommApp::_AdvanceTick(SocketSets& sets)
{
    uint32_t now = platform::GetTickCount();
    const int32_t ahead = static_cast<int32_t>(now - static_cast<uint32_t>(m_tick.Get()));
    if (ahead > 0) {
        m_tick.Set(static_cast<int32_t>(now));
    } else if (ahead < 0) {
        now = static_cast<uint32_t>(m_tick.Increment());
        platform::PrintText(stdout, "\n系统GetTickCount函数错误:后面的值比先前的值小.\n");
        sets.DueIn(kPassWaitMs);
    }
    if (platform::IsManualTick())
        sets.DueIn(kPassWaitMs);
    return now;
}

void TcpCommApp::CheckSockets(SocketSets& sets)
{
    const uint32_t now = _AdvanceTick(sets);
    const uint32_t elapsed = now - sets.lastRateTick;
    const bool ratePass = elapsed >= kRatePassMs;
    uint64_t sums[DataSocket::kCounters] = {};
    if (ratePass) {
        sets.lastRateTick = now;
        m_rateTick = now;
    }
    sets.DueIn(ratePass ? kRatePassMs : kRatePassMs - elapsed);

    RunChain::ReadGuard walk(m_sockets);
    while (ChainNode* node = m_sockets.Next()) {
        auto* datasock = static_cast<DataSocket*>(node);
        if (ratePass) {
            for (int i = 0; i < DataSocket::kCounters; ++i) {
                const auto count = static_cast<uint32_t>(datasock->m_sinceRate[i].Exchange(0));
                sums[i] += count;
                datasock->m_totals[i] += count;
                datasock->m_rates[i] = RatePerSecond(count, elapsed);
            }
        }
        if (m_recvTimeoutMs != 0)
            _KeepAliveOrTimeOut(datasock, now, sets);
        if (datasock->m_closeRequestTick.Get() != 0 && _FinishClose(datasock, now, sets))
            continue;
        _PutIntoSets(datasock, sets);
    }

    if (ratePass) {
        for (int i = 0; i < DataSocket::kCounters; ++i) {
            m_totals[i] += sums[i];
            m_rates[i] = RatePerSecond(static_cast<uint32_t>(sums[i]), elapsed);
        }
    }
}

// The pass wakes again when the silence would outlast the time-out or the
// keep-alive's interval; traffic in between only makes that wake early.
void TcpCommApp::_KeepAliveOrTimeOut(DataSocket* datasock, uint32_t now, SocketSets& sets)
{
    const uint32_t silent = TicksSince(now, datasock->m_lastRecvTick.Get());
    if (silent > m_recvTimeoutMs) {
        DisconnectSocket(datasock, 0, kReasonRecvTimeout);
        return;
    }
    sets.DueIn(m_recvTimeoutMs - silent + 1);
    uint32_t idle = TicksSince(now, datasock->m_lastSendTick.Get());
    if (idle > kKeepAliveMs) {
        WPacket keepAlive = GetWPacket();
        keepAlive.MakeKeepAlive();
        SendPacket(datasock, keepAlive);
        datasock->m_lastSendTick.Set(static_cast<int32_t>(now));
        idle = 0;
    }
    sets.DueIn(kKeepAliveMs - idle + 1);
}

// True once the close delay has passed: the connection then takes no part
// in the sets any more. While a send or receive task still runs, the close
// is tried again on the next pass, which comes soon.
bool TcpCommApp::_FinishClose(DataSocket* datasock, uint32_t now, SocketSets& sets)
{
    if (datasock->m_dispatchFlag.Get() != 0)
        datasock->m_dispatchFlag.Set(0);
    const uint32_t waited = TicksSince(now, datasock->m_closeRequestTick.Get());
    const auto delay = static_cast<uint32_t>(datasock->m_closeDelay.Get());
    if (waited < delay) {
        sets.DueIn(delay - waited);
        return false;
    }
    sets.DueIn(kPassWaitMs);
    if (datasock->m_closing.Get() == 0)
        datasock->m_closing.Set(1);
    if (!datasock->m_recvFlag.Claim()) {
        // The receiving thread lets go of the connection once it sees it closing.
        m_receiving->Wake();
        return true;
    }
    if (!datasock->m_sendFlag.Claim()) {
        datasock->m_recvFlag.Decrement();
        return true;
    }
    // A report of an empty send queue still on its way must not meet a
    // connection that is gone.
    DisconnectTask* task = datasock->m_sendDoneTasks.Get() == 0 ? _NewCloseTask() : nullptr;
    if (!task) {
        datasock->m_sendFlag.Decrement();
        datasock->m_recvFlag.Decrement();
        return true;
    }
    // Counted before it leaves the chain, so that Disconnect never sees
    // neither a connection nor a pending close while the close is under way.
    m_pendingCloses.Increment();
    RemoveSocket(datasock);
    task->Init(datasock, datasock->GetCloseReason(), this);
    (m_processPool ? m_processPool : m_commPool)->AddTask(task);
    return true;
}

// Null when there is no memory for it: the close is tried again next pass.
DisconnectTask* TcpCommApp::_NewCloseTask()
{
    try {
        return DisconnectTaskPool().Get();
    } catch (...) {
        LogLine(g_commLog) << LogBegin << "TcpCommApp::CheckSockets: 关闭任务内存分配失败,下一轮重试" << LogEnd;
        return nullptr;
    }
}

void TcpCommApp::_PutIntoSets(DataSocket* datasock, SocketSets& sets)
{
    const bool write = datasock->m_sendFlag.Get() == 0 && datasock->GetSender().HasData();
    sets.Add(datasock, write);
}

void TcpCommApp::ServeReadySockets(SocketSets& sets)
{
    for (size_t i = 0; i < sets.entries.size() && sets.readyCount > 0; ++i) {
        if (sets.fds[i].revents == 0)
            continue;
        DataSocket* datasock = sets.entries[i].datasock;
        if (datasock->IsClosing())
            continue;
        --sets.readyCount;
        if (sets.IsException(i)) {
            DisconnectSocket(datasock, 0, kReasonSocketException);
            continue;
        }
        if (datasock->m_sendFlag.Get() == 0 && datasock->GetSender().HasData() && sets.IsWritable(i) &&
            datasock->ClaimSend())
            m_commPool->AddTask(&datasock->GetSender());
    }
}

} // namespace jzr
