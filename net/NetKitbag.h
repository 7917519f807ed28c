#pragma once
// The server's updates of a bag grid: the owner's bag, a boat's cargo or
// the bank. The server owns every item: the grids change only here.
#include "net/NetChaRecords.h"

#include <cstdint>
#include <span>

// The current durability and energy of the item in one cell.
struct stNetItemValue {
    int16_t sGridID;
    int16_t sEndure;
    int16_t sEnergy;
};

// The bank's grid for a bank update, else the owner's bag or a boat's
// cargo; nothing happens without one. The type of the record chooses the
// rebuild, the swap, the announcement of gains and the sound (see the
// source).
void NetUpdateKitbag(uint32_t worldId, const stNetKitbag& bag);
// The owner's bag or cargo keeps its columns and takes enough rows for the
// cells.
void NetKitbagCapacity(uint32_t worldId, int cells);
// Each value goes to the item command of its cell, when there is one.
void NetItemValues(uint32_t worldId, std::span<const stNetItemValue> values);
// The bag's lock display follows; locking a locked bag again tells the
// player, unlocking it closes the second-password windows.
void NetKitbagLock(bool locked);
