#include "app/CGameApp.h"

#include "scene/CGameScene.h"
#include "tulua/TuLua.h"

#include <iterator>
#include <memory>

namespace {

// The scene script of each scene kind.
const char* const kSceneScripts[] = {
    "scripts/lua/scene/loginscene.tlu",
    "scripts/lua/scene/mainscene.tlu",
    "scripts/lua/scene/selectchascene.tlu",
    "scripts/lua/scene/createchascene.tlu",
};

// The scene of a descriptor's kind. Each kind is built as its own class once
// that class exists; until then as the base, which has its nodes and map but
// no screens of its own.
std::unique_ptr<CGameScene> NewSceneOfKind(const SceneDesc& desc)
{
    return std::make_unique<CGameScene>(desc);
}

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
    std::unique_ptr<CGameScene> scene = NewSceneOfKind(*desc);
    if (!scene->_InitScene())
        return nullptr;
    return scene.release();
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
