/*
 * Compares a node's position and ground height with those of the last check, at most once per
 * interval.
 */
#include "world/GroundCheck.h"

#include "scene/CGameScene.h"
#include "world/CSceneNode.h"

void GroundCheck::Reset()
{
    m_dwNextTick = 0;
    m_fHeight = kUnknown;
    m_nX = -1;
    m_nY = -1;
}

bool GroundCheck::Changed(uint32_t tick)
{
    if (tick < m_dwNextTick)
        return false;
    m_dwNextTick = tick + kInterval;
    const int x = m_pNode->GetCurX();
    const int y = m_pNode->GetCurY();
    // After a move the height is stored as unknown, so the first check at rest also reports a
    // change and stores the real height.
    float height = kUnknown;
    if (x == m_nX && y == m_nY) {
        const CGameScene* scene = m_pNode->GetScene();
        height = scene ? scene->GetGridHeight(static_cast<float>(x) / 100.0f, static_cast<float>(y) / 100.0f) : 0.0f;
        if (height == m_fHeight)
            return false;
    }
    m_nX = x;
    m_nY = y;
    m_fHeight = height;
    return true;
}
