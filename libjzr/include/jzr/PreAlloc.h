#pragma once
// Pools for the objects the library uses all the time: packet buffers,
// connection objects, queue items and small tasks. Released objects wait on
// free lists and are handed out again, so a steady connection allocates
// nothing. A pooled object knows its pool and goes back with Free, never
// with delete.
#include "jzr/Excp.h"
#include "jzr/Sync.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <new>
#include <vector>

namespace jzr {

class PreAllocStru;
class PreAllocPool;


// One thread's free one-block objects of one heap, in front of the heap's
// shared list: only that thread takes and puts objects, so a steady
// allocate/free pair costs no lock. The heap reads the count for its free
// figures and takes the objects back when the thread ends.
struct ThreadCacheSlot {
    std::atomic<PreAllocPool*> heap{nullptr};
    PreAllocStru* head = nullptr;
    std::atomic<uint32_t> count{0};
    ThreadCacheSlot* nextOfHeap = nullptr;
};

inline constexpr uint32_t kThreadCacheLimit = 32;

// The calling thread's slot for `heap`, registered on first use; null when
// all the thread's slots serve other heaps.
ThreadCacheSlot* ThreadCacheFor(PreAllocPool* heap);
// Held while slots join or leave a heap and while a heap drops its slots.
std::mutex& ThreadCacheLock();

// What a pooled object needs of the pool it came from, whatever its type.
class PreAllocPool {
public:
    virtual ~PreAllocPool() = default;
    virtual uint32_t GetBlockSize() const = 0;

protected:
    friend class PreAllocStru;
    friend ThreadCacheSlot* ThreadCacheFor(PreAllocPool* heap);
    friend struct ThreadCaches;
    virtual void _FreeObject(PreAllocStru* object) = 0;
    // The caller holds the object alone: no second Free can race with it.
    virtual void _FreeOwnedObject(PreAllocStru* object) { _FreeObject(object); }
    // Under ThreadCacheLock.
    virtual void _AddSlot(ThreadCacheSlot*) {}
    virtual void _ReturnSlot(ThreadCacheSlot*) {}
};

class PreAllocStru {
public:
    // The base ignores the size; buffers allocate that many bytes.
    explicit PreAllocStru(size_t size);
    virtual ~PreAllocStru() = default;
    PreAllocStru(const PreAllocStru&) = delete;
    PreAllocStru& operator=(const PreAllocStru&) = delete;

    // Back to the holder it was taken through, else to its heap, else nothing.
    virtual void Free();
    // As Free, for the object's only holder (its last reference just went),
    // which needs no guard against a second Free on another thread.
    void FreeOwned();
    // Capacity in bytes: the pool's block size for plain objects.
    virtual size_t Size() const;
    virtual void OnGet() {}
    virtual void OnFree() {}

private:
    template <class T>
    friend class PreAllocHeap;
    template <class T>
    friend class PreAllocHolder;

    // Cleared atomically by the first Free, so a second Free finds nothing.
    std::atomic<PreAllocPool*> m_heap{nullptr};
    PreAllocPool* m_holder = nullptr;
    PreAllocStru* m_next = nullptr;
};

// The size limit of a heap's objects, in bytes.
struct LargestObject {
    size_t bytes;
};

inline constexpr const char* kHeapMemoryText = "预分配堆内存分配失败";

// A pool of T in size classes of whole blocks. A fixed-size heap hands out
// objects of exactly one block whatever is asked; a variable-size heap hands
// out ceiling(size / block) blocks and keeps one free list per block count.
template <class T>
class PreAllocHeap : public PreAllocPool {
    // Pooled types may have other bases with fields of the same names
    // (tasks and chain members link themselves too).
    static PreAllocStru* _Stru(T* object) { return object; }

public:
    explicit PreAllocHeap(uint32_t blockSize) : m_blockSize(blockSize ? blockSize : 1), m_liveBlockSize(m_blockSize) {}
    // A variable-size heap for requests of at most `largest.bytes` bytes: a
    // larger request fails as an allocation the system refuses.
    PreAllocHeap(uint32_t blockSize, LargestObject largest)
        : m_blockSize(blockSize ? blockSize : 1), m_liveBlockSize(m_blockSize), m_largest(largest.bytes)
    {
    }
    PreAllocHeap(uint32_t blockSize, uint32_t count)
        : m_preCreated(count ? count : 1), m_blockSize(blockSize ? blockSize : 1), m_liveBlockSize(m_blockSize)
    {
    }
    ~PreAllocHeap() override
    {
        _DropSlots();
        Clear();
        m_liveBlockSize.store(0);
    }

