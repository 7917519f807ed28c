// The character's own effects and what its skill states change on it.
#include "world/CCharacter.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "engine/CVLEffectCtrl.h"
#include "scene/CGameScene.h"
#include "scene/CWorldScene.h"
#include "tables/CItemRecordSet.h"
#include "tables/CSkillRecord.h"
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
// A skill's bag kinds that aim its flight at a point ahead of the caster,
// the second also spreading a group of magics; the reach in centimetres.
constexpr int kFlightAhead = 1;
constexpr int kFlightFan = 2;
constexpr int kFlightReach = 500;
// Only these item kinds show their wearer effect, each in its own index.
constexpr int kWearerEffectTypes[] = {44, 59};
constexpr int kHPEffectDummy = 4;

// D3DX matrices keep their translation in the fourth row.
D3DXVECTOR3 MatrixPos(const D3DXMATRIX& matrix) { return D3DXVECTOR3(matrix._41, matrix._42, matrix._43); }

// Turns the effect to the yaw (999 leaves it), binds it to the node at the
// dummy (-1: the node itself), starts it at the point and takes it into use.
void StartBound(CEffectObj* effect, CSceneNode* node, int kind, int dummy, const D3DXVECTOR3& from, int angle)
{
    if (angle != kKeepYaw)
        effect->SetDirByYaw(angle);
    // Binding comes before Emission because AttachCha decides how the effect follows the node, and
    // SetValid comes last so that the node enters use fully set up. Target -1 means there is none.
    effect->AttachCha(node, kind, dummy);
    effect->Emission(-1, &from, nullptr);
    effect->SetValid(true);
}

// Takes the pointer by reference so the caller's member is cleared too; a null pointer is
// accepted.
template <class Node>
void EndNode(Node*& node)
{
    if (node)
        node->SetValid(false);
    node = nullptr;
}

} // namespace

// Returns a loaded effect that is not yet in use: each caller finishes the setup and calls
// SetValid(true) itself. Null means that there was no scene, no free node or no loadable effect.
CEffectObj* CCharacter::_NewEffect(int effectId)
{
    CEffectObj* effect = GetScene() ? GetScene()->GetFreeEffect() : nullptr;
    if (!effect) {
        LG(GetLogName(), "no free effect node for effect %d\n", effectId);
        return nullptr;
    }
    if (!effect->CreateEffect(effectId)) {
        LG(GetLogName(), "effect %d does not load\n", effectId);
        return nullptr;
    }
    return effect;
}

// Starts an effect on the character itself and returns it so that the caller can end it later; an
// id below 1 gives null without a log line.
CEffectObj* CCharacter::SelfEffect(int effectId, int dummy, bool loop, int time, int angle)
{
    if (effectId < 1)
        return nullptr;
    CEffectObj* effect = _NewEffect(effectId);
    if (!effect)
        return nullptr;
    // Creating the effect sets the loop flag afresh and Emission reads it, so the flag has to be
    // set between the two.
    if (loop)
        effect->SetLoop(true);
    // Time counts in hundredths: 150 with a play time of 3.0 gives a rate of 0.5. The second test
    // keeps the division away from zero; a time of 0 or less leaves the rate at 1.
    if (time > 0 && effect->GetPlayTime() > 0.0f) {
        Vexlor::SkillCtrl ctrl;
        ctrl.fPlayRate = static_cast<float>(time) / 100.0f / effect->GetPlayTime();
        effect->SetSkillCtrl(&ctrl);
    }
    // A boat without the ship type flag is asked for the dummy on its part 0, everything else on
    // the whole model.
    const int part = IsBoat() && !GetShipTypeFlag() ? 0 : -1;
    D3DXMATRIX matrix;
    // If the model lacks the dummy, the effect binds to the node itself and starts at the
    // character's position.
    const bool atDummy = dummy >= 0 && GetDummyRunTimeMatrix(&matrix, dummy, part) >= 0;
    StartBound(effect, this, CEffectObj::kAttachCha, atDummy ? dummy : -1, atDummy ? MatrixPos(matrix) : GetPos(),
               angle);
    return effect;
}

