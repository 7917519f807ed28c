#pragma once
// The accept step the test peers share: waits a little for a connection on
// their listener, so that their serving loop can look at its stop flag.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace gixtools {

// The accepted socket with Nagle's delay off, or -1 when no client came
// within `waitMs`.
inline int AcceptClient(int listener, int waitMs)
{
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0)
        return -1;
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return -1;
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return client;
}

} // namespace gixtools
