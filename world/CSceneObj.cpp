#include "world/CSceneObj.h"

#include "scene/CGameScene.h"
#include "tables/CSceneObjSet.h"
#include "world/NodePlacement.h"

void CSceneObj::_UpdateXY()
{
    GetMatrixCtrl()->SetPos(_PlaceOnGround());
}

bool CSceneObj::Create(int typeId, int)
{
    const CSceneObjInfo* info = GetSceneObjInfo(typeId);
    return info && Load(info->szDataName, typeId) >= 0;
}

void CSceneObj::_SetValid(bool valid)
{
    CGameScene* scene = GetScene();
    if (!scene)
        return;
    scene->HandleSceneMsg(CGameScene::kMsgKindList, valid ? 1 : 0, m_nKind, GetID());
    if (!valid)
        scene->HandleSceneMsg(CGameScene::kMsgSceneObjEnded, GetID(), 0, 0);
}

void CSceneObj::_UpdateYaw() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneObj::_UpdatePitch() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneObj::_UpdateRoll() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneObj::_UpdatePos() { _UpdateXY(); }