// Plays an effect on the item linked to a hand and returns whether one was started. An item
// without the wanted dummy gets the effect bound to itself, starting from the character's
// position.
bool CCharacter::ItemEffect(int effectId, int itemDummy, int angle)
{
    if (effectId == 0 || itemDummy == -1)
        return false;
    CSceneItem* item = GetHandItem();
    if (!item)
        return false;
    CEffectObj* effect = _NewEffect(effectId);
    if (!effect)
        return false;
    D3DXMATRIX matrix;
    const bool atDummy = item->GetRunTimeMatrix(&matrix, itemDummy);
    StartBound(effect, item, CEffectObj::kAttachItem, atDummy ? itemDummy : -1,
               atDummy ? MatrixPos(matrix) : GetPos(), angle);
    return true;
}

// Tries the character's dummy first, then the hand item's dummy, and falls back to the character's
// position, so a flight always has a start.
D3DXVECTOR3 CCharacter::_FireStart(int dummy, int itemDummy)
{
    D3DXMATRIX matrix;
    if (dummy >= 0 && GetDummyRunTimeMatrix(&matrix, dummy, -1) >= 0)
        return MatrixPos(matrix);
    CSceneItem* item = GetHandItem();
    if (item && itemDummy >= 0 && item->GetRunTimeMatrix(&matrix, itemDummy))
        return MatrixPos(matrix);
    return GetPos();
}

// Launches an effect from the character to a target. Owner, speed and fan settings are given after
// _NewEffect because creating the effect resets the owner and, on a fresh load, the rest.
CEffectObj* CCharacter::FireEffect(int effectId, int dummy, int itemDummy, int speed, const D3DXVECTOR3& target,
                                   int targetId, CSkillRecord* skill)
{
    if (effectId < 1)
        return nullptr;
    CEffectObj* effect = _NewEffect(effectId);
    if (!effect)
        return nullptr;
    const D3DXVECTOR3 from = _FireStart(dummy, itemDummy);
    D3DXVECTOR3 to = target;
    // Without a skill the kind is 0 and the effect flies straight to the given target.
    const int kind = skill ? skill->GetBagKind() : 0;
    if (kind == kFlightFan) {
        effect->SetAngle(skill->GetBagSecondValue());
        // The bag value is in centimetres: 250 becomes 2.5 metres.
        effect->SetTargetDist(static_cast<float>(skill->GetBagValue()) / 100.0f);
    }
    if (kind == kFlightAhead || kind == kFlightFan) {
        int x = 0;
        int y = 0;
        // The scene works in metres and GetDistancePos in centimetres, hence the factor 100 both
        // ways. Only x and y are replaced; the height stays the target's.
        GetDistancePos(GetCurX(), GetCurY(), static_cast<int>(target.x * 100.0f), static_cast<int>(target.y * 100.0f),
                       kFlightReach, x, y);
        to.x = static_cast<float>(x) / 100.0f;
        to.y = static_cast<float>(y) / 100.0f;
    }
    effect->SetOwnerID(GetID());
    effect->SetVel(static_cast<float>(speed));
    effect->Emission(targetId, &from, &to);
    effect->SetValid(true);
    return effect;
}

// Keeps one looping effect that matches the share of HP left and touches it only when the choice
// changes, so repeated calls do not restart it.
void CCharacter::RefreshHPEffect()
{
    if (!m_pDefaultChaInfo || !m_pDefaultChaInfo->bAnyCol39 || IsHide())
        return;
    constexpr float kBounds[] = {0.2f, 0.5f, 0.8f};
    const int maxHP = GetChaAttr().Get(SChaAttr::kMaxHP);
    const float ratio = maxHP > 0 ? static_cast<float>(GetChaAttr().Get(SChaAttr::kHP)) / static_cast<float>(maxHP) : 0.0f;
    int chosen = 0;
    // Takes the first bound above the ratio: 0.35 fails 0.2, passes 0.5 and picks the second id.
    // An id of 0 lets the search go on to the next bound, and from 0.8 upwards nothing is chosen.
    for (int i = 0; i < 3 && chosen == 0; ++i)
        if (ratio < kBounds[i])
            chosen = static_cast<int>(m_pDefaultChaInfo->lCol39[i]);
    if (chosen == m_nHPEffectID)
        return;
    if (m_pHPEffect)
        m_pHPEffect->SetValid(false);
    // The id is kept even if the effect cannot start, so there is no new attempt until the choice
    // changes. For id 0, SelfEffect returns null, which clears the pointer.
    m_nHPEffectID = chosen;
    m_pHPEffect = SelfEffect(chosen, kHPEffectDummy, true, -1, kKeepYaw);
}

