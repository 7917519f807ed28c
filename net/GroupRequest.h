#pragma once
// One request to the group service (or to the game server, for the guild
// requests): a fresh packet of the network interface
// with the command id, then the fields in the order they are written, sent
// by Send. Without a network interface nothing is written or sent; without a
// link NetIF::SendData drops the packet. Main thread.
#include "jzr/Packet.h"

#include <cstdint>
#include <optional>

class GroupRequest {
public:
    explicit GroupRequest(uint16_t cmd);

    GroupRequest& Byte(uint8_t value);
    GroupRequest& Short(uint16_t value);
    GroupRequest& Long(uint32_t value);
    // The text with its terminating zero; null is the empty text.
    GroupRequest& String(const char* text);
    void Send();

private:
    std::optional<WPacket> m_packet;
};
