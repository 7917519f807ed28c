#pragma once
// A connect under way, which another thread may abort. The connecting thread
// alone owns the socket and closes it: an abort only shuts the socket down
// while it is still registered here, so it can never reach a descriptor
// number that has since been closed and given to another link. An abort that
// comes before the connect has started makes the connect give up at once
// instead of waiting for the peer.
#include <mutex>

namespace jzr {

class TcpCommApp;

class PendingConnect {
public:
    PendingConnect() = default;
    PendingConnect(const PendingConnect&) = delete;
    PendingConnect& operator=(const PendingConnect&) = delete;

    // Any thread: ends the connect under way, or the next one.
    void Abort();
    // Made ready for a new attempt; the owner calls it before each connect.
    void Reset();
    bool IsAborted();
    // The socket of the connect under way, -1 between connects.
    int GetSocket();

private:
    friend class TcpCommApp;

    // False when an abort came first: the caller then closes the socket
    // without connecting.
    bool _Register(int socket);
    // The socket leaves the reach of Abort; true when it was aborted.
    bool _Unregister();

    std::mutex m_lock;
    int m_socket = -1;
    bool m_aborted = false;
};

} // namespace jzr
