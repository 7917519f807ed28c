#include "scene/GameSDK.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "platform/Path.h"
#include "tulua/TuLua.h"

#include <lua.hpp>

#include <memory>

namespace {

constexpr int kTextInitGameSDK = 182;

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

} // namespace

void InitGameSDK()
{
    LG("init", "%s\n", g_StringSet.GetString(kTextInitGameSDK));
    State().reset();
    HelpList().clear();
    State().reset(luaL_newstate());
    if (!State()) {
        LG("init", "built-in Lua state not created: out of memory\n");
        return;
    }
    lua_State* L = State().get();
    OpenLibraries(L);
}

lua_State* GetGameSDKState() { return State().get(); }

const std::vector<std::string>& GetGameSDKHelpList() { return HelpList(); }

bool GameSDKDoFile(lua_State* state, const char* path)
{
    const std::string resolved = platform::ResolvePath(path ? path : "");
    if (luaL_loadfile(state, resolved.c_str()) == 0 && lua_pcall(state, 0, 0, 0) == 0)
        return true;
    const char* message = lua_tostring(state, -1);
    TLU_WriteError("%s", message ? message : "script error without a message");
    lua_pop(state, 1);
    return false;
}
