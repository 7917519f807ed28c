#include "jzr/RObject.h"

#include "jzr/Buffers.h"

namespace jzr {

int32_t RefCount::Release()
{
    int32_t count = m_count.load(std::memory_order_acquire);
    // The last holder needs no exchange: nobody else can reach the object
    // any more to add a reference.
    if (count == 1) {
        m_count.store(0, std::memory_order_relaxed);
        OnLastRelease();
        return 0;
    }
    do {
        if (count <= 0)
            return 0;
    } while (!m_count.compare_exchange_weak(count, count - 1));
    if (count == 1)
        OnLastRelease();
    return count - 1;
}

RefBuf::RefBuf(const RefBuf& other) { Attach(other.m_buffer); }

RefBuf& RefBuf::operator=(const RefBuf& other)
{
    if (this != &other)
        Attach(other.m_buffer);
    return *this;
}

RefBuf::~RefBuf() { Attach(nullptr); }

void RefBuf::Attach(rbuf* buffer)
{
    if (buffer)
        buffer->AddRef();
    rbuf* old = m_buffer;
    m_buffer = buffer;
    if (old)
        old->Release();
}

} // namespace jzr
