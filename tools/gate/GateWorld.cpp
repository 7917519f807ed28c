#include "tools/gate/GateWorld.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <map>
#include <memory>
#include <string>

namespace gixgate {
namespace {

struct LuaCloser {
    void operator()(lua_State* L) const { lua_close(L); }
};

// Reads gate[name] when present; false when it is there but not a number
// from 0 to 2^32 - 1.
bool ReadMs(lua_State* L, const char* name, uint32_t& value, std::string& error)
{
    lua_getfield(L, -1, name);
    bool ok = true;
    if (lua_isnumber(L, -1)) {
        const lua_Number number = lua_tonumber(L, -1);
        if (number >= 0 && number <= 4294967295.0)
            value = static_cast<uint32_t>(number);
        else
            ok = false;
    } else if (!lua_isnil(L, -1)) {
        ok = false;
    }
    if (!ok)
        error = std::string("gate.") + name + " must be a number of milliseconds";
    lua_pop(L, 1);
    return ok;
}

bool ReadFlag(lua_State* L, const char* name, bool& value, std::string& error)
{
    lua_getfield(L, -1, name);
    bool ok = true;
    if (lua_isboolean(L, -1))
        value = lua_toboolean(L, -1) != 0;
    else if (!lua_isnil(L, -1))
        ok = false;
    if (!ok)
        error = std::string("gate.") + name + " must be true or false";
    lua_pop(L, 1);
    return ok;
}

// Reads gate.accounts when present: a table of account names to passwords.
bool ReadAccounts(lua_State* L, std::map<std::string, std::string>& accounts, std::string& error)
{
    lua_getfield(L, -1, "accounts");
    bool ok = lua_isnil(L, -1) || lua_istable(L, -1);
    if (lua_istable(L, -1)) {
        std::map<std::string, std::string> read;
        lua_pushnil(L);
        while (ok && lua_next(L, -2) != 0) {
            // lua_tostring would turn a number key into a string in place
            // and confuse lua_next.
            ok = lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TSTRING;
            if (ok)
                read[lua_tostring(L, -2)] = lua_tostring(L, -1);
            lua_pop(L, ok ? 1 : 2);
        }
        if (ok)
            accounts = read;
    }
    if (!ok)
        error = "gate.accounts must map account names to password texts";
    lua_pop(L, 1);
    return ok;
}

} // namespace

bool LoadGateWorld(const std::string& path, GateOptions& options, std::string& error)
{
    std::unique_ptr<lua_State, LuaCloser> state(luaL_newstate());
    lua_State* L = state.get();
    if (!L) {
        error = "no memory for the world script";
        return false;
    }
    luaL_openlibs(L);
    if (luaL_loadfile(L, path.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "world script failed";
        return false;
    }
    lua_getglobal(L, "gate");
    if (lua_isnil(L, -1))
        return true;
    if (!lua_istable(L, -1)) {
        error = "gate must be a table";
        return false;
    }
    GateOptions read = options;
    if (!ReadMs(L, "keepalive_ms", read.keepAliveMs, error) || !ReadMs(L, "schedule_ms", read.scheduleMs, error) ||
        !ReadFlag(L, "challenge", read.sendChallenge, error) || !ReadAccounts(L, read.accounts, error))
        return false;
    options = read;
    return true;
}

} // namespace gixgate
