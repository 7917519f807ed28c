/*
 * Moves and draws an effect node while it is in use and decides when it leaves. FrameMove counts
 * down a held-back emission, lets the follow operation place the node, then advances the magic
 * controls or the particle control. Render runs the flights or draws the particles and ends the
 * node once nothing is left to show. Leaving goes through SetValid(false); _SetValid then unbinds
 * the node and runs its stored CEffDelay, which may start another effect.
 */
#include "world/CEffectObj.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/CVLResManger.h"
#include "engine/VLMap.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "world/CCharacter.h"
#include "world/CHelperBox.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"

#include <cstdio>
#include <string>
#include <ctime>
#include <memory>

namespace {

constexpr int kTextDummyMissing = 55;
constexpr uint32_t kGroundReplaceMs = 200;
constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kPi = 3.1415927f;
constexpr uint32_t kShowBoxColour = 0xff00ff00;
constexpr float kShowBoxScale = 3.0f;
// Ids that never time out: 1-99 and from 3000.
constexpr int kNoTimeOutLast = 99;
constexpr int kNoTimeOutFirst = 3000;

// The last re-placement of any effect on the ground, shared by all nodes.
uint32_t g_dwLastGroundReplace = 0;

// "effect.txt": one line per node entering or leaving use, for the whole
// process; truncated at its first use and buffered.
FILE* EffectLog()
{
    // Opened once, on the first call. A failed open is kept as null, so the error is logged a
    // single time and later calls write nothing.
    static const std::unique_ptr<FILE, int (*)(FILE*)> file(
        [] {
            FILE* opened = std::fopen("effect.txt", "w");
            if (!opened)
                LG("error", "effect.txt cannot be opened; the effect lines are not written\n");
            return opened;
        }(),
        [](FILE* opened) { return opened ? std::fclose(opened) : 0; });
    return file.get();
}

} // namespace

void CEffectObj::FrameMove(uint32_t tick)
{
    if (m_nDelayed) {
        m_fDelayTimer += Vexlor::ResMgr.GetDailTime();
        if (m_fDelayTimer < m_fDelay)
            return;
        m_nDelayed = 0;
        // The sign of x tells whether a point was stored: the initial -1 passes null, 0.0 and
        // above passes the point.
        Emission(m_nStoredTarget, m_vStoredFrom.x >= 0.0f ? &m_vStoredFrom : nullptr,
                 m_vStoredTo.x >= 0.0f ? &m_vStoredTo : nullptr);
        return;
    }
    if (!IsValid() || IsHide())
        return;
    if (m_pfnFollow) {
        m_pfnFollow(this);
        // The follow operation can take the node out of use, for instance when what it followed is
        // gone; the controls must not advance then.
        if (!IsValid())
            return;
    }
    if (_IsMagic()) {
        // A magic has to be emitted before its first frame in use, or it leaves at once; a
        // held-back one has already returned above.
        if (!m_bEmitted) {
            SetValid(false);
            return;
        }
        for (const auto& ctrl : m_MagicCtrls)
            ctrl->FrameMove(tick);
        return;
    }
    if (m_bFollowGround && m_vPos.z > 0.0f)
        m_bFollowGround = false;
    // The tick is shared, so one node's re-placement makes the others wait more than 200 ms.
    // SetPos takes centimetres: 12.5 m becomes 1250.
    if (m_bFollowGround && tick - g_dwLastGroundReplace > kGroundReplaceMs) {
        SetPos(static_cast<int>(m_vPos.x * 100.0f), static_cast<int>(m_vPos.y * 100.0f));
        g_dwLastGroundReplace = tick;
    }
    if (m_pEffCtrl)
        m_pEffCtrl->FrameMove(tick);
}

void CEffectObj::_RunMagicCtrls()
{
    for (const auto& ctrl : m_MagicCtrls) {
        if (ctrl->IsDail())
            continue;
        // A control that got no flight is made invalid here; a stopped one draws itself, and the
        // rest are run by their flight, which also receives this node.
        if (!ctrl->m_pfnRender)
            ctrl->SetInValid();
        else if (ctrl->IsStop())
            ctrl->Render();
        else
            ctrl->m_pfnRender(ctrl.get(), this);
    }
}

