/*
 * Checks the arguments of script calls and converts between Lua values and program values. ArgsAre
 * compares the stack with a string of kind letters, and the Refuse functions log a message and
 * return 0, so a caller can return their result directly. Object arguments go through LiveObject,
 * which looks the address up in the handle table before a typed cast. Numbers go through
 * TruncateNumber before they are narrowed.
 */
#include "scene/GameSDKArgs.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "scene/CGameScene.h"
#include "world/CCharacter.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <limits>

namespace gamesdk {
namespace {

constexpr int kTextBadArgs = 183;
constexpr int kTextNoScene = 184;

void LogCheck(int textId, const char* name)
{
    // The log shows the C++ name: "Rand" appears as "lua_Rand".
    const std::string logName = std::string("lua_") + name;
    LG("lua", "%s\n", FormatMessageText(Text(textId), logName).c_str());
}

// The live object the pointer names, or null.
CScript* LiveObject(lua_State* L, int index)
{
    const void* pointer = lua_touserdata(L, index);
    if (!pointer)
        return nullptr;
    // Only addresses are compared; the script's pointer is never dereferenced, and the table's own
    // pointer is what comes back.
    for (uint32_t handle = 0; handle < CScript::GetCount(); ++handle) {
        CScript* object = CScript::GetScriptObj(handle);
        if (object == pointer)
            return object;
    }
    return nullptr;
}

bool ArgIs(lua_State* L, int index, char kind)
{
    switch (kind) {
    case 'o':
        return lua_islightuserdata(L, index);
    case 'n':
        // lua_isnumber also accepts a string that reads as a number, so "12" passes as 'n'.
        return lua_isnumber(L, index) != 0;
    case 's':
        return lua_isstring(L, index) != 0;
    default:
        return false;
    }
}

} // namespace

bool ArgsAre(lua_State* L, const char* kinds)
{
    const int count = static_cast<int>(std::strlen(kinds));
    if (lua_gettop(L) != count)
        return false;
    for (int i = 0; i < count; ++i)
        if (!ArgIs(L, i + 1, kinds[i]))
            return false;
    return true;
}

int RefuseArgs(const char* name)
{
    LogCheck(kTextBadArgs, name);
    return 0;
}

int RefuseNoScene(const char* name)
{
    LogCheck(kTextNoScene, name);
    return 0;
}

// A dynamic_cast of null is null, so a dead object and one of another type look the same to the
// caller.
CGameScene* SceneArg(lua_State* L, int index) { return dynamic_cast<CGameScene*>(LiveObject(L, index)); }

CSceneNode* NodeArg(lua_State* L, int index) { return dynamic_cast<CSceneNode*>(LiveObject(L, index)); }

CCharacter* ChaArg(lua_State* L, int index) { return dynamic_cast<CCharacter*>(LiveObject(L, index)); }

int64_t TruncateNumber(double number)
{
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // NaN fails every ordered comparison and would otherwise reach the cast, which is undefined
    // for it.
    if (std::isnan(number))
        return 0;
    // The largest int64_t has no exact double, so the test is against 2^63 itself, with >= to
    // exclude it.
    if (number >= kLimit)
        return std::numeric_limits<int64_t>::max();
    if (number <= -kLimit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(number);
}

// Only the low 32 bits survive: 4294967297 reads as 1, and 1e300, first held at the 64-bit
// maximum, reads as -1.
int IntArg(lua_State* L, int index) { return static_cast<int32_t>(TruncateNumber(lua_tonumber(L, index))); }

int PushObject(lua_State* L, CScript* object)
{
    // The address stored is that of the CScript base, which is what LiveObject compares with.
    // Pushing a derived pointer directly could store another address.
    lua_pushlightuserdata(L, object);
    return 1;
}

std::string ToText(lua_State* L, int index)
{
    lua_getglobal(L, "tostring");
    // The index must be counted from the bottom: with tostring already pushed, a negative one
    // would name a different value.
    lua_pushvalue(L, index);
    if (lua_pcall(L, 1, 1, 0) != 0 || !lua_isstring(L, -1)) {
        lua_pop(L, 1);
        return luaL_typename(L, index);
    }
    size_t length = 0;
    // Taking the length keeps embedded zero bytes, and the copy is made before the pop, after
    // which Lua may free the text.
    const char* text = lua_tolstring(L, -1, &length);
    std::string result(text, length);
    lua_pop(L, 1);
    return result;
}

} // namespace gamesdk
