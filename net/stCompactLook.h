#pragma once
// The compact look the team frames and the portraits keep of a character:
// its type, the item, count and forge level of its ten equipment slots, and
// its hair. A plain 64-byte record.
#include "tables/LookRecord.h"

#include <cstdint>

struct stCompactLook {
    static constexpr int kParts = 10;

    struct Part {
        int16_t sItemID;
        int16_t sNum;
        int8_t chForgeLv;
    };

    // Type, slot i from equipment slot i of the full look, hair.
    void Assign(const stNetChangeChaPart& look)
    {
        sTypeID = look.sTypeID;
        for (int i = 0; i < kParts; ++i)
            SLink[i] = {look.SLink[i].sID, look.SLink[i].sNum, look.SLink[i].chForgeLv};
        sHairID = look.sHairID;
    }

    int16_t sTypeID;
    Part SLink[kParts];
    int16_t sHairID;
};
static_assert(sizeof(stCompactLook::Part) == 6);
static_assert(sizeof(stCompactLook) == 64);
static_assert(stCompactLook::kParts == stNetChangeChaPart::kEquipNum);
