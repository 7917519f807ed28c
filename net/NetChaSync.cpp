#include "net/NetChaSync.h"

#include "base/LG.h"
#include "net/CChaLogTable.h"

// FIXME: the default attack skill itself is not set yet; only the trace of
// the skill the server named is written.
void NetDefaultSkill(uint16_t skillId)
{
    const char* log = g_ChaLogTable.GetMain();
    LG(log, "Skill ID: %u\n", skillId);
    LG(log, "\n");
}
