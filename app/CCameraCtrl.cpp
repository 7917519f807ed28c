/*
 * Works out each frame where the eye stands around its target and hands that view to the renderer.
 * Type blends and timed zooms write distance, height and field of view, while alignment and timed
 * turns rotate a level direction; FrameMove runs them in a fixed order and _PlaceEye then derives
 * the eye. The follow part is separate: queued points are walked by UpdateFollow, and its result
 * moves the eye only when the caller passes it to SetTarget. During a shake FrameMove moves a
 * frozen copy of the renderer's view instead.
 */
#include "app/CCameraCtrl.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "engine/CVLResManger.h"
#include "base/LG.h"
#include "engine/VLRender.h"
#include "scene/CGameScene.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBlendFrames = 50;
constexpr float kAngleBlendStep = 0.015f;
// The time left starts at kZoomTime, so a zoom that meets no limit lasts 0.7 / 0.0005 = 1400 ms.
constexpr float kZoomDecayPerMs = 0.0005f;
constexpr float kZoomTime = 0.7f;
constexpr float kAlignZoom = 0.1f;
constexpr float kTwoPi = 2.0f * D3DX_PI;

constexpr float kFollowMinStep = 0.04f;
constexpr float kFollowHeightStep = 0.05f;
constexpr float kFollowMaxHeight = 1.5f;
constexpr float kFollowHeightPeriod = 1.5f;
constexpr size_t kFollowAccelerateQueue = 3;
constexpr float kFollowSpeedStep = 0.1f;
constexpr float kFollowMinSpeed = 0.1f;

constexpr int kShakePhases = 6;
constexpr int kShakePhaseFrames = 4;
constexpr float kShakeAmplitudes[kShakePhases] = {0.27f, 0.23f, 0.29f, 0.25f, 0.23f, 0.19f};
constexpr float kShakeSigns[kShakePhaseFrames] = {1.0f, -1.0f, -1.0f, 1.0f};

// The controller works on a copy of an entry, so a script's edit reaches it only at the next type
// change or ResetFollow.
CameraTypeEntry g_CameraTypes[kCameraTypes];

// Between two equal values the blend is that value itself: the two products
// alone may round apart by a last bit, which moves a still view.
float Lerp(float from, float to, float s) { return from == to ? from : (1.0f - s) * from + s * to; }

D3DXVECTOR2 Lerp(const D3DXVECTOR2& from, const D3DXVECTOR2& to, float s)
{
    return {Lerp(from.x, to.x, s), Lerp(from.y, to.y, s)};
}

} // namespace

CameraTypeEntry* GetCameraTypeEntry(int type)
{
    return type >= 0 && type < kCameraTypes ? &g_CameraTypes[type] : nullptr;
}

void CCameraCtrl::_TakeRanges()
{
    m_fXYNear = m_Entry.fXYNear;
    m_fXYFar = m_Entry.fXYFar;
    m_fZNear = m_Entry.fZNear;
    m_fZFar = m_Entry.fZFar;
    m_fFovNear = m_Entry.fFovNear;
    m_fFovFar = m_Entry.fFovFar;
}

void CCameraCtrl::_ApplyShowSize(int width, int height)
{
    // Before a scene has its map there is nothing to size; the next type
    // change applies its area.
    const CGameScene* scene = CGameApp::GetCurScene();
    Vexlor::VLMap* map = scene ? scene->GetTerrain() : nullptr;
    if (!map)
        return;
    map->SetShowSize(width, height);
    // Recorded only when a map took the size, so _BlendStep still sees a size that waits to be
    // applied.
    m_nShowWidth = width;
    m_nShowHeight = height;
}

