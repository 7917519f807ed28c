/*
 * Carries one connect attempt from request to outcome. Connect records the target and posts this
 * object as a task, Process makes the socket, and OnHandshake or CheckTimeout settles the result.
 * Finish then frees the object for another attempt, and Reset returns it to idle when its socket
 * has closed.
 */
#include "net/Connection.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "jzr/DataSocket.h"
#include "jzr/ThreadPool.h"
#include "net/NetIF.h"
#include "platform/Tick.h"

#include <cstring>
#include <utility>

namespace {

constexpr int kTextConnecting = 34;

} // namespace

Connection::Connection(NetIF* owner) : m_pOwner(owner) {}

bool Connection::Connect(const char* host, uint16_t port, uint32_t timeOutMs)
{
    if (!host)
        host = "";
    LG("connect", "Connect: %s, %d\n", host, port);
    const size_t hostLength = std::strlen(host);
    if (hostLength > kMaxHostLength) {
        LG("connect", "connect: host name of %zu characters, at most %zu; not connecting\n", hostLength,
           kMaxHostLength);
        return false;
    }
    jzr::MutexGuard hold(m_lock);
    const int state = m_state.Get();
    if (m_pDataSocket.load() || state == kConnecting || state == kConnected)
        return false;
    // State and socket do not tell enough: after a time-out there is no socket, yet Process may
    // still be inside its blocking connect, using m_szHost and m_pending.
    if (m_bBusy.load()) {
        LG("connect", "connect: the previous attempt is still ending; not connecting\n");
        return false;
    }
    // A value of 0 or 200 becomes 1000, while 5000 stays.
    m_dwTimeOut = timeOutMs <= kMinTimeOutMs ? kMinTimeOutMs : timeOutMs;
    m_dwStartTick = platform::GetTickCount();
    m_bHandshakeEarly = false;
    m_state.Set(kConnecting);
    std::memcpy(m_szHost, host, hostLength + 1);
    m_wPort = port;

    m_pending.Reset();
    // Set before the post, since a pool thread may start the task while AddTask is still running.
    m_bBusy.store(true);
    m_pOwner->TaskStarted();
    jzr::ThreadPool* pool = m_pOwner->GetProcessPool() ? m_pOwner->GetProcessPool() : m_pOwner->GetCommPool();
    pool->AddTask(this);
    return true;
}

int32_t Connection::Process()
{
    LG("connect", "%s", FormatMessageText(Text(kTextConnecting), static_cast<const char*>(m_szHost)).c_str());
    // Runs without the lock; holding it through a blocking connect would stall the main thread in
    // OnHandshake and CheckTimeout.
    jzr::DataSocket* datasock = m_pOwner->jzr::TcpCommApp::Connect(m_szHost, m_wPort, &m_pending);

    jzr::MutexGuard hold(m_lock);
    if (datasock) {
        if (m_state.Get() == kTimedOut) {
            _CloseSocket(datasock);
        } else {
            m_pDataSocket.store(datasock);
            // Without an early challenge the state stays kConnecting, and OnHandshake completes it
            // later.
            if (std::exchange(m_bHandshakeEarly, false))
                m_state.Set(kConnected);
        }
    } else if (m_state.Exchange(kFailed) == kTimedOut) {
        // A failure after the time-out must not hide it, so kTimedOut is put back over kFailed.
        m_state.Set(kTimedOut);
    }
    return 0;
}

jzr::Task* Connection::Finish()
{
    // The owner is copied first, because Connect may reuse this object as soon as the busy flag
    // drops.
    NetIF* owner = m_pOwner;
    m_bBusy.store(false);
    owner->TaskEnded();
    return nullptr;
}

void Connection::OnHandshake()
{
    jzr::MutexGuard hold(m_lock);
    // The challenge can overtake the pool thread between its connect and
    // the hand-over of the socket; connected comes with the socket then.
    if (m_state.Get() == kConnecting && !m_pDataSocket.load()) {
        m_bHandshakeEarly = true;
        return;
    }
    const int previous = m_state.Exchange(kConnected);
    if (previous == kConnecting || previous == kConnected)
        return;
    // A challenge after the time-out, or one without a connect (a script's
    // packet), changes nothing.
    m_state.Set(previous);
    if (previous == kTimedOut) {
        if (jzr::DataSocket* late = m_pDataSocket.exchange(nullptr))
            _CloseSocket(late);
    }
}

int Connection::CheckTimeout()
{
    if (m_state.Get() != kConnecting || m_dwTimeOut == 0)
        return m_state.Get();
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x00000100 is 512
    // ms.
    if (platform::GetTickCount() - m_dwStartTick <= m_dwTimeOut)
        return m_state.Get();

    jzr::MutexGuard hold(m_lock);
    // The tests above ran without the lock, so the state may have moved on; any value but
    // kConnecting is put back and returned.
    const int previous = m_state.Exchange(kTimedOut);
    if (previous != kConnecting) {
        m_state.Set(previous);
        return previous;
    }
    LG("connect", "connect to %s:%d timed out after %u ms\n", m_szHost, m_wPort, m_dwTimeOut);
    // With a socket only the challenge was missing, so the socket is closed. Without one the pool
    // thread may still be connecting, and the abort ends that wait.
    if (jzr::DataSocket* datasock = m_pDataSocket.exchange(nullptr))
        _CloseSocket(datasock);
    else
        m_pending.Abort();
    return m_state.Get();
}

void Connection::Disconnect(int reason)
{
    LG("connect", "Disconnect\n");
    // State and pointer stay as they are until the close is reported and Reset clears them.
    if (jzr::DataSocket* datasock = m_pDataSocket.load())
        m_pOwner->DisconnectSocket(datasock, 0, reason);
}

bool Connection::Reset(jzr::DataSocket* datasock)
{
    jzr::MutexGuard hold(m_lock);
    // A socket given up earlier is no longer in m_pDataSocket, so its late close report cannot
    // reset a newer attempt.
    if (!datasock || datasock != m_pDataSocket.load())
        return false;
    m_pDataSocket.store(nullptr);
    m_state.Set(kIdle);
    return true;
}

void Connection::AbortPending()
{
    m_pending.Abort();
}

void Connection::_CloseSocket(jzr::DataSocket* datasock)
{
    // The select loop owns the socket: it closes it and reports the close.
    m_pOwner->DisconnectSocket(datasock, 0, kReasonGivenUp);
}
