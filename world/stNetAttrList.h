#pragma once
// The attribute changes (attribute number and new value) that a server
// result carries for one character. The list owns its items.
#include "world/NetCountedList.h"

#include <cstdint>

struct stNetAttrItem {
    int16_t sAttrID;
    int16_t sReserved;
    int32_t lValue;
};
static_assert(sizeof(stNetAttrItem) == 8);

class stNetAttrList : public NetCountedList<stNetAttrItem> {
public:
    using Item = stNetAttrItem;
};
