#pragma once
// The footprints left behind walking characters on the map of a scene.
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

private:
    Vexlor::VLMap* m_pMap = nullptr;
};
