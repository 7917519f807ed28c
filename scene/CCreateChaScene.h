#pragma once
// The character creation scene (scene kind 3): the player makes a new
// character and goes back to the selection scene that opened it.
//
// FIXME: the scene itself comes with its own issue; until then the scene
// factory builds kind 3 as the base scene and this class only keeps the
// return scene and the creation results it is given.
#include "scene/CGameScene.h"

class CCreateChaScene : public CGameScene {
public:
    using CGameScene::CGameScene;

    void SetReturnScene(CGameScene* scene) { m_pReturnScene = scene; }
    CGameScene* GetReturnScene() const { return m_pReturnScene; }
    // The server's answer to the creation request.
    void OnNewChaOk() { ++m_nNewChaOk; }
    void OnNewChaError(int code, const char*) { m_nNewChaError = code; }
    int GetNewChaOkCount() const { return m_nNewChaOk; }
    int GetNewChaError() const { return m_nNewChaError; }

private:
    CGameScene* m_pReturnScene = nullptr;
    int m_nNewChaOk = 0;
    int m_nNewChaError = 0;
};
