#pragma once
// Readers of the action blocks that a character coming into sight (504)
// shares with the action results (508). A short packet reads as zeros.
#include "jzr/Packet.h"
#include "net/NetActionRecords.h"

// The seat after a lean end state of 0: pose, angle, position, height.
void ReadLeanSeat(RPacket& packet, stNetLeanResult& lean);
// Angle and pose.
stNetFaceResult ReadFace(RPacket& packet);
