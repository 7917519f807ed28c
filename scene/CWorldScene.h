#pragma once
// The scene of the game world, where the main character walks, fights and
// talks; scene kind 1.
#include "scene/CGameScene.h"
#include "scene/CMouseDownCtrl.h"
#include "world/CEventEntitySet.h"

// FIXME: the world scene adds only its mouse controller and the target
// mark's start to the base scene yet.
class CWorldScene : public CGameScene {
public:
    using CGameScene::CGameScene;

    CMouseDownCtrl& GetMouseDownCtrl() { return m_MouseDown; }
    // The base start, then the target mark's models; the scene goes on
    // without the marks when they cannot be made.
    bool _Init() override;

    // After the base frame, the map events test where the main character
    // stands.
    void FrameMove(uint32_t tick) override
    {
        CGameScene::FrameMove(tick);
        if (CCharacter* main = GetMainCha())
            GetEventSet()->CheckTrigger(main);
    }

    // FIXME: the world scene's keys and options that change these come with
    // the world scene; until then they keep their start values unless set.
    // Cursor mode 1: the current 3D cursor follows the pick point.
    static void SetCursorMode(int mode) { s_nCursorMode = mode; }
    static int GetCursorMode() { return s_nCursorMode; }
    // Off: other players are drawn only when they are in the main
    // character's team.
    static void SetShowOtherPlayers(bool on) { s_bShowOtherPlayers = on; }
    static bool IsShowOtherPlayers() { return s_bShowOtherPlayers; }

private:
    CMouseDownCtrl m_MouseDown;
    static inline int s_nCursorMode = 0;
    static inline bool s_bShowOtherPlayers = true;
};
