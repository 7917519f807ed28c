#pragma once
// The placement of a model in the world: its position in metres and its
// yaw, pitch and roll in radians, and the world matrix made of them. Yaw
// turns about the vertical z axis, pitch about x and roll about y; the
// matrix applies roll, then pitch, then yaw, then the position.
#include "engine/VLMath.h"

namespace Vexlor {

class lwMatrixCtrl {
public:
    // Moves the matrix at once; the angles stay.
    void SetPos(const D3DXVECTOR3& position);
    const D3DXVECTOR3& GetPos() const { return m_position; }

    // The angles take effect at the next UpdateYawPitchRoll.
    void SetYaw(float radians) { m_yaw = radians; }
    void SetPitch(float radians) { m_pitch = radians; }
    void SetRoll(float radians) { m_roll = radians; }
    float GetYaw() const { return m_yaw; }
    float GetPitch() const { return m_pitch; }
    float GetRoll() const { return m_roll; }
    // Rebuilds the matrix from the angles and the position.
    void UpdateYawPitchRoll();

    const D3DXMATRIX* GetMatrix() const { return &m_matrix; }
    // A matrix made elsewhere; its last row becomes the position.
    void SetMatrix(const D3DXMATRIX& matrix);

private:
    D3DXVECTOR3 m_position;
    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
    float m_roll = 0.0f;
    D3DXMATRIX m_matrix;
};

} // namespace Vexlor
