/*
 * Owns the one Lua state together with the C++ functions its scripts can call, and turns failures
 * into lines of text. TLU_Init makes the state, TLU_LoadState opens the libraries in it,
 * RegisterBinding then adds functions as globals, and TLU_LoadScript runs files that use them. A
 * registered function is a Lua closure over CallBinding whose upvalue points to a Binding kept in
 * the same static record as the state. Reports pass through TLU_WriteError to the error file, or
 * to stderr when no file is set or it does not open.
 */
#include "tulua/TuLua.h"

#include "platform/Path.h"
#include "tulua/TuLuaState.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <string>

namespace {

// The state and the bindings its closures point to; the bindings outlive
// the state, which is closed first.
struct ScriptState {
    std::vector<std::unique_ptr<tulua::Binding>> bindings;
    // Members are destroyed in reverse order of declaration, so this one must stay below
    // `bindings` for the state to close first at exit.
    std::unique_ptr<lua_State, void (*)(lua_State*)> lua{nullptr, lua_close};
};

ScriptState& State()
{
    static ScriptState s_state;
    return s_state;
}

std::string& ErrorFile()
{
    static std::string s_path;
    return s_path;
}

// Each error is one line, whatever line breaks its message holds.
void WriteErrorLine(std::string line)
{
    // Trailing breaks are cut before the inner ones become blanks: "a\nb\r\n" ends up as "a b".
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    const std::string& path = ErrorFile();
    // Opened for append and closed again for each line, so a line is already written out if the
    // program dies right after.
    FILE* file = path.empty() ? nullptr : platform::OpenFile(path, "ab");
    FILE* out = file ? file : stderr;
    std::fprintf(out, "%s\n", line.c_str());
    if (file)
        std::fclose(file);
}

// A registered function runs here: its arguments converted, its int result
// handed back. It never raises a script error.
int CallBinding(lua_State* state)
{
    auto* binding = static_cast<tulua::Binding*>(lua_touserdata(state, lua_upvalueindex(1)));
    int result = 0;
    // A std::exception stops here instead of unwinding through the interpreter's frames; `result`
    // keeps its 0 and the script goes on.
    try {
        result = binding->Call(tulua::ArgReader(state));
    } catch (const std::exception& e) {
        TLU_WriteError("registered function failed: %s; it answers 0", e.what());
    }
    lua_pushnumber(state, result);
    return 1;
}

std::string SignatureText(std::span<const tulua::Type> types)
{
    std::string text;
    for (tulua::Type type : types) {
        if (!text.empty())
            text += ",";
        text += tulua::TypeName(type);
    }
    return text;
}

bool SameTypes(std::span<const tulua::Type> a, const std::vector<tulua::Type>& b)
{
    // The four-iterator form also compares lengths, so a list that is merely a prefix of the other
    // does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void OpenLibrary(lua_State* state, lua_CFunction open, const char* name)
{
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

} // namespace

namespace tulua {

lua_State* CurrentState() { return State().lua.get(); }

std::string PopErrorMessage(lua_State* state)
{
    // An error value that is neither string nor number, such as a table, gives null here. The text
    // is copied before the pop, after which Lua may collect it.
    const char* text = lua_tostring(state, -1);
    std::string message = text ? text : "error without a message";
    lua_pop(state, 1);
    return message;
}

bool RegisterBinding(const char* name, const char* resultType, const char* paramTypes, int reserved,
                     std::span<const Type> signature, std::unique_ptr<Binding> binding)
{
    name = name ? name : "";
    lua_State* state = CurrentState();
    if (!state) {
        TLU_WriteError("%s: registered before the script state exists; refused", name);
        return false;
    }
    std::vector<Type> listed;
    if (!ParseTypeList(paramTypes ? paramTypes : "", kMaxParams, listed) || !SameTypes(signature, listed)) {
        TLU_WriteError("%s: parameter types \"%s\" do not fit the function (%s); refused", name,
                       paramTypes ? paramTypes : "", SignatureText(signature).c_str());
        return false;
    }
    std::vector<Type> result;
    // The limit of 1 refuses "int,int", and an empty text parses to an empty list that fails the
    // comparison.
    if (!ParseTypeList(resultType ? resultType : "", 1, result) || result != std::vector<Type>{Type::Int}) {
        TLU_WriteError("%s: result type \"%s\" is not int; refused", name, resultType ? resultType : "");
        return false;
    }
    if (reserved != 0)
        TLU_WriteError("%s: reserved value %d ignored", name, reserved);

    // The closure holds a bare pointer, so the binding has to stay in `bindings` as long as the
    // state lives. Registering a name again replaces the global but keeps the older binding, which
    // a script may still reach through a saved copy of the function.
    lua_pushlightuserdata(state, binding.get());
    lua_pushcclosure(state, CallBinding, 1);
    lua_setglobal(state, name);
    State().bindings.push_back(std::move(binding));
    return true;
}

} // namespace tulua

void* TLU_Init()
{
    ScriptState& s = State();
    s.lua.reset();
    s.bindings.clear();
    s.lua.reset(luaL_newstate());
    if (!s.lua)
        TLU_WriteError("script state not created: out of memory");
    return s.lua.get();
}

void TLU_LoadState(void* state)
{
    lua_State* lua = tulua::CurrentState();
    if (!lua || state != lua) {
        TLU_WriteError("TLU_LoadState: not the value of the last TLU_Init; libraries not opened");
        return;
    }
    OpenLibrary(lua, luaopen_base, "");
    OpenLibrary(lua, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(lua, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(lua, luaopen_math, LUA_MATHLIBNAME);
}

bool TLU_LoadScript(const char* path)
{
    path = path ? path : "";
    lua_State* state = tulua::CurrentState();
    if (!state) {
        TLU_WriteError("%s: no script state; not run", path);
        return false;
    }
    const std::string resolved = platform::ResolvePath(path);
    // Whichever of the two calls fails leaves one message on the stack, so a single
    // PopErrorMessage restores its height.
    if (luaL_loadfile(state, resolved.c_str()) != 0 || lua_pcall(state, 0, 0, 0) != 0) {
        TLU_WriteError("%s", tulua::PopErrorMessage(state).c_str());
        return false;
    }
    return true;
}

void TLU_SetErrorFile(const char* path)
{
    // The path is set before the file is tried; on failure it is cleared first, so that the report
    // itself goes to stderr.
    ErrorFile() = path ? path : "";
    if (!path)
        return;
    FILE* file = platform::OpenFile(path, "wb");
    if (!file) {
        ErrorFile().clear();
        TLU_WriteError("error file %s not created; errors go to the standard error stream", path);
        return;
    }
    std::fclose(file);
}

void TLU_WriteError(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 1023 characters, and the buffer is still terminated.
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    WriteErrorLine(line);
}
