#pragma once
// One fuzz input given to the client's dispatcher as a received packet: the
// bytes are the command id and its fields. The fuzz target and the test that
// replays the saved corpus under the address sanitizer share it.
#include <cstddef>
#include <cstdint>

class NetIF;

// The dispatcher's result for the packet.
int DispatchFuzzInput(NetIF& net, const uint8_t* data, size_t size);
