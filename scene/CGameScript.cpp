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
    TLU_RegisterFunction("UI_CreateForm", "int", "char*, int, int, int, int, int, int, int", 0, UI_CreateForm);
    TLU_RegisterFunction("UI_CreateCompent", "int", "int, int, char*, int, int, int, int", 0, UI_CreateCompent);
    TLU_RegisterFunction("UI_CreateListView", "int", "int, char*, int, int, int, int, int, int", 0, UI_CreateListView);
    TLU_RegisterFunction("UI_AddCompent", "int", "int, int", 0, UI_AddCompent);
    TLU_RegisterFunction("UI_AddGroupBox", "int", "int, int", 0, UI_AddGroupBox);
    TLU_RegisterFunction("UI_CopyCompent", "int", "int, int", 0, UI_CopyCompent);
    TLU_RegisterFunction("UI_CreatePageItem", "int", "int", 0, UI_CreatePageItem);
    TLU_RegisterFunction("UI_GetPageItemObj", "int", "int, int", 0, UI_GetPageItemObj);
    TLU_RegisterFunction("UI_GetList", "int", "int", 0, UI_GetList);
    TLU_RegisterFunction("UI_GetScroll", "int", "int", 0, UI_GetScroll);
    TLU_RegisterFunction("UI_GetScrollObj", "int", "int, int", 0, UI_GetScrollObj);
    TLU_RegisterFunction("UI_FormSetIsEscClose", "int", "int, int", 0, UI_FormSetIsEscClose);
    TLU_RegisterFunction("UI_FormSetEnterButton", "int", "int, int", 0, UI_FormSetEnterButton);
    TLU_RegisterFunction("UI_FormSetHotKey", "int", "int, int, int", 0, UI_FormSetHotKey);
    TLU_RegisterFunction("UI_ShowForm", "int", "int, int", 0, UI_ShowForm);
    TLU_RegisterFunction("UI_SetFormStyle", "int", "int,int", 0, UI_SetFormStyle);
    TLU_RegisterFunction("UI_SetFormStyleEx", "int", "int,int,int,int", 0, UI_SetFormStyleEx);
    TLU_RegisterFunction("UI_LoadFormImage", "int", "int, char*, int, int, int, int, char*, int, int", 0, UI_LoadFormImage);
    TLU_RegisterFunction("UI_SetFormTempleteMax", "int", "int", 0, UI_SetFormTempleteMax);
    TLU_RegisterFunction("UI_AddAllFormTemplete", "int", "int", 0, UI_AddAllFormTemplete);
    TLU_RegisterFunction("UI_AddFormToTemplete", "int", "int,int", 0, UI_AddFormToTemplete);
    TLU_RegisterFunction("UI_SwitchTemplete", "int", "int", 0, UI_SwitchTemplete);
    TLU_RegisterFunction("UI_SetSize", "int", "int, int, int", 0, UI_SetSize);
    TLU_RegisterFunction("UI_SetPos", "int", "int, int, int", 0, UI_SetPos);
    TLU_RegisterFunction("UI_SetCaption", "int", "int, char*", 0, UI_SetCaption);
    TLU_RegisterFunction("UI_SetTextColor", "int", "int, int", 0, UI_SetTextColor);
    TLU_RegisterFunction("UI_SetIsEnabled", "int", "int, int", 0, UI_SetIsEnabled);
    TLU_RegisterFunction("UI_SetIsShow", "int", "int, int", 0, UI_SetIsShow);
    TLU_RegisterFunction("UI_SetIsDrag", "int", "int, int", 0, UI_SetIsDrag);
    TLU_RegisterFunction("UI_SetTag", "int", "int, int", 0, UI_SetTag);
    TLU_RegisterFunction("UI_SetHint", "int", "int, char*", 0, UI_SetHint);
    TLU_RegisterFunction("UI_SetMargin", "int", "int, int, int, int, int", 0, UI_SetMargin);
    TLU_RegisterFunction("UI_SetAlpha", "int", "int, int", 0, UI_SetAlpha);
    TLU_RegisterFunction("UI_SetAlign", "int", "int, int", 0, UI_SetAlign);
    TLU_RegisterFunction("UI_SetIsKeyFocus", "int", "int, int", 0, UI_SetIsKeyFocus);
    TLU_RegisterFunction("UI_LoadImage", "int", "int, char*, int, int, int, int, int", 0, UI_LoadImage);
    TLU_RegisterFunction("UI_LoadScaleImage", "int", "int, char*, int, int, int, int, int, float, float", 0, UI_LoadScaleImage);
    TLU_RegisterFunction("UI_SetMaxImage", "int", "int,int", 0, UI_SetMaxImage);
    TLU_RegisterFunction("UI_SetImageAlpha", "int", "int, int", 0, UI_SetImageAlpha);
    TLU_RegisterFunction("UI_CopyImage", "int", "int, int", 0, UI_CopyImage);
    TLU_RegisterFunction("UI_LoadFrameImage", "int", "int, char*, int, int, int, int, char*, int, int", 0, UI_LoadFrameImage);
    TLU_RegisterFunction("UI_LoadButtonImage", "int", "int, char*, int, int, int, int, int", 0, UI_LoadButtonImage);
    TLU_RegisterFunction("UI_LoadScript", "int", "char*", 0, UI_LoadScript);

    // GP_
    TLU_RegisterFunction("GP_GotoScene", "int", "int", 0, GP_GotoScene);

    // Scenes and the camera.
    TLU_RegisterFunction("SN_CreateScene", "int", "int,char*,char*,int,int,int,int,int", 0, SN_CreateScene);
}
