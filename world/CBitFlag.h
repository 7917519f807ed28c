#pragma once
// Thirty-two on/off flags in one word: the permissions, motion codes and PK
// flags of a character, and the control flags of a scene. Flag n is bit
// n & 31, so every number names some flag.
#include <cstdint>

class CBitFlag {
public:
    void Clear() { m_dwFlag = 0; }
    void SetAll() { m_dwFlag = 0xFFFFFFFFu; }
    void Set(int n) { m_dwFlag |= _Bit(n); }
    void Reset(int n) { m_dwFlag &= ~_Bit(n); }
    bool IsSet(int n) const { return (m_dwFlag & _Bit(n)) != 0; }
    bool IsClear(int n) const { return !IsSet(n); }
    bool IsAny() const { return m_dwFlag != 0; }

private:
    static uint32_t _Bit(int n) { return 1u << (static_cast<unsigned>(n) & 31u); }

    uint32_t m_dwFlag = 0;
};
