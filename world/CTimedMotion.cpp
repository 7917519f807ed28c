/*
 * Turns an arm of the given radius about the Y axis and rebuilds the position from it. Start sets
 * arm, angle and deadline; each Update adds the turn for the time passed, until _Arrive puts the
 * point on the target.
 */
#include "world/CTimedMotion.h"

#include "app/CGameApp.h"

#include <cmath>

namespace {

// Below this the arc's horizontal offset counts as none.
constexpr float kNoOffset = 1e-7f;

} // namespace

CTimedMotion::CTimedMotion() : m_vStart(0, 0, 0), m_vTarget(0, 0, 0), m_vArm(0, 0, 0), m_vCurrent(0, 0, 0) {}

void CTimedMotion::Start(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float angularSpeed, float radius)
{
    m_vStart = start;
    m_vTarget = target;
    m_fRadius = radius;
    m_fAngularSpeed = angularSpeed / 1000.0f;
    m_vArm = D3DXVECTOR3(-radius, 0.0f, 0.0f);
    m_fAngle = 0.0f;
    m_bDone = false;
    m_dwLastTick = CGameApp::GetCurTick();
    m_dwDeadline = m_dwLastTick + kMaxMs;
    // Must end here, because Update divides by the radius.
    if (radius == 0.0f)
        _Arrive();
}

void CTimedMotion::_Arrive()
{
    m_vCurrent = m_vTarget;
    m_bDone = true;
}

void CTimedMotion::Update()
{
    if (m_bDone)
        return;
    const uint32_t now = CGameApp::GetCurTick();
    // The signed difference still orders the ticks when the 32-bit counter wraps.
    if (static_cast<int32_t>(now - m_dwDeadline) > 0) {
        _Arrive();
        return;
    }
    if (static_cast<int32_t>(now - m_dwLastTick) <= 0)
        return;
    m_fAngle += static_cast<float>(now - m_dwLastTick) * m_fAngularSpeed;
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, m_fAngle);
    D3DXVECTOR3 arm;
    D3DXVec3TransformCoord(&arm, &m_vArm, &turn);
    // The arm starts at -radius, so a half turn takes the offset from 0 to twice the radius. With
    // radius 2, a quarter turn gives offset 2, t 0.5 and a point 2 m above the start.
    float offset = arm.x + m_fRadius;
    if (std::fabs(offset) < kNoOffset)
        offset = 0.0f;
    const float t = offset / (2.0f * m_fRadius);
    if (t >= kSnapShare) {
        _Arrive();
    } else {
        m_vCurrent.x = (1.0f - t) * m_vStart.x + t * m_vTarget.x;
        m_vCurrent.y = (1.0f - t) * m_vStart.y + t * m_vTarget.y;
        m_vCurrent.z = m_vStart.z + arm.z;
    }
    m_dwLastTick = now;
}
