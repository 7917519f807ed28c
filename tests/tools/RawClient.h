#pragma once
// A bare client socket on the test gate, for the gate's own tests.
#include "tools/gate/GateMessage.h"

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gatetest {

// A client socket on the gate, reading whole frames.
class RawClient {
public:
    explicit RawClient(uint16_t port)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        m_connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawClient() { ::close(m_socket); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool IsConnected() const { return m_connected; }
    void Send(const gixgate::Bytes& bytes) { ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // The next frame without its length field, skipping keep-alives; empty
    // when none comes within the limit.
    gixgate::Bytes NextFrame(int limitMs = 10000)
    {
        for (;;) {
            if (m_pending.size() >= 2) {
                const size_t length = (size_t{m_pending[0]} << 8) | m_pending[1];
                if (length >= 2 && m_pending.size() >= length) {
                    gixgate::Bytes body(m_pending.begin() + 2, m_pending.begin() + static_cast<long>(length));
                    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(length));
                    if (!body.empty())
                        return body;
                    continue;
                }
            }
            pollfd p{m_socket, POLLIN, 0};
            if (::poll(&p, 1, limitMs) <= 0)
                return {};
            uint8_t chunk[1024];
            const ssize_t n = ::recv(m_socket, chunk, sizeof(chunk), 0);
            if (n <= 0)
                return {};
            m_pending.insert(m_pending.end(), chunk, chunk + n);
        }
    }

private:
    int m_socket = -1;
    bool m_connected = false;
    gixgate::Bytes m_pending;
};

} // namespace gatetest
