/*
 * Moves and turns the eye and the target as a pair, so the distance between them stays the same.
 */
#include "engine/VLCamera.h"

#include <initializer_list>

namespace Vexlor {

void VLCamera::FrameMove(uint32_t) {}

void VLCamera::MoveForward(float distance, int groundOnly) { _Move(m_RefPos - m_EyePos, distance, groundOnly); }

void VLCamera::MoveRight(float distance, int groundOnly)
{
    const D3DXVECTOR3 up(0, 0, 1);
    const D3DXVECTOR3 forward = m_RefPos - m_EyePos;
    D3DXVECTOR3 right;
    // Up x forward is the right side of a left-handed view: looking along (0, 1, 0) it gives (-1,
    // 0, 0).
    D3DXVec3Cross(&right, &up, &forward);
    _Move(right, distance, groundOnly);
}

void VLCamera::_Move(const D3DXVECTOR3& direction, float distance, int groundOnly)
{
    D3DXVECTOR3 step = direction;
    if (groundOnly)
        step.z = 0.0f;
    // Flattened before it is normalized, so a steep view still covers the full distance over the
    // ground.
    D3DXVec3Normalize(&step, &step);
    step *= distance;
    m_EyePos += step;
    m_RefPos += step;
}

void VLCamera::Turn(float angle, const D3DXVECTOR3* centre)
{
    const D3DXVECTOR3 pivot = centre ? *centre : m_EyePos;
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, angle);
    for (D3DXVECTOR3* point : {&m_EyePos, &m_RefPos}) {
        D3DXVECTOR3 offset = *point - pivot;
        // The height is left out of the turn and not written back.
        offset.z = 0.0f;
        D3DXVECTOR3 turned;
        D3DXVec3TransformCoord(&turned, &offset, &turn);
        point->x = pivot.x + turned.x;
        point->y = pivot.y + turned.y;
    }
}

} // namespace Vexlor
