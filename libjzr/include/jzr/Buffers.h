#pragma once
// The pooled byte buffers: text buffers for exception messages and the
// reference-counted packet buffers that writers, readers, send chunks and
// receivers share.
#include "jzr/PreAlloc.h"
#include "jzr/RObject.h"

namespace jzr {

// A block of `size` bytes from malloc, owned for the object's life.
class BaseBuf : public PreAllocStru {
public:
    explicit BaseBuf(size_t size);
    ~BaseBuf() override;

    size_t Size() const override { return m_data ? m_capacity : 0; }
    void* GetBuffer() const { return m_data; }
    char* GetBytes() const { return static_cast<char*>(m_data); }

private:
    void* m_data;
    size_t m_capacity;
};

// Every text buffer handed out reads as an empty text.
class dstrbuf : public BaseBuf {
public:
    using BaseBuf::BaseBuf;
    void OnGet() override;
};

// A packet buffer: handed out with count 0 (its first holder makes it 1),
// and dropping the last reference returns it to its pool.
class rbuf : public BaseBuf, public RefCount {
public:
    using BaseBuf::BaseBuf;
    void OnGet() override { SetCount(0); }
    void OnFree() override { SetCount(1); }

protected:
    void OnLastRelease() override { PreAllocStru::FreeOwned(); }
};

inline constexpr uint32_t kPacketBlockSize = 1024;

// The largest packet buffer the pool makes. A receive buffer is as large as
// the socket's buffer or the longest packet the application allows, both
// its own settings; one past this is a setting gone wrong, and the
// connection that asks for it is closed as out of memory instead of taking
// gigabytes.
inline constexpr size_t kLargestPacketBuffer = size_t(64) << 20;

// The packet-buffer pool: variable size, 1024-byte blocks, none larger than
// kLargestPacketBuffer.
PreAllocHeap<rbuf>& PacketBufferHeap();

// The text-buffer pool of the exception messages: 128-byte blocks. A longer
// message takes several blocks rather than being cut.
PreAllocHeap<dstrbuf>& DstrbufHeap();

} // namespace jzr
