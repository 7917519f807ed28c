#pragma once
// Scenes made current and let go the way the program does it: the
// application's scene switch (GotoScene), which clears the scene it leaves
// and initialises the new one, and the application's end, which releases
// it. The test's application when it set one (g_pGameApp), otherwise a bare
// one made for the step.
#include "app/CGameApp.h"
#include "scene/CGameScene.h"

#include <memory>

namespace apptest {

// The scene entered, without the loading screen unless asked; null when
// the switch refused it.
CGameScene* EnterScene(std::unique_ptr<CGameScene> scene, bool showLoading = false);
// The application ends, and with it the current scene.
void LeaveScene();

} // namespace apptest
