// The character's own effects and what its skill states change on it.
#include "world/CCharacter.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "engine/CVLEffectCtrl.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CSkillStateRecord.h"
#include "world/ChaRecordFlags.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoothMgr.h"
#include "ui/CStartMgr.h"

namespace {

// The yaw that leaves an effect's direction alone.
constexpr int kKeepYaw = 999;

} // namespace

bool CCharacter::s_bShowStall = true;

CEffectObj* CCharacter::SelfEffect(int effectId, int dummy, bool loop, int time, int angle)
{
    m_EffectRequests.push_back({EffectRequest::kSelf, effectId, dummy, time, angle});
    if (effectId < 1)
        return nullptr;
    CEffectObj* effect = GetScene() ? GetScene()->GetFreeEffect() : nullptr;
    if (!effect) {
        LG(GetLogName(), "SelfEffect: no free effect node for effect %d\n", effectId);
        return nullptr;
    }
    if (!effect->CreateEffect(effectId)) {
        LG(GetLogName(), "SelfEffect: effect %d does not load\n", effectId);
        return nullptr;
    }
    if (loop)
        effect->SetLoop(true);
    if (time > 0 && effect->GetPlayTime() > 0.0f) {
        Vexlor::SkillCtrl ctrl;
        ctrl.fPlayRate = static_cast<float>(time) / 100.0f / effect->GetPlayTime();
        effect->SetSkillCtrl(&ctrl);
    }
    const int part = IsBoat() && !GetShipTypeFlag() ? 0 : -1;
    D3DXMATRIX matrix;
    const bool atDummy = dummy >= 0 && GetDummyRunTimeMatrix(&matrix, dummy, part) >= 0;
    if (angle != kKeepYaw)
        effect->SetDirByYaw(angle);
    effect->AttachCha(this, CEffectObj::kAttachCha, atDummy ? dummy : -1);
    const D3DXVECTOR3 from = atDummy ? D3DXVECTOR3(matrix._41, matrix._42, matrix._43) : GetPos();
    effect->Emission(-1, &from, nullptr);
    effect->SetValid(true);
    return effect;
}

void CCharacter::RefreshHPEffect()
{
    if (!m_pDefaultChaInfo || !m_pDefaultChaInfo->bAnyCol39 || IsHide())
        return;
    constexpr float kBounds[] = {0.2f, 0.5f, 0.8f};
    constexpr int kHPEffectDummy = 4;
    const int maxHP = GetChaAttr().Get(SChaAttr::kMaxHP);
    const float ratio = maxHP > 0 ? static_cast<float>(GetChaAttr().Get(SChaAttr::kHP)) / static_cast<float>(maxHP) : 0.0f;
    int chosen = 0;
    for (int i = 0; i < 3 && chosen == 0; ++i)
        if (ratio < kBounds[i])
            chosen = static_cast<int>(m_pDefaultChaInfo->lCol39[i]);
    if (chosen == m_nHPEffectID)
        return;
    if (m_pHPEffect)
        m_pHPEffect->SetValid(false);
    m_nHPEffectID = chosen;
    m_pHPEffect = SelfEffect(chosen, kHPEffectDummy, true, -1, kKeepYaw);
}

void CCharacter::ApplyPendingStates(int angle)
{
    m_EffectRequests.push_back({EffectRequest::kPendingStates, 0, -1, -1, angle});
    for (const StateHitEffect& hit : m_StateHitEffects)
        SelfEffect(hit.effectId, hit.dummy, false, -1, angle);
}

void CCharacter::ApplySkillStates(const stNetSkillStateEntry* entries, int count)
{
    static_assert(sizeof(stNetSkillStateEntry) == 2, "the state set reads (id, level) byte pairs");
    const CBitFlag now = *m_SkillStateMgr.Apply(reinterpret_cast<const uint8_t*>(entries), entries ? count : 0);
    const bool stallChanged = now.IsSet(CSkillStateMgr::kPermitNoStall) != m_Permission.IsSet(CSkillStateMgr::kPermitNoStall);
    const bool visibleChanged =
        now.IsSet(CSkillStateMgr::kPermitVisible) != m_Permission.IsSet(CSkillStateMgr::kPermitVisible);
    const bool codesChanged =
        now.IsSet(CSkillStateMgr::kPermitNoCodes) != m_Permission.IsSet(CSkillStateMgr::kPermitNoCodes);
    const bool spinChanged = now.IsSet(CSkillStateMgr::kPermitNoSpin) != m_Permission.IsSet(CSkillStateMgr::kPermitNoSpin);
    if (visibleChanged)
        _ApplyOpacity(now.IsSet(CSkillStateMgr::kPermitVisible) ? m_fFullOpacity : m_fFullOpacity / 2.0f);
    if (codesChanged)
        _OnCodeStateChanged(now.IsClear(CSkillStateMgr::kPermitNoCodes));
    if (spinChanged && m_pDefaultChaInfo && HasOwnMotion(*m_pDefaultChaInfo))
        SetRotAnim(now.IsClear(CSkillStateMgr::kPermitNoSpin));
    m_Permission = now;
    if (stallChanged)
        _OnStallChanged();
}

