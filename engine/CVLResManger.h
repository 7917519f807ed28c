#pragma once
// The engine's resource manager as the program calls it each frame: it
// measures the frame time that effects and animations advance by.
#include <cstdint>

namespace Vexlor {

class CVLResManger {
public:
    // The first call after start measures 0; later ones the time since the
    // previous call (ticks compared by unsigned difference).
    void FrameMove(uint32_t tick);
    // Effects change no drawing state of the software screen, so there is
    // nothing to restore after them.
    void RestoreEffect() {}
    // The last frame's time in seconds.
    float GetDailTime() const { return m_dailTime; }

private:
    uint32_t m_lastTick = 0;
    bool m_haveTick = false;
    float m_dailTime = 0.0f;
};

extern CVLResManger ResMgr;

} // namespace Vexlor
