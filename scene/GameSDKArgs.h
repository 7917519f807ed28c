#pragma once
// What the functions of the built-in Lua state share: the argument checks
// with their log lines, and program objects crossing into Lua as light
// userdata. A pointer a script hands back counts only while it names a live
// scene or scene node of the handle table; anything else reads as no object,
// so a stale or made-up pointer is never followed.
#include <cstdint>
#include <string>

struct lua_State;
class CCharacter;
class CGameScene;
class CSceneNode;
class CScript;

namespace gamesdk {

// Whether the call has exactly these arguments: 'o' an object (a light
// userdata, null included), 'n' a number, 's' a string (or a number).
bool ArgsAre(lua_State* L, const char* kinds);

// The check message of a function ("lua_" + its name) on channel "lua".
// Both answer 0: the function returns no result.
int RefuseArgs(const char* name);
int RefuseNoScene(const char* name);

CGameScene* SceneArg(lua_State* L, int index);
CSceneNode* NodeArg(lua_State* L, int index);
CCharacter* ChaArg(lua_State* L, int index);
// Pushes the object (null too) and answers 1, the number of results.
int PushObject(lua_State* L, CScript* object);

// A script number truncated toward zero through a 64-bit integer: values
// beyond its range are held at its ends, NaN reads 0.
int64_t TruncateNumber(double number);
// The argument so truncated, kept as 32 bits.
int IntArg(lua_State* L, int index);

// The value as Lua's tostring writes it ("nil", "true", "12", ...).
std::string ToText(lua_State* L, int index);

} // namespace gamesdk
