/*
 * Lays out length, RPC value and input as one received packet, in a buffer requested at exactly
 * that length.
 */
#include "FuzzPacket.h"

#include "jzr/Buffers.h"
#include "net/NetIF.h"

#include <algorithm>
#include <cstring>

RPacket ExactPacket(NetIF& net, const uint8_t* data, size_t size)
{
    static jzr::PreAllocHeap<jzr::rbuf> exact(1);
    const uint32_t head = net.GetHeadSize();
    // Longer input is cut, keeping the whole packet below kMaxPacketLength.
    const size_t body = std::min<size_t>(size, NetIF::kMaxPacketLength - 1 - head);
    const uint32_t length = static_cast<uint32_t>(head + body);
    jzr::rbuf* buffer = exact.Get(length);
    auto* bytes = reinterpret_cast<uint8_t*>(buffer->GetBytes());
    jzr::WriteBigEndian(bytes, length, 2);
    jzr::WriteBigEndian(bytes + 2, jzr::kRpcPlain, 4);
    // Empty input may come with null data, which memcpy must not be given.
    if (body)
        std::memcpy(bytes + head, data, body);
    RPacket packet(&net);
    packet.SetBuffer(buffer);
    packet.ReadLength();
    return packet;
}
