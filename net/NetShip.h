#pragma once
// The handlers of the shipyard's messages and of a booth's new name: they
// route the parsed fields to the world scene's ship factory windows and to
// the character. Main thread.
#include "net/NetShipInfo.h"

#include <cstdint>

// The NPC ship list holds at most this many names of at most 144 bytes.
constexpr int kNpcShipNames = 3;
constexpr int kNpcShipNameSize = 145;

// 838: the building form, hidden first when shown, opens in build view.
void NetShipFormOpen(const stNetBoatInfo& record);
// 839: the building form filled again, as it stands.
void NetShipFormRefresh(const stNetBoatInfo& record);
// 845: the building form opens for that boat, not editable; when it cannot,
// its view type and boat id are put back.
void NetShipFormMode1(uint32_t boatId, const char* name, const stNetBoatInfo& record);
// 841: the NPC ship list in the mode its kind selects; an unknown kind
// leaves the list as it is.
void NetNpcShipList(uint32_t npcId, uint8_t kind, int count, const char (&names)[kNpcShipNames][kNpcShipNameSize]);
// 859: the booth name of a character in sight.
void NetStallName(uint32_t worldId, const char* name);
