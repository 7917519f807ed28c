#pragma once
// Reading the gate's replies on a raw client, for the gate's own tests.
#include "RawClient.h"

#include "tools/gate/GateMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gatetest {

// The next frame of that command the gate sends; one of command 0 when none
// comes.
inline gixgate::GatePacket NextOf(RawClient& client, uint16_t cmd)
{
    for (gixgate::GatePacket frame(client.NextFrame());; frame = gixgate::GatePacket(client.NextFrame()))
        if (frame.Cmd() == cmd || frame.Cmd() == 0)
            return frame;
}

// The team fight challenge's two sides, each member as "name level job",
// with " leads" behind the leader.
inline std::vector<std::vector<std::string>> PkSides(gixgate::GatePacket challenge)
{
    std::vector<std::string> members;
    while (challenge.Fields().size() - challenge.Consumed() > 2) {
        std::string member = challenge.String();
        member += " " + std::to_string(challenge.Byte());
        member += " " + challenge.String();
        if (challenge.Short() == 1)
            member += " leads";
        challenge.Short();
        members.push_back(member);
    }
    const size_t own = challenge.Byte();
    const size_t rivals = challenge.Byte();
    if (challenge.IsShort() || own + rivals != members.size())
        return {};
    return {std::vector<std::string>(members.begin(), members.begin() + static_cast<long>(own)),
            std::vector<std::string>(members.begin() + static_cast<long>(own), members.end())};
}

} // namespace gatetest
