#include "jzr/Buffers.h"

#include <cstdlib>

namespace jzr {

BaseBuf::BaseBuf(size_t size) : PreAllocStru(size), m_data(std::malloc(size ? size : 1)), m_capacity(size) {}

BaseBuf::~BaseBuf() { std::free(m_data); }

void dstrbuf::OnGet()
{
    char* text = GetBytes();
    if (text && Size() >= 2) {
        text[0] = '\0';
        text[1] = '\0';
    }
}

// Built on first use, so that the pools exist before any static object of
// the library (the transport log among them) needs them, and outlive it.
PreAllocHeap<rbuf>& PacketBufferHeap()
{
    static PreAllocHeap<rbuf> heap(kPacketBlockSize, LargestObject{kLargestPacketBuffer});
    return heap;
}

namespace {

struct TextBufferHeap : PreAllocHeap<dstrbuf> {
    TextBufferHeap() : PreAllocHeap<dstrbuf>(128) { Prefill({10}); }
};

} // namespace

PreAllocHeap<dstrbuf>& DstrbufHeap()
{
    static TextBufferHeap heap;
    return heap;
}

} // namespace jzr
