/*
 * Moves flying magics frame by frame and launches groups of them. GetMagicFlyProc and
 * GetMagicEmitProc turn an index into a function; an emission gives each control its target and
 * calls Emission, and a flight function then works on the control once per frame. Position,
 * direction, target and travelled distance live in the control, so the functions hold no state
 * between frames. A flight ends by calling Stop on its control. The node arrives as an untyped
 * pointer and supplies the scene, the ground test and the age of the magic.
 */
#include "world/MagicFlight.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "engine/CVLResManger.h"
#include "scene/CGameScene.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr float kMaxTrackStep = 1.5f;
constexpr float kTrackNear = 1.0f;
constexpr float kTrackTargetHeight = 1.0f;
constexpr float kEndNear = 0.5f;
constexpr float kTrailSpacing = 0.5f;
constexpr float kTrailGrowTime = 0.6f;
constexpr float kTrailHeadScale = 3.0f;
constexpr uint32_t kSingleArcLimitMs = 10000;
constexpr float kStaggerDelay = 0.2f;

// Scaled by the frame time, so the speed does not depend on the frame rate: speed 10 at 0.02 s
// gives a step of 0.2.
float Step(const Vexlor::CMagicCtrl* ctrl) { return ctrl->m_fVel * Vexlor::ResMgr.GetDailTime(); }

// The pointer must have been a CEffectObj* when it became void*; a cast from another type is not
// checked.
CEffectObj* NodeOf(void* node) { return static_cast<CEffectObj*>(node); }

D3DXVECTOR3 Normalised(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

// Straight on; true when the flight went beyond its distance (and stopped).
bool FlyOn(Vexlor::CMagicCtrl* ctrl, bool snap)
{
    const float step = Step(ctrl);
    ctrl->m_fCurDist += step;
    // The step is counted before the test. With distance 10, 9.8 flown and a step of 0.5, the sum
    // is 10.3 and the flight ends: with snap exactly on the target, without it after the full
    // step, 0.3 beyond the distance.
    if (ctrl->m_fCurDist > ctrl->m_fDist) {
        if (snap)
            ctrl->m_vPos = ctrl->m_vTarget;
        else
            ctrl->m_vPos += ctrl->m_vDir * step;
        ctrl->Stop();
        return true;
    }
    ctrl->m_vPos += ctrl->m_vDir * step;
    return false;
}

// Where a tracked target is now; false when the flight lost it.
bool TrackedTarget(const Vexlor::CMagicCtrl* ctrl, const CEffectObj* node, D3DXVECTOR3& target)
{
    // A target ID of -1 means no character is followed; the target stays the stored point, so the
    // caller sees no shift and flies straight on.
    if (ctrl->m_nTargetID == -1) {
        target = ctrl->m_vTarget;
        return true;
    }
    const CGameScene* scene = node->GetScene();
    const CCharacter* cha = scene ? scene->GetCha(ctrl->m_nTargetID) : nullptr;
    if (!cha || !cha->IsValid())
        return false;
    target = cha->GetPos();
    // Aims above the character's position, not at its feet.
    target.z += kTrackTargetHeight;
    return true;
}

} // namespace

bool IsNearXY(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float tolerance)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

void MagicFlyStraight(Vexlor::CMagicCtrl* ctrl, void* node)
{
    ctrl->Render();
    // The ground is tested only while FlyOn has not ended the flight, so a control snapped to its
    // target is not stopped a second time.
    if (!FlyOn(ctrl, true) && NodeOf(node)->IsUnderGround(&ctrl->m_vPos))
        ctrl->Stop();
}

void MagicFlyStraightAir(Vexlor::CMagicCtrl* ctrl, void*)
{
    ctrl->Render();
    FlyOn(ctrl, true);
}

