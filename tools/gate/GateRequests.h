#pragma once
// The game client's requests as the gate reads them: one readable record
// per packet, the command and then each field in order ("6 0 1 kind:1
// path:[100,200 -300,70000]"). A packet that ends early or carries bytes
// beyond its fields says so at the end ("short", "+3 bytes").
#include "tools/gate/GateMessage.h"

#include <string>

namespace gixgate {

std::string DecodeRequest(GatePacket packet);

} // namespace gixgate
