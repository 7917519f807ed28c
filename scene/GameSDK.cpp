/*
 * Owns the built-in Lua state and the help list, both function-local statics reached through
 * State() and HelpList(). InitGameSDK fills them by walking kGroups: for each group it registers
 * the functions as globals, lists their names and then runs the group's helper script. Scripts
 * append to the same list through sysAddHelpString while they run. Script errors end in
 * GameSDKDoFile, which reports them and leaves the state usable. The two getters create nothing,
 * so before InitGameSDK they yield null and an empty list.
 */
#include "scene/GameSDK.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "platform/Path.h"
#include "scene/GameSDKFunctions.h"
#include "tulua/TuLua.h"

#include <lua.hpp>

#include <initializer_list>
#include <memory>

namespace {

constexpr int kTextInitGameSDK = 182;

// Lua allocates the state itself, so it must be released with lua_close, not delete; closing also
// runs the finalizers still pending.
struct LuaCloser {
    void operator()(lua_State* state) const { lua_close(state); }
};

// Closed when the process ends, so that nothing of it is left behind.
std::unique_ptr<lua_State, LuaCloser>& State()
{
    static std::unique_ptr<lua_State, LuaCloser> s_state;
    return s_state;
}

std::vector<std::string>& HelpList()
{
    static std::vector<std::string> s_list;
    return s_list;
}

// The io library needs its own environment, so each library is opened
// through a call rather than directly.
void OpenLibrary(lua_State* state, lua_CFunction open, const char* name)
{
    // The name is the opener's only argument. lua_call takes function and argument off the stack
    // and keeps no result, so the stack ends as it began.
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

void OpenLibraries(lua_State* state)
{
    OpenLibrary(state, luaopen_base, "");
    OpenLibrary(state, luaopen_io, LUA_IOLIBNAME);
    OpenLibrary(state, luaopen_os, LUA_OSLIBNAME);
    OpenLibrary(state, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(state, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(state, luaopen_math, LUA_MATHLIBNAME);
}

struct GameSDKFunction {
    const char* name;
    lua_CFunction function;
};

// The initializer_list only refers to its elements. They live as long as kGroups because that
// table has static storage; a copy of a group built at run time would outlive them.
struct GameSDKGroup {
    const char* heading;
    std::initializer_list<GameSDKFunction> functions;
    const char* script;  // run after the group's registration; null for none
};

// The help list shows the groups in this order, each function by its name.
const GameSDKGroup kGroups[] = {
    {"[util]",
     {{"MsgBox", lua_MsgBox},
      {"GetTickCount", lua_GetTickCount},
      {"Rand", lua_Rand},
      {"LG", lua_LG},
      {"SysInfo", lua_SysInfo}},
     "scripts/gamesdk/util.lua"},
    {"[app]",
     {{"appGetCurScene", lua_appGetCurScene},
      {"appSetCaption", lua_appSetCaption},
      {"appPlaySound", lua_appPlaySound},
      {"appUpdateRender", lua_appUpdateRender}},
     "scripts/gamesdk/app.lua"},
    {"[scene]",
     {{"sceAddObj", lua_sceAddObj},
      {"sceRemoveObj", lua_sceRemoveObj},
      {"sceGetObj", lua_sceGetObj},
      {"sceSetMainCha", lua_sceSetMainCha},
      {"sceGetMainCha", lua_sceGetMainCha},
      {"sceGetHoverCha", lua_sceGetHoverCha},
      {"sceEnableDefaultMouse", lua_sceEnableDefaultMouse}},
     "scripts/gamesdk/scene.lua"},
    {"[object]",
     {{"objSetPos", lua_objSetPos},
      {"objGetPos", lua_objGetPos},
      {"objSetFaceAngle", lua_objSetFaceAngle},
      {"objGetFaceAngle", lua_objGetFaceAngle},
      {"objSetAttr", lua_objSetAttr},
      {"objGetAttr", lua_objGetAttr},
      {"objIsValid", lua_objIsValid},
      {"objGetID", lua_objGetID},
      {"chaMoveTo", lua_chaMoveTo},
      {"chaSay", lua_chaSay},
      {"chaChangePart", lua_chaChangePart},
      {"chaPlayPose", lua_chaPlayPose},
      {"chaStop", lua_chaStop}},
     "scripts/gamesdk/object.lua"},
    {"[camera]",
     {{"camGetCenter", lua_camGetCenter},
      {"camSetCenter", lua_camSetCenter},
      {"camFollow", lua_camFollow},
      {"camMoveForward", lua_camMoveForward},
      {"camMoveLeft", lua_camMoveLeft},
      {"camMoveUp", lua_camMoveUp},
      {"camSetAngle", lua_camSetAngle}},
     nullptr},
    {"[input]", {{"IsKeyDown", lua_IsKeyDown}}, "scripts/gamesdk/input.lua"},
    {"[UI]", {{"uiHideAll", lua_uiHideAll}}, nullptr},
};

} // namespace

int lua_sysAddHelpString(lua_State* L)
{
    const char* text = lua_tostring(L, 1);
    // lua_tostring gives null for anything but a string or number, and a std::string must not be
    // built from null; such a call adds an empty line.
    HelpList().emplace_back(text ? text : "");
    return 0;
}

void InitGameSDK()
{
    LG("init", "%s\n", g_StringSet.GetString(kTextInitGameSDK));
    // The old state goes before the list is cleared, so whatever its finalizers still add is wiped
    // too, and two states never exist side by side.
    State().reset();
    HelpList().clear();
    State().reset(luaL_newstate());
    if (!State()) {
        LG("init", "built-in Lua state not created: out of memory\n");
        return;
    }
    lua_State* L = State().get();
    OpenLibraries(L);
    // Registered ahead of the groups because their helper scripts may call it as soon as they run.
    lua_register(L, "sysAddHelpString", lua_sysAddHelpString);
    for (const GameSDKGroup& group : kGroups) {
        HelpList().emplace_back(group.heading);
        for (const GameSDKFunction& f : group.functions) {
            lua_register(L, f.name, f.function);
            HelpList().emplace_back(f.name);
        }
        // The script can use its own group and the earlier ones, but at load time the globals of
        // later groups are still nil. A failed script does not stop the loop. What it adds to the
        // help list lands before the separator: "[input]", "IsKeyDown", its additions, "\r".
        if (group.script)
            GameSDKDoFile(L, group.script);
        HelpList().emplace_back("\r");
    }
}

lua_State* GetGameSDKState() { return State().get(); }

const std::vector<std::string>& GetGameSDKHelpList() { return HelpList(); }

bool GameSDKDoFile(lua_State* state, const char* path)
{
    // A null path becomes an empty one, since std::string cannot take null.
    const std::string resolved = platform::ResolvePath(path ? path : "");
    if (luaL_loadfile(state, resolved.c_str()) == 0 && lua_pcall(state, 0, 0, 0) == 0)
        return true;
    // Whether loading or running failed, exactly one error value is on the stack. It can be a
    // table or nil, which has no text, hence the fallback. The text belongs to Lua, so it is
    // written out before the pop.
    const char* message = lua_tostring(state, -1);
    TLU_WriteError("%s", message ? message : "script error without a message");
    lua_pop(state, 1);
    return false;
}
