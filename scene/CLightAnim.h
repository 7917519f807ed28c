#pragma once
// The animation of a scene light: keys in ascending time, each a complete
// light, played on an engine animation clock. The world scene reads the keys
// from its light file and hands them over; the scene applies the animation
// to its lights every frame (CGameScene::UpdateLitObjects).
#include "engine/VLObjectFactory.h"
#include "world/SceneLight.h"

#include <cstdint>
#include <memory>
#include <vector>

class CLightAnim {
public:
    struct Key {
        uint32_t dwTime;  // milliseconds
        SceneLight light;
    };

    // Replaces the keys and starts the clock again at 0.
    void SetKeys(int count, const Key* keys);
    int GetKeyCount() const { return static_cast<int>(m_Keys.size()); }

    // Advances the clock by the frame's time (milliseconds) and writes the
    // interpolated key into the light. Nothing changes without keys, before
    // the first key, or at and past the last.
    void Apply(SceneLight* light, float elapsedMs);
    float GetTime() const { return m_pClock ? m_pClock->GetCurrentTime() : 0.0f; }

private:
    std::vector<Key> m_Keys;
    std::unique_ptr<Vexlor::lwIAnimClock> m_pClock;
};
