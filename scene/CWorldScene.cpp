#include "scene/CWorldScene.h"

bool CWorldScene::_Init()
{
    if (!CGameScene::_Init())
        return false;
    (void)GetTargetMark()->Init(this);
    return true;
}
