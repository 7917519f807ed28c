#include "app/CGameApp.h"

#include "scene/CGameScene.h"
#include "tulua/TuLua.h"

#include <iterator>

namespace {

// The scene script of each scene kind.
const char* const kSceneScripts[] = {
    "scripts/lua/scene/loginscene.tlu",
    "scripts/lua/scene/mainscene.tlu",
    "scripts/lua/scene/selectchascene.tlu",
    "scripts/lua/scene/createchascene.tlu",
};

} // namespace

void CGameApp::LoadSceneScript(int kind)
{
    if (kind >= 0 && kind < static_cast<int>(std::size(kSceneScripts)))
        TLU_LoadScript(kSceneScripts[kind]);
}

CGameScene* CGameApp::CreateScene(const SceneDesc* desc)
{
    if (!desc || desc->nType < 0 || desc->nType > 3)
        return nullptr;
    return new CGameScene(*desc);
}

bool CGameApp::GotoScene(CGameScene* scene, bool deleteOld, bool)
{
    if (!scene)
        return false;
    if (scene != s_pCurScene.get()) {
        // Kept alive, the old scene goes on belonging to the caller.
        if (!deleteOld)
            (void)s_pCurScene.release();
        s_pCurScene.reset(scene);
    }
    return true;
}
