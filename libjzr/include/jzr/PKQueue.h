#pragma once
// Carries received packets from the transport's pool threads to the thread
// that owns the game state. Pool threads append with AddPacket; the owning
// thread drains the queue with PeekPacket, which hands each packet to
// ProcessPacket. One PeekPacket call waits at most its budget for the first
// packet, and handles every packet queued before or while it runs.
#include "jzr/Packet.h"
#include "jzr/PreAlloc.h"
#include "jzr/Sync.h"

#include <atomic>
#include <cstdint>

namespace jzr {

class DataSocket;

class PKQueueItem : public PreAllocStru {
public:
    explicit PKQueueItem(size_t size) : PreAllocStru(size) {}
    // Back in the pool: the packet's buffer is released.
    void OnFree() override;

    DataSocket* datasock = nullptr;
    RPacket packet;
    PKQueueItem* next = nullptr;
    uint32_t enqueueTick = 0;
};

class PKQueue {
public:
    // A polling queue never waits. The constructing thread is kept on one
    // processor (PinThreadToFirstCpu).
    explicit PKQueue(bool polling);
    virtual ~PKQueue();
    PKQueue(const PKQueue&) = delete;
    PKQueue& operator=(const PKQueue&) = delete;

    virtual void ProcessPacket(DataSocket* datasock, RPacket& packet) = 0;

    // On pool threads. A closed queue drops the packet.
    void AddPacket(DataSocket* datasock, RPacket& packet);
    // On the owning thread. An exception of ProcessPacket leaves PeekPacket
    // (its item is freed first).
    void PeekPacket(uint32_t milliseconds);
    // The first item, waiting until the deadline tick at most; null when
    // there is none or the queue is closed. The caller frees the item.
    PKQueueItem* PopItem(uint32_t deadline);
    // Drops every queued packet; nothing is queued afterwards.
    void Close();

    int32_t GetCount();

private:
    const bool m_polling;
    std::atomic<bool> m_closed{false};
    int32_t m_count = 0;
    Mutex m_lock;
    Semaphore m_items;
    PKQueueItem* m_head = nullptr;
    PKQueueItem* m_tail = nullptr;
};

// Keeps the calling thread on the first processor it may run on.
void PinThreadToFirstCpu();

PreAllocHolder<PKQueueItem>& PKQueueItemPool();

} // namespace jzr
