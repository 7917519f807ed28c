#pragma once
// One request to the game server or the group service: a fresh packet of
// the network interface with the command id, then the fields in the order
// they are written, sent by Send. Without a network interface nothing is written or sent; without a
// link NetIF::SendData drops the packet. Main thread.
#include "jzr/Packet.h"

#include <cstdint>
#include <optional>

class NetRequest {
public:
    explicit NetRequest(uint16_t cmd);

    NetRequest& Byte(uint8_t value);
    NetRequest& Short(uint16_t value);
    NetRequest& Long(uint32_t value);
    // The text with its terminating zero; null is the empty text.
    NetRequest& String(const char* text);
    void Send();

private:
    std::optional<WPacket> m_packet;
};
