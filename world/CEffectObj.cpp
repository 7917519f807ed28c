/*
 * Runs one effect node, which holds either a particle controller or a set of magic controllers,
 * depending on the id. CreateEffect loads the effect, or re-arms what the node already holds when
 * the id is the same; AttachCha then picks how a particle effect follows a node, and Emission
 * starts it or stores the call while a delay is set. Owner, speed, loop and target distance must
 * be set after CreateEffect, which resets them or replaces the controllers they go to, and before
 * Emission. Positions arrive in centimetres through the node's coordinates and are passed to the
 * controllers in metres by MoveTo.
 */
#include "world/CEffectObj.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "engine/CVLResManger.h"
#include "scene/CGameScene.h"
#include "tables/CGroupParamSet.h"
#include "tables/CMagicSet.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"

#include <cmath>
#include <iterator>

namespace {

// Ids 1000 to 1999 are single magics and 2000 to 2999 groups; the end is exclusive. Subtracting
// the range's start gives the table index, so 2005 is group 5.
constexpr int kSingleMagicFirst = 1000;
constexpr int kGroupMagicFirst = 2000;
constexpr int kGroupMagicEnd = 3000;
constexpr float kRadiansPerDegree = 0.01745329f;
// MoveTo puts a box one metre wide around a particle effect's position, and HitTest probes it.
const D3DXVECTOR3 kHalfBox(0.5f, 0.5f, 0.5f);

bool IsMagicId(int id) { return id >= kSingleMagicFirst && id < kGroupMagicEnd; }

// The follow operations by the follow index the records and AttachCha give.
constexpr CEffectObj::FollowProc kFollowProcs[] = {EffectFollowDummy, EffectFollowNode, EffectFollowCha};

} // namespace

CEffectObj::CEffectObj() : m_pEffDelay(std::make_unique<CEffDelay>(this)) { Clear(); }

CEffectObj::~CEffectObj() = default;

// Returns the node to its empty state and frees its controllers. It leaves m_nSingleMagic and the
// delayed action alone: _CreateSingleMagic sets that flag before calling here and relies on it
// surviving.
void CEffectObj::Clear()
{
    SetYaw(0);
    SetPitch(0);
    SetRoll(0);
    m_fGroundHeight = 0.0f;
    m_pfnFollow = nullptr;
    m_pfnEmit = nullptr;
    m_nDummy = -1;
    SetHeightOff(-1);
    // No effect id equals -1 once loaded, so the next CreateEffect cannot mistake the empty node
    // for a loaded one.
    m_nTag = -1;
    SetWorldID(static_cast<uint32_t>(-1));
    m_nTargetID = -1;
    m_nOwnerID = -1;
    m_fVel = 0.0f;
    m_nEmitIdx = -1;
    m_vPos = D3DXVECTOR3();
    m_vBoxMin = m_vBoxMax = D3DXVECTOR3();
    m_bEmitted = false;
    m_nGroupMagic = 0;
    m_nFontEffect = 0;
    m_nOnce = 0;
    m_bLoop = false;
    m_nShowBox = 0;
    m_bFollowGround = false;
    SetHide(false);
    m_nDelayed = 0;
    m_fDelayTimer = 0.0f;
    m_fDelay = 0.0f;
    m_nStoredTarget = -1;
    m_vStoredFrom = m_vStoredTo = D3DXVECTOR3(-1.0f, -1.0f, -1.0f);
    m_pEffCtrl.reset();
    m_MagicCtrls.clear();
    m_fFanSpread = 0.75f;
    m_fPlayTime = -1.0f;
    m_pFollowNode = nullptr;
}

// The terrain is kept for MoveTo, which hands it to the particle part; without a scene it is null.
void CEffectObj::SetScene(CGameScene* scene)
{
    CSceneNode::SetScene(scene);
    m_pMap = scene ? scene->GetTerrain() : nullptr;
}

// The node still owns the controllers. The pointers end with the next Clear, so they must not be
// kept across a CreateEffect.
std::vector<Vexlor::CMagicCtrl*> CEffectObj::GetMagicCtrls() const
{
    std::vector<Vexlor::CMagicCtrl*> ctrls;
    for (const auto& ctrl : m_MagicCtrls)
        ctrls.push_back(ctrl.get());
    return ctrls;
}

// A reused node may still carry the delay of its last use, and Emission would then store the call
// instead of starting the effect.
void CEffectObj::_CancelDelay()
{
    m_nDelayed = 0;
    m_fDelayTimer = 0.0f;
    m_fDelay = 0.0f;
    m_nStoredTarget = -1;
}

