#pragma once
// Carries received packets from the transport's pool threads to the thread
// that owns the game state. Pool threads append with AddPacket; the owning
// thread drains the queue with PeekPacket, which hands each packet to
// ProcessPacket. One PeekPacket call waits at most its budget for the first
// packet, and handles every packet queued before or while it runs.
//
// A request (AddRequest) travels the same way, but its sender waits until
// the owning thread has built the answer with ServeRequest.
//
// Producers push their items onto an incoming stack without a lock; the
// owning thread moves the whole stack, in arrival order, to the queue's
// list under the lock once per batch.
#include "jzr/Packet.h"
#include "jzr/PreAlloc.h"
#include "jzr/Sync.h"

#include <atomic>
#include <cstdint>

namespace jzr {

class DataSocket;

class PKQueueItem : public PreAllocStru {
public:
    enum Kind : uint8_t {
        kPacket = 0,
        // Waiting for its answer; the owning thread answers it.
        kRequest = 1,
        // Answered; its requester frees it.
        kAnswered = 2,
        // Its requester stopped waiting; whoever meets it next frees it.
        kAbandoned = 3,
    };

    explicit PKQueueItem(size_t size);
    // Back in the pool: packet and answer are released, a count left on
    // the done semaphore is taken off.
    void OnFree() override;

    Semaphore done;
    uint8_t kind = kPacket;
    DataSocket* datasock = nullptr;
    RPacket packet;
    WPacket answer;
    PKQueueItem* next = nullptr;
    uint32_t enqueueTick = 0;
};

class PKQueue {
public:
    // A polling queue never waits for packets.
    explicit PKQueue(bool polling);
    // Requesters must have returned before the queue goes.
    virtual ~PKQueue();
    PKQueue(const PKQueue&) = delete;
    PKQueue& operator=(const PKQueue&) = delete;

    virtual void ProcessPacket(DataSocket* datasock, RPacket& packet) = 0;
    // The answer to a request; the default is an empty writer.
    virtual WPacket ServeRequest(DataSocket* datasock, RPacket& packet);

    // On pool threads. A closed queue drops the packet.
    void AddPacket(DataSocket* datasock, RPacket& packet);
    // On any thread but the owning one: queues the packet as a request and
    // waits up to `timeoutMs` for its answer. An empty writer when the queue
    // is closed, the time has run out or ServeRequest threw.
    WPacket AddRequest(DataSocket* datasock, RPacket& packet, uint32_t timeoutMs);
    // On the owning thread. An exception of ProcessPacket or ServeRequest
    // leaves PeekPacket (its item is freed, its requester answered first).
    void PeekPacket(uint32_t milliseconds);
    // The first item, waiting until the deadline tick at most; null when
    // there is none or the queue is closed. The caller frees the item.
    PKQueueItem* PopItem(uint32_t deadline);
    // Drops every queued packet and wakes every requester with an empty
    // answer; nothing is queued afterwards.
    void Close();

    int32_t GetCount();

private:
    PKQueueItem* _Append(DataSocket* datasock, RPacket& packet, uint8_t kind);
    // Under the lock: the incoming items join the list's tail in order.
    void _TakeIncoming();
    // Under the lock, once closed: every incoming item is dropped.
    void _DropIncoming();
    PKQueueItem* _TakeAll(uint32_t deadline);
    bool _WaitForItem(uint32_t deadline);
    void _Handle(PKQueueItem* item);
    void _PutBack(PKQueueItem* items);
    void _Drop(PKQueueItem* item);
    void _Serve(PKQueueItem* item);
    void _Answer(PKQueueItem* item, const WPacket& answer);

    const bool m_polling;
    std::atomic<bool> m_closed{false};
    int32_t m_count = 0;
    Mutex m_lock;
    Semaphore m_items;
    PKQueueItem* m_head = nullptr;
    PKQueueItem* m_tail = nullptr;
    // Pushed by producers, newest first.
    std::atomic<PKQueueItem*> m_incoming{nullptr};
};

PreAllocHolder<PKQueueItem>& PKQueueItemPool();

} // namespace jzr