void CCameraCtrl::InitType(int type, const D3DXVECTOR3* pos)
{
    const CameraTypeEntry* entry = GetCameraTypeEntry(type);
    if (!entry)
        return;
    // -1 means no type was applied yet; later calls ignore pos and blend from the current view.
    if (m_nType != -1) {
        BeginTypeBlend(type);
        m_nFollowMode = kFollowDecelerate;
        return;
    }
    m_nType = type;
    m_Entry = *entry;
    m_fXY = m_Entry.fXYFar;
    m_fZ = m_Entry.fZFar;
    m_fFov = m_Entry.fFovFar;
    m_fZoom = 1.0f;
    _TakeRanges();
    _ApplyShowSize(m_Entry.nShowWidth, m_Entry.nShowHeight);

    m_fTargetAngle = m_bRotate ? kDefaultAngle : 0.0f;
    m_fAngle = m_fTargetAngle;
    m_vDir = D3DXVECTOR3(0, 1, 0);
    _TurnDirection(m_fAngle);
    m_fAngleBlend = 0.0f;
    if (pos) {
        m_RefPos = *pos;
        ResetFollow(pos->x, pos->y, pos->z, true);
    }
    // From now on the direction keeps the eye's slope: its level length is
    // below 1 whenever the eye is above the target.
    _PlaceEye();
    // With distance 4 and height 3 the vector has length 5, so m_vDir keeps a level length of 0.8
    // and later frames place the eye 3.2 out.
    D3DXVECTOR3 toEye = m_EyePos - m_RefPos;
    D3DXVec3Normalize(&m_vDir, &toEye);
    m_vDir.z = 0.0f;
    m_fTurnTime = g_Config.m_fCameraVel;
    m_fTurnDecay = g_Config.m_fCameraAccl;
    m_nFollowMode = kFollowDecelerate;
}

void CCameraCtrl::BeginTypeBlend(int type)
{
    const CameraTypeEntry* entry = GetCameraTypeEntry(type);
    if (!entry)
        return;
    m_bBlend = true;
    m_nType = type;
    m_Entry = *entry;
    _TakeRanges();
    m_fAngleBlend = 0.0f;
    // Starting from the current values lets a blend be interrupted by another without a jump.
    m_fBlendXY = m_fXY;
    m_fBlendZ = m_fZ;
    m_fBlendFov = m_fFov;
    m_fBlend = 0.0f;
    m_nBlendFrame = 0;
    m_fZoom = 1.0f;
    m_fTurnTime = g_Config.m_fCameraVel;
    m_fTurnDecay = g_Config.m_fCameraAccl;
}

void CCameraCtrl::_BlendStep()
{
    // The visible area grows before the camera moves out and shrinks only
    // once it has moved in.
    if (m_Entry.nShowWidth > m_nShowWidth && m_Entry.nShowHeight > m_nShowHeight)
        _ApplyShowSize(m_Entry.nShowWidth, m_Entry.nShowHeight);
    // Counted in frames: 50 sums of 0.02 fall short of 1 in floats.
    m_fBlend = static_cast<float>(++m_nBlendFrame) / kBlendFrames;
    if (m_nBlendFrame >= kBlendFrames) {
        m_bBlend = false;
        m_fBlend = 1.0f;
        _ApplyShowSize(m_Entry.nShowWidth, m_Entry.nShowHeight);
        // m_bBlend is cleared first because EnableRotate may start a new blend to the type that
        // fits the option; m_fBlend is then 0 and the lines below hold the current values.
        if (m_bRotate != (m_Entry.bEnableRotate != 0))
            EnableRotate(m_bRotate);
    }
    m_fXY = Lerp(m_fBlendXY, m_Entry.fXYFar, m_fBlend);
    m_fZ = Lerp(m_fBlendZ, m_Entry.fZFar, m_fBlend);
    m_fFov = Lerp(m_fBlendFov, m_Entry.fFovFar, m_fBlend);
}

