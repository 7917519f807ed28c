/*
 * Numbers the running copies through two shared memory objects: one stores the next number, the
 * other only carries a lock that each registered copy shares. The kernel drops that lock when a
 * copy ends, even by a crash, so no copy has to lower the count.
 */
#include "app/InstanceCounter.h"

#include "base/LG.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenShared(const std::string& name)
{
    return ::shm_open(name.c_str(), O_RDWR | O_CREAT, S_IRUSR | S_IWUSR);
}

int Flock(int fd, int operation)
{
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

InstanceCounter::InstanceCounter(const std::string& name)
{
    m_dataName = "/";
    m_dataName += name;
    m_dataName += '.';
    m_dataName += std::to_string(::getuid());
    m_aliveName = m_dataName + ".alive";
}

InstanceCounter::~InstanceCounter() { Close(); }

bool InstanceCounter::Open()
{
    m_dataFd = OpenShared(m_dataName);
    m_aliveFd = OpenShared(m_aliveName);
    // Resizing to the same size keeps a count already stored; a new object reads as zero.
    if (m_dataFd < 0 || m_aliveFd < 0 || ::ftruncate(m_dataFd, sizeof(int32_t)) != 0) {
        LG("init", "instance counter %s cannot be opened: %s\n", m_dataName.c_str(), std::strerror(errno));
        Close();
        return false;
    }
    // The data object's lock is the gate: one starting copy at a time. Inside
    // it, a free "alive" lock means no other copy runs, so the count restarts.
    Flock(m_dataFd, LOCK_EX);
    const bool alone = Flock(m_aliveFd, LOCK_EX | LOCK_NB) == 0;
    // Taken before the gate opens, or the next copy could find this lock free and restart the
    // count.
    Flock(m_aliveFd, LOCK_SH);
    int32_t count = 0;
    // With two copies started before, this reads 2, stores 3 and the folder is "log2".
    if (!alone && ::pread(m_dataFd, &count, sizeof(count), 0) != static_cast<ssize_t>(sizeof(count)))
        count = 0;
    m_nNumber = count;
    const int32_t next = count + 1;
    const bool written = ::pwrite(m_dataFd, &next, sizeof(next), 0) == static_cast<ssize_t>(sizeof(next));
    Flock(m_dataFd, LOCK_UN);
    if (!written)
        LG("init", "instance counter %s not raised: %s\n", m_dataName.c_str(), std::strerror(errno));
    return true;
}

std::string InstanceCounter::GetLogFolder() const
{
    return m_nNumber <= 0 ? std::string("log") : "log" + std::to_string(m_nNumber);
}

void InstanceCounter::Close()
{
    if (m_dataFd >= 0)
        ::close(m_dataFd);
    if (m_aliveFd >= 0)
        ::close(m_aliveFd);
    // Resetting to -1 lets the destructor call Close again without closing a reused descriptor.
    m_dataFd = -1;
    m_aliveFd = -1;
}