void CCharacter::_OnCodeStateChanged(bool running)
{
    if (IsMainCha() && g_pGameApp)
        g_pGameApp->EnableCameraFollow(!running);
    if (running) {
        const CSkillStateRecord* record = CSkillStateMgr::GetCodeStateRecord();
        if (record)
            RunEffectCode(record->chCol22, record->GetCol22Num());
        return;
    }
    m_MotionCodes.Clear();
    SetPos(m_nCodeX, m_nCodeY);
    SetHeightOff(0);
    SetOverrideHeight(kOnGround);
}

void CCharacter::_OnStallChanged()
{
    RefreshBoothModel();
    if (m_Permission.IsSet(CSkillStateMgr::kPermitNoStall))
        g_stBoothMgr.CloseByOwner(GetWorldID());
}

void CCharacter::RefreshBoothModel()
{
    if (m_pBoothModel) {
        m_pBoothModel->SetValid(false);
        m_pBoothModel = nullptr;
    }
    if (!s_bShowStall || m_Permission.IsSet(CSkillStateMgr::kPermitNoStall))
        return;
    m_pBoothModel = _AddHeadModel(CSkillStateMgr::GetStallModel() == 1 ? "baitan1.lgo" : "baitan2.lgo");
    if (m_pBoothModel)
        m_pBoothModel->SetYaw(GetYaw());
}

CSceneItem* CCharacter::_AddHeadModel(const char* file)
{
    CSceneItem* item = GetScene() ? GetScene()->AddSceneItemByFile(file) : nullptr;
    if (!item) {
        LG(GetLogName(), "head model %s does not load\n", file);
        return nullptr;
    }
    item->SetHeadItem(true);
    if (m_pDefaultChaInfo)
        item->SetHeightOff(static_cast<int>(GetHeadHeight(*m_pDefaultChaInfo) * 100.0f));
    item->SetPos(GetCurX(), GetCurY());
    item->PlayDefaultAnimation();
    item->SetYaw(0);
    return item;
}

// ---- booths, map events and dying ----

namespace {

template <class Node>
void TakeOutOfUse(Node*& node)
{
    if (!node)
        return;
    node->SetValid(false);
    node = nullptr;
}

} // namespace

// FIXME: the four item effects are cleared here as well once the character
// keeps them.
void CCharacter::HideLinkedEffects()
{
    CGameScene* scene = GetScene();
    for (int i = 0; scene && i < GetEffectCnt(); ++i) {
        CEffectObj* effect = scene->GetEffect(GetEffectID(i));
        if (effect && effect->IsValid())
            effect->SetValid(false);
    }
    ClearEffectID();
    SetRotAnim(false);
    TakeOutOfUse(m_pHPEffect);
    m_nHPEffectID = 0;
    TakeOutOfUse(m_pBoothModel);
    TakeOutOfUse(m_pHeadMark);
}

void CCharacter::RefreshUI()
{
    const SChaAttr& attr = GetChaAttr();
    m_HeadSay.SetLifeNum(attr.Get(SChaAttr::kHP), attr.Get(SChaAttr::kMaxHP));
    if (this != g_stBoatMgr.GetHuman())
        return;
    GUI::CStartMgr::SetMainHP(attr.Get(SChaAttr::kHP), attr.Get(SChaAttr::kMaxHP));
    GUI::CStartMgr::SetMainSP(attr.Get(SChaAttr::kSP), attr.Get(SChaAttr::kMaxSP));
    GUI::CStartMgr::SetMainExp(attr.Get(SChaAttr::kExp), attr.Get(SChaAttr::kLevelStartExp),
                               attr.Get(SChaAttr::kNextLevelExp));
    GUI::CStartMgr::SetMainLevel(attr.Get(SChaAttr::kLevel));
}