    uint32_t GetBlockSize() const override { return m_blockSize; }
    bool IsFixedSize() const { return m_preCreated != 0; }

    T* Get(size_t size)
    {
        if (IsFixedSize() || size == 0)
            size = m_blockSize;
        if (size > m_largest)
            JZR_THROW(excpMem, kHeapMemoryText);
        const size_t k = _ClassOf(size);
        ThreadCacheSlot* slot = k == 1 ? ThreadCacheFor(this) : nullptr;
        T* object = slot ? _TakeCached(slot) : nullptr;
        if (!object) {
            std::lock_guard<Mutex> hold(m_lock);
            object = _Unlink(k);
            if (object && slot)
                _Refill(slot);
        }
        if (!object)
            object = _Allocate(k * m_blockSize);
        // Only the taker holds the object now: no other thread looks at it
        // before it is handed on, which publishes it anyway.
        _Stru(object)->m_heap.store(this, std::memory_order_release);
        _Stru(object)->m_next = nullptr;
        object->OnGet();
        return object;
    }

    void Free(T* object)
    {
        if (!object)
            return;
        const size_t size = object->Size();
        PreAllocPool* expected = this;
        if (!_Stru(object)->m_heap.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel))
            return;
        _Recycle(object, size);
    }

    // As Free, for the object's only holder: no second Free can race with it.
    void FreeOwned(T* object)
    {
        const size_t size = object->Size();
        if (_Stru(object)->m_heap.load(std::memory_order_relaxed) != this)
            return;
        _Stru(object)->m_heap.store(nullptr, std::memory_order_relaxed);
        _Recycle(object, size);
    }

    void PutBack(T* object, size_t size)
    {
        ThreadCacheSlot* slot = _ClassOf(size) == 1 && m_liveBlockSize.load(std::memory_order_relaxed) != 0
                                    ? ThreadCacheFor(this)
                                    : nullptr;
        if (slot && _PutCached(slot, object))
            return;
        std::unique_lock<Mutex> hold(m_lock);
        if (m_liveBlockSize.load() == 0) {
            hold.unlock();
            delete object;
            return;
        }
        _Link(object, size);
        if (slot)
            _Spill(slot);
    }

    // Fixed-size heap: `count` objects of one block.
    void Prefill(uint32_t count)
    {
        std::lock_guard<Mutex> hold(m_lock);
        if (m_classes.empty())
            _Grow(1);
        for (uint32_t i = 0; i < count; ++i)
            _PrefillOne(m_blockSize);
    }

    // Variable-size heap: the i-th count (from 0) gives objects of i + 1 blocks.
    void Prefill(std::initializer_list<uint32_t> counts)
    {
        std::lock_guard<Mutex> hold(m_lock);
        size_t blocks = 1;
        for (uint32_t count : counts) {
            for (uint32_t i = 0; i < count; ++i)
                _PrefillOne(blocks * m_blockSize);
            ++blocks;
        }
    }

    void Clear()
    {
        std::lock_guard<Mutex> hold(m_lock);
        for (SizeClass& c : m_classes) {
            while (c.head) {
                PreAllocStru* object = c.head;
                c.head = object->m_next;
                --c.count;
                delete static_cast<T*>(object);
            }
            c.tail = nullptr;
        }
        m_classes.clear();
        m_classes.shrink_to_fit();
    }

    // Free objects waiting in the class of `blocks` blocks, the threads'
    // caches included.
    uint32_t CountFree(size_t blocks = 1)
    {
        std::lock_guard<Mutex> hold(m_lock);
        uint32_t count = blocks >= 1 && blocks <= m_classes.size() ? m_classes[blocks - 1].count : 0;
        if (blocks == 1) {
            for (const ThreadCacheSlot* slot = m_slots; slot; slot = slot->nextOfHeap)
                count += slot->count.load(std::memory_order_relaxed);
        }
        return count;
    }
    size_t CountClasses()
    {
        std::lock_guard<Mutex> hold(m_lock);
        return m_classes.size();
    }

private:
    struct SizeClass {
        PreAllocStru* head = nullptr;
        PreAllocStru* tail = nullptr;
        uint32_t count = 0;
    };

