/*
 * Converts a node's yaw, pitch and roll from degrees to radians; the matrix is rebuilt once, after
 * all three are set.
 */
#include "world/NodePlacement.h"

#include "world/CSceneNode.h"

void ApplyNodeAngles(const CSceneNode& node, Vexlor::lwMatrixCtrl& matrix)
{
    matrix.SetYaw(D3DXToRadian(static_cast<float>(node.GetYaw())));
    matrix.SetPitch(D3DXToRadian(static_cast<float>(node.GetPitch())));
    matrix.SetRoll(D3DXToRadian(static_cast<float>(node.GetRoll())));
    matrix.UpdateYawPitchRoll();
}
