#pragma once
// The attribute values every scene node carries: level, HP, SP, experience,
// attack interval, move speed and the others the server sends, by attribute
// number. A number outside the block reads 0 and is not stored.
#include <cstdint>

struct SChaAttr {
    static constexpr int kCount = 74;

    static constexpr int kLevel = 0;
    static constexpr int kHP = 1;
    static constexpr int kSP = 2;
    static constexpr int kJob = 4;
    static constexpr int kExp = 15;
    static constexpr int kNextLevelExp = 16;
    static constexpr int kLevelStartExp = 17;
    static constexpr int kMaxHP = 31;
    static constexpr int kMaxSP = 32;
    static constexpr int kAttackInterval = 42;
    static constexpr int kMoveSpeed = 44;

    // Attribute numbers travel as 16-bit values.
    int32_t Get(int16_t number) const { return _IsValid(number) ? m_lValue[number] : 0; }
    void Set(int16_t number, int32_t value)
    {
        if (_IsValid(number))
            m_lValue[number] = value;
    }
    void Clear()
    {
        for (int32_t& value : m_lValue)
            value = 0;
    }

private:
    static bool _IsValid(int16_t number) { return number >= 0 && number < kCount; }

    int32_t m_lValue[kCount] = {};
};
static_assert(sizeof(SChaAttr) == 74 * 4);