// Goes through SetSkillCtrl, so it has no effect on a group magic.
void CEffectObj::_SetPlayRate(float rate)
{
    Vexlor::SkillCtrl ctrl;
    ctrl.fPlayRate = rate;
    SetSkillCtrl(&ctrl);
}

// The node's category and flags by the id's range.
void CEffectObj::_ApplyCategory(int effectId, float playCount)
{
    m_nOnce = 0;
    if (effectId < 100) {
        // Ids 100 to 399 and 800 to 999 are one-shot effects, those below 100 plain particles and
        // the rest follow a character. A one-shot with a play count of 1 does not loop; any other
        // count does.
        SetTypeID(kTypeParticle);
    } else if (effectId < 400 || (effectId >= 800 && effectId < 1000)) {
        SetTypeID(kTypeOneShot);
        m_nOnce = 1;
        m_bLoop = static_cast<int>(playCount) != 1;
    } else {
        SetTypeID(kTypeFollowCha);
    }
}

// A negative index means that nothing is followed and counts as success; an index past the table
// is logged and fails the load.
bool CEffectObj::_SetFollow(int index)
{
    m_pfnFollow = nullptr;
    if (index < 0)
        return true;
    if (index >= static_cast<int>(std::size(kFollowProcs))) {
        LG("error", "effect %d: follow index %d is not one of the three; the effect follows nothing\n", m_nTag, index);
        return false;
    }
    m_pfnFollow = kFollowProcs[index];
    return true;
}

// Makes the node show the given effect and returns false if it cannot. Loading is skipped when the
// node already holds this id, which makes repeated use cheap.
bool CEffectObj::CreateEffect(int effectId)
{
    m_dwCreateTick = CGameApp::GetCurTick();
    if (IsMagicId(effectId)) {
        _CancelDelay();
        m_pFollowNode = nullptr;
        const bool made =
            effectId < kGroupMagicFirst ? _CreateSingleMagic(effectId) : _CreateGroupMagic(effectId);
        if (!made)
            return false;
        _SetPlayRate(1.0f);
        return true;
    }
    // The node held a magic and now becomes a particle node. Dropping the tag makes sure the new
    // id is loaded and not taken for the old one.
    if (_IsMagic()) {
        m_nSingleMagic = 0;
        m_nGroupMagic = 0;
        m_nTag = -1;
    }
    if (effectId == 0)
        return false;
    return _CreateParticle(effectId);
}

bool CEffectObj::_CreateParticle(int effectId)
{
    const CMagicInfo* record = GetMagicInfo(effectId);
    if (!record)
        return false;
    // Model kind 0 follows nothing; for the other kinds the record's parameter is the index of the
    // follow operation.
    const int followIndex = record->nModelKind == 0 ? -1 : record->nModelParam;
    // The controller is already loaded, so only what an earlier use may have changed is set again:
    // delay, category, world id, dummy, owner, play rate and follow operation.
    if (effectId == m_nTag && m_pEffCtrl) {
        _CancelDelay();
        m_pEffCtrl->Reset();
        _ApplyCategory(effectId, record->fColumn9);
        SetWorldID(static_cast<uint32_t>(record->nModelParam));
        m_nDummy = record->nDummy[0];
        m_nOwnerID = -1;
        _SetPlayRate(1.0f);
        return _SetFollow(followIndex);
    }
    Clear();
    if (record->nModelKind < 0 || record->nModelKind > CMagicInfo::kMaxModelKind) {
        LG("error", "effect %d: model kind %d is not 0 to 5; nothing is loaded\n", effectId, record->nModelKind);
        return false;
    }
    m_pEffCtrl = std::make_unique<Vexlor::CVLEffectCtrl>();
    m_fPlayTime = record->fColumn11;
    // Clear drops the half-built controller and leaves the tag at -1, so a later call with the
    // same id tries to load again.
    if (!_LoadPartCtrl(record->nModelKind, record->szDataName, followIndex)) {
        Clear();
        return false;
    }
    SetHeightOff(record->nColumn8);
    _ApplyCategory(effectId, record->fColumn9);
    SetWorldID(static_cast<uint32_t>(record->nModelParam));
    // Set only after the load succeeded, because an equal tag is what allows the reuse above.
    m_nTag = effectId;
    m_nDummy = record->nDummy[0];
    // A record value of -1 leaves the depth buffer setting as it is; any other value switches it
    // off.
    if (record->nDepthSwitch != -1)
        m_pEffCtrl->setUseZBuff(false);
    m_pEffCtrl->Reset();
    _SetPlayRate(1.0f);
    return true;
}

