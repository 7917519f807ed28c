#pragma once
// The skill states (state ID and level) that a server result carries for one
// character. The list owns its entries.
#include "world/NetCountedList.h"

#include <cstdint>

struct stNetSkillStateEntry {
    uint8_t chStateID;
    uint8_t chStateLv;
};
static_assert(sizeof(stNetSkillStateEntry) == 2);

class stNetSkillStateList : public NetCountedList<stNetSkillStateEntry> {
public:
    using Entry = stNetSkillStateEntry;
};
