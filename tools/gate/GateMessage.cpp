/*
 * Builds outgoing frames and takes received ones apart, field by field. The writing methods append
 * to one buffer and return the message, so chained calls give the wire order, and the head is
 * added only when the frame is made. Reads share one position, so fields must be read in the order
 * they were written. The short mark is never cleared, so one check after the last read covers them
 * all.
 */
#include "tools/gate/GateMessage.h"

#include "net/NetCommands.h"

#include <algorithm>

namespace gixgate {

GateMessage::GateMessage(uint16_t cmd) : m_cmd(cmd) {}

void GateMessage::_Put(uint32_t value, int width)
{
    // The highest byte goes first: 539 (0x021B) in width 2 gives 02, then 1B.
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        m_fields.push_back(static_cast<uint8_t>(value >> shift));
}

GateMessage& GateMessage::Byte(uint8_t value)
{
    _Put(value, 1);
    return *this;
}

GateMessage& GateMessage::Short(uint16_t value)
{
    _Put(value, 2);
    return *this;
}

GateMessage& GateMessage::Long(uint32_t value)
{
    _Put(value, 4);
    return *this;
}

GateMessage& GateMessage::Sequence(const void* bytes, size_t count)
{
    _Put(static_cast<uint16_t>(count), 2);
    const auto* p = static_cast<const uint8_t*>(bytes);
    m_fields.insert(m_fields.end(), p, p + count);
    return *this;
}

GateMessage& GateMessage::String(const std::string& text)
{
    // The extra byte is the zero c_str() guarantees: "ok" goes out as 00 03 6F 6B 00, an empty
    // text as 00 01 00.
    return Sequence(text.c_str(), text.size() + 1);
}

GateMessage& GateMessage::Raw(const Bytes& bytes)
{
    m_fields.insert(m_fields.end(), bytes.begin(), bytes.end());
    return *this;
}

Bytes GateMessage::Frame(uint32_t rpc) const
{
    // A frame longer than the length field can carry is cut to fit.
    const size_t fields = std::min(m_fields.size(), kMaxFrame - kFrameHead - 2);
    // The length counts its own two bytes, so a message without fields has length 8.
    const uint32_t length = static_cast<uint32_t>(kFrameHead + 2 + fields);
    Bytes frame;
    const auto put = [&frame](uint32_t value, int width) {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            frame.push_back(static_cast<uint8_t>(value >> shift));
    };
    put(length, 2);
    put(rpc, 4);
    put(m_cmd, 2);
    frame.insert(frame.end(), m_fields.begin(), m_fields.begin() + static_cast<long>(fields));
    return frame;
}

GatePacket::GatePacket(const Bytes& body)
{
    if (body.size() < 6) {
        m_short = true;
        return;
    }
    // Widened before the shift, since a byte promoted to int could reach the sign bit at 24.
    m_rpc = (uint32_t{body[0]} << 24) | (uint32_t{body[1]} << 16) | (uint32_t{body[2]} << 8) | body[3];
    m_cmd = static_cast<uint16_t>((body[4] << 8) | body[5]);
    m_fields.assign(body.begin() + 6, body.end());
}

uint32_t GatePacket::_Take(int width)
{
    // A failed read takes nothing: with one byte left, Long() gives 0 and a following Byte() still
    // gets that byte.
    if (m_read + static_cast<size_t>(width) > m_fields.size()) {
        m_short = true;
        return 0;
    }
    uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | m_fields[m_read++];
    return value;
}

uint8_t GatePacket::Byte() { return static_cast<uint8_t>(_Take(1)); }

uint16_t GatePacket::Short() { return static_cast<uint16_t>(_Take(2)); }

uint32_t GatePacket::Long() { return _Take(4); }

std::string GatePacket::String()
{
    const size_t count = Short();
    if (count == 0 || m_read + count > m_fields.size()) {
        // A zero count is an empty text, not a short packet; a mark set by reading the count
        // itself is kept.
        m_short = m_short || count != 0;
        return {};
    }
    // The last counted byte is left out of the text unchecked, but the position still moves past
    // it.
    std::string text(m_fields.begin() + static_cast<long>(m_read),
                     m_fields.begin() + static_cast<long>(m_read + count - 1));
    m_read += count;
    return text;
}

GateMessage SystemLineMessage(const std::string& text) { return GateMessage(CMD_SC_SYSTEM_TEXT).String(text); }

} // namespace gixgate
