/*
 * Wraps the input as a received packet and returns the dispatcher's result.
 */
#include "DispatcherInput.h"

#include "FuzzPacket.h"
#include "net/NetIF.h"

int DispatchFuzzInput(NetIF& net, const uint8_t* data, size_t size)
{
    RPacket packet = ExactPacket(net, data, size);
    return net.DispatchPacket(nullptr, packet);
}
