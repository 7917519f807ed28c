/*
 * Calls global functions in the built-in Lua state and turns values between C++ and Lua.
 * LoadTableScript fetches the state into m_pLuaState, which both kinds of call then share.
 * _CallFunc walks the format string, pushes the arguments, checks the result pointers, runs the
 * function and stores the results; CallFuncStr does the same for one number and one text. A
 * StackKeeper in each call restores the stack height on every way out.
 */
#include "scene/CGameScript.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "scene/GameSDK.h"
#include "scene/GameSDKArgs.h"

#include <lua.hpp>

#include <cstring>

namespace {

enum LuaText {
    kTextCallFuncPrecision = 380,
    kTextCallFuncStrPrecision = 381,
    kTextNoFunction = 382,
    kTextNotText = 383,
};

// True when doubles keep their full precision. The floating-point unit of a
// 32-bit program can be left at a lower precision by a library; the x87 is
// not used for doubles here, so this only guards against a broken build.
bool HasFullPrecision()
{
    // Volatile keeps the compiler from working the sum out itself. With a 24-bit mantissa, values
    // near 1081000000 lie 128 apart, and 1081000000 / 128 = 8445312.5, so the product would be
    // rounded and the comparison fail.
    volatile double value = 1081000000.0;
    return value / 1000.0 * 1000.0 == 1081000000.0;
}

// Leaves the stack at the height it had when the call began, also on every
// failure.
class StackKeeper {
public:
    // The height is read here, so the object must be made before the first push of the call.
    explicit StackKeeper(lua_State* state) : m_state(state), m_top(lua_gettop(state)) {}
    ~StackKeeper() { lua_settop(m_state, m_top); }
    StackKeeper(const StackKeeper&) = delete;
    StackKeeper& operator=(const StackKeeper&) = delete;

private:
    lua_State* m_state;
    int m_top;
};

// Pushes one value, or nothing when it returns false. The kind must fit the letter; only f takes
// two kinds, as an integer turns into a number.
bool PushArgument(lua_State* state, char letter, const CallFuncValue& value)
{
    switch (letter) {
    case 'd':
        if (value.kind != CallFuncValue::Integer)
            return false;
        lua_pushnumber(state, static_cast<int32_t>(value.integer));
        return true;
    case 'u':
        if (value.kind != CallFuncValue::Integer)
            return false;
        // Pushed as a number, which holds the whole unsigned range: -1 arrives in the script as
        // 4294967295.
        lua_pushnumber(state, static_cast<uint32_t>(value.integer));
        return true;
    case 'f':
        if (value.kind == CallFuncValue::Number)
            lua_pushnumber(state, value.number);
        else if (value.kind == CallFuncValue::Integer)
            lua_pushnumber(state, static_cast<lua_Number>(value.integer));
        else
            return false;
        return true;
    case 's':
        if (value.kind != CallFuncValue::Text)
            return false;
        // A null text is pushed as an empty one, since lua_pushstring would push nil for it.
        lua_pushstring(state, value.text ? value.text : "");
        return true;
    default:
        return false;
    }
}

CallFuncValue::Kind ResultKind(char letter)
{
    switch (letter) {
    case 'd':
        return CallFuncValue::IntResult;
    case 'u':
        return CallFuncValue::UintResult;
    case 'f':
        return CallFuncValue::NumberResult;
    default:
        return CallFuncValue::TextResult;
    }
}

// strchr also finds the closing zero of "dufs", hence the second test.
bool IsResultLetter(char letter) { return std::strchr("dufs", letter) != nullptr && letter != '\0'; }

// The result pointers must match their letters before the script runs. A
// letter of no known kind is left to the storing step, which reports it.
bool ResultPointersFit(const char* letters, std::span<const CallFuncValue> values)
{
    size_t index = 0;
    for (const char* p = letters; *p && IsResultLetter(*p); ++p, ++index)
        if (index >= values.size() || values[index].kind != ResultKind(*p) || !values[index].result)
            return false;
    return true;
}

bool StoreResult(lua_State* state, int index, char letter, const CallFuncValue& value)
{
    switch (letter) {
    case 'd':
    case 'u':
    case 'f':
        // Checks the real type, so the string "5" is refused for d, u and f. The s case is wider:
        // lua_isstring also accepts numbers.
        if (lua_type(state, index) != LUA_TNUMBER)
            return false;
        if (letter == 'd')
            *static_cast<int*>(value.result) = static_cast<int32_t>(gamesdk::TruncateNumber(lua_tonumber(state, index)));
        else if (letter == 'u')
            *static_cast<uint32_t*>(value.result) = static_cast<uint32_t>(gamesdk::TruncateNumber(lua_tonumber(state, index)));
        else
            *static_cast<double*>(value.result) = lua_tonumber(state, index);
        return true;
    case 's': {
        if (!lua_isstring(state, index))
            return false;
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        // Copied with its length, so zero bytes inside the text survive and nothing points into
        // the Lua stack afterwards.
        static_cast<std::string*>(value.result)->assign(text, length);
        return true;
    }
    default:
        return false;
    }
}

const char* ResultErrorFormat(char letter)
{
    switch (letter) {
    case 'd':
        return "return value(d) is error, Func:%s, Fromat:%s\n";
    case 'u':
        return "return value(u) is error, Func:%s, Fromat:%s\n";
    case 'f':
        return "return value(f) is error, Func:%s, Fromat:%s\n";
    case 's':
        return "return value(s) is error, Func:%s, Fromat:%s\n";
    default:
        return "return value(?) is error, Func:%s, Fromat:%s\n";
    }
}

} // namespace

