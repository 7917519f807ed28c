/*
 * Brings the script layer up in a fixed order and takes it down again. Init starts the handle
 * table, names the error file, makes the script library's state, registers the C++ functions and
 * only then loads the start-up scripts, so that a script finds the functions in place. The handle
 * table is the one step that can make Init fail. Exit clears that table, and the destructor goes
 * through Exit as well. The state made here comes from TLU_Init; m_pLuaState, which CallFunc and
 * CallFuncStr use, is not set on this path but in LoadTableScript.
 */
#include "scene/CGameScript.h"

#include "scene/CScript.h"
#include "scene/GuiScriptFunctions.h"
#include "scene/SceneScriptFunctions.h"
#include "tables/CRawDataSet.h"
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

// Runs Exit whether or not Init was called or succeeded, and once more when the owner has already
// called Exit itself. CScript::ClearTable therefore has to cope with a table that is already
// cleared or was never started. The bool result is dropped, since a destructor cannot return it.
CGameScript::~CGameScript() { Exit(); }

// A false result means that none of the later steps were done: no error file, no script state, no
// functions, no scripts. Once the table has started the result is true whatever the scripts do, so
// a caller cannot take it as proof that they loaded.
bool CGameScript::Init()
{
    // The table is started before any script can run, because the start-up scripts may call the
    // registered functions while they load. Started later, it would be missing for those calls.
    if (!CScript::InitTable())
        return false;
    // Set before the first load, so that errors from the earliest script already go to this file.
    TLU_SetErrorFile("lua_err.txt");
    // The state that TLU_Init makes is handed straight to TLU_LoadState. The registrations and
    // loads below name no state of their own, so they depend on this line having run.
    TLU_LoadState(TLU_Init());
    // Has to stand between the state and the loop: it needs the library to be started, and a
    // script that calls one of these names while it loads would find it unknown if the loop came
    // first.
    _RegisterFunctions();
    // Array order is load order, so a new script belongs after the ones whose globals it reads.
    // The result of a load is not looked at: after a failure the loop goes on with the next path.
    // The paths are relative, so the working directory must be the folder that holds "scripts".
    for (const char* path : kStartUpScripts)
        TLU_LoadScript(path);
    return true;
}

// Clears the handle table only and passes its result on. m_pLuaState keeps its value, so Exit does
// not by itself stop CallFunc from using the built-in state.
bool CGameScript::Exit() { return CScript::ClearTable(); }