// Finds the particle part by file name and sets it up in the node's controller, which must already
// exist. The model kind is not used here; it has been checked by the caller.
bool CEffectObj::_LoadPartCtrl(int, const char* file, int followIndex)
{
    const long id = Vexlor::ResMgr.GetPartCtrlID(file);
    if (id < 0) {
        LG("error", "msg cannot locate particle file [%s]\n", file);
        return false;
    }
    const Vexlor::CVLPartCtrl* part = Vexlor::ResMgr.GetPartCtrlByID(id);
    if (!part)
        return false;
    m_pEffCtrl->CopyPartCtrl(part);
    m_pEffCtrl->BindingRes(&Vexlor::ResMgr);
    return _SetFollow(followIndex);
}

// Looks up the flight procedure for the controller's render index and rewinds it, for new and
// reused controllers alike.
void CEffectObj::_ArmMagic(Vexlor::CMagicCtrl& ctrl)
{
    ctrl.m_pfnRender = GetMagicFlyProc(ctrl.GetRenderIdx());
    ctrl.Reset();
}

bool CEffectObj::_CreateSingleMagic(int effectId)
{
    m_nSingleMagic = 1;
    m_nGroupMagic = 0;
    // Exactly one controller shows that the last load was completed, so it only needs arming
    // again.
    if (effectId == m_nTag && m_MagicCtrls.size() == 1) {
        _ArmMagic(*m_MagicCtrls[0]);
        m_nOwnerID = -1;
        return true;
    }
    Clear();
    auto ctrl = std::make_unique<Vexlor::CMagicCtrl>();
    if (!ctrl->Create(effectId - kSingleMagicFirst, &Vexlor::ResMgr))
        return false;
    // Stored only after Create succeeded, so a failed load leaves the list empty.
    m_MagicCtrls.push_back(std::move(ctrl));
    SetTypeID(kTypeOneShot);
    m_nTag = effectId;
    _ArmMagic(*m_MagicCtrls[0]);
    return true;
}

bool CEffectObj::_CreateGroupMagic(int effectId)
{
    m_nSingleMagic = 0;
    m_nGroupMagic = 1;
    if (effectId == m_nTag && !m_MagicCtrls.empty()) {
        for (const auto& ctrl : m_MagicCtrls)
            _ArmMagic(*ctrl);
        m_nOwnerID = -1;
        m_pfnEmit = GetMagicEmitProc(m_nEmitIdx);
        return true;
    }
    Clear();
    // Clear has just reset this flag, so it is set a second time.
    m_nGroupMagic = 1;
    const CGroupParamInfo* group = GetGroupParamInfo(effectId - kGroupMagicFirst);
    if (!group)
        return false;
    for (int entry = 0; entry < CGroupParamInfo::kMaxEntries; ++entry) {
        // Each entry gives a magic type and how many of it: counts 2 and 3 in two entries make
        // five controllers.
        for (int n = 0; n < group->nNum[entry]; ++n) {
            auto ctrl = std::make_unique<Vexlor::CMagicCtrl>();
            if (!ctrl->Create(group->nTypeID[entry], &Vexlor::ResMgr))
                return false;
            _ArmMagic(*ctrl);
            m_MagicCtrls.push_back(std::move(ctrl));
        }
    }
    m_nEmitIdx = group->nRenderIdx;
    m_pfnEmit = GetMagicEmitProc(m_nEmitIdx);
    SetTypeID(kTypeGroup);
    // The tag comes last. If one magic fails to load, it is still -1 and the next call clears the
    // partial list and starts afresh.
    m_nTag = effectId;
    return true;
}

// Binds a particle effect to a character or item; magics ignore it because they fly on their own.
// The result depends on both the caller's dummy and the one from the effect's record, where -1
// means none.
void CEffectObj::AttachCha(CSceneNode* node, int kind, int dummy)
{
    if (_IsMagic() || !node)
        return;
    m_pFollowNode = node;
    const int followType = kind == kAttachItem ? kTypeFollowItem : kTypeFollowCha;
    D3DXMATRIX matrix;
    // Neither side names a dummy, so the effect follows the node as a whole.
    if (dummy == -1 && m_nDummy == -1) {
        SetTypeID(followType);
        SetWorldID(1);
        m_pfnFollow = EffectFollowNode;
    } else if (dummy == -1) {
        SetTypeID(followType);
        // Only the record names a dummy: the effect is placed by the node's own matrix and keeps
        // the record's follow operation.
        if (node->GetRunTimeMatrix(&matrix, -1) && m_pEffCtrl)
            m_pEffCtrl->BindingBone(&matrix);
    } else if (m_nDummy == kDummyBindOnce) {
        // The effect is placed at the caller's dummy this one time; its type and follow operation
        // stay as the record set them.
        if (node->GetRunTimeMatrix(&matrix, dummy) && m_pEffCtrl)
            m_pEffCtrl->BindingBone(&matrix);
    } else {
        // The caller's dummy replaces the record's, and the effect follows it from now on.
        m_nDummy = dummy;
        SetWorldID(0);
        m_pfnFollow = EffectFollowDummy;
        SetTypeID(followType);
    }
    if (!m_pEffCtrl)
        return;
    Vexlor::CVLPartCtrl* part = m_pEffCtrl->GetPartCtrl();
    auto* item = kind == kAttachItem ? dynamic_cast<CSceneItem*>(node) : nullptr;
    if (part->GetStripNum() < 1) {
        if (item)
            part->SetItemDummy(item, 1, 2);
        return;
    }
    // Strips are given the item or character directly, so the node's own follow operation is
    // switched off.
    m_pfnFollow = nullptr;
    if (item)
        part->SetStripItem(item, false);
    else if (auto* cha = dynamic_cast<CCharacter*>(node))
        part->SetStripCharacter(cha);
}

