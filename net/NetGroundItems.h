#pragma once
// Items on the ground: the record of a ground item as the server sends it,
// and the handlers that place it in the current scene and take it away.
#include "net/NetChaRecords.h"

#include <cstdint>

class CSceneItem;

struct stNetItemCreate {
    uint32_t lWorldID = 0;
    uint32_t lHandle = 0;
    int32_t lID = 0;  // the item record
    int32_t SPos[2] = {};  // centimetres
    int16_t sAngle = 0;
    uint8_t chAppeType = 0;  // 0 dropped by a death, 1 dropped at once, other placed
    uint32_t lFromID = 0;
    stNetEvent SEvent{};
};

// The item placed in the current scene; an older item of the same world id
// goes first. An item of a character's death stays hidden until that
// character's death actions run. Null when no scene item can be made.
CSceneItem* NetCreateItem(const stNetItemCreate& item);
// The scene item with that world id is taken out of use.
void NetItemDisappear(uint32_t worldId);
