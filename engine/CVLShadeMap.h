#pragma once
// How a ground decal finds the ground: the terrain's height under a point,
// or, with the sea surface switched on, the water's surface (height 0) over
// every tile that is not land. Without a map the decal keeps the height it
// was placed at.
namespace Vexlor {

class VLMap;

class CVLShadeMap {
public:
    void SetUpSea(bool on) { m_upSea = on; }
    bool IsUpSea() const { return m_upSea; }
    // The height at (x, y); fallback without a map.
    float GetHeight(const VLMap* map, float x, float y, float fallback) const;

private:
    bool m_upSea = false;
};

} // namespace Vexlor