// Has to run before CallFunc and CallFuncStr, which find no state until then.
bool CGameScript::LoadTableScript(const char* path)
{
    m_pLuaState = GetGameSDKState();
    if (!m_pLuaState) {
        LG("luaerror", "LoadTableScript: no built-in Lua state; %s not run\n", path);
        return true;
    }
    GameSDKDoFile(m_pLuaState, path);
    return true;
}

bool CGameScript::_CallFunc(const char* name, const char* format, std::span<const CallFuncValue> values)
{
    name = name ? name : "";
    format = format ? format : "";
    if (!HasFullPrecision())
        LG("float", "%s\n", FormatMessageText(Text(kTextCallFuncPrecision), name, format).c_str());
    lua_State* L = m_pLuaState;
    if (!L) {
        LG("luaerror", "Func is Error, Func:%s, Fromat:%s\n", name, format);
        return false;
    }
    const StackKeeper keeper(L);
    lua_getglobal(L, name);
    if (!lua_isfunction(L, -1)) {
        LG("luaerror", "Func is Error, Func:%s, Fromat:%s\n", name, format);
        return false;
    }

    // For "ds-f" with three values the loop pushes two and stops at '-' with next at 2; the one
    // result letter then belongs to values[2]. Without a '-' the result list is empty.
    const char* p = format;
    size_t next = 0;
    for (; *p && *p != '-'; ++p) {
        if (!lua_checkstack(L, 1)) {
            LG("luaerror", "too many arguments, Func:%s, Fromat:%s\n", name, format);
            return false;
        }
        if (next >= values.size() || !PushArgument(L, *p, values[next])) {
            LG("luaerror", "Param Error, Func:%s, Fromat:%s\n", name, p + 1);
            return false;
        }
        ++next;
    }
    const int argumentCount = static_cast<int>(next);
    const char* results = *p == '-' ? p + 1 : p;
    const int resultCount = static_cast<int>(std::strlen(results));
    if (!ResultPointersFit(results, values.subspan(next))) {
        LG("luaerror", "Param Error, Func:%s, Fromat:%s\n", name, results);
        return false;
    }

    // lua_pcall removes the function and its arguments and leaves exactly resultCount values,
    // filling up with nil. A result the script did not return therefore fails as a wrong type
    // below.
    if (lua_pcall(L, argumentCount, resultCount, 0) != 0) {
        LG("luaerror", "Func call is error, Func:%s, Fromat:%s\n", name, results);
        return false;
    }
    for (int i = 0; i < resultCount; ++i) {
        const char letter = results[i];
        // The results lie on top of the stack, two of them at -2 and -1. ResultPointersFit has
        // checked the values up to the first unknown letter, and the loop leaves at that letter,
        // so next + i stays in range.
        const CallFuncValue* value = IsResultLetter(letter) ? &values[next + i] : nullptr;
        if (!value || !StoreResult(L, i - resultCount, letter, *value)) {
            LG("luaerror", ResultErrorFormat(letter), name, results + i + 1);
            return false;
        }
    }
    return true;
}

std::string CGameScript::CallFuncStr(const char* name, int number)
{
    name = name ? name : "";
    if (!HasFullPrecision())
        LG("float", "%s\n", FormatMessageText(Text(kTextCallFuncStrPrecision), name).c_str());
    lua_State* L = m_pLuaState;
    if (!L)
        return Text(kTextNoFunction);
    const StackKeeper keeper(L);
    const int base = lua_gettop(L);
    lua_getglobal(L, name);
    if (!lua_isfunction(L, -1))
        return Text(kTextNoFunction);
    lua_pushnumber(L, number);
    if (lua_pcall(L, 1, LUA_MULTRET, 0) != 0) {
        LG("lua_err", "DoString %s\n", name);
        return "lua_pcall error";
    }
    // The function may return any number of results, the last one on top. At the base height there
    // are none, and index -1 would read a value that belongs to the caller.
    if (lua_gettop(L) == base || !lua_isstring(L, -1)) {
        LG("error", "%s\n", FormatMessageText(Text(kTextNotText), name).c_str());
        return "";
    }
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // The string is built before keeper's destructor takes the Lua text off the stack.
    return std::string(text, length);
}
