#pragma once
// CChaAttr: the full attribute block of a character, 202 values addressed by
// attribute number, with the kind of character it was filled from and a mark
// for every attribute changed since the marks were last reset.
//
// Init gives a block the starting values of a character kind from the
// character table and the neutral values of every modifier (rates 1000, flat
// values 0). The attribute-point window raises the base values through
// SetAttr and sends the marked attributes to the server.
#include <cstdint>

class CChaAttr {
public:
    static constexpr int kAttrCount = 202;
    // Changes are counted only among the attributes below this number.
    static constexpr int kCountedAttrs = 74;

    CChaAttr();

    // Sets all attribute values to 0.
    void Clear();
    // Resets the change marks and the modifiers; then, when the character
    // table has the kind, takes its values. bFullSet also sets level, HP, SP,
    // experience and the second copies of the base values, which a block
    // that is only refreshed keeps.
    void Init(int32_t lChaTypeID, bool bFullSet);
    // False for a number outside 0 to 201. A value that differs from the
    // stored one is stored and marked changed.
    bool SetAttr(int nNumber, int32_t lValue);
    void MarkChanged(int nNumber);
    void ResetChange();

    // 0 for a number outside 0 to 201.
    int32_t GetAttr(int nNumber) const;
    bool IsChanged(int nNumber) const;
    int16_t GetChangeCount() const { return m_sChangeCount; }
    int32_t GetChaType() const { return m_lChaType; }

private:
    static bool _IsValidNumber(int nNumber) { return nNumber >= 0 && nNumber < kAttrCount; }
    void _SetModifiers();

    int32_t m_lChaType = 0;
    int32_t m_lAttr[kAttrCount];
    uint8_t m_btChanged[(kAttrCount + 7) / 8] = {};
    int16_t m_sChangeCount = 0;
};
