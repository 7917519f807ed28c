/*
 * Repeats send until the socket has taken the whole buffer.
 */
#include "platform/SocketSend.h"

#include <cerrno>
#include <sys/socket.h>

namespace platform {

bool SendAll(int socket, const void* bytes, size_t size)
{
    const auto* next = static_cast<const char*>(bytes);
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(socket, next + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // After 300 of 1000 bytes, the next round offers the 700 from offset 300.
        sent += static_cast<size_t>(n);
    }
    return true;
}

} // namespace platform
