#pragma once
// The ship information the server sends when it opens or refreshes the ship
// building form, as the form takes it. The readers zero the record first, so
// a field that is not on the wire reads 0; texts are cut to their buffers.
#include <cstdint>

struct stNetBoatInfo {
    static constexpr int kModelWords = 8;
    static constexpr int kValues = 12;
    static constexpr int kParts = 4;
    enum Part { kHead = 0, kPower = 1, kSign = 2, kCanon = 3 };

    char szFirst[64];
    char szSecond[128];
    // Shown as the crew line of a boat that already sails.
    char szThird[64];
    char szHead[64];
    char szBody[64];
    char szPower[64];
    char szSign[64];
    char szCanon[64];
    int16_t sBaseValue;
    // The preview model's part ids: body, head, power, one left 0, then the
    // four further part words.
    int32_t nModel[kModelWords];
    // The part choices, by Part.
    uint8_t byPart[kParts];
    uint8_t byHasParts;
    // Crew, attack pair, sailor pair, time, one not shown, defence, cannon
    // pair, fly speed, speed.
    int32_t nValue[kValues];
    int16_t sCapacity;
};
