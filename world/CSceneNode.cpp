#include "world/CSceneNode.h"

#include "scene/CGameScene.h"

void CSceneNode::SetValid(bool valid)
{
    m_bValid = valid;
    _SetValid(valid);
    if (!valid)
        m_dwWorldID = 0;
}

void CSceneNode::SetPos(int x, int y)
{
    m_nCurX = x;
    m_nCurY = y;
    _UpdateXY();
}

const D3DXVECTOR3& CSceneNode::_PlaceOnGround()
{
    m_vPos.x = static_cast<float>(m_nCurX) / 100.0f;
    m_vPos.y = static_cast<float>(m_nCurY) / 100.0f;
    const float ground = m_pScene ? m_pScene->GetGridHeight(m_vPos.x, m_vPos.y) : 0.0f;
    m_vPos.z = ground + static_cast<float>(m_nHeightOff) / 100.0f;
    return m_vPos;
}
