#include "net/NetIF.h"
#include "net/NetParsers.h"

int SC_Challenge(RPacket& packet)
{
    g_pNetIF->SetChallenge(packet.ReadString());
    g_pNetIF->SeedScrambler(g_pNetIF->GetChallenge());
    g_pNetIF->GetConnection().OnHandshake();
    return 1;
}
