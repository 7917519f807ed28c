#pragma once
// The packet writer and reader. A packet on the wire is
//   prefix (offset bytes) | length (width bytes) | RPC value (4, with an RPC
//   manager) | command (2) | payload
// every number big-endian, the length counting the whole packet. The
// application's framing settings decide the offset, the width and whether
// the RPC value is there. Copies of a packet share one pooled buffer.
#include "jzr/Buffers.h"
#include "jzr/RObject.h"

#include <algorithm>
#include <cstdint>

namespace jzr {

class TcpCommApp;
class SendChunk;

// Big-endian helpers shared by the packet classes and the peers of tests.
inline uint32_t ReadBigEndian(const uint8_t* p, uint32_t width)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < width; ++i)
        value = (value << 8) | p[i];
    return value;
}

inline void WriteBigEndian(uint8_t* p, uint32_t value, uint32_t width)
{
    for (uint32_t i = width; i > 0; --i) {
        p[i - 1] = static_cast<uint8_t>(value);
        value >>= 8;
    }
}

class WPacket : public RefBuf {
public:
    // A writer bound to no application never holds a buffer.
    explicit WPacket(TcpCommApp* app = nullptr);

    // Only when bound to an application; clears the packet.
    void SetBuffer(rbuf* buffer);

    uint32_t GetPayloadLength() const { return HasBuffer() ? static_cast<uint32_t>(m_payloadLength) : 0; }
    uint32_t GetPacketLength() const { return m_headSize + 2 + static_cast<uint32_t>(m_payloadLength); }
    uint32_t GetHeadSize() const { return m_headSize; }
    uint32_t GetCapacity() const { return HasBuffer() ? m_capacity : 0; }
    char* GetPacketAddr() const { return HasBuffer() ? Get()->GetBytes() + m_start : nullptr; }
    char* GetCmdAddr() const { return GetPacketAddr() + m_headSize; }

    // Writers return false without a buffer, and refuse (with a line on the
    // transport log) a field that would make the packet longer than its
    // length field or the application's maximum packet length can carry.
    bool WriteCmd(uint16_t cmd);
    bool WriteChar(uint8_t value) { return _WriteNumber(value, 1); }
    bool WriteShort(uint16_t value) { return _WriteNumber(value, 2); }
    bool WriteLong(uint32_t value) { return _WriteNumber(value, 4); }
    bool WriteSequence(const void* data, uint16_t count);
    // The text with its terminating NUL, counted.
    bool WriteString(const char* text);
    // Stores the packet length in the length field; the sender calls it.
    void WriteLength();

    uint32_t GetRpcId() const;
    void SetRpcId(uint32_t value);

    // The keep-alive packet is the length field alone: its payload length is
    // negative, and the sender sends such a packet raw.
    void MakeKeepAlive();
    bool IsRaw() const { return static_cast<uint32_t>(m_payloadLength) >= 0x7FFFFFFE; }

private:
    friend class SendChunk;

    // The common case, inline: a buffer with room for `extra` more bytes
    // within the limit. Anything else goes through _CanWrite.
    bool _FitsNow(uint32_t extra) const
    {
        if (!HasBuffer() || m_payloadLength < 0)
            return false;
        const uint64_t length = uint64_t(GetPacketLength()) + extra;
        return length <= m_limit && m_start + length <= m_capacity;
    }
    bool _WriteNumber(uint32_t value, uint32_t width)
    {
        if (!_FitsNow(width) && !_CanWrite(width))
            return false;
        WriteBigEndian(reinterpret_cast<uint8_t*>(GetCmdAddr()) + 2 + m_payloadLength, value, width);
        m_payloadLength += static_cast<int32_t>(width);
        return true;
    }
    bool _CanWrite(uint32_t extra);
    void _Grow(uint32_t extra);
    void _PutBytes(const void* data, uint32_t count);

    TcpCommApp* m_app;
    uint32_t m_headSize;
    // The longest packet the length field and the application allow.
    uint32_t m_limit;
    uint32_t m_capacity = 0;
    uint32_t m_start = 0;
    int32_t m_payloadLength = 0;
};

class RPacket : public RefBuf {
public:
    explicit RPacket(TcpCommApp* app = nullptr);
    // The copy shares the bytes; its tail count starts at 0.
    RPacket(const RPacket& other);
    RPacket& operator=(const RPacket& other);

    // Only when bound to an application; clears the packet.
    void SetBuffer(rbuf* buffer);

    char* GetPacketAddr() const { return HasBuffer() ? Get()->GetBytes() + m_start : nullptr; }
    char* GetCmdAddr() const { return GetPacketAddr() + m_headSize; }
    uint32_t GetHeadSize() const { return m_headSize; }
    // Command and payload bytes; 0 for a packet too short to hold a header.
    uint32_t GetBodyLength() const;

    uint32_t GetStartOffset() const { return m_start; }
    void SetStartOffset(uint32_t start) { m_start = start; }
    uint32_t GetPacketLength() const { return m_length; }
    void SetPacketLength(uint32_t length) { m_length = length; }
    uint32_t GetRecvTick() const { return m_recvTick; }
    void SetRecvTick(uint32_t tick) { m_recvTick = tick; }

    // Reads the length field into the packet length.
    void ReadLength();

    uint32_t GetRpcId() const;
    void SetRpcId(uint32_t value);

    // Every read past the end of the packet returns 0 (a null pointer, the
    // empty text), consumes nothing and marks the packet bad.
    uint16_t ReadCmd();
    uint32_t RemainLength() const;
    uint8_t ReadChar() { return static_cast<uint8_t>(_ReadNumber(1)); }
    uint16_t ReadShort() { return static_cast<uint16_t>(_ReadNumber(2)); }
    uint32_t ReadLong() { return _ReadNumber(4); }
    // The bytes of a sequence inside the shared buffer; its count is consumed
    // even when the bytes are short.
    const char* ReadSequence(uint16_t& count);
    // Writes a NUL over the sequence's last byte; `length` gets count - 1.
    const char* ReadString(uint16_t* length = nullptr);
    uint8_t ReverseReadChar();
    uint16_t ReverseReadShort();
    uint32_t ReverseReadLong();
    bool DiscardTail(uint32_t count);

    bool IsBad() const { return m_bad; }

private:
    // The packet length as far as the buffer really holds it.
    uint32_t _HeldLength() const
    {
        if (!HasBuffer() || m_start >= m_capacity)
            return 0;
        return std::min(m_length, m_capacity - m_start);
    }
    bool _HasHeader() const;
    const uint8_t* _Take(uint32_t count)
    {
        // Header, command, what was read and these bytes must all be held.
        if (uint64_t(m_headSize) + 2 + m_read + count > _HeldLength()) {
            m_bad = true;
            return nullptr;
        }
        const uint8_t* p = reinterpret_cast<const uint8_t*>(GetCmdAddr()) + 2 + m_read;
        m_read += count;
        return p;
    }
    uint32_t _ReadNumber(uint32_t width)
    {
        const uint8_t* p = _Take(width);
        return p ? ReadBigEndian(p, width) : 0;
    }
    const uint8_t* _TakeFromBack(uint32_t count);

    TcpCommApp* m_app;
    uint32_t m_headSize;
    uint32_t m_capacity = 0;
    uint32_t m_start = 0;
    uint32_t m_read = 0;
    uint32_t m_length = 0;
    uint32_t m_tail = 0;
    uint32_t m_recvTick = 0;
    bool m_bad = false;
};

} // namespace jzr

// The game's protocol code names the packets without the namespace.
using WPacket = jzr::WPacket;
using RPacket = jzr::RPacket;
