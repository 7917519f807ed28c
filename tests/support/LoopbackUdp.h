#pragma once
// UDP sockets on 127.0.0.1 for the tests of the UDP queries.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// A UDP socket bound to a free port on 127.0.0.1, with its address; -1 when
// none can be made.
inline int BindLoopbackUdp(sockaddr_in& address)
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (socket >= 0)
            ::close(socket);
        return -1;
    }
    return socket;
}

// Sends one datagram; on loopback it is waiting at `to` when this returns.
inline bool SendDatagram(int from, const sockaddr_in& to, std::string_view bytes)
{
    return ::sendto(from, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) ==
           static_cast<ssize_t>(bytes.size());
}

} // namespace testsupport