    void _FreeObject(PreAllocStru* object) override { Free(static_cast<T*>(object)); }

    void _FreeOwnedObject(PreAllocStru* object) override { FreeOwned(static_cast<T*>(object)); }

    // The object has left its holder: its free step, then its free list.
    void _Recycle(T* object, size_t size)
    {
        try {
            object->OnFree();
        } catch (...) {
            PutBack(object, size);
            throw;
        }
        PutBack(object, size);
    }

    // The cache's objects stay with their thread; only its count is read
    // elsewhere.
    T* _TakeCached(ThreadCacheSlot* slot)
    {
        if (!slot->head)
            return nullptr;
        T* object = static_cast<T*>(slot->head);
        slot->head = _Stru(object)->m_next;
        slot->count.store(slot->count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        return object;
    }

    bool _PutCached(ThreadCacheSlot* slot, T* object)
    {
        const uint32_t count = slot->count.load(std::memory_order_relaxed);
        if (count >= kThreadCacheLimit)
            return false;
        _Stru(object)->m_next = slot->head;
        slot->head = _Stru(object);
        slot->count.store(count + 1, std::memory_order_relaxed);
        return true;
    }

    // Under the lock: the first free object of k blocks, or null.
    T* _Unlink(size_t k)
    {
        if (k > m_classes.size() || m_classes[k - 1].count == 0)
            return nullptr;
        SizeClass& c = m_classes[k - 1];
        T* object = static_cast<T*>(c.head);
        c.head = _Stru(object)->m_next;
        if (!c.head)
            c.tail = nullptr;
        --c.count;
        return object;
    }

    // Under the lock: an empty cache takes half its room from the shared
    // list at once, and a full one gives half back, so that a thread that
    // only takes (or only frees) pays the lock once per many objects.
    void _Refill(ThreadCacheSlot* slot)
    {
        while (slot->count.load(std::memory_order_relaxed) < kThreadCacheLimit / 2) {
            T* object = _Unlink(1);
            if (!object || !_PutCached(slot, object))
                return;
        }
    }

    void _Spill(ThreadCacheSlot* slot)
    {
        while (slot->count.load(std::memory_order_relaxed) > kThreadCacheLimit / 2)
            _Link(_TakeCached(slot), m_blockSize);
    }

    void _AddSlot(ThreadCacheSlot* slot) override
    {
        std::lock_guard<Mutex> hold(m_lock);
        slot->nextOfHeap = m_slots;
        m_slots = slot;
    }

    // The thread ends: its cached objects join the shared list.
    void _ReturnSlot(ThreadCacheSlot* slot) override
    {
        std::lock_guard<Mutex> hold(m_lock);
        while (PreAllocStru* object = slot->head) {
            slot->head = object->m_next;
            _Link(static_cast<T*>(object), m_blockSize);
        }
        slot->count.store(0, std::memory_order_relaxed);
        for (ThreadCacheSlot** link = &m_slots; *link; link = &(*link)->nextOfHeap) {
            if (*link == slot) {
                *link = slot->nextOfHeap;
                break;
            }
        }
        slot->nextOfHeap = nullptr;
        slot->heap.store(nullptr, std::memory_order_relaxed);
    }

    // The heap goes: the objects cached by threads go with it, and the
    // slots are free for other heaps. Nobody uses a heap that is destroyed.
    void _DropSlots()
    {
        std::lock_guard<std::mutex> slots(ThreadCacheLock());
        std::lock_guard<Mutex> hold(m_lock);
        while (ThreadCacheSlot* slot = m_slots) {
            m_slots = slot->nextOfHeap;
            while (PreAllocStru* object = slot->head) {
                slot->head = object->m_next;
                delete static_cast<T*>(object);
            }
            slot->count.store(0, std::memory_order_relaxed);
            slot->nextOfHeap = nullptr;
            slot->heap.store(nullptr, std::memory_order_relaxed);
        }
    }

    // Under the lock: appends the object to the class of its size.
    void _Link(T* object, size_t size)
    {
        const size_t k = _ClassOf(size);
        if (k > m_classes.size())
            _Grow(k);
        SizeClass& c = m_classes[k - 1];
        _Stru(object)->m_next = nullptr;
        if (c.tail)
            c.tail->m_next = _Stru(object);
        else
            c.head = _Stru(object);
        c.tail = _Stru(object);
        ++c.count;
    }

    size_t _ClassOf(size_t size) const
    {
        const size_t k = (size + m_blockSize - 1) / m_blockSize;
        return k ? k : 1;
    }

    // Grows the class table to a multiple of 16 classes; it never shrinks.
    void _Grow(size_t k)
    {
        try {
            m_classes.resize((k + 15) / 16 * 16);
        } catch (const std::bad_alloc&) {
            JZR_THROW(excpMem, kHeapMemoryText);
        }
    }

    T* _Allocate(size_t size)
    {
        T* object = new (std::nothrow) T(size);
        if (!object)
            JZR_THROW(excpMem, kHeapMemoryText);
        _Stru(object)->m_heap = this;
        if (object->Size() < size) {
            delete object;
            JZR_THROW(excpMem, kHeapMemoryText);
        }
        return object;
    }

    void _PrefillOne(size_t size)
    {
        T* object = _Allocate(size);
        _Stru(object)->m_heap = nullptr;
        _Link(object, size);
    }

    uint32_t m_preCreated = 0;
    uint32_t m_blockSize;
    std::atomic<uint32_t> m_liveBlockSize;
    const size_t m_largest = SIZE_MAX;
    Mutex m_lock;
    std::vector<SizeClass> m_classes;
    // The threads' cache slots of this heap, under the lock.
    ThreadCacheSlot* m_slots = nullptr;
};

// A fixed-size pool built on first use, so that a global holder costs
// nothing until the library needs its objects.
template <class T>
class PreAllocHolder : public PreAllocPool {
    static PreAllocStru* _Stru(T* object) { return object; }

public:
    PreAllocHolder(uint32_t blockSize, uint32_t count) : m_count(count ? count : 1), m_blockSize(blockSize ? blockSize : 1)
    {
    }
    ~PreAllocHolder() override
    {
        MutexGuard hold(m_lock);
        delete m_heap.exchange(nullptr);
    }

