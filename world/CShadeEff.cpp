/*
 * Joins a scene node with the engine's shade control to form a ground decal. Creation loads the
 * texture through the shared resource manager; moving records the node position and lays the shade
 * on the terrain map fetched by SetScene, so the scene should be set before the decal is moved.
 */
#include "world/CShadeEff.h"

#include "engine/CVLResManger.h"
#include "scene/CGameScene.h"
#include "tables/CShadeSet.h"

void CShadeEff::SetScene(CGameScene* scene)
{
    CSceneNode::SetScene(scene);
    m_pMap = scene ? scene->GetTerrain() : nullptr;
}

void CShadeEff::FrameMove(uint32_t tick)
{
    if (IsValid() && !IsHide())
        CVLShadeCtrl::FrameMove(tick);
}

void CShadeEff::Render()
{
    if (IsValid() && !IsHide())
        CVLShadeCtrl::Render();
}

bool CShadeEff::Create(const char* texture, float size, bool flag, int a, int b)
{
    SetHide(false);
    m_bUpSea = false;
    return CVLShadeCtrl::Create(texture, &Vexlor::ResMgr, size, flag, a, b);
}

bool CShadeEff::CreateFromInfo(CShadeInfo* info)
{
    // Done before the record is checked, so a failed load also leaves the decal unhidden and its
    // sea flag off.
    SetHide(false);
    m_bUpSea = false;
    if (!info || !CVLShadeCtrl::Create(info->szDataName, &Vexlor::ResMgr, info->fSize, info->nFlag != 0,
                                       info->nColumn5, info->nColumn6))
        return false;
    SetTypeID(info->nNodeValue);
    return true;
}

bool CShadeEff::CreateShade(int shadeId)
{
    SetHide(false);
    m_bUpSea = false;
    if (shadeId == m_nShadeID)
        return true;
    if (!CreateFromInfo(GetShadeInfo(shadeId)))
        return false;
    m_nShadeID = shadeId;
    return true;
}

void CShadeEff::MoveTo(const D3DXVECTOR3* point)
{
    if (!point)
        return;
    m_vPos = *point;
    CVLShadeCtrl::MoveTo(point, m_pMap, 0.0f);
}

void CShadeEff::PlayAt(uint16_t animation, const D3DXVECTOR3* point)
{
    // A null point leaves the decal where it is, but the animation still starts.
    MoveTo(point);
    Play(animation);
}

void CShadeEff::SetUpSea(bool on)
{
    m_bUpSea = on;
    GetShadeMap()->SetUpSea(on);
}