void CEffectObj::Render()
{
    if (m_nDelayed || !IsValid() || IsHide())
        return;
    if (_IsMagic()) {
        // The controls run first so that the test below sees their state after this frame. One
        // control still playing, not stopped and in view keeps the whole group in use.
        _RunMagicCtrls();
        for (const auto& ctrl : m_MagicCtrls)
            if (ctrl->IsPlaying() && !ctrl->IsStop() && (!m_pMap || m_pMap->IsPointVisible(ctrl->m_vPos.x, ctrl->m_vPos.y)))
                return;
        SetValid(false);
        return;
    }
    _RenderParticle();
}

void CEffectObj::_RenderParticle()
{
    if (!m_pEffCtrl) {
        SetValid(false);
        return;
    }
    const bool playing = m_pEffCtrl->GetPartCtrl()->IsPlaying();
    if (m_pMap && !m_pMap->IsPointVisible(m_vPos.x, m_vPos.y)) {
        // Out of view nothing is drawn. A finished effect leaves, as does an m_nOnce one that
        // follows nothing; the rest stay and are drawn again once back in view.
        if (!playing || (m_nOnce && !m_pFollowNode))
            SetValid(false);
        return;
    }
    if (m_nShowBox) {
        g_PickBox.SetIsShow(true);
        g_PickBox.SetPos(m_vPos.x, m_vPos.y, m_vPos.z);
        g_PickBox.SetColor(kShowBoxColour);
        g_PickBox.SetIsWireframe(1);
        g_PickBox.SetShowLine(true);
        g_PickBox.SetShowFace(true);
        g_PickBox.SetScale(kShowBoxScale, kShowBoxScale, kShowBoxScale);
        g_PickBox.Render();
        g_PickBox.SetIsShow(false);
    }
    if (playing)
        m_pEffCtrl->Render();
    else
        SetValid(false);
}

std::string EffectLogLine(const CEffectObj& effect, bool valid)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "[%Y-%m-%d %H:%M:%S]", &local);
    const CGameScene* scene = effect.GetScene();
    char line[192];
    // The group ID joins tag and node ID: tag 12 with ID 5 gives 12005. A node without a scene
    // reports a count of 0.
    std::snprintf(line, sizeof(line), "%s\t%s\tgroup ID:%d\tIDX:%d\tID:%d\tType:%d\tCount:%d\n", stamp,
                  valid ? "Create" : "Destroy", effect.GetTag() * 1000 + effect.GetID(), effect.GetTag(),
                  effect.GetID(), effect.GetTypeID(), scene ? scene->GetValidEffectCnt() : 0);
    return line;
}

void CEffectObj::_WriteEffectLine(bool valid) const
{
    if (FILE* file = EffectLog())
        std::fputs(EffectLogLine(*this, valid).c_str(), file);
}

// The node's own release is complete before its delayed action runs: a hit
// that takes a free effect node may be handed this one.
void CEffectObj::_SetValid(bool valid)
{
    // Written before anything is cleared, as the line reads the type id that the release sets to
    // -1.
    _WriteEffectLine(valid);
    CGameScene* scene = GetScene();
    if (valid) {
        if (scene)
            scene->HandleSceneMsg(kNoticeEffectEntered, m_nTag, GetID(), 0);
        return;
    }
    m_nDummy = -1;
    SetTypeID(-1);
    SetWorldID(0);
    m_pfnFollow = nullptr;
    if (scene)
        scene->HandleSceneMsg(kNoticeEffectLeft, m_nTag, GetID(), 0);
    SetFontEffect("20", nullptr);
    m_bEmitted = false;
    // Exec works on a copy with the member already reset: it may load and start this very node,
    // and a reset afterwards would wipe what the node had been given meanwhile.
    CEffDelay delay = *m_pEffDelay;
    m_pEffDelay->Reset();
    delay.Exec();
}

void CEffectObj::CheckTimeOut(uint32_t tick)
{
    // Tags 100 to 2999 can time out. The unsigned difference stays right when the tick wraps; at
    // exactly 600000 ms the node is still kept.
    const bool lasting = (m_nTag >= 1 && m_nTag <= kNoTimeOutLast) || m_nTag >= kNoTimeOutFirst;
    if (lasting || m_bLoop || tick - m_dwCreateTick <= kTimeOutMs)
        return;
    SetValid(false);
    LG("effect", "SetInvalidByTime _iIdxID:%d\n", m_nTag);
}

// ---- the follow operations ----

