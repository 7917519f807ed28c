/*
 * Binds a thread's cache slots to pools and sends a freed object back to the holder or heap it
 * belongs to. ThreadCacheFor finds or binds a slot for the calling thread, and when the thread
 * ends its bound slots are returned. Binding and returning both run under ThreadCacheLock.
 */
#include "jzr/PreAlloc.h"

namespace jzr {

namespace {
constexpr int kCacheSlots = 8;
} // namespace

// A thread's cache slots; when the thread ends its objects go back to the
// heaps that still exist.
struct ThreadCaches {
    ThreadCacheSlot slots[kCacheSlots];

    ~ThreadCaches()
    {
        std::lock_guard<std::mutex> hold(ThreadCacheLock());
        for (ThreadCacheSlot& slot : slots) {
            if (PreAllocPool* heap = slot.heap.load(std::memory_order_relaxed))
                heap->_ReturnSlot(&slot);
        }
    }
};

namespace {
thread_local ThreadCaches t_caches;
} // namespace

std::mutex& ThreadCacheLock()
{
    static std::mutex lock;
    return lock;
}

ThreadCacheSlot* ThreadCacheFor(PreAllocPool* heap)
{
    ThreadCacheSlot* unused = nullptr;
    for (ThreadCacheSlot& slot : t_caches.slots) {
        PreAllocPool* owner = slot.heap.load(std::memory_order_relaxed);
        if (owner == heap)
            return &slot;
        if (!owner && !unused)
            unused = &slot;
    }
    // With all eight slots bound to other heaps, a ninth heap gets null.
    if (!unused)
        return nullptr;
    std::lock_guard<std::mutex> hold(ThreadCacheLock());
    unused->head = nullptr;
    unused->count.store(0, std::memory_order_relaxed);
    heap->_AddSlot(unused);
    // Set last: if _AddSlot throws, the slot still has no heap and counts as unused.
    unused->heap.store(heap, std::memory_order_relaxed);
    return unused;
}

PreAllocStru::PreAllocStru(size_t /*size*/) {}

// The holder takes precedence over the heap; an object with neither is left alone.
void PreAllocStru::Free()
{
    if (m_holder)
        m_holder->_FreeObject(this);
    else if (PreAllocPool* heap = m_heap.load())
        heap->_FreeObject(this);
}

void PreAllocStru::FreeOwned()
{
    if (m_holder)
        m_holder->_FreeOwnedObject(this);
    else if (PreAllocPool* heap = m_heap.load(std::memory_order_relaxed))
        heap->_FreeOwnedObject(this);
}

size_t PreAllocStru::Size() const
{
    if (m_holder)
        return m_holder->GetBlockSize();
    if (const PreAllocPool* heap = m_heap.load())
        return heap->GetBlockSize();
    return 0;
}

} // namespace jzr
