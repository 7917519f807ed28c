/*
 * Reads a received packet inside a reference-counted buffer that copies share, while each copy
 * keeps its own offsets. Attach, ReadLength and DiscardTail change the bounds and then call _Place
 * to recompute the payload window. Reads from the front advance m_read and reads from the back
 * advance m_tail, independently of each other. A length field or back read that would pass its
 * bounds sets m_bad.
 */
#include "jzr/Packet.h"

#include "jzr/Buffers.h"
#include "jzr/TcpCommApp.h"

#include <algorithm>

namespace jzr {

RPacket::RPacket(TcpCommApp* app) : m_app(app), m_headSize(app ? app->GetHeadSize() : 0) {}

RPacket::RPacket(const RPacket& other)
    : RefBuf(other),
      m_app(other.m_app),
      m_headSize(other.m_headSize),
      m_capacity(other.m_capacity),
      m_start(other.m_start),
      m_read(other.m_read),
      m_length(other.m_length),
      m_recvTick(other.m_recvTick),
      m_bad(other.m_bad),
      m_payload(other.m_payload),
      m_payloadHeld(other.m_payloadHeld)
{
}

RPacket& RPacket::operator=(const RPacket& other)
{
    if (this == &other)
        return *this;
    RefBuf::operator=(other);
    m_app = other.m_app;
    m_headSize = other.m_headSize;
    m_capacity = other.m_capacity;
    m_start = other.m_start;
    m_read = other.m_read;
    m_length = other.m_length;
    // Reading from the back starts afresh after an assignment, whereas the front position m_read
    // carries over.
    m_tail = 0;
    m_recvTick = other.m_recvTick;
    m_bad = other.m_bad;
    m_payload = other.m_payload;
    m_payloadHeld = other.m_payloadHeld;
    return *this;
}

void RPacket::SetBuffer(rbuf* buffer)
{
    if (!m_app)
        return;
    // Cleared before Attach, which ends in _Place and would otherwise work from the previous
    // packet's state.
    m_start = 0;
    m_read = 0;
    m_length = 0;
    m_tail = 0;
    m_bad = false;
    Attach(buffer);
}

void RPacket::Attach(rbuf* buffer)
{
    RefBuf::Attach(buffer);
    m_capacity = buffer ? static_cast<uint32_t>(buffer->Size()) : 0;
    _Place();
}

void RPacket::_Place()
{
    const uint32_t held = _HeldLength();
    // The 2 is the command that follows the header. With a 4-byte header, 6 held bytes give an
    // empty payload and 5 give none, so the pointer is null.
    const bool whole = held >= uint64_t(m_headSize) + 2;
    m_payload = whole ? GetCmdAddr() + 2 : nullptr;
    m_payloadHeld = whole ? held - m_headSize - 2 : 0;
}

uint32_t RPacket::GetBodyLength() const
{
    const uint32_t length = _HeldLength();
    return length > m_headSize ? length - m_headSize : 0;
}

void RPacket::ReadLength()
{
    if (!HasBuffer())
        return;
    const uint32_t offset = m_app->GetLengthOffset();
    const uint8_t width = m_app->GetLengthWidth();
    if (width != 1 && width != 2 && width != 4)
        return;
    // Summed in 64 bits so that it cannot wrap. With capacity 100, start 97, offset 0 and width 4
    // the field would end at 101, so the packet is marked bad and m_length stays as it was.
    if (uint64_t(m_start) + offset + width > m_capacity) {
        m_bad = true;
        return;
    }
    m_length = ReadBigEndian(reinterpret_cast<const uint8_t*>(GetPacketAddr() + offset), width);
    _Place();
}

uint32_t RPacket::GetRpcId() const
{
    if (!HasBuffer() || !m_app->GetRpc() || _HeldLength() < m_headSize)
        return 0;
    // The id fills the last four header bytes, just before the command. A result of 0 also means
    // that there is no id to read.
    return ReadBigEndian(reinterpret_cast<const uint8_t*>(GetCmdAddr() - 4), 4);
}

void RPacket::SetRpcId(uint32_t value)
{
    if (HasBuffer() && m_app->GetRpc() && _HeldLength() >= m_headSize)
        WriteBigEndian(reinterpret_cast<uint8_t*>(GetCmdAddr() - 4), value, 4);
}

uint32_t RPacket::RemainLength() const
{
    // With a 4-byte header and 5 bytes read, 11 bytes are used, so a 20-byte packet has 9 left.
    const uint64_t used = uint64_t(m_headSize) + 2 + m_read;
    const uint32_t length = _HeldLength();
    return length > used ? static_cast<uint32_t>(length - used) : 0;
}

const char* RPacket::ReadSequence(uint16_t& count)
{
    count = ReadShort();
    return _Take(count);
}

const char* RPacket::ReadString(uint16_t* length)
{
    uint16_t count = ReadShort();
    char* text = _Take(count);
    if (!text || count == 0)
        return "";
    // The bytes lie in this packet's own buffer, which the reader may write.
    text[count - 1] = '\0';
    if (length)
        *length = static_cast<uint16_t>(count - 1);
    return text;
}

// Returns the start of the next count bytes counted from the end of the body. With a 10-byte body
// and m_tail at 3, taking 2 moves m_tail to 5 and returns body offset 5.
const uint8_t* RPacket::_TakeFromBack(uint32_t count)
{
    const uint32_t body = GetBodyLength();
    if (uint64_t(m_tail) + count > body) {
        m_bad = true;
        return nullptr;
    }
    m_tail += count;
    return reinterpret_cast<const uint8_t*>(GetCmdAddr()) + body - m_tail;
}

uint8_t RPacket::ReverseReadChar()
{
    const uint8_t* p = _TakeFromBack(1);
    return p ? *p : 0;
}

uint16_t RPacket::ReverseReadShort()
{
    const uint8_t* p = _TakeFromBack(2);
    return p ? static_cast<uint16_t>(ReadBigEndian(p, 2)) : 0;
}

uint32_t RPacket::ReverseReadLong()
{
    const uint8_t* p = _TakeFromBack(4);
    return p ? ReadBigEndian(p, 4) : 0;
}

bool RPacket::DiscardTail(uint32_t count)
{
    // The first test keeps the subtraction from wrapping; the second protects the header. A
    // 20-byte packet with a 4-byte header can lose 16 bytes, but not 17.
    if (count > m_length || m_length - count < m_headSize)
        return false;
    m_length -= count;
    _Place();
    return true;
}

} // namespace jzr
