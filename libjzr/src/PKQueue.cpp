#include "jzr/PKQueue.h"

#include "jzr/LogStream.h"
#include "platform/Tick.h"

namespace jzr {

PreAllocHolder<PKQueueItem>& PKQueueItemPool()
{
    static PreAllocHolder<PKQueueItem> pool(1, 100);
    return pool;
}

PKQueueItem::PKQueueItem(size_t size) : PreAllocStru(size) { done.Create(0, 1); }

void PKQueueItem::OnFree()
{
    // An answer that came after its requester's time-out left a count.
    if (kind != kPacket)
        done.TryWait();
    kind = kPacket;
    packet.Attach(nullptr);
    if (answer.HasBuffer())
        answer = WPacket();
    next = nullptr;
    datasock = nullptr;
}

PKQueue::PKQueue(bool polling) : m_polling(polling)
{
    if (!polling)
        m_items.Create(0, 0x7FFFFFFF);
    // Builds the item pool now rather than on the first packet.
    PKQueueItemPool().Get()->Free();
}

PKQueue::~PKQueue() { Close(); }

WPacket PKQueue::ServeRequest(DataSocket* /*datasock*/, RPacket& /*packet*/) { return WPacket(); }

// Null when the queue is closed. A Close that comes while the item is
// pushed either sees it on the stack or is seen here, and the item is
// dropped either way.
PKQueueItem* PKQueue::_Append(DataSocket* datasock, RPacket& packet, uint8_t kind)
{
    if (m_closed.load())
        return nullptr;
    PKQueueItem* item = PKQueueItemPool().Get();
    item->kind = kind;
    item->datasock = datasock;
    item->packet = packet;
    // The receiver reads the clock once per pass over the socket.
    const uint32_t received = packet.GetRecvTick();
    item->enqueueTick = received ? received : platform::GetTickCount();
    item->next = m_incoming.load(std::memory_order_relaxed);
    while (!m_incoming.compare_exchange_weak(item->next, item))
        ;
    if (m_closed.load()) {
        MutexGuard hold(m_lock);
        _DropIncoming();
    }
    if (!m_polling)
        m_items.Release(1);
    return item;
}

void PKQueue::_TakeIncoming()
{
    PKQueueItem* newest = m_incoming.exchange(nullptr);
    if (!newest)
        return;
    PKQueueItem* oldest = newest;
    PKQueueItem* ordered = nullptr;
    int32_t count = 0;
    while (PKQueueItem* item = newest) {
        newest = item->next;
        item->next = ordered;
        ordered = item;
        ++count;
    }
    if (m_tail)
        m_tail->next = ordered;
    else
        m_head = ordered;
    m_tail = oldest;
    m_count += count;
}

void PKQueue::_DropIncoming()
{
    PKQueueItem* items = m_incoming.exchange(nullptr);
    while (PKQueueItem* item = items) {
        items = item->next;
        _Drop(item);
    }
}

void PKQueue::AddPacket(DataSocket* datasock, RPacket& packet) { _Append(datasock, packet, PKQueueItem::kPacket); }

WPacket PKQueue::AddRequest(DataSocket* datasock, RPacket& packet, uint32_t timeoutMs)
{
    PKQueueItem* item = _Append(datasock, packet, PKQueueItem::kRequest);
    if (!item)
        return WPacket();
    item->done.Wait(timeoutMs);
    MutexGuard hold(m_lock);
    if (item->kind == PKQueueItem::kRequest) {
        // Still queued or being served: the owning thread frees it.
        item->kind = PKQueueItem::kAbandoned;
        return WPacket();
    }
    WPacket answer = item->answer;
    hold.unlock();
    item->Free();
    return answer;
}

// The item semaphore only lets the owning thread sleep: a producer counts
// its item just after pushing it, so the list itself tells what is queued,
// and an item taken before its count came leaves that count for a later
// wait, which then finds nothing.
PKQueueItem* PKQueue::PopItem(uint32_t deadline)
{
    const bool counted = m_polling || _WaitForItem(deadline);
    MutexGuard hold(m_lock);
    _TakeIncoming();
    PKQueueItem* item = m_head;
    if (m_closed.load() || !item)
        return nullptr;
    if (!counted)
        m_items.TryWait();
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
    while (PKQueueItem* items = _TakeAll(deadline)) {
        while (PKQueueItem* item = items) {
            items = item->next;
            item->next = nullptr;
            try {
                _Handle(item);
            } catch (...) {
                _PutBack(items);
                throw;
            }
        }
    }
}

// Every queued item at once, in order: the owning thread takes the lock once
// per batch rather than once per packet.
PKQueueItem* PKQueue::_TakeAll(uint32_t deadline)
{
    const bool counted = m_polling || _WaitForItem(deadline);
    MutexGuard hold(m_lock);
    _TakeIncoming();
    PKQueueItem* items = m_head;
    if (m_closed.load() || !items)
        return nullptr;
    // A wait that succeeded took one item's count; the others' go with them.
    for (int32_t i = counted ? 1 : 0; !m_polling && i < m_count; ++i)
        m_items.TryWait();
    m_head = nullptr;
    m_tail = nullptr;
    m_count = 0;
    return items;
}

bool PKQueue::_WaitForItem(uint32_t deadline)
{
    const int32_t ahead = static_cast<int32_t>(deadline - platform::GetTickCount());
    return m_items.Wait(ahead > 0 ? static_cast<uint32_t>(ahead) : 0) == Semaphore::kWaitObject0;
}

void PKQueue::_Handle(PKQueueItem* item)
{
    // A queue closed while the batch was under way drops the rest of it.
    if (m_closed.load()) {
        MutexGuard hold(m_lock);
        _Drop(item);
        return;
    }
    if (item->kind == PKQueueItem::kRequest) {
        _Serve(item);
        return;
    }
    if (item->kind == PKQueueItem::kPacket) {
        try {
            ProcessPacket(item->datasock, item->packet);
        } catch (...) {
            item->FreeOwned();
            throw;
        }
    }
    item->FreeOwned();
}

// The items a failing handler left untouched go back to the front of the
// queue, for the next PeekPacket.
void PKQueue::_PutBack(PKQueueItem* items)
{
    if (!items)
        return;
    MutexGuard hold(m_lock);
    if (m_closed.load()) {
        while (PKQueueItem* item = items) {
            items = item->next;
            _Drop(item);
        }
        return;
    }
    PKQueueItem* last = items;
    int32_t count = 1;
    for (; last->next; last = last->next)
        ++count;
    last->next = m_head;
    if (!m_head)
        m_tail = last;
    m_head = items;
    m_count += count;
    if (!m_polling)
        m_items.Release(count);
}

// Under the lock: a packet is freed, a waiting requester gets an empty answer.
void PKQueue::_Drop(PKQueueItem* item)
{
    item->next = nullptr;
    if (item->kind == PKQueueItem::kRequest) {
        item->kind = PKQueueItem::kAnswered;
        item->done.Release(1);
    } else {
        item->Free();
    }
}

void PKQueue::_Serve(PKQueueItem* item)
{
    WPacket answer;
    try {
        answer = ServeRequest(item->datasock, item->packet);
    } catch (...) {
        LogLine(g_commLog) << LogBegin << "PKQueue::PeekPacket 发生异常" << LogEnd;
        _Answer(item, WPacket());
        throw;
    }
    _Answer(item, answer);
}

// Hands the answer to a requester that still waits; the item is its own
// from then on. A requester that gave up has left the item to this thread.
void PKQueue::_Answer(PKQueueItem* item, const WPacket& answer)
{
    MutexGuard hold(m_lock);
    if (item->kind != PKQueueItem::kRequest) {
        item->Free();
        return;
    }
    item->answer = answer;
    item->kind = PKQueueItem::kAnswered;
    item->done.Release(1);
}

void PKQueue::Close()
{
    MutexGuard hold(m_lock);
    m_closed.store(true);
    _DropIncoming();
    while (PKQueueItem* item = m_head) {
        m_head = item->next;
        _Drop(item);
    }
    m_tail = nullptr;
    m_count = 0;
}

int32_t PKQueue::GetCount()
{
    MutexGuard hold(m_lock);
    _TakeIncoming();
    return m_count;
}

} // namespace jzr
