#pragma once
// Turns a walk of the main character (from a point to a target, both in
// centimetres) into way points over the map's walk grid. One for the
// process, g_PathFinder; the move states call FindPath and then read the
// way points (metres) and the total length (centimetres).
//
// FIXME: the search over the walk grid is not built yet. Until it is, the
// finder gives the answer it gives whenever the straight line is free: the
// line from the start to the target.
#include "engine/VLMath.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CCharacter;
class CGameScene;

class CPathFinder {
public:
    // False when no way is found or start and target are one point.
    bool FindPath(CGameScene* scene, CCharacter* cha, int startX, int startY, int targetX, int targetY,
                  uint8_t* straight);
    int GetPathCount() const { return static_cast<int>(m_Points.size()); }
    const D3DXVECTOR3& GetPathPoint(int index) const { return m_Points[static_cast<size_t>(index)]; }
    int GetLength() const { return m_nLength; }
    // The debug drawing of the walk grid and the last path. FIXME: drawn
    // with the search; until then the calls are counted.
    void RenderPath() { ++m_nPathRenders; }
    int GetPathRenders() const { return m_nPathRenders; }

private:
    int m_nPathRenders = 0;
    std::vector<D3DXVECTOR3> m_Points;
    int m_nLength = 0;
};

extern CPathFinder g_PathFinder;
