/*
 * Stores attribute values and tracks the changed ones as a bit per id plus a count of the low ids.
 * Clear resets bits and count but keeps the values, so setting a stored value again afterwards
 * still marks nothing.
 */
#include "net/stAttrChange.h"

#include <cstring>

namespace {

bool IsValidId(int id) { return id >= 0 && id < stAttrChange::kAttrCount; }

} // namespace

bool stAttrChange::Set(int id, int32_t value)
{
    if (!IsValidId(id))
        return false;
    if (lAttr[id] == value)
        return true;
    Mark(id);
    lAttr[id] = value;
    return true;
}

void stAttrChange::Mark(int id)
{
    if (!IsValidId(id))
        return;
    const uint8_t bit = static_cast<uint8_t>(1u << (id % 8));
    // Counts an id only while its bit is clear, so a second Mark adds nothing; id 30 is byte 3,
    // bit 6.
    if (!(btChanged[id / 8] & bit) && id < kCountedAttrs)
        ++sChangeCount;
    btChanged[id / 8] |= bit;
}

void stAttrChange::Clear()
{
    std::memset(btChanged, 0, sizeof(btChanged));
    sChangeCount = 0;
}

int32_t stAttrChange::Get(int id) const { return IsValidId(id) ? lAttr[id] : 0; }

bool stAttrChange::IsChanged(int id) const { return IsValidId(id) && (btChanged[id / 8] & (1u << (id % 8))) != 0; }
