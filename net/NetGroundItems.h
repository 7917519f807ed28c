#pragma once
// Items on the ground: the record of a ground item as the server sends it,
// and the handler that places it in the current scene.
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

// FIXME: ground items are not placed yet; the last record given is only kept
// here, and no scene item comes back.
inline stNetItemCreate g_LastNetItemCreate;
inline CSceneItem* NetCreateItem(const stNetItemCreate& item)
{
    g_LastNetItemCreate = item;
    return nullptr;
}
