/*
 * Keeps a model's position and its world matrix in step; the position sits in the matrix's last
 * row.
 */
#include "engine/lwMatrixCtrl.h"

namespace Vexlor {

void lwMatrixCtrl::SetPos(const D3DXVECTOR3& position)
{
    m_position = position;
    m_matrix._41 = position.x;
    m_matrix._42 = position.y;
    m_matrix._43 = position.z;
}

void lwMatrixCtrl::UpdateYawPitchRoll()
{
    D3DXMATRIX roll, pitch, yaw;
    D3DXMatrixRotationY(&roll, m_roll);
    D3DXMatrixRotationX(&pitch, m_pitch);
    D3DXMatrixRotationZ(&yaw, m_yaw);
    // With row vectors the leftmost factor applies first. The product has no translation, so
    // SetPos must put the position back.
    m_matrix = roll * pitch * yaw;
    SetPos(m_position);
}

void lwMatrixCtrl::SetMatrix(const D3DXMATRIX& matrix)
{
    // The stored angles do not change, so a later UpdateYawPitchRoll replaces this rotation.
    m_matrix = matrix;
    m_position = D3DXVECTOR3(matrix._41, matrix._42, matrix._43);
}

} // namespace Vexlor