void CCameraCtrl::EnableRotate(bool on)
{
    m_bRotate = on;
    SetRotateTarget(on ? kDefaultAngle : 0.0f);
    const CCharacter* main = CGameApp::GetCurScene() ? CGameScene::GetMainCha() : nullptr;
    if (!main)
        return;
    if (main->IsBoat())
        BeginTypeBlend(on ? kCameraShipRotate : kCameraShip);
    else
        BeginTypeBlend(on ? kCameraLandRotate : kCameraLand);
}

void CCameraCtrl::SetRotateTarget(float angle)
{
    m_fTargetAngle = m_bRotate ? angle : 0.0f;
    m_bAlign = true;
}

bool CCameraCtrl::_ZoomStep(float amount)
{
    bool stop = false;
    m_fZoom += amount;
    // A step past a limit is cut and ends the zoom: 0.95 + 0.07 gives 1 and false.
    if (m_fZoom > 1.0f || m_fZoom < 0.0f) {
        m_fZoom = m_fZoom > 1.0f ? 1.0f : 0.0f;
        stop = true;
    }
    m_fXY = Lerp(m_fXYNear, m_fXYFar, m_fZoom);
    m_fZ = Lerp(m_fZNear, m_fZFar, m_fZoom);
    m_fFov = Lerp(m_fFovNear, m_fFovFar, m_fZoom);
    return !stop;
}

void CCameraCtrl::StartTimedZoom(float speed)
{
    m_bAlign = false;
    m_fZoomSpeed = speed;
    m_bZoom = true;
    m_fZoomLeft = kZoomTime;
}

// Turns by a difference, not to an absolute angle; a change of m_fAngle without its matching turn
// would leave the view at the old angle.
void CCameraCtrl::_TurnDirection(float angle)
{
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, angle);
    D3DXVec3TransformNormal(&m_vDir, &m_vDir, &turn);
    m_vDir.z = 0.0f;
}

void CCameraCtrl::_TurnStep(float angle)
{
    if (angle > D3DX_PI)
        angle -= D3DX_PI;
    m_fAngle += angle;
    _TurnDirection(angle);
}

void CCameraCtrl::StartTimedTurn(float amount)
{
    if (!m_bRotate)
        return;
    // Otherwise an alignment and the player's turn would both rotate m_vDir.
    m_bAngleBlend = false;
    m_bAlign = false;
    m_fTurnSpeed = amount / 10.0f;
    m_bTurn = true;
    m_fTurnLeft = m_fTurnTime;
}

// Exact comparison works because _ZoomStep clamps to 1 and a finished alignment copies the target
// angle.
bool CCameraCtrl::IsDefaultView() const { return m_fZoom == 1.0f && m_fAngle == m_fTargetAngle; }

void CCameraCtrl::_Align()
{
    m_bAlign = false;
    m_bAngleBlend = true;
    // fmod leaves less than one turn either way, so a single correction is enough. With target
    // 0.61, angle 5.0 becomes -1.28: a turn of 1.89 instead of 4.39.
    m_fAngle = std::fmod(m_fAngle, kTwoPi);
    // Turn the shorter way round to the target.
    if (std::fabs(m_fAngle) >= D3DX_PI + m_fTargetAngle)
        m_fAngle += m_fAngle > 0.0f ? -kTwoPi : kTwoPi;
    m_fAngleBlend = 0.0f;
    m_fLastAngle = m_fAngle;
    StartTimedZoom(kAlignZoom);
}

