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
#include <arpa/inet.h>
#include <cstdint>
#include <cstring>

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

// A number of 1, 2 or 4 bytes stored and loaded big-endian in one move.
template <uint32_t Width>
inline void StoreBigEndian(char* p, uint32_t value)
{
    static_assert(Width == 1 || Width == 2 || Width == 4);
    if constexpr (Width == 1) {
        *p = static_cast<char>(value);
    } else if constexpr (Width == 2) {
        const uint16_t big = htons(static_cast<uint16_t>(value));
        std::memcpy(p, &big, 2);
    } else {
        const uint32_t big = htonl(value);
        std::memcpy(p, &big, 4);
    }
}

template <uint32_t Width>
inline uint32_t LoadBigEndian(const char* p)
{
    static_assert(Width == 1 || Width == 2 || Width == 4);
    if constexpr (Width == 1) {
        return static_cast<uint8_t>(*p);
    } else if constexpr (Width == 2) {
        uint16_t big;
        std::memcpy(&big, p, 2);
        return ntohs(big);
    } else {
        uint32_t big;
        std::memcpy(&big, p, 4);
        return ntohl(big);
    }
}

class WPacket : public RefBuf {
public:
    // A sequence's count field is two bytes wide.
    static constexpr size_t kMaxSequenceCount = 0xFFFF;

    // A writer bound to no application never holds a buffer.
    explicit WPacket(TcpCommApp* app = nullptr);

    // Only when bound to an application; clears the packet.
    void SetBuffer(rbuf* buffer);
    // Takes `buffer` (null allowed) in place of the held one, the packet's
    // fields left as they are.
    void Attach(rbuf* buffer);

    uint32_t GetPayloadLength() const { return HasBuffer() ? static_cast<uint32_t>(m_payloadLength) : 0; }
    uint32_t GetPacketLength() const { return m_headSize + 2 + static_cast<uint32_t>(m_payloadLength); }
    uint32_t GetHeadSize() const { return m_headSize; }
    uint32_t GetCapacity() const { return HasBuffer() ? m_capacity : 0; }
    char* GetPacketAddr() const { return HasBuffer() ? Get()->GetBytes() + m_start : nullptr; }
    char* GetCmdAddr() const { return GetPacketAddr() + m_headSize; }

    // Writers return false without a buffer, and refuse (with a line on the
    // transport log) a field that would make the packet longer than its
    // length field or the application's maximum packet length can carry.
    bool WriteCmd(uint16_t cmd)
    {
        if (!m_payload || uint64_t(m_start) + m_headSize + 2 > m_capacity)
            return false;
        StoreBigEndian<2>(m_payload - 2, cmd);
        return true;
    }
    bool WriteChar(uint8_t value) { return _WriteNumber<1>(value); }
    bool WriteShort(uint16_t value) { return _WriteNumber<2>(value); }
    bool WriteLong(uint32_t value) { return _WriteNumber<4>(value); }
    bool WriteSequence(const void* data, uint16_t count);
    // The text with its terminating NUL, counted.
    bool WriteString(const char* text)
    {
        if (!text)
            text = "";
        const size_t count = std::strlen(text) + 1;
        if (count > kMaxSequenceCount)
            return _RefuseString(count);
        return WriteSequence(text, static_cast<uint16_t>(count));
    }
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
    // within the limit (a keep-alive's negative payload never fits).
    // Anything else goes through _CanWrite.
    bool _FitsNow(uint32_t extra) const
    {
        return uint64_t(static_cast<uint32_t>(m_payloadLength)) + extra <= m_room;
    }
    template <uint32_t Width>
    bool _WriteNumber(uint32_t value)
    {
        if (!_FitsNow(Width) && !_CanWrite(Width))
            return false;
        StoreBigEndian<Width>(m_payload + m_payloadLength, value);
        m_payloadLength += static_cast<int32_t>(Width);
        return true;
    }
    // Where the payload starts and how long it may grow in the held buffer
    // within the limit; none without a buffer.
    void _Place();
    bool _CanWrite(uint32_t extra);
    // Logs the refusal of a text too long for its count; false.
    bool _RefuseString(size_t count);
    void _Grow(uint32_t extra);
    void _PutBytes(const void* data, uint32_t count);

    TcpCommApp* m_app;
    uint32_t m_headSize;
    // The longest packet the length field and the application allow.
    uint32_t m_limit;
    uint32_t m_capacity = 0;
    uint32_t m_start = 0;
    int32_t m_payloadLength = 0;
    char* m_payload = nullptr;
    uint32_t m_room = 0;
};

class RPacket : public RefBuf {
public:
    explicit RPacket(TcpCommApp* app = nullptr);
    // The copy shares the bytes; its tail count starts at 0.
    RPacket(const RPacket& other);
    RPacket& operator=(const RPacket& other);

    // Only when bound to an application; clears the packet.
    void SetBuffer(rbuf* buffer);
    // Takes `buffer` (null allowed) in place of the held one, the read
    // position left as it is.
    void Attach(rbuf* buffer);

    char* GetPacketAddr() const { return HasBuffer() ? Get()->GetBytes() + m_start : nullptr; }
    char* GetCmdAddr() const { return GetPacketAddr() + m_headSize; }
    uint32_t GetHeadSize() const { return m_headSize; }
    // Command and payload bytes; 0 for a packet too short to hold a header.
    uint32_t GetBodyLength() const;

    uint32_t GetStartOffset() const { return m_start; }
    void SetStartOffset(uint32_t start)
    {
        m_start = start;
        _Place();
    }
    uint32_t GetPacketLength() const { return m_length; }
    void SetPacketLength(uint32_t length)
    {
        m_length = length;
        _Place();
    }
    uint32_t GetRecvTick() const { return m_recvTick; }
    void SetRecvTick(uint32_t tick) { m_recvTick = tick; }

    // Reads the length field into the packet length.
    void ReadLength();

    uint32_t GetRpcId() const;
    void SetRpcId(uint32_t value);

    // Every read past the end of the packet returns 0 (a null pointer, the
    // empty text), consumes nothing and marks the packet bad.
    uint16_t ReadCmd()
    {
        if (!m_payload) {
            m_bad = true;
            return 0;
        }
        return static_cast<uint16_t>(LoadBigEndian<2>(m_payload - 2));
    }
    uint32_t RemainLength() const;
    uint8_t ReadChar() { return static_cast<uint8_t>(_ReadNumber<1>()); }
    uint16_t ReadShort() { return static_cast<uint16_t>(_ReadNumber<2>()); }
    uint32_t ReadLong() { return _ReadNumber<4>(); }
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
    // Where the payload starts and how much of it the buffer holds; no
    // payload while header and command are not held whole.
    void _Place();
    char* _Take(uint32_t count)
    {
        // What was read and these bytes must all be held.
        if (!m_payload || uint64_t(m_read) + count > m_payloadHeld) {
            m_bad = true;
            return nullptr;
        }
        char* p = m_payload + m_read;
        m_read += count;
        return p;
    }
    template <uint32_t Width>
    uint32_t _ReadNumber()
    {
        const char* p = _Take(Width);
        return p ? LoadBigEndian<Width>(p) : 0;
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
    char* m_payload = nullptr;
    uint32_t m_payloadHeld = 0;
};

} // namespace jzr

// The game's protocol code names the packets without the namespace.
using WPacket = jzr::WPacket;
using RPacket = jzr::RPacket;