void MagicFlyTrack(Vexlor::CMagicCtrl* ctrl, void* node)
{
    ctrl->Render();
    float step = Step(ctrl);
    // Squares are compared to spare a root. The step is still uncapped here: a step of 3 with 2
    // left gives 9 > 4, so the control lands on the target instead of flying past it.
    if (ctrl->m_fDist < kTrackNear || step * step > ctrl->m_fDistSq) {
        ctrl->m_vPos = ctrl->m_vTarget;
        ctrl->Stop();
        return;
    }
    step = std::min(step, kMaxTrackStep);
    ctrl->m_vPos += ctrl->m_vDir * step;
    if (IsNearXY(ctrl->m_vPos, ctrl->m_vTarget, kTrackNear) || NodeOf(node)->IsUnderGround(&ctrl->m_vPos)) {
        ctrl->Stop();
        return;
    }
    D3DXVECTOR3 target;
    if (!TrackedTarget(ctrl, NodeOf(node), target)) {
        ctrl->Stop();
        return;
    }
    // A target that moved less than kTrackNear on both axes keeps the present course. m_vTarget is
    // left as it was, so small moves add up until they exceed the limit.
    if (IsNearXY(target, ctrl->m_vTarget, kTrackNear))
        return;
    ctrl->ResetDir(&target);
    // The shift needs the old m_vTarget, so it must be taken before the new target is stored
    // below.
    const D3DXVECTOR3 shift = target - ctrl->m_vTarget;
    ctrl->m_fShiftSq = D3DXVec3LengthSq(&shift);
    ctrl->m_vShiftDir = Normalised(shift);
    // Pushes the control sideways after the target, by more the larger the shift is against the
    // distance left. A shift of 2 with 10 left and a step of 1 adds 4 / 100 * 1 = 0.04. The test
    // avoids a division by zero.
    if (ctrl->m_fDistSq > 0.0f)
        ctrl->m_vPos += ctrl->m_vShiftDir * (ctrl->m_fShiftSq / ctrl->m_fDistSq * step);
    ctrl->m_vTarget = target;
    // Measured after the sideways push, so that the next frame's distance and direction fit the
    // real position.
    const D3DXVECTOR3 ahead = target - ctrl->m_vPos;
    ctrl->m_fDistSq = D3DXVec3LengthSq(&ahead);
    ctrl->m_vDir = Normalised(ahead);
}

void MagicFlyTrail(Vexlor::CMagicCtrl* ctrl, void* node)
{
    ctrl->Render();
    if (IsNearXY(ctrl->m_vPos, ctrl->m_vEnd, kEndNear)) {
        ctrl->Stop();
        return;
    }
    ctrl->m_vPos += ctrl->m_vDir * Step(ctrl);
    if (NodeOf(node)->IsUnderGround(&ctrl->m_vPos)) {
        ctrl->m_vPos = ctrl->m_vTarget;
        ctrl->Stop();
        return;
    }
    D3DXVECTOR3 copy = ctrl->m_vPos;
    float alpha = 1.0f;
    // Each copy lies kTrailSpacing further back and is fainter: four copies get alpha 0.75, 0.5,
    // 0.25 and 0. With no copies the loop does not run, so nothing is divided by zero.
    for (int i = 0; i < ctrl->m_nTrailNum; ++i) {
        alpha -= 1.0f / static_cast<float>(ctrl->m_nTrailNum);
        copy -= ctrl->m_vDir * kTrailSpacing;
        for (int m = 0; m < ctrl->GetModelNum(); ++m) {
            Vexlor::CVLModelEff* model = ctrl->GetModelEff(m);
            model->SetAlpha(alpha);
            model->MoveTo(copy.x, copy.y, copy.z);
            model->Render();
        }
    }
    // The copies are drawn with the control's own models, so model 0 comes out of the loop with
    // the last copy's alpha and must be made opaque again.
    if (Vexlor::CVLModelEff* head = ctrl->GetModelEff(0)) {
        head->Scaling(kTrailHeadScale, kTrailHeadScale, kTrailHeadScale);
        head->SetAlpha(1.0f);
    }
    ctrl->m_fTrailTime += Vexlor::ResMgr.GetDailTime();
    if (ctrl->m_fTrailTime > kTrailGrowTime) {
        ctrl->m_fTrailTime = 0.0f;
        ++ctrl->m_nTrailNum;
    }
}

void MagicFlyArc(Vexlor::CMagicCtrl* ctrl, void* node)
{
    const CEffectObj* effect = NodeOf(node);
    if (effect->IsSingleMagic() && CGameApp::GetCurTick() - effect->GetCreateTick() > kSingleArcLimitMs) {
        ctrl->Stop();
        return;
    }
    ctrl->Render();
    ctrl->m_fArcDist += Step(ctrl);
    // The control advances evenly along the straight line from the start, and that point is then
    // pushed out from the arc centre onto the circle: a point 3 from the centre with radius 5
    // moves to 5 in the same direction.
    const D3DXVECTOR3 along = ctrl->m_vStart + ctrl->m_vDir * ctrl->m_fArcDist;
    ctrl->m_vPos = ctrl->m_vArcCentre + Normalised(along - ctrl->m_vArcCentre) * ctrl->m_fArcRadius;
    if (IsNearXY(ctrl->m_vPos, ctrl->m_vEnd, kEndNear))
        ctrl->Stop();
}