void CEffectObj::SetDirByYaw(int degrees)
{
    if (_IsMagic() || !m_pEffCtrl)
        return;
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, static_cast<float>(degrees) * kRadiansPerDegree);
    // Yaw 0 points along negative y; 90 degrees turns that to positive x.
    const D3DXVECTOR3 ahead(0.0f, -1.0f, 0.0f);
    D3DXVECTOR3 direction;
    D3DXVec3TransformNormal(&direction, &ahead, &turn);
    m_pEffCtrl->setDir(&direction);
}

void CEffectObj::MoveTo(const D3DXVECTOR3& point)
{
    m_vPos = point;
    // A single magic passes the point to its controller and skips the pick box. For other effects
    // the box moves along with the position.
    if (IsSingleMagic()) {
        for (const auto& ctrl : m_MagicCtrls)
            ctrl->MoveTo(&point);
        return;
    }
    m_vBoxMin = point - kHalfBox;
    m_vBoxMax = point + kHalfBox;
    if (m_pEffCtrl)
        m_pEffCtrl->GetPartCtrl()->MoveTo(&m_vPos, m_pMap);
}

// Places the effect by a full matrix, so the part also takes over its rotation. The position is
// read from the translation row, and the pick box is not moved.
void CEffectObj::BindMatrix(const D3DXMATRIX& matrix)
{
    m_vPos = D3DXVECTOR3(matrix._41, matrix._42, matrix._43);
    if (m_pEffCtrl)
        m_pEffCtrl->GetPartCtrl()->BindingBone(&matrix);
}

bool CEffectObj::HitTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction) const
{
    return D3DXBoxBoundProbe(&m_vBoxMin, &m_vBoxMax, origin, direction);
}

// Without a scene there is no ground to compare with, and the answer is false.
bool CEffectObj::IsUnderGround(const D3DXVECTOR3* point) const
{
    const CGameScene* scene = GetScene();
    return scene && point->z < scene->GetGridHeight(point->x, point->y);
}

// Starts the effect, or with a delay set just stores target and points and restarts the timer. A
// missing point is stored as (-1, -1, -1).
void CEffectObj::Emission(int targetId, const D3DXVECTOR3* from, const D3DXVECTOR3* to)
{
    const D3DXVECTOR3 none(-1.0f, -1.0f, -1.0f);
    if (m_nDelayed) {
        m_fDelayTimer = 0.0f;
        m_nStoredTarget = targetId;
        m_vStoredFrom = from ? *from : none;
        m_vStoredTo = to ? *to : none;
        return;
    }
    m_nTargetID = targetId;
    // A magic needs both a start and an end point. With one missing, control falls through to the
    // particle path, which plays nothing without a particle controller.
    if (IsSingleMagic() && from && to) {
        for (const auto& ctrl : m_MagicCtrls) {
            ctrl->SetTargetID(targetId);
            ctrl->Emission(from, to);
        }
        m_bEmitted = true;
        return;
    }
    if (IsGroupMagic() && from && to) {
        // A group leaves it to its emit procedure to send out the single magics.
        if (m_pfnEmit)
            m_pfnEmit(this, from, to);
        m_bEmitted = true;
        return;
    }
    // Without a start point the effect plays where it already is.
    if (from)
        MoveTo(*from);
    _PlayParticle();
    m_bEmitted = true;
}

