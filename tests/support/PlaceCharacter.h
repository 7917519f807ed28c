#pragma once
// A character of a test scene taken into use as the given kind at a point,
// without a model: what the map windows need to show it.
#include "scene/CGameScene.h"
#include "world/CCharacter.h"

namespace scenetest {

inline CCharacter* PlaceCharacter(CGameScene& scene, int poolId, int x, int y, int ctrlType)
{
    CCharacter* cha = scene.GetCha(poolId);
    cha->Reset();
    cha->SetCtrlType(ctrlType);
    cha->SetPos(x, y);
    cha->SetValid(true);
    return cha;
}

} // namespace scenetest
