#pragma once
// The parsers of the server's messages. Each reads its fields in wire order
// (a short packet reads its missing fields as 0 or the empty text), calls
// its handler and returns 1. NetIF::DispatchPacket finds them by command id.
#include "jzr/Packet.h"

// 940: the login challenge.
int SC_Challenge(RPacket& packet);
