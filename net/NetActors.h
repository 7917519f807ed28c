#pragma once
// Characters coming into and leaving the player's sight.
#include <cstdint>

// The character leaves sight: with hide flag 1 the player's own character
// or boat of that id is only hidden; otherwise the scene's character of
// that id is reset and taken out of use, and a boat of the player's leaves
// its cargo room.
void NetActorDestroy(uint32_t worldId, uint8_t hideFlag);
