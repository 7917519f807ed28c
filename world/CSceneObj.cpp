#include "world/CSceneObj.h"

#include "world/NodePlacement.h"

void CSceneObj::_UpdateXY()
{
    GetMatrixCtrl()->SetPos(_PlaceOnGround());
}

bool CSceneObj::Create(int, int) { return false; }

void CSceneObj::_UpdateYaw() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneObj::_UpdatePitch() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneObj::_UpdateRoll() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneObj::_UpdatePos() { _UpdateXY(); }
