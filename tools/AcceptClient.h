#pragma once
// The listen and accept steps the test peers share. Accepting waits only a
// little for a connection, so that their serving loop can look at its stop
// flag.
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace gixtools {

// A listener on 127.0.0.1 at `port` (0 takes a free one); `bound` gets the
// port it listens on. Throws std::runtime_error naming `who` when it cannot
// listen.
inline int ListenOnLoopback(uint16_t port, uint16_t& bound, const char* who)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    socklen_t size = sizeof(address);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 8) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        const int error = errno;
        if (listener >= 0)
            ::close(listener);
        throw std::runtime_error(std::string(who) + ": cannot listen on 127.0.0.1: errno " + std::to_string(error));
    }
    bound = ntohs(address.sin_port);
    return listener;
}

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