    uint32_t GetBlockSize() const override { return m_blockSize; }

    T* Get(size_t size = 0)
    {
        PreAllocHeap<T>* heap = m_heap.load(std::memory_order_acquire);
        if (!heap)
            heap = _BuildHeap();
        T* object = heap->Get(size);
        _Stru(object)->m_holder = this;
        return object;
    }

    void Free(T* object)
    {
        if (!object || _Stru(object)->m_holder != this)
            return;
        _Stru(object)->m_holder = nullptr;
        if (PreAllocHeap<T>* heap = m_heap.load(std::memory_order_acquire)) {
            heap->Free(object);
            return;
        }
        _Stru(object)->m_heap = nullptr;
        try {
            object->OnFree();
        } catch (...) {
            delete object;
            throw;
        }
        delete object;
    }

    // The heap behind the holder, built on first use.
    PreAllocHeap<T>& Heap()
    {
        PreAllocHeap<T>* heap = m_heap.load(std::memory_order_acquire);
        return heap ? *heap : *_BuildHeap();
    }

private:
    void _FreeObject(PreAllocStru* object) override { Free(static_cast<T*>(object)); }

    void _FreeOwnedObject(PreAllocStru* stru) override
    {
        T* object = static_cast<T*>(stru);
        PreAllocHeap<T>* heap = m_heap.load(std::memory_order_acquire);
        if (_Stru(object)->m_holder != this || !heap) {
            Free(object);
            return;
        }
        _Stru(object)->m_holder = nullptr;
        heap->FreeOwned(object);
    }

    PreAllocHeap<T>* _BuildHeap()
    {
        MutexGuard hold(m_lock);
        if (PreAllocHeap<T>* heap = m_heap.load())
            return heap;
        auto* heap = new (std::nothrow) PreAllocHeap<T>(m_blockSize, m_count);
        if (!heap)
            JZR_THROW(excpMem, kHeapMemoryText);
        try {
            heap->Prefill(m_count);
        } catch (...) {
            delete heap;
            throw;
        }
        m_heap.store(heap, std::memory_order_release);
        return heap;
    }

    uint32_t m_count;
    uint32_t m_blockSize;
    Mutex m_lock;
    std::atomic<PreAllocHeap<T>*> m_heap{nullptr};
};

} // namespace jzr