void EffectFollowDummy(CEffectObj* effect)
{
    CSceneNode* node = effect->m_pFollowNode;
    // Unlike the other two operations, this one keeps the effect in use, where it last was, when
    // its node is gone.
    if (!node || !node->IsValid())
        return;
    D3DXMATRIX matrix;
    bool found = false;
    auto* cha = dynamic_cast<CCharacter*>(node);
    if (effect->GetTypeID() == CEffectObj::kTypeFollowItem) {
        auto* item = dynamic_cast<CSceneItem*>(node);
        found = item && item->GetObjDummyRunTimeMatrix(&matrix, effect->m_nDummy) == 0;
    } else if (cha) {
        const int part = cha->IsBoat() && !cha->GetShipTypeFlag() ? 0 : -1;
        found = cha->GetDummyRunTimeMatrix(&matrix, effect->m_nDummy, part) == 0;
    }
    if (!found) {
        effect->MoveTo(D3DXVECTOR3());
        if (cha && !cha->IsBoat()) {
            const CChaRecord* record = cha->GetDefaultChaInfo();
            LG("error", "%s",
               FormatMessageText(Text(kTextDummyMissing), effect->m_nTag, effect->m_nDummy,
                                 record ? record->szDataName : "")
                   .c_str());
        }
        return;
    }
    effect->SetDirByYaw(node->GetYaw());
    effect->BindMatrix(matrix);
}

void EffectFollowNode(CEffectObj* effect)
{
    CSceneNode* node = effect->m_pFollowNode;
    if (!node || !node->IsValid()) {
        effect->SetValid(false);
        return;
    }
    if (effect->GetTypeID() == CEffectObj::kTypeFollowCha) {
        effect->SetDirByYaw(node->GetYaw());
        auto* cha = dynamic_cast<CCharacter*>(node);
        if (cha && cha->IsBoat()) {
            D3DXMATRIX matrix;
            // The boat's effect is turned half round from the boat's yaw: 90 degrees become 270.
            // The matrix's fourth row carries the position.
            D3DXMatrixRotationZ(&matrix, static_cast<float>(node->GetYaw()) * kRadiansPerDegree + kPi);
            matrix._41 = node->GetPos().x;
            matrix._42 = node->GetPos().y;
            matrix._43 = static_cast<float>(effect->GetHeightOff() / 100) + 0.01f;
            effect->BindMatrix(matrix);
        } else {
            effect->MoveTo(node->GetPos());
        }
        return;
    }
    if (effect->GetTypeID() == CEffectObj::kTypeFollowObj) {
        auto* obj = dynamic_cast<CSceneObj*>(node);
        D3DXMATRIX matrix;
        D3DXMatrixIdentity(&matrix);
        const D3DXVECTOR3 light = obj ? obj->GetLightPos() : node->GetPos();
        matrix._41 = light.x;
        matrix._42 = light.y;
        matrix._43 = light.z;
        effect->BindMatrix(matrix);
        return;
    }
    effect->SetValid(false);
}

// Takes over the position alone; the yaw is left as it is, unlike in EffectFollowNode.
void EffectFollowCha(CEffectObj* effect)
{
    CSceneNode* node = effect->m_pFollowNode;
    if (!node || !node->IsValid() || effect->GetTypeID() != CEffectObj::kTypeFollowCha) {
        effect->SetValid(false);
        return;
    }
    effect->MoveTo(node->GetPos());
}

// ---- CEffDelay ----

void CEffDelay::SetEffect(int effectId, const D3DXVECTOR3& pos)
{
    m_nStyle = kStyleEffect;
    m_nEffectID = effectId;
    m_vPos = pos;
}

void CEffDelay::Exec()
{
    if (m_nStyle == kStyleEffect) {
        CGameScene* scene = CGameApp::GetCurScene();
        CEffectObj* effect = scene ? scene->GetFreeEffect() : nullptr;
        if (!effect || !effect->CreateEffect(m_nEffectID))
            return;
        // Emission comes before SetValid because FrameMove ends a valid magic that has not been
        // emitted. The stored position is the start; no target id or end point is given.
        effect->Emission(-1, &m_vPos, nullptr);
        effect->SetValid(true);
    } else if (m_nStyle == kStyleHarm) {
        m_HitInfo.ApplyIfFlying(m_pHarm);
    }
    Reset();
}
