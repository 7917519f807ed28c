#pragma once
// The functions of the built-in Lua state, registered as globals of the same
// names without "lua_" (InitGameSDK). Each checks its arguments first: wrong
// ones leave the check message on channel "lua" and no result. Objects are
// light userdata (GameSDKArgs.h); a null object does nothing and answers
// nothing.
struct lua_State;

int lua_sysAddHelpString(lua_State* L);

// [util]
int lua_MsgBox(lua_State* L);
int lua_GetTickCount(lua_State* L);
int lua_Rand(lua_State* L);
int lua_LG(lua_State* L);
int lua_SysInfo(lua_State* L);

// [app]
int lua_appGetCurScene(lua_State* L);
int lua_appSetCaption(lua_State* L);
int lua_appPlaySound(lua_State* L);
int lua_appUpdateRender(lua_State* L);

// [scene]
int lua_sceAddObj(lua_State* L);
int lua_sceRemoveObj(lua_State* L);
int lua_sceGetObj(lua_State* L);
int lua_sceSetMainCha(lua_State* L);
int lua_sceGetMainCha(lua_State* L);
int lua_sceGetHoverCha(lua_State* L);
int lua_sceEnableDefaultMouse(lua_State* L);

// [object]
int lua_objSetPos(lua_State* L);
int lua_objGetPos(lua_State* L);
int lua_objSetFaceAngle(lua_State* L);
int lua_objGetFaceAngle(lua_State* L);
int lua_objSetAttr(lua_State* L);
int lua_objGetAttr(lua_State* L);
int lua_objIsValid(lua_State* L);
int lua_objGetID(lua_State* L);
int lua_chaMoveTo(lua_State* L);
int lua_chaSay(lua_State* L);
int lua_chaChangePart(lua_State* L);
int lua_chaPlayPose(lua_State* L);
int lua_chaStop(lua_State* L);

// [camera]
int lua_camGetCenter(lua_State* L);
int lua_camSetCenter(lua_State* L);
int lua_camFollow(lua_State* L);
int lua_camMoveForward(lua_State* L);
int lua_camMoveLeft(lua_State* L);
int lua_camMoveUp(lua_State* L);
int lua_camSetAngle(lua_State* L);

// [input]
int lua_IsKeyDown(lua_State* L);

// [UI]
int lua_uiHideAll(lua_State* L);