// Plays each stored hit effect once at the given angle and leaves the list as it is.
void CCharacter::ApplyPendingStates(int angle)
{
    for (const StateHitEffect& hit : m_StateHitEffects)
        SelfEffect(hit.effectId, hit.dummy, false, -1, angle);
}

// Feeds the new state set to the manager, compares the resulting permissions with the previous
// ones and reacts only to those that changed.
void CCharacter::ApplySkillStates(const stNetSkillStateEntry* entries, int count)
{
    static_assert(sizeof(stNetSkillStateEntry) == 2, "the state set reads (id, level) byte pairs");
    // Null entries count as an empty set. The flags are copied so that they can be compared with
    // m_Permission, which still holds the previous ones.
    const CBitFlag now = *m_SkillStateMgr.Apply(reinterpret_cast<const uint8_t*>(entries), entries ? count : 0);
    const bool stallChanged = now.IsSet(CSkillStateMgr::kPermitNoStall) != m_Permission.IsSet(CSkillStateMgr::kPermitNoStall);
    const bool visibleChanged =
        now.IsSet(CSkillStateMgr::kPermitVisible) != m_Permission.IsSet(CSkillStateMgr::kPermitVisible);
    const bool codesChanged =
        now.IsSet(CSkillStateMgr::kPermitNoCodes) != m_Permission.IsSet(CSkillStateMgr::kPermitNoCodes);
    const bool spinChanged = now.IsSet(CSkillStateMgr::kPermitNoSpin) != m_Permission.IsSet(CSkillStateMgr::kPermitNoSpin);
    // A character that may not be seen is drawn at half its full opacity, not removed.
    if (visibleChanged)
        _ApplyOpacity(now.IsSet(CSkillStateMgr::kPermitVisible) ? m_fFullOpacity : m_fFullOpacity / 2.0f);
    if (codesChanged)
        _OnCodeStateChanged(now.IsClear(CSkillStateMgr::kPermitNoCodes));
    if (spinChanged && m_pDefaultChaInfo && HasOwnMotion(*m_pDefaultChaInfo))
        SetRotAnim(now.IsClear(CSkillStateMgr::kPermitNoSpin));
    // Must be stored before _OnStallChanged, since that method and RefreshBoothModel read the new
    // value from m_Permission.
    m_Permission = now;
    if (stallChanged)
        _OnStallChanged();
}

// While the state codes move the character, the camera of the player's own character stops
// following. When they end, the codes are cleared and the character goes back to the stored
// position, on the ground and without a height offset.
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

// Always drops the old model first, so it can be called at any time. A new one appears only if
// booth models are switched on and stalls are not forbidden.
void CCharacter::RefreshBoothModel()
{
    if (m_pBoothModel) {
        m_pBoothModel->SetValid(false);
        m_pBoothModel = nullptr;
    }
    if (!CWorldScene::IsBoothModel() || m_Permission.IsSet(CSkillStateMgr::kPermitNoStall))
        return;
    m_pBoothModel = _AddHeadModel(CSkillStateMgr::GetStallModel() == 1 ? "baitan1.lgo" : "baitan2.lgo");
    if (m_pBoothModel)
        m_pBoothModel->SetYaw(GetYaw());
}

// Shared by the head mark and the booth. The caller stores the returned item and has to end it;
// null means that it did not load.
CSceneItem* CCharacter::_AddHeadModel(const char* file)
{
    CSceneItem* item = GetScene() ? GetScene()->AddSceneItemByFile(file) : nullptr;
    if (!item) {
        LG(GetLogName(), "head model %s does not load\n", file);
        return nullptr;
    }
    item->SetHeadItem(true);
    // Head height is in metres and the offset in centimetres: 1.8 becomes 180. Without a record
    // the item keeps the offset it was created with.
    if (m_pDefaultChaInfo)
        item->SetHeightOff(static_cast<int>(GetHeadHeight(*m_pDefaultChaInfo) * 100.0f));
    item->SetPos(GetCurX(), GetCurY());
    item->PlayDefaultAnimation();
    item->SetYaw(0);
    return item;
}

