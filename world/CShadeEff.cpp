#include "world/CShadeEff.h"

#include "engine/CVLResManger.h"
#include "engine/VLMap.h"
#include "scene/CGameScene.h"
#include "tables/CShadeSet.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"

namespace {

constexpr float kLightDecalAlpha = 0.25f;

uint32_t ColourOf(const CShadeInfo& info)
{
    return static_cast<uint32_t>(info.nAlpha & 0xff) << 24 | static_cast<uint32_t>(info.nRed & 0xff) << 16 |
           static_cast<uint32_t>(info.nGreen & 0xff) << 8 | static_cast<uint32_t>(info.nBlue & 0xff);
}

} // namespace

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
    if (!IsValid() || IsHide())
        return;
    _FollowNode();
    if (!m_pMap || m_pMap->IsPointVisible(m_vPos.x, m_vPos.y))
        CVLShadeCtrl::Render();
}

void CShadeEff::_FollowNode()
{
    const CGameScene* scene = GetScene();
    if (m_nFollowID < 0 || !scene)
        return;
    switch (GetTypeID()) {
    case kFollowCha:
        if (const CCharacter* cha = scene->GetCha(m_nFollowID))
            MoveTo(&cha->GetPos());
        break;
    case kFollowItem:
        if (const CSceneItem* item = scene->GetSceneItem(m_nFollowID))
            MoveTo(&item->GetPos());
        break;
    case kFollowSceneObj:
        if (const CSceneObj* obj = scene->GetSceneObj(m_nFollowID)) {
            setColor(D3DXCOLOR(obj->dif.r, obj->dif.g, obj->dif.b, kLightDecalAlpha));
            MoveTo(&obj->GetLightPos());
        }
        break;
    default:
        break;
    }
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

bool CShadeEff::CreateFromInfo(CShadeInfo* info)
{
    SetHide(false);
    m_bUpSea = false;
    if (!info)
        return false;
    // Later users of the record see the limited size too.
    if (info->fSize > kMaxSize)
        info->fSize = kMaxSize;
    if (!CVLShadeCtrl::Create(info->szDataName, &Vexlor::ResMgr, info->fSize, info->nFlag != 0, info->nColumn5,
                              info->nColumn6))
        return false;
    if (info->bRenderIndex != 0)
        SetRenderIndex(4);
    switch (info->nAlphaMode) {
    case 1:
        SetAlphaType(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
        break;
    case 2:
        SetAlphaType(D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR);
        break;
    default:
        SetAlphaType(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        break;
    }
    setColor(D3DXCOLOR(ColourOf(*info)));
    SetTypeID(info->nNodeValue);
    return true;
}

bool CShadeEff::Create(const char* texture, float size, bool flag, int a, int b)
{
    SetHide(false);
    m_bUpSea = false;
    return CVLShadeCtrl::Create(texture, &Vexlor::ResMgr, size, flag, a, b);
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
    MoveTo(point);
    Play(animation);
}

void CShadeEff::SetUpSea(bool on)
{
    m_bUpSea = on;
    GetShadeMap()->SetUpSea(on);
}
