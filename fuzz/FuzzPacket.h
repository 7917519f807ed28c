#pragma once
// A fuzz input as a packet the client received: the bytes are the command id
// and its fields. The packet's buffer is exactly its size, so that any read
// past it stops the run.
#include "jzr/Packet.h"

#include <cstddef>
#include <cstdint>

class NetIF;

RPacket ExactPacket(NetIF& net, const uint8_t* data, size_t size);