void CCameraCtrl::FrameMove(uint32_t tick)
{
    const float delta = m_bHaveTick ? static_cast<float>(tick - m_dwLastTick) : 0.0f;
    // Stored before the shake returns, so time spent shaking is not charged to a zoom or turn.
    m_dwLastTick = tick;
    m_bHaveTick = true;
    if (m_bShake) {
        _ShakeStep();
        return;
    }
    if (m_bBlend) {
        _BlendStep();
    } else if (m_bZoom) {
        // Waits for a type blend, since both write the same values. The step shrinks with the time
        // left: speed 0.1 starts at 0.07.
        if (!_ZoomStep(m_fZoomSpeed * m_fZoomLeft)) {
            m_bZoom = false;
        } else {
            m_fZoomLeft -= delta * kZoomDecayPerMs;
            m_bZoom = m_fZoomLeft > 0.0f;
        }
        if (!m_bZoom)
            m_fZoomSpeed = 0.0f;
    }
    if (m_bAngleBlend) {
        // m_fAngle already holds the previous step, so each frame closes a growing share of the
        // remaining gap; the factor passes 1 after 67 steps.
        const float a = Lerp(m_fAngle, m_fTargetAngle, m_fAngleBlend);
        if (m_fAngleBlend >= 1.0f) {
            m_bAngleBlend = false;
            m_fAngle = m_fTargetAngle;
        } else {
            m_fAngle = a;
            m_fAngleBlend += kAngleBlendStep;
        }
        _TurnDirection(a - m_fLastAngle);
        m_fLastAngle = a;
    }
    if (m_bTurn) {
        _TurnStep(m_fTurnSpeed * m_fTurnLeft);
        m_fTurnLeft -= delta * m_fTurnDecay;
        if (m_fTurnLeft <= 0.0f) {
            m_bTurn = false;
            m_fTurnSpeed = 0.0f;
        }
    }
    if (m_bAlign)
        _Align();
    _PlaceEye();
}

// The height is set apart from m_vDir, which only moves the eye out level. m_vRight takes m_vDir's
// length, so it need not be a unit vector.
void CCameraCtrl::_PlaceEye()
{
    m_EyePos = m_RefPos + m_vDir * m_fXY;
    m_EyePos.z = m_RefPos.z + m_fZ;
    const D3DXVECTOR3 toTarget = m_RefPos - m_EyePos;
    D3DXVec3Normalize(&m_vView, &toTarget);
    const D3DXVECTOR3 up(0, 0, 1);
    D3DXVec3Cross(&m_vRight, &m_vDir, &up);
}

void CCameraCtrl::ResetFollow(float x, float y, float z, bool resetRanges)
{
    m_FollowQueue.clear();
    m_fFollowSpeed = 0.0f;
    m_fHeightStep = kFollowHeightStep;
    m_fHeight = m_fTargetHeight = z;
    m_vFollow = D3DXVECTOR3(x, y, z);
    m_vFollowPos = m_vSegStart = m_vSegEnd = D3DXVECTOR2(x, y);
    m_fSegment = 0.0f;
    m_nFollowMode = kFollowDecelerate;
    m_fBaseHeight = 0.0f;
    if (const CameraTypeEntry* entry = GetCameraTypeEntry(m_nType))
        m_Entry = *entry;
    // Without the flag the zoomed distance and height survive; the field of view is reset
    // regardless.
    if (resetRanges) {
        m_fXY = m_Entry.fXYFar;
        m_fZ = m_Entry.fZFar;
    }
    m_fFov = m_Entry.fFovFar;
}

void CCameraCtrl::PushFollowPoint(float x, float y, float z)
{
    // The height follows in steps of its own, not with every small bump.
    m_fHeightClock += Vexlor::ResMgr.GetDailTime();
    if (m_fHeightClock > kFollowHeightPeriod) {
        m_fTargetHeight = z - m_fBaseHeight <= kFollowMaxHeight ? z : kFollowMaxHeight;
        m_fHeightClock = 0.0f;
    }
    // An empty queue takes any point. The height was handled above, so it follows even when the
    // point is dropped.
    if (!m_FollowQueue.empty()) {
        const D3DXVECTOR2& last = m_FollowQueue.back();
        if (std::hypot(x - last.x, y - last.y) < kFollowMinStep)
            return;
    }
    m_FollowQueue.emplace_back(x, y);
}

