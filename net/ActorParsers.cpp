// The parsers of characters leaving sight.
#include "net/CChaLogTable.h"
#include "net/NetActors.h"
#include "net/NetParsers.h"

#include "base/LG.h"

int SC_ActorDestroy(RPacket& packet)
{
    const uint8_t hideFlag = packet.ReadChar();
    const uint32_t worldId = packet.ReadLong();
    NetActorDestroy(worldId, hideFlag);
    LG(g_ChaLogTable.Get(worldId), "+++++++++++++Destroy\n");
    return 1;
}

int SC_ActorRemove(RPacket& packet)
{
    packet.ReadLong();
    NetActorDestroy(packet.ReadLong(), 0);
    return 1;
}
