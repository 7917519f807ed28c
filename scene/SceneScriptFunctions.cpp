#include "scene/SceneScriptFunctions.h"

#include "app/CGameApp.h"
#include "scene/CGameScene.h"

int SN_CreateScene(int type, const char* name, const char* map, int uiTemplate, int maxCha, int maxObj,
                   int maxItem, int maxEff)
{
    if (type < 0 || type > 3 || !g_pGameApp)
        return -1;
    SceneDesc desc;
    desc.nType = type;
    desc.strName = name;
    desc.strMapName = map;
    desc.nUITemplete = uiTemplate;
    desc.nMaxCha = maxCha;
    desc.nMaxObj = maxObj;
    desc.nMaxItem = maxItem;
    desc.nMaxEff = maxEff;
    CGameScene* scene = g_pGameApp->CreateScene(&desc);
    return scene ? static_cast<int>(scene->GetScriptID()) : -1;
}

int GP_GotoScene(int handle)
{
    auto* scene = dynamic_cast<CGameScene*>(CScript::GetScriptObj(static_cast<uint32_t>(handle)));
    if (!scene || !g_pGameApp)
        return -1;
    // A failed switch ends the program inside GotoScene; the script goes on either way.
    g_pGameApp->GotoScene(scene, true, true);
    return 1;
}
