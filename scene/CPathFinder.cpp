#include "scene/CPathFinder.h"

#include "world/CCharacter.h"

CPathFinder g_PathFinder;

bool CPathFinder::FindPath(CGameScene*, CCharacter*, int startX, int startY, int targetX, int targetY, uint8_t*)
{
    m_Points.clear();
    m_Points.push_back(D3DXVECTOR3(static_cast<float>(startX) / 100.0f, static_cast<float>(startY) / 100.0f, 0.5f));
    m_Points.push_back(D3DXVECTOR3(static_cast<float>(targetX) / 100.0f, static_cast<float>(targetY) / 100.0f, 0.5f));
    m_nLength = GetDistance(startX, startY, targetX, targetY);
    return m_nLength > 0;
}
