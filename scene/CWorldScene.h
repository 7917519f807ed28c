#pragma once
// The scene of the game world, where the main character walks, fights and
// talks; scene kind 1.
#include "scene/CGameScene.h"
#include "scene/CMouseDownCtrl.h"

// FIXME: the world scene adds only its mouse controller to the base scene yet.
class CWorldScene : public CGameScene {
public:
    using CGameScene::CGameScene;

    CMouseDownCtrl& GetMouseDownCtrl() { return m_MouseDown; }

private:
    CMouseDownCtrl m_MouseDown;
};
