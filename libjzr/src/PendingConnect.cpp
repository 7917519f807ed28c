/*
 * Lets one thread cut short another's connect: a single mutex guards the socket and the abort
 * flag, so Abort either shuts down the registered socket or makes a later _Register fail, until
 * Reset clears the flag.
 */
#include "jzr/PendingConnect.h"

#include <sys/socket.h>

namespace jzr {

void PendingConnect::Abort()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_aborted = true;
    // A connect waiting for the peer ends at once with an error.
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

void PendingConnect::Reset()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_aborted = false;
}

bool PendingConnect::IsAborted()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_aborted;
}

int PendingConnect::GetSocket()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_socket;
}

bool PendingConnect::_Register(int socket)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_aborted)
        return false;
    m_socket = socket;
    return true;
}

bool PendingConnect::_Unregister()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Dropped under the same lock that reads the flag, so an Abort after this no longer touches
    // the descriptor.
    m_socket = -1;
    return m_aborted;
}

} // namespace jzr