void MagicStayAtStart(Vexlor::CMagicCtrl* ctrl, void*)
{
    ctrl->m_vPos = ctrl->m_vStart;
    ctrl->MoveTo(&ctrl->m_vPos);
    // Every model is rendered even after one is found playing. A control without models stops in
    // its first frame.
    bool playing = false;
    for (int m = 0; m < ctrl->GetModelNum(); ++m) {
        Vexlor::CVLModelEff* model = ctrl->GetModelEff(m);
        model->Render();
        playing = playing || model->IsPlay();
    }
    if (!playing)
        ctrl->Stop();
}

void MagicFlyRange(Vexlor::CMagicCtrl* ctrl, void*)
{
    ctrl->Render();
    FlyOn(ctrl, false);
}

void MagicEmitFan(CEffectObj* node, const D3DXVECTOR3* from, const D3DXVECTOR3* to)
{
    if (!node->IsGroupMagic())
        return;
    std::vector<Vexlor::CMagicCtrl*> ctrls = node->GetMagicCtrls();
    const int count = static_cast<int>(ctrls.size());
    const D3DXVECTOR3 start = *from;
    // Taking the start's height keeps the line level, so turning it about the vertical axis keeps
    // every aim point at that height.
    D3DXVECTOR3 end(to->x, to->y, from->z);
    // A lone control flies straight at the target; the loop below would turn it aside by half the
    // spread.
    if (count == 1) {
        ctrls[0]->SetTargetID(node->GetTargetID());
        ctrls[0]->Emission(&start, &end);
        return;
    }
    const float spread = node->GetFanSpread();
    const float angleStep = count > 1 ? spread / static_cast<float>(count - 1) : 0.0f;
    const D3DXVECTOR3 line = end - start;
    const float distance = D3DXVec3Length(&line);
    const D3DXVECTOR3 direction = Normalised(line);
    for (int i = 0; i < count; ++i) {
        D3DXMATRIX turn;
        // Turns run from minus half the spread to plus half: three controls over 0.6 radians get
        // -0.3, 0 and 0.3.
        D3DXMatrixRotationZ(&turn, static_cast<float>(i) * angleStep - spread / 2.0f);
        D3DXVECTOR3 turned;
        D3DXVec3TransformNormal(&turned, &direction, &turn);
        const D3DXVECTOR3 aim = start + turned * distance;
        ctrls[i]->SetTargetID(node->GetTargetID());
        ctrls[i]->Emission(&start, &aim);
    }
}

void MagicEmitStagger(CEffectObj* node, const D3DXVECTOR3* from, const D3DXVECTOR3* to)
{
    if (!node->IsGroupMagic())
        return;
    std::vector<Vexlor::CMagicCtrl*> ctrls = node->GetMagicCtrls();
    for (size_t i = 0; i < ctrls.size(); ++i) {
        // The delays are 0, 0.2, 0.4 s and so on, set before the control is launched.
        ctrls[i]->SetDailTime(static_cast<float>(i) * kStaggerDelay);
        ctrls[i]->SetTargetID(node->GetTargetID());
        ctrls[i]->Emission(from, to);
    }
}

Vexlor::MagicFlyProc GetMagicFlyProc(int renderIdx)
{
    // The position in this array is the render index, so reordering it changes which flight a
    // magic gets.
    static constexpr Vexlor::MagicFlyProc kFlights[] = {MagicFlyStraight, MagicFlyStraightAir, MagicFlyTrack,
                                                         MagicFlyTrail,    MagicFlyArc,         MagicStayAtStart,
                                                         MagicFlyRange};
    if (renderIdx < 0 || renderIdx >= static_cast<int>(std::size(kFlights))) {
        LG("error", "magic flight %d is not one of the seven; the magic does not fly\n", renderIdx);
        return nullptr;
    }
    return kFlights[renderIdx];
}

MagicEmitProc GetMagicEmitProc(int emitIdx)
{
    static constexpr MagicEmitProc kEmissions[] = {MagicEmitFan, MagicEmitStagger};
    if (emitIdx < 0 || emitIdx >= static_cast<int>(std::size(kEmissions))) {
        LG("error", "magic emission %d is not one of the two; the group is not launched\n", emitIdx);
        return nullptr;
    }
    return kEmissions[emitIdx];
}
