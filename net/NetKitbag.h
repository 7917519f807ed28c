#pragma once
// The server's updates of a bag grid: the owner's bag, a boat's cargo or
// the bank.
#include "net/NetChaRecords.h"

#include <cstdint>

// FIXME: the grids do not follow the server's bag yet; until they do, the
// owner and the record of the last update are only kept here.
inline uint32_t g_dwLastKitbagOwner = 0;
inline stNetKitbag g_LastKitbag{};
inline void NetUpdateKitbag(uint32_t worldId, const stNetKitbag& bag)
{
    g_dwLastKitbagOwner = worldId;
    g_LastKitbag = bag;
}
