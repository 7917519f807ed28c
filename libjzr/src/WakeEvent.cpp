/*
 * Wakes a waiting thread through an eventfd; m_pending folds repeated signals into one write.
 */
#include "jzr/WakeEvent.h"

#include "jzr/LogStream.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace jzr {

WakeEvent::WakeEvent() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (m_fd < 0)
        LogLine(g_commLog) << LogBegin << "WakeEvent: 无法建立唤醒描述符,errno:" << errno << ",等待改为定时查看"
                           << LogEnd;
}

WakeEvent::~WakeEvent()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void WakeEvent::Signal()
{
    if (m_fd < 0 || m_pending.exchange(true))
        return;
    const uint64_t one = 1;
    ssize_t written;
    do {
        written = ::write(m_fd, &one, sizeof(one));
    } while (written < 0 && errno == EINTR);
}

void WakeEvent::Drain()
{
    uint64_t count;
    // One read resets the whole counter. The descriptor does not block, so an empty counter ends
    // the loop with an error other than EINTR.
    while (::read(m_fd, &count, sizeof(count)) < 0 && errno == EINTR) {
    }
}

} // namespace jzr
