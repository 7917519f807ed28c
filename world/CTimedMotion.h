#pragma once
// Carries a body or an item along a short arc from a start point to a
// target point within at most kMaxMs: the ground position eases from start
// to target while the height rises and falls along a circle of the given
// radius. The owner calls Update once a frame and reads GetPos; the motion
// moves nothing itself. Positions are metres, z is the height.
#include "engine/VLMath.h"

#include <cstdint>

class CTimedMotion {
public:
    static constexpr uint32_t kMaxMs = 2000;
    // The share of the way after which the motion jumps to its target.
    static constexpr float kSnapShare = 0.9f;

    CTimedMotion();

    // Angular speed in radians a second, radius in metres. A radius of 0
    // gives no arc to follow: the motion ends on its target at once.
    void Start(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float angularSpeed, float radius);
    // Advances by the application's tick since the last update.
    void Update();

    const D3DXVECTOR3& GetPos() const { return m_vCurrent; }
    bool IsDone() const { return m_bDone; }

private:
    void _Arrive();

    D3DXVECTOR3 m_vStart;
    D3DXVECTOR3 m_vTarget;
    D3DXVECTOR3 m_vArm;
    D3DXVECTOR3 m_vCurrent;
    float m_fRadius = 0.0f;
    float m_fAngularSpeed = 0.0f;
    float m_fAngle = 0.0f;
    bool m_bDone = true;
    uint32_t m_dwLastTick = 0;
    uint32_t m_dwDeadline = 0;
};
