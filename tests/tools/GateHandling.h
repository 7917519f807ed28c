#pragma once
// A request handed to the gate's handler of its command as the gate reads
// it off the wire, and the replies as the client reads them: the gate's
// tests that need no connection drive its services this way.
#include "tools/gate/Gate.h"
#include "tools/gate/GateMessage.h"

#include <vector>

namespace gatetest {

// The message as it arrives, its frame's two bytes of length taken off.
inline gixgate::GatePacket Received(const gixgate::GateMessage& message)
{
    constexpr long kLengthBytes = 2;
    const gixgate::Bytes frame = message.Frame();
    return gixgate::GatePacket(gixgate::Bytes(frame.begin() + kLengthBytes, frame.end()));
}

// The gate's replies to the request, each as it arrives.
inline std::vector<gixgate::GatePacket> Handle(gixgate::Gate& gate, const gixgate::GateMessage& request)
{
    gixgate::GatePacket packet = Received(request);
    std::vector<gixgate::GatePacket> replies;
    for (const gixgate::GateMessage& reply : gate.CommandHandler(request.Cmd())(packet))
        replies.push_back(Received(reply));
    return replies;
}

} // namespace gatetest
