/*
 * Builds an outgoing packet in one block of memory: a head, a two-byte command, then the payload.
 * _CanWrite holds the packet to its length limit and lets _Grow move it into a larger buffer when
 * the current one is too short. Attach and _Place recompute the cached payload pointer and room
 * after a buffer change. WriteLength stores the length at the time of the call, so it belongs
 * after the last field.
 */
#include "jzr/Packet.h"

#include "jzr/Buffers.h"
#include "jzr/LogStream.h"
#include "jzr/TcpCommApp.h"

#include <algorithm>
#include <cstring>

namespace jzr {
namespace {

constexpr uint32_t kGrowthBlocks = 32;

// The longest packet the application's length field and its maximum packet
// length allow.
uint32_t PacketLimit(const TcpCommApp& app)
{
    const uint8_t width = app.GetLengthWidth();
    // Four bytes or more are handled apart because shifting a 32-bit value by 32 is undefined. A
    // width of 2 gives (1 << 16) - 1 = 65535.
    const uint32_t fieldMax = width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
    return std::min(fieldMax, app.GetMaxPacketLength());
}

} // namespace

WPacket::WPacket(TcpCommApp* app)
    : m_app(app), m_headSize(app ? app->GetHeadSize() : 0), m_limit(app ? PacketLimit(*app) : 0)
{
}

void WPacket::SetBuffer(rbuf* buffer)
{
    if (!m_app)
        return;
    m_payloadLength = 0;
    Attach(buffer);
}

void WPacket::Attach(rbuf* buffer)
{
    RefBuf::Attach(buffer);
    m_capacity = buffer ? static_cast<uint32_t>(buffer->Size()) : 0;
    m_start = 0;
    _Place();
}

void WPacket::_Place()
{
    // The room ends at the packet limit or the buffer's end, whichever comes first. With a limit
    // of 65535, 256 bytes of buffer and a head of 8, it is 256 - 10 = 246.
    const uint64_t end = std::min<uint64_t>(m_limit, m_capacity - m_start);
    const uint32_t head = m_headSize + 2;
    m_payload = HasBuffer() ? GetCmdAddr() + 2 : nullptr;
    m_room = HasBuffer() && end > head ? static_cast<uint32_t>(end - head) : 0;
}

bool WPacket::_CanWrite(uint32_t extra)
{
    // A negative payload length, as MakeKeepAlive can leave, is 0x80000000 or more when unsigned
    // and is refused.
    if (!HasBuffer() || static_cast<uint32_t>(m_payloadLength) >= 0x80000000u)
        return false;
    const uint64_t length = uint64_t(GetPacketLength()) + extra;
    if (length > m_limit) {
        LogLine(g_commLog) << LogBegin << "WPacket: 数据包长度" << length << "字节超出上限" << m_limit
                           << "字节,字段被拒绝" << LogEnd;
        return false;
    }
    if (m_start + length > m_capacity)
        _Grow(extra);
    return true;
}

// Moves the packet into a buffer of a multiple of 32 blocks with room for
// `extra` more bytes.
void WPacket::_Grow(uint32_t extra)
{
    const uint32_t block = PacketBufferHeap().GetBlockSize();
    // Adding the present capacity keeps repeated growth rare. With 256-byte blocks, 8000 bytes in
    // an 8192-byte buffer plus 500 more want 16692, which is 66 blocks, rounded up to 96.
    const uint64_t wanted = uint64_t(GetPacketLength()) + extra + GetCapacity() - m_start;
    uint64_t blocks = (wanted + block - 1) / block;
    blocks = (blocks + kGrowthBlocks - 1) / kGrowthBlocks * kGrowthBlocks;
    rbuf* bigger = PacketBufferHeap().Get(blocks * block);
    std::memcpy(bigger->GetBytes(), GetPacketAddr(), std::min(GetPacketLength(), GetCapacity() - m_start));
    Attach(bigger);
}

void WPacket::_PutBytes(const void* data, uint32_t count)
{
    if (count)
        std::memcpy(m_payload + m_payloadLength, data, count);
    m_payloadLength += static_cast<int32_t>(count);
}

bool WPacket::WriteSequence(const void* data, uint16_t count)
{
    // The whole sequence must fit before its count is written.
    if ((!_FitsNow(2u + count) && !_CanWrite(2u + count)) || !WriteShort(count))
        return false;
    _PutBytes(data, count);
    return true;
}

bool WPacket::_RefuseString(size_t count)
{
    LogLine(g_commLog) << LogBegin << "WPacket::WriteString: 字符串长度" << count - 1 << "超出计数域所能表示的"
                       << kMaxSequenceCount - 1 << ",字段被拒绝" << LogEnd;
    return false;
}

void WPacket::WriteLength()
{
    const uint32_t offset = m_app ? m_app->GetLengthOffset() : 0;
    const uint8_t width = m_app ? m_app->GetLengthWidth() : 0;
    if (!HasBuffer() || GetPacketLength() < offset + width)
        return;
    if (width == 1 || width == 2 || width == 4)
        WriteBigEndian(reinterpret_cast<uint8_t*>(GetPacketAddr() + offset), GetPacketLength(), width);
}

uint32_t WPacket::GetRpcId() const
{
    if (!HasBuffer() || !m_app->GetRpc())
        return 0;
    return ReadBigEndian(reinterpret_cast<const uint8_t*>(GetCmdAddr() - 4), 4);
}

void WPacket::SetRpcId(uint32_t value)
{
    if (HasBuffer() && m_app->GetRpc())
        WriteBigEndian(reinterpret_cast<uint8_t*>(GetCmdAddr() - 4), value, 4);
}

void WPacket::MakeKeepAlive()
{
    // Cuts the packet off right after its length field. Offset 0, width 2 and a head of 8 give a
    // payload length of -8.
    if (m_app)
        m_payloadLength = static_cast<int32_t>(m_app->GetLengthOffset() + m_app->GetLengthWidth()) -
                          static_cast<int32_t>(m_headSize) - 2;
}

} // namespace jzr
