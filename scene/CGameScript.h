#pragma once
// The start and the end of the script layer: the handle table, the script
// library with every function the scripts may call, and the start-up
// scripts. Beside it, the calls into the built-in Lua state (GameSDK.h) that
// answer the game-rule questions of the item windows and the console. A
// member of the application object; main thread only.
#include "scene/CallFuncValue.h"

#include <array>
#include <span>
#include <string>

struct lua_State;

class CGameScript {
public:
    CGameScript() = default;
    ~CGameScript();
    CGameScript(const CGameScript&) = delete;
    CGameScript& operator=(const CGameScript&) = delete;

    // False when the handle table cannot start; a missing or broken start-up
    // script is only reported in "lua_err.txt".
    bool Init();
    bool Exit();

    // Takes the built-in state as the one CallFunc and CallFuncStr use and
    // runs the game-rule script in it. True also when the script fails (its
    // error is in "lua_err.txt"); false only without a built-in state.
    bool LoadTableScript(const char* path);

    // Calls the global script function `name`. The format names the values:
    // argument letters, then '-' and result letters, one per value: d a
    // 32-bit signed integer, u a 32-bit unsigned one, f a double, s a text.
    // The arguments follow the format by value, then one pointer per result
    // letter (int*, uint32_t*, double*, std::string*). Script numbers are
    // truncated toward zero for d and u (u keeps the low 32 bits of the
    // 64-bit value); a number becomes a text as Lua writes it. False, with a
    // "luaerror" line, when the function is missing, the values do not fit
    // the format, the call fails or a result has the wrong type (results
    // stored before it stay stored). The Lua stack is left as it was found.
    template <typename... Values>
    bool CallFunc(const char* name, const char* format, Values... values)
    {
        const std::array<CallFuncValue, sizeof...(Values)> list = {MakeCallFuncValue(values)...};
        return _CallFunc(name, format, list);
    }

    // Calls `name` with one number and gives its last result as a text. A
    // missing function gives a fixed message text, a failing call
    // "lua_pcall error", a result that is no text or number an empty text.
    std::string CallFuncStr(const char* name, int number);

private:
    static void _RegisterFunctions();
    bool _CallFunc(const char* name, const char* format, std::span<const CallFuncValue> values);

    lua_State* m_pLuaState = nullptr;
};
