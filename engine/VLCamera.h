#pragma once
// The engine's camera: an eye point and the target point it looks at, in
// metres, which the game's code reads and writes directly and hands to
// VLRender::LookAt. The game's camera controller derives from it and fills
// FrameMove. "Up" is the world's z axis; "right" is the screen's right side
// as a look-at with that up shows it.
#include "engine/VLMath.h"

#include <cstdint>

namespace Vexlor {

class VLCamera {
public:
    virtual ~VLCamera() = default;

    // The per-frame update of a derived camera; this one stands still.
    virtual void FrameMove(uint32_t tick);

    // Eye and target move together by distance metres along the view
    // direction; with groundOnly set, along its level part, so the height
    // stays.
    void MoveForward(float distance, int groundOnly = 0);
    // The same to the right (negative: to the left); with groundOnly set the
    // move keeps level.
    void MoveRight(float distance, int groundOnly = 0);
    // Eye and target turn by angle radians about the vertical line through
    // centre (null: through the eye, so the camera looks around), the way
    // D3DXMatrixRotationZ turns.
    void Turn(float angle, const D3DXVECTOR3* centre);

    D3DXVECTOR3 m_EyePos;
    D3DXVECTOR3 m_RefPos;

private:
    void _Move(const D3DXVECTOR3& direction, float distance, int groundOnly);
};

} // namespace Vexlor