// ---- booths, map events and dying ----

void CCharacter::RefreshUI()
{
    const SChaAttr& attr = GetChaAttr();
    m_HeadSay.SetLifeNum(attr.Get(SChaAttr::kHP), attr.Get(SChaAttr::kMaxHP));
    // The bar over the head is updated for every character, the main window's bars only for the
    // one the boat manager names as the human.
    if (this != g_stBoatMgr.GetHuman())
        return;
    GUI::CStartMgr::SetMainHP(attr.Get(SChaAttr::kHP), attr.Get(SChaAttr::kMaxHP));
    GUI::CStartMgr::SetMainSP(attr.Get(SChaAttr::kSP), attr.Get(SChaAttr::kMaxSP));
    GUI::CStartMgr::SetMainExp(attr.Get(SChaAttr::kExp), attr.Get(SChaAttr::kLevelStartExp),
                               attr.Get(SChaAttr::kNextLevelExp));
    GUI::CStartMgr::SetMainLevel(attr.Get(SChaAttr::kLevel));
}

// Remembers the item for the index and shows its wearer effect if it has one. The id is stored
// even when no effect follows, so GetItemEffectID still reports it; id 0 ends the effect.
void CCharacter::SetItemEffect(int index, int itemId)
{
    if (index < 0 || index >= kItemEffects || m_nItemEffectIDs[index] == itemId)
        return;
    m_nItemEffectIDs[index] = itemId;
    if (m_pItemEffects[index]) {
        m_pItemEffects[index]->SetValid(false);
        m_pItemEffects[index] = nullptr;
    }
    // Indices beyond the type table only store their id.
    if (index >= static_cast<int>(std::size(kWearerEffectTypes)))
        return;
    const CItemRecord* item = itemId > 0 ? GetItemRecordInfo(itemId) : nullptr;
    // Index 0 accepts item type 44 and index 1 type 59. The first wearer value is the effect id,
    // the second the dummy it hangs on.
    if (!item || item->sType != kWearerEffectTypes[index] || item->sWearerEffect[0] <= 0)
        return;
    CEffectObj* effect = _NewEffect(item->sWearerEffect[0]);
    if (!effect)
        return;
    effect->SetLoop(true);
    effect->AttachCha(this, CEffectObj::kAttachCha, item->sWearerEffect[1]);
    // No start point is given, so Emission plays the effect without moving it; its place comes
    // from the binding above.
    effect->Emission(-1, nullptr, nullptr);
    effect->SetValid(true);
    m_pItemEffects[index] = effect;
}

CEffectObj* CCharacter::GetItemEffect(int index) const
{
    return index >= 0 && index < kItemEffects ? m_pItemEffects[index] : nullptr;
}

int CCharacter::GetItemEffectID(int index) const
{
    return index >= 0 && index < kItemEffects ? m_nItemEffectIDs[index] : 0;
}

// Ends everything that hangs on the character: listed effects, HP effect, booth, head mark and
// item effects. Without a scene the effects cannot be looked up, but their ids are still cleared.
void CCharacter::HideLinkedEffects()
{
    if (CGameScene* scene = GetScene()) {
        for (int i = 0; i < GetEffectCnt(); ++i) {
            CEffectObj* effect = scene->GetEffect(GetEffectID(i));
            if (effect && effect->IsValid())
                effect->SetValid(false);
        }
    }
    ClearEffectID();
    SetRotAnim(false);
    EndNode(m_pHPEffect);
    // Without this reset, RefreshHPEffect would find its choice unchanged and not bring the effect
    // back.
    m_nHPEffectID = 0;
    EndNode(m_pBoothModel);
    EndNode(m_pHeadMark);
    // Passing 0 also forgets the ids, so putting the same item on later starts its effect again.
    for (int i = 0; i < kItemEffects; ++i)
        SetItemEffect(i, 0);
}
