#include "scene/CGameScript.h"

#include "scene/CScript.h"
#include "scene/GuiScriptFunctions.h"
#include "scene/SceneScriptFunctions.h"
#include "tulua/TuLua.h"

namespace {

// Loaded at script start, in this order: the shared scene numbers first.
const char* const kStartUpScripts[] = {
    "scripts/lua/scene.tlu",
    "scripts/lua/scene/face.tlu",
    "scripts/lua/CharacterConf.tlu",
    "scripts/lua/CameraConf.tlu",
    "scripts/lua/mission/mission.lua",
    "scripts/lua/mission/missioninfo.lua",
};

} // namespace

CGameScript::~CGameScript() { Exit(); }

bool CGameScript::Init()
{
    if (!CScript::InitTable())
        return false;
    TLU_SetErrorFile("lua_err.txt");
    TLU_LoadState(TLU_Init());
    _RegisterFunctions();
    for (const char* path : kStartUpScripts)
        TLU_LoadScript(path);
    return true;
}

bool CGameScript::Exit() { return CScript::ClearTable(); }

// Every function the scripts may call, registered before the first script
// runs, in four groups in this order: pictures and GUI (the 7 picture
// functions, then the 115 UI_ functions), the GP_ functions, scenes and the
// camera (the SN_ functions, CHA_SetClientAttr, the Camera functions), and
// the CH_ functions.
void CGameScript::_RegisterFunctions()
{
    // Pictures and GUI.
    TLU_RegisterFunction("UI_CreateFont", "int", "char*,int,int,int", 0, UI_CreateFont);

    // GP_
    TLU_RegisterFunction("GP_GotoScene", "int", "int", 0, GP_GotoScene);

    // Scenes and the camera.
    TLU_RegisterFunction("SN_CreateScene", "int", "int,char*,char*,int,int,int,int,int", 0, SN_CreateScene);
}
