#include "jzr/PKQueue.h"

#include "platform/Tick.h"

#include <pthread.h>
#include <sched.h>

namespace jzr {

PreAllocHolder<PKQueueItem>& PKQueueItemPool()
{
    static PreAllocHolder<PKQueueItem> pool(1, 100);
    return pool;
}

void PinThreadToFirstCpu()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t first;
            CPU_ZERO(&first);
            CPU_SET(cpu, &first);
            ::pthread_setaffinity_np(::pthread_self(), sizeof(first), &first);
            return;
        }
    }
}

void PKQueueItem::OnFree()
{
    packet.Attach(nullptr);
    next = nullptr;
    datasock = nullptr;
}

PKQueue::PKQueue(bool polling) : m_polling(polling)
{
    if (!polling)
        m_items.Create(0, 0x7FFFFFFF);
    // Builds the item pool now rather than on the first packet.
    PKQueueItemPool().Get()->Free();
    PinThreadToFirstCpu();
}

PKQueue::~PKQueue() { Close(); }

void PKQueue::AddPacket(DataSocket* datasock, RPacket& packet)
{
    MutexGuard hold(m_lock);
    if (m_closed.load())
        return;
    PKQueueItem* item = PKQueueItemPool().Get();
    item->datasock = datasock;
    item->packet = packet;
    item->enqueueTick = platform::GetTickCount();
    item->next = nullptr;
    if (m_tail)
        m_tail->next = item;
    else
        m_head = item;
    m_tail = item;
    ++m_count;
    if (!m_polling)
        m_items.Release(1);
}

PKQueueItem* PKQueue::PopItem(uint32_t deadline)
{
    if (!m_polling) {
        const int32_t ahead = static_cast<int32_t>(deadline - platform::GetTickCount());
        if (m_items.Wait(ahead > 0 ? static_cast<uint32_t>(ahead) : 0) != Semaphore::kWaitObject0)
            return nullptr;
    }
    MutexGuard hold(m_lock);
    PKQueueItem* item = m_head;
    if (m_closed.load() || !item)
        return nullptr;
    m_head = item->next;
    if (!m_head)
        m_tail = nullptr;
    item->next = nullptr;
    --m_count;
    return item;
}

void PKQueue::PeekPacket(uint32_t milliseconds)
{
    if (m_closed.load())
        return;
    const uint32_t deadline = platform::GetTickCount() + milliseconds;
    while (PKQueueItem* item = PopItem(deadline)) {
        try {
            ProcessPacket(item->datasock, item->packet);
        } catch (...) {
            item->Free();
            throw;
        }
        item->Free();
    }
}

void PKQueue::Close()
{
    MutexGuard hold(m_lock);
    m_closed.store(true);
    while (PKQueueItem* item = m_head) {
        m_head = item->next;
        item->Free();
    }
    m_tail = nullptr;
    m_count = 0;
}

int32_t PKQueue::GetCount()
{
    MutexGuard hold(m_lock);
    return m_count;
}

} // namespace jzr