// Every function the scripts may call, registered before the first script
// runs, in four groups in this order: pictures and GUI (the 7 picture
// functions, then the 115 UI_ functions), the GP_ functions, scenes and the
// camera (the SN_ functions, CHA_SetClientAttr, the Camera functions), and
// the CH_ functions.
void CGameScript::_RegisterFunctions()
{
    // Pictures and GUI.
    TLU_RegisterFunction("GetChaPhotoTexID", "int", "int", 0, GetChaPhotoTexID);
    // The first string is the name the scripts use, the second the result type, which is "int" in
    // every call here, and the third lists the parameter types in order; the C++ function comes
    // last. The strings are kept in step with that function by hand: a parameter added there needs
    // an entry added here.
    TLU_RegisterFunction("GetEffectPhotoTexID", "int", "int", 0, GetEffectPhotoTexID);
    TLU_RegisterFunction("GetSceneObjPhotoTexID", "int", "int", 0, GetSceneObjPhotoTexID);
    TLU_RegisterFunction("GetSceneObjPhotoTexType", "int", "int", 0, GetSceneObjPhotoTexType);
    TLU_RegisterFunction("GetTerrainTextureID", "int", "int", 0, GetTerrainTextureID);
    TLU_RegisterFunction("GetTerrainTextureType", "int", "int", 0, GetTerrainTextureType);
    // Takes a text, unlike the six picture functions before it, which take a single int.
    TLU_RegisterFunction("GetTextureID", "int", "char*", 0, GetTextureID);
    TLU_RegisterFunction("UI_CreateFont", "int", "char*,int,int,int", 0, UI_CreateFont);
    // Eight entries: one text and seven ints. Some lists here have blanks after the commas and
    // some have none; the entries between the commas are what must match the function.
    TLU_RegisterFunction("UI_CreateForm", "int", "char*, int, int, int, int, int, int, int", 0, UI_CreateForm);
    // Scripts call the function by the exact spelling in the first string. Changing the spelling
    // here, in this name or another, means changing the scripts that use it at the same time.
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
    // Nine entries with two texts, at places 2 and 7. The first text is followed by four ints and
    // the second by two, so the two halves cannot be swapped. UI_LoadFrameImage has the same list.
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
    // The seven entries of UI_LoadImage followed by two floats, nine in all. The floats must stay
    // marked as such, since an int entry would not match the parameter type.
    TLU_RegisterFunction("UI_LoadScaleImage", "int", "int, char*, int, int, int, int, int, float, float", 0, UI_LoadScaleImage);
    TLU_RegisterFunction("UI_SetMaxImage", "int", "int,int", 0, UI_SetMaxImage);
    TLU_RegisterFunction("UI_SetImageAlpha", "int", "int, int", 0, UI_SetImageAlpha);
    TLU_RegisterFunction("UI_CopyImage", "int", "int, int", 0, UI_CopyImage);
    TLU_RegisterFunction("UI_LoadFrameImage", "int", "int, char*, int, int, int, int, char*, int, int", 0, UI_LoadFrameImage);
    TLU_RegisterFunction("UI_LoadButtonImage", "int", "int, char*, int, int, int, int, int", 0, UI_LoadButtonImage);
    TLU_RegisterFunction("UI_LoadScript", "int", "char*", 0, UI_LoadScript);
    TLU_RegisterFunction("UI_AddListText", "int", "int, char*", 0, UI_AddListText);
    TLU_RegisterFunction("UI_AddListBarText", "int", "int,char*,float", 0, UI_AddListBarText);
    TLU_RegisterFunction("UI_ListSetItemMargin", "int", "int, int, int", 0, UI_ListSetItemMargin);
    TLU_RegisterFunction("UI_ListSetItemImageMargin", "int", "int, int, int", 0, UI_ListSetItemImageMargin);
    TLU_RegisterFunction("UI_SetListFontColor", "int", "int, int, int", 0, UI_SetListFontColor);
    TLU_RegisterFunction("UI_SetListIsMouseFollow", "int", "int, int", 0, UI_SetListIsMouseFollow);
    TLU_RegisterFunction("UI_SetListRowHeight", "int", "int, int", 0, UI_SetListRowHeight);
    TLU_RegisterFunction("UI_ListLoadSelectImage", "int", "int, char*, int, int, int, int", 0, UI_ListLoadSelectImage);
    TLU_RegisterFunction("UI_LoadListItemImage", "int", "int, char*, int, int, int, int, int, int", 0, UI_LoadListItemImage);
    TLU_RegisterFunction("UI_ListViewSetTitle", "int", "int, int, int, char*, int, int, int, int", 0, UI_ListViewSetTitle);
    TLU_RegisterFunction("UI_ListViewSetTitleHeight", "int", "int, int", 0, UI_ListViewSetTitleHeight);
    TLU_RegisterFunction("UI_FixListSetMaxNum", "int", "int, int", 0, UI_FixListSetMaxNum);
    TLU_RegisterFunction("UI_FixListSetText", "int", "int, int, char*", 0, UI_FixListSetText);
    TLU_RegisterFunction("UI_FixListSetRowSpace", "int", "int, int", 0, UI_FixListSetRowSpace);
    TLU_RegisterFunction("UI_LoadListFixSelect", "int", "int, char*, int, int, int, int", 0, UI_LoadListFixSelect);
    // Two texts again, but here each is followed by four ints: 1 + 1 + 4 + 1 + 4 = 11 entries.
    TLU_RegisterFunction("UI_LoadCheckFixListCheck", "int", "int, char*, int, int, int, int, char*, int, int, int, int", 0, UI_LoadCheckFixListCheck);
    TLU_RegisterFunction("UI_CheckFixListSetCheckMargin", "int", "int, int, int", 0, UI_CheckFixListSetCheckMargin);
    // The longest list in this method: an int, a text, four ints, a second text and five ints, 1 +
    // 1 + 4 + 1 + 5 = 12 entries. It has one int more at the end than UI_LoadCheckFixListCheck.
    TLU_RegisterFunction("UI_LoadComboImage", "int", "int, char*, int, int, int, int, char*, int, int, int, int, int", 0, UI_LoadComboImage);
    TLU_RegisterFunction("UI_ComboSetStyle", "int", "int, int", 0, UI_ComboSetStyle);
    TLU_RegisterFunction("UI_ComboSetTextColor", "int", "int, int", 0, UI_ComboSetTextColor);
    TLU_RegisterFunction("UI_ButtonSetHint", "int", "int, char*", 0, UI_ButtonSetHint);
    TLU_RegisterFunction("UI_SetButtonModalResult", "int", "int, int", 0, UI_SetButtonModalResult);
    TLU_RegisterFunction("UI_SetEditEnterButton", "int", "int, int", 0, UI_SetEditEnterButton);
    TLU_RegisterFunction("UI_SetEditCursorColor", "int", "int, int", 0, UI_SetEditCursorColor);
    TLU_RegisterFunction("UI_SetEditMaxNum", "int", "int, int", 0, UI_SetEditMaxNum);
    TLU_RegisterFunction("UI_SetEditMaxNumVisible", "int", "int, int", 0, UI_SetEditMaxNumVisible);
    TLU_RegisterFunction("UI_SetProgressStyle", "int", "int, int", 0, UI_SetProgressStyle);
    TLU_RegisterFunction("UI_SetProgressHintStyle", "int", "int, int", 0, UI_SetProgressHintStyle);
    TLU_RegisterFunction("UI_SetProgressActiveMouse", "int", "int, int", 0, UI_SetProgressActiveMouse);
    // Like UI_LoadScaleImage but with a second int in front of the text, which makes ten entries
    // and moves the text to place 3. The two floats are still the last ones.
    TLU_RegisterFunction("UI_LoadFlashScaleImage", "int", "int, int ,char*, int, int, int, int, int, float, float", 0, UI_LoadFlashScaleImage);
    TLU_RegisterFunction("UI_SetScrollStyle", "int", "int, int", 0, UI_SetScrollStyle);
    TLU_RegisterFunction("UI_GridLoadSelectImage", "int", "int, char*, int, int, int, int", 0, UI_GridLoadSelectImage);
    TLU_RegisterFunction("UI_SetGridIsDragSize", "int", "int, int", 0, UI_SetGridIsDragSize);
    TLU_RegisterFunction("UI_SetGridSpace", "int", "int,int,int", 0, UI_SetGridSpace);
    TLU_RegisterFunction("UI_SetGridContent", "int", "int,int,int", 0, UI_SetGridContent);
    TLU_RegisterFunction("UI_SetGridUnitSize", "int", "int, int, int", 0, UI_SetGridUnitSize);
    TLU_RegisterFunction("UI_GoodGridLoadUnitImage", "int", "int, char*, int, int, int, int", 0, UI_GoodGridLoadUnitImage);
    TLU_RegisterFunction("UI_AddFaceToGrid", "int", "int, char*, int, int, int, int, int, int", 0, UI_AddFaceToGrid);
    TLU_RegisterFunction("UI_LoadSkillListButtonImage", "int", "int, char*, int, int, int, int, int, int", 0, UI_LoadSkillListButtonImage);
    TLU_RegisterFunction("UI_SetMemoMaxNumPerRow", "int", "int, int", 0, UI_SetMemoMaxNumPerRow);
    TLU_RegisterFunction("UI_SetMemoPageShowNum", "int", "int, int", 0, UI_SetMemoPageShowNum);
    TLU_RegisterFunction("UI_SetMemoRowHeight", "int", "int, int", 0, UI_SetMemoRowHeight);
    TLU_RegisterFunction("UI_RichSetMaxLine", "int", "int, int", 0, UI_RichSetMaxLine);
    TLU_RegisterFunction("UI_RichSetClipRect", "int", "int, int, int, int, int", 0, UI_RichSetClipRect);
    TLU_RegisterFunction("UI_SetPageButton", "int", "int, int, int, int", 0, UI_SetPageButton);
    TLU_RegisterFunction("UI_SetLabelExFont", "int", "int,int,int,int", 0, UI_SetLabelExFont);
    TLU_RegisterFunction("UI_SetLabelExShadowColor", "int", "int, int", 0, UI_SetLabelExShadowColor);
    TLU_RegisterFunction("UI_SetTitleFont", "int", "int, int, int, int", 0, UI_SetTitleFont);
    TLU_RegisterFunction("UI_MenuLoadSelect", "int", "int, char*, int, int, int, int", 0, UI_MenuLoadSelect);
    // Three ints come before the first text, so the texts stand at places 4 and 9 of 11.
    TLU_RegisterFunction("UI_MenuLoadImage", "int", "int, int, int, char*, int, int, int, int, char*, int, int", 0, UI_MenuLoadImage);
    TLU_RegisterFunction("UI_MenuAddText", "int", "int, char*", 0, UI_MenuAddText);
    TLU_RegisterFunction("UI_TreeLoadImage", "int", "int, int, char*, int, int, int, int, int, int", 0, UI_TreeLoadImage);
    TLU_RegisterFunction("UI_CreateTextItem", "int", "char*, int", 0, UI_CreateTextItem);
    TLU_RegisterFunction("UI_CreateGraphItem", "int", "char*, int, int, int, int, int", 0, UI_CreateGraphItem);
    // Here the floats stand in the middle, at places 5 and 6 of 8, with two ints after them,
    // unlike the image functions above that end in their floats.
    TLU_RegisterFunction("UI_CreateGraphItemTex", "int", "int,int,int,int,float,float,int,int", 0, UI_CreateGraphItemTex);
    TLU_RegisterFunction("UI_CreateNoteGraphItem", "int", "char*, int, int, int, int, int, char*, int, int", 0, UI_CreateNoteGraphItem);
    TLU_RegisterFunction("UI_CreateSingleNode", "int", "int, int, int", 0, UI_CreateSingleNode);
    TLU_RegisterFunction("UI_CreateGridNode", "int", "int,int,int,int,int,int", 0, UI_CreateGridNode);
    TLU_RegisterFunction("UI_GridNodeAddItem", "int", "int,int", 0, UI_GridNodeAddItem);
    // Eight entries of one type: two values passed in the wrong order would still fit the list, so
    // only the order in the script keeps them apart.
    TLU_RegisterFunction("UI_SetChatColor", "int", "int, int, int, int, int, int, int, int", 0, UI_SetChatColor);
    TLU_RegisterFunction("UI_SetDragSnapToGrid", "int", "int,int", 0, UI_SetDragSnapToGrid);
    TLU_RegisterFunction("UI_SetTextParse", "int", "int,  char*, int, int, int, int, int", 0, UI_SetTextParse);
    TLU_RegisterFunction("UI_ItemBarLoadImage", "int", "char*,int,int,int,int", 0, UI_ItemBarLoadImage);
    // This function and the next two look alike but hold their text at different places: 5 of 9
    // here, 4 of 8 in UI_LoadHeadSayShopImage and 3 of 8 in UI_LoadHeadSayLifeImage. A list copied
    // from one to another would not fit.
    TLU_RegisterFunction("UI_LoadHeadSayFaceImage", "int", "int,int,int,int,char*,int,int,int,int", 0, UI_LoadHeadSayFaceImage);
    TLU_RegisterFunction("UI_LoadHeadSayShopImage", "int", "int,int,int,char*,int,int,int,int", 0, UI_LoadHeadSayShopImage);
    TLU_RegisterFunction("UI_LoadHeadSayLifeImage", "int", "int,int,char*,int,int,int,int,int", 0, UI_LoadHeadSayLifeImage);
    TLU_RegisterFunction("UI_SetHeadSayBkgColor", "int", "int", 0, UI_SetHeadSayBkgColor);
    TLU_RegisterFunction("UI_LoadSkillActiveImage", "int", "char*, int, int, int, int, int", 0, UI_LoadSkillActiveImage);
    TLU_RegisterFunction("UI_LoadChargeImage", "int", "int, char*, int, int, int, int, int", 0, UI_LoadChargeImage);
    TLU_RegisterFunction("UI_AddFilterTextToNameTable", "int", "char*", 0, UI_AddFilterTextToNameTable);
    TLU_RegisterFunction("UI_AddFilterTextToDialogTable", "int", "char*", 0, UI_AddFilterTextToDialogTable);

    // GP_
    TLU_RegisterFunction("GP_GotoScene", "int", "int", 0, GP_GotoScene);
    // Six floats and no int, so the list says nothing about which value is which; the order is
    // that of the C++ parameters.
    TLU_RegisterFunction("GP_SetCameraPos", "int", "float,float,float,float,float,float", 0, GP_SetCameraPos);

    // Scenes and the camera.
    TLU_RegisterFunction("SN_CreateScene", "int", "int,char*,char*,int,int,int,int,int", 0, SN_CreateScene);
    TLU_RegisterFunction("SN_SetTerrainShowCenter", "int", "int,int,int", 0, SN_SetTerrainShowCenter);
    TLU_RegisterFunction("SN_SetIsShow3DCursor", "int", "int", 0, SN_SetIsShow3DCursor);
    TLU_RegisterFunction("SN_SetIsShowMinimap", "int", "int", 0, SN_SetIsShowMinimap);
    TLU_RegisterFunction("SN_SetAttackChaColor", "int", "int,int,int", 0, SN_SetAttackChaColor);
    TLU_RegisterFunction("CHA_SetClientAttr", "int", "int,int,float,float", 0, CHA_SetClientAttr);
    // The three range functions share the list "int,float,float". A name paired with the wrong one
    // of them would still fit its types, so name and function must be compared by eye.
    TLU_RegisterFunction("CameraRangeXY", "int", "int,float,float", 0, CameraRangeXY);
    TLU_RegisterFunction("CameraRangeZ", "int", "int,float,float", 0, CameraRangeZ);
    TLU_RegisterFunction("CameraRangeFOV", "int", "int,float,float", 0, CameraRangeFOV);
    TLU_RegisterFunction("CameraEnableRotate", "int", "int,int", 0, CameraEnableRotate);
    TLU_RegisterFunction("CameraShowSize", "int", "int,int,int", 0, CameraShowSize);

    // CH_
    TLU_RegisterFunction("CH_Create", "int", "int,int", 0, CH_Create);
    TLU_RegisterFunction("CH_SetPos", "int", "int,int,int", 0, CH_SetPos);
    TLU_RegisterFunction("CH_SetYaw", "int", "int,int", 0, CH_SetYaw);
    // Has the same list as CH_SetPos, so here too only the name and the function tell the lines
    // apart. Init starts loading scripts as soon as this method returns, so a new function has to
    // be registered before its end.
    TLU_RegisterFunction("CH_PlayPos", "int", "int,int,int", 0, CH_PlayPos);
}
