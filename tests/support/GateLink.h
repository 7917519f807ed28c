// Connecting the program's network link to a test gate on this machine.
#pragma once

#include "net/NetIF.h"
#include "net/ActionRequests.h"
#include "support/WaitFor.h"

#include <cstdint>

namespace testsupport {

// Connects to the gate on 127.0.0.1 and takes packets until the link is up.
inline bool ConnectToGate(uint16_t port, uint32_t timeoutMs = 3000)
{
    return CS_Connect("127.0.0.1", port, timeoutMs) && WaitFor([] {
               g_pNetIF->PeekPacket(0);
               return g_pNetIF->IsConnected();
           });
}

} // namespace testsupport
