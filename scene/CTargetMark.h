#pragma once
// The mark that shows the player's current target: a marker over a
// character, or a marker and a circle on a ground point. Each scene holds
// one.
//
// FIXME: the mark is not built yet. Until it is, its frame step keeps the
// last tick it was given.
#include <cstdint>

class CTargetMark {
public:
    CTargetMark() = default;

    void FrameMove(uint32_t tick) { m_dwLastTick = tick; }
    uint32_t GetLastTick() const { return m_dwLastTick; }

private:
    uint32_t m_dwLastTick = 0;
};