void CCameraCtrl::UpdateFollow()
{
    if (m_fHeight != m_fTargetHeight) {
        const float gap = m_fTargetHeight - m_fHeight;
        // Snapping inside one step prevents overshoot: 1.00 towards 1.12 goes 1.05, 1.10, 1.12.
        m_fHeight = std::fabs(gap) < m_fHeightStep ? m_fTargetHeight : m_fHeight + std::copysign(m_fHeightStep, gap);
    }
    // Keeps the factor at most 1: 1.25 continues 0.25 into the next queued segment, or rests at
    // the end when none waits.
    while (m_fSegment > 1.0f) {
        m_vFollowPos = m_vSegEnd;
        m_vSegStart = m_vSegEnd;
        if (!m_FollowQueue.empty()) {
            m_vSegEnd = m_FollowQueue.front();
            m_FollowQueue.pop_front();
            m_fSegment -= 1.0f;
        } else {
            m_vSegStart = m_vSegEnd = m_vFollowPos;
            m_fSegment = 0.0f;
            m_fFollowSpeed = 0.0f;
        }
    }
    m_vFollowPos = Lerp(m_vSegStart, m_vSegEnd, m_fSegment);
    if (m_nFollowMode == kFollowAccelerate) {
        // With three or fewer points waiting the speed holds, so the camera trails behind the
        // character.
        if (m_FollowQueue.size() > kFollowAccelerateQueue)
            m_fFollowSpeed = std::min(m_fFollowSpeed + kFollowSpeedStep, 1.0f);
    } else if (m_nFollowMode == kFollowDecelerate) {
        // The floor lets the queue drain after the character stops.
        m_fFollowSpeed = std::max(m_fFollowSpeed - kFollowSpeedStep, kFollowMinSpeed);
    }
    m_fSegment += m_fFollowSpeed;
    m_vFollow = D3DXVECTOR3(m_vFollowPos.x, m_vFollowPos.y, m_fHeight);
}

void CCameraCtrl::ApplyView()
{
    Vexlor::VLRender& render = Vexlor::g_Render;
    if (m_bShake) {
        D3DXMATRIX view;
        // m_ShakeWork places the camera in the world; the view is its inverse.
        if (D3DXMatrixInverse(&view, nullptr, &m_ShakeWork))
            render.SetTransformView(view);
        return;
    }
    render.LookAt(m_EyePos, m_RefPos, 1);
    render.SetCurrentView(1, 0);
}

void CCameraCtrl::FreezeView(bool freeze)
{
    if (!freeze) {
        m_bShake = false;
        return;
    }
    D3DXMATRIX view;
    Vexlor::g_Render.GetDevice()->GetTransform(D3DTS_VIEW, &view);
    D3DXMATRIX camera;
    if (!D3DXMatrixInverse(&camera, nullptr, &view)) {
        LG("camera", "FreezeView: the view matrix has no inverse; no shake\n");
        return;
    }
    m_ShakeFrozen = m_ShakeWork = camera;
    // Row one of the inverted view is the camera's right axis; row four, its position, is what
    // _ShakeStep moves.
    m_vShakeAxis = D3DXVECTOR3(camera._11, camera._12, camera._13);
    m_nShakeStep = 0;
    m_nShakePhase = 0;
    m_bShake = true;
}

void CCameraCtrl::_ShakeStep()
{
    const float move = kShakeSigns[m_nShakeStep] * kShakeAmplitudes[m_nShakePhase];
    m_ShakeWork._41 += m_vShakeAxis.x * move;
    m_ShakeWork._42 += m_vShakeAxis.y * move;
    m_ShakeWork._43 += m_vShakeAxis.z * move;
    if (++m_nShakeStep < kShakePhaseFrames)
        return;
    m_nShakeStep = 0;
    if (++m_nShakePhase < kShakePhases)
        return;
    // The steps of a phase cancel out; the frozen matrix itself ends the
    // shake so that no rounding is left behind.
    m_ShakeWork = m_ShakeFrozen;
    m_bShake = false;
}
