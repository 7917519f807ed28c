#pragma once
// The footprints left behind walking characters on the map of a scene.
#include <cstdint>

namespace Vexlor {
class VLMap;
}

class CFootprintList {
public:
    // The map the footprints lie on; null without one.
    void Init(Vexlor::VLMap* map) { m_pMap = map; }
    Vexlor::VLMap* GetMap() const { return m_pMap; }
    // Drops every footprint.
    void Clear() {}
    // FIXME: footprints are not laid yet, so there is nothing to age or
    // draw.
    void FrameMove(uint32_t) {}
    void Render() {}
    // The main character leaves a trail while it moves.
    void SetTrail(bool on) { m_bTrail = on; }
    bool IsTrail() const { return m_bTrail; }

private:
    Vexlor::VLMap* m_pMap = nullptr;
    bool m_bTrail = false;
};
