#include "jzr/ReceiveThread.h"

#include "jzr/DataSocket.h"
#include "jzr/LogStream.h"
#include "jzr/Receiver.h"
#include "jzr/TcpCommApp.h"

#include <chrono>
#include <system_error>

namespace jzr {
namespace {

// Without an event descriptor the thread looks at new connections and
// closes after at most this wait; after a failed pass it waits as long.
constexpr int kWaitWithoutWakeMs = 2;

} // namespace

ReceiveThread::ReceiveThread(TcpCommApp* app) : m_app(app) {}

ReceiveThread::~ReceiveThread() { Stop(); }

bool ReceiveThread::Start()
{
    if (IsRunning())
        return true;
    m_stop.store(false);
    try {
        m_thread = std::thread(&ReceiveThread::_Run, this);
    } catch (const std::system_error& e) {
        LogLine(g_commLog) << LogBegin << "ReceiveThread::Start: 接收线程建立失败:" << e.what() << ",稍后重试"
                           << LogEnd;
        return false;
    }
    return true;
}

void ReceiveThread::Stop()
{
    if (!IsRunning())
        return;
    m_stop.store(true);
    m_wake.Rearm();
    m_wake.Signal();
    m_thread.join();
}

void ReceiveThread::_Run()
{
    while (!m_stop.load()) {
        try {
            _Pass();
        } catch (...) {
            // Out of memory for the list: the connections go back, and the
            // next pass, a short wait later, tries again.
            _ReleaseAll();
            LogLine(g_commLog) << LogBegin << "ReceiveThread: 本轮接收发生异常,下一轮继续" << LogEnd;
            std::this_thread::sleep_for(std::chrono::milliseconds(kWaitWithoutWakeMs));
        }
    }
}

// Wakes from here on end the wait below; the connections and closes that
// came earlier are in this pass's list.
void ReceiveThread::_Pass()
{
    m_wake.Rearm();
    _ClaimReadable();
    const bool canWake = m_wake.Fd() >= 0;
    if (canWake)
        m_fds.push_back({m_wake.Fd(), POLLIN, 0});
    const int ready = ::poll(m_fds.data(), m_fds.size(), canWake ? -1 : kWaitWithoutWakeMs);
    if (canWake && m_fds.back().revents != 0)
        m_wake.Drain();
    // A failed wait is ignored: the next pass builds the list again.
    if (ready > 0) {
        for (size_t i = 0; i < m_claimed.size() && !m_stop.load(); ++i) {
            if (m_fds[i].revents != 0)
                m_claimed[i]->GetReceiver().Process();
        }
    }
    _ReleaseAll();
}

// A connection whose close the loop is finishing, or whose receiving flag
// someone else holds, stays out. A flag is claimed only once the list has
// room for it, so a failed allocation leaves no claim behind.
void ReceiveThread::_ClaimReadable()
{
    m_claimed.clear();
    m_fds.clear();
    RunChain::ReadGuard walk(m_app->m_sockets);
    while (ChainNode* node = m_app->m_sockets.Next()) {
        auto* datasock = static_cast<DataSocket*>(node);
        if (datasock->IsClosing())
            continue;
        m_claimed.push_back(datasock);
        if (!datasock->ClaimReceive()) {
            m_claimed.pop_back();
            continue;
        }
        m_fds.push_back({datasock->GetSocket(), POLLIN, 0});
    }
}

void ReceiveThread::_ReleaseAll()
{
    for (DataSocket* datasock : m_claimed)
        datasock->GetReceiver().Finish();
    m_claimed.clear();
}

} // namespace jzr
