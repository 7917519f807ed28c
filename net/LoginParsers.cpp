#include "net/NetIF.h"
#include "net/NetParsers.h"

int SC_Challenge(RPacket& packet)
{
    g_pNetIF->SetChallenge(packet.ReadString());
    g_pNetIF->GetConnection().OnHandshake();
    return 1;
}
