#pragma once
// Reference counting for the objects the library shares between threads:
// the packet buffers that every copy of a packet points into.
#include <atomic>
#include <cstdint>

namespace jzr {

// Holders on different threads may add and drop references to one object at
// the same time; the last release runs OnLastRelease on the thread that made it.
class RefCount {
public:
    RefCount() = default;
    virtual ~RefCount() = default;
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;

    // An object at count 0 is fresh from its pool and seen by its taker
    // alone, so its first reference needs no locked add.
    int32_t AddRef()
    {
        if (m_count.load(std::memory_order_relaxed) == 0) {
            m_count.store(1, std::memory_order_relaxed);
            return 1;
        }
        return m_count.fetch_add(1) + 1;
    }
    // A count already at 0 stays 0 and runs nothing a second time.
    int32_t Release();
    // Only for the owner of an unshared object (a pooled buffer leaving or
    // entering its pool).
    void SetCount(int32_t value) { m_count.store(value, std::memory_order_release); }
    int32_t GetCount() const { return m_count.load(); }

protected:
    // Deletes the object; pooled objects return to their pool instead.
    virtual void OnLastRelease() { delete this; }

private:
    std::atomic<int32_t> m_count{1};
};

class rbuf;

// One counted reference to a pooled packet buffer; the common base of the
// packet writer and reader. Copies share the buffer, nothing is copied on write.
class RefBuf {
public:
    RefBuf() = default;
    RefBuf(const RefBuf& other);
    RefBuf& operator=(const RefBuf& other);
    ~RefBuf();

    // Drops the held buffer and takes a reference to `buffer` (null allowed).
    void Attach(rbuf* buffer);
    rbuf* Get() const { return m_buffer; }
    bool HasBuffer() const { return m_buffer != nullptr; }

private:
    rbuf* m_buffer = nullptr;
};

} // namespace jzr
