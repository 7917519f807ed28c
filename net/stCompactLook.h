#pragma once
// The compact look the team frames and the portraits keep of a character:
// its type, the item, count and forge level of its ten equipment slots, and
// its hair. A plain 64-byte record.
//
// FIXME: the conversion from the full look (Assign) comes with the team
// messages; until then the record is filled field by field.
#include <cstdint>

struct stCompactLook {
    static constexpr int kParts = 10;

    struct Part {
        int16_t sItemID;
        int16_t sNum;
        int8_t chForgeLv;
    };

    int16_t sTypeID;
    Part SLink[kParts];
    int16_t sHairID;
};
static_assert(sizeof(stCompactLook::Part) == 6);
static_assert(sizeof(stCompactLook) == 64);