// Effects 809 to 818 always play their own way; other one-shot effects play
// once unless they loop.
void CEffectObj::_PlayParticle()
{
    if (!m_pEffCtrl)
        return;
    Vexlor::CVLPartCtrl* part = m_pEffCtrl->GetPartCtrl();
    // An effect that is not one-shot ignores the loop flag and always plays with type 0.
    if (!m_nOnce) {
        part->Play(0);
        part->SetPlayType(0);
        return;
    }
    if (m_nTag >= 809 && m_nTag <= 818)
        part->Play(0);
    else
        part->Play(m_bLoop ? 0 : 1);
    if (m_bLoop)
        part->SetPlayType(0);
}

void CEffectObj::EndPart()
{
    if (m_pEffCtrl)
        m_pEffCtrl->GetPartCtrl()->End();
}

void CEffectObj::SetFontEffect(const char* text, Vexlor::CVLFont* font)
{
    if (!m_pEffCtrl)
        return;
    m_pEffCtrl->GetPartCtrl()->setFontEffect(text, font);
    m_nFontEffect = 1;
}

void CEffectObj::SetFontEffectCom(const char* const* texts, int count, Vexlor::CVLResManger* res,
                                  const D3DXVECTOR3* direction, int kind, D3DXCOLOR colour, bool style, bool flag)
{
    if (m_pEffCtrl)
        m_pEffCtrl->GetPartCtrl()->setFontEffectCom(texts, count, res, direction, kind, colour, style, flag);
}

void CEffectObj::SetAlpha(float alpha)
{
    if (m_pEffCtrl)
        m_pEffCtrl->GetPartCtrl()->SetAlpha(alpha);
}

void CEffectObj::SetScale(float x, float y, float z)
{
    if (m_pEffCtrl)
        m_pEffCtrl->setScale(x, y, z);
}

// A group magic ignores the setting. A single magic passes it to its controller, a particle effect
// to the particle controller.
void CEffectObj::SetSkillCtrl(const Vexlor::SkillCtrl* ctrl)
{
    if (IsGroupMagic())
        return;
    if (IsSingleMagic()) {
        for (const auto& magic : m_MagicCtrls)
            magic->SetSkillCtrl(ctrl);
    } else if (m_pEffCtrl) {
        m_pEffCtrl->SetSkillCtrl(ctrl);
    }
}

// Centimetres become metres: 800 is stored as 8.0. The value reaches only controllers that exist
// already, so it has to follow CreateEffect.
void CEffectObj::SetVel(float speed)
{
    m_fVel = speed / 100.0f;
    for (const auto& ctrl : m_MagicCtrls)
        ctrl->SetVel(m_fVel);
}

// Replaces the default of 0.75 set by Clear; 60 degrees become about 1.05 radians.
void CEffectObj::SetAngle(int degrees) { m_fFanSpread = static_cast<float>(degrees) * kRadiansPerDegree; }

void CEffectObj::SetTargetDist(float metres)
{
    for (const auto& ctrl : m_MagicCtrls)
        ctrl->SetTargetDist(metres);
}

// Has to be called before Emission to hold it back: 1500 gives 1.5 seconds, and 0 turns the delay
// off.
void CEffectObj::SetDelay(uint32_t ms)
{
    m_nDelayed = ms != 0;
    m_fDelayTimer = 0.0f;
    m_fDelay = static_cast<float>(ms) / 1000.0f;
}

void CEffectObj::_UpdateYaw()
{
    if (m_pEffCtrl)
        m_pEffCtrl->setYaw(static_cast<float>(GetYaw()) / 100.0f);
}

void CEffectObj::_UpdatePitch()
{
    if (m_pEffCtrl)
        m_pEffCtrl->setPitch(static_cast<float>(GetPitch()) / 100.0f);
}

void CEffectObj::_UpdateRoll()
{
    if (m_pEffCtrl)
        m_pEffCtrl->setRoll(static_cast<float>(GetRoll()) / 100.0f);
}

// Adds the height offset to the last known ground height: an offset of 50 over ground at 2.0 gives
// 2.5 metres.
void CEffectObj::_UpdatePos()
{
    MoveTo(D3DXVECTOR3(static_cast<float>(GetCurX()) / 100.0f, static_cast<float>(GetCurY()) / 100.0f,
                       static_cast<float>(GetHeightOff()) / 100.0f + m_fGroundHeight));
}

// The ground height has to be read for the new x and y before _UpdatePos uses it. Without a scene
// the ground counts as 0.
void CEffectObj::_UpdateXY()
{
    const CGameScene* scene = GetScene();
    m_fGroundHeight = scene ? scene->GetGridHeight(static_cast<float>(GetCurX()) / 100.0f,
                                                   static_cast<float>(GetCurY()) / 100.0f)
                            : 0.0f;
    _UpdatePos();
}
