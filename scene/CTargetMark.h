#pragma once
// The mark that shows the player's current target: a marker over a
// character, or a marker and a circle on a ground point. Each scene holds
// one.
//
// FIXME: the mark is not built yet. Until it is, its frame step keeps the
// last tick it was given.
#include <cstdint>

class CCharacter;

class CTargetMark {
public:
    CTargetMark() = default;

    void FrameMove(uint32_t tick) { m_dwLastTick = tick; }
    uint32_t GetLastTick() const { return m_dwLastTick; }
    // The character the mark is over; null for none or a ground point.
    void ShowOnCha(const CCharacter* cha) { m_pCha = cha; }
    const CCharacter* GetCha() const { return m_pCha; }
    // A character leaving the scene takes the mark with it.
    void HideIfCha(const CCharacter* cha)
    {
        if (cha && m_pCha == cha)
            m_pCha = nullptr;
    }

private:
    uint32_t m_dwLastTick = 0;
    const CCharacter* m_pCha = nullptr;
};
