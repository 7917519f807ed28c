#pragma once
// The test gate's own reading and writing of the game protocol's fields:
// byte; short and long big-endian; sequence (a 16-bit length, then the
// bytes); string (a sequence that counts its terminating zero). A frame is
// the 2-byte length of the whole packet, the 4-byte RPC value, the 2-byte
// command and the fields. The gate never uses the client's packet classes,
// so a mistake on one side cannot hide the same mistake on the other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gixgate {

using Bytes = std::vector<uint8_t>;

// The RPC value of plain traffic; a reply to the client's call n carries
// kRpcPlain | n.
constexpr uint32_t kRpcPlain = 0x80000000u;
constexpr size_t kFrameHead = 2 + 4;
constexpr size_t kMaxFrame = 0xFFFF;

class GateMessage {
public:
    explicit GateMessage(uint16_t cmd);

    GateMessage& Byte(uint8_t value);
    GateMessage& Short(uint16_t value);
    GateMessage& Long(uint32_t value);
    GateMessage& Sequence(const void* bytes, size_t count);
    GateMessage& String(const std::string& text);
    // Bytes as they stand, for fields of a layout of their own.
    GateMessage& Raw(const Bytes& bytes);

    uint16_t Cmd() const { return m_cmd; }
    // The whole frame with the given RPC value.
    Bytes Frame(uint32_t rpc = kRpcPlain) const;

private:
    void _Put(uint32_t value, int width);

    uint16_t m_cmd;
    Bytes m_fields;
};

// A line of the system in the chat box (517).
GateMessage SystemLineMessage(const std::string& text);

// A packet the gate received, read field by field; a read past the end
// gives 0 or the empty text and marks the packet short.
class GatePacket {
public:
    // From a frame without its length field: RPC value, command, fields.
    // Null command and no fields for a frame too short for them.
    explicit GatePacket(const Bytes& body);

    uint32_t Rpc() const { return m_rpc; }
    uint16_t Cmd() const { return m_cmd; }
    const Bytes& Fields() const { return m_fields; }
    bool IsShort() const { return m_short; }
    // How many field bytes the reads have taken.
    size_t Consumed() const { return m_read; }

    uint8_t Byte();
    uint16_t Short();
    uint32_t Long();
    std::string String();

private:
    uint32_t _Take(int width);

    uint32_t m_rpc = 0;
    uint16_t m_cmd = 0;
    Bytes m_fields;
    size_t m_read = 0;
    bool m_short = false;
};

} // namespace gixgate
