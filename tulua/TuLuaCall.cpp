/*
 * Calls a script function by name and packs its results into one heap block for the caller.
 * CallScript parses both type texts, checks the arguments against the parameter types, pushes them
 * and runs the function in protected mode. ReadResult then copies each result off the Lua stack,
 * and BuildRecord lays the copies out as a record. Once the function lookup has begun, each way
 * out puts the stack back to its starting height. The caller owns the block until TLU_DllFree.
 */
#include "tulua/TuLua.h"

#include "tulua/TuLuaState.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace {

// A caller asks for a handful of results; the limit only keeps a broken
// type text from asking for a huge record.
constexpr size_t kMaxResults = 12;

// BuildRecord uses this size as the alignment too, so a type whose alignment differs from its size
// would need a second function.
size_t SizeOf(tulua::Type type)
{
    switch (type) {
    case tulua::Type::UChar:
        return 1;
    case tulua::Type::UShort:
        return 2;
    case tulua::Type::Int:
    case tulua::Type::Float:
        return 4;
    case tulua::Type::Text:
        return sizeof(char*);
    }
    return 0;
}

// Rounds up to the next multiple of `align`, which must not be 0: offset 5 at 4 gives 8 / 4 * 4 =
// 8, and offset 8 stays 8.
size_t AlignUp(size_t offset, size_t align) { return (offset + align - 1) / align * align; }

// Float takes integers as well, but the integer types refuse a floating-point argument rather than
// drop its fraction.
bool ArgFits(tulua::Type type, const tulua::Arg& arg)
{
    switch (type) {
    case tulua::Type::Float:
        return arg.kind != tulua::Arg::Text;
    case tulua::Type::Text:
        return arg.kind == tulua::Arg::Text;
    default:
        return arg.kind == tulua::Arg::Integer;
    }
}

void PushArg(lua_State* state, tulua::Type type, const tulua::Arg& arg)
{
    // Narrowing goes through unsigned types so that large values wrap: 0xFF000000 passed as "int"
    // reaches the script as -16777216, and 300 passed as "uchar" as 44.
    const auto wrapped = static_cast<uint64_t>(arg.integer);
    switch (type) {
    case tulua::Type::Int:
        lua_pushnumber(state, static_cast<int32_t>(static_cast<uint32_t>(wrapped)));
        break;
    case tulua::Type::UChar:
        lua_pushnumber(state, static_cast<uint8_t>(wrapped));
        break;
    case tulua::Type::UShort:
        lua_pushnumber(state, static_cast<uint16_t>(wrapped));
        break;
    case tulua::Type::Float:
        lua_pushnumber(state, tulua::NumberToFloat(arg.kind == tulua::Arg::Number
                                                       ? arg.number
                                                       : static_cast<double>(arg.integer)));
        break;
    case tulua::Type::Text:
        lua_pushstring(state, arg.text ? arg.text : "");
        break;
    }
}

// One result as the record stores it: a number, or a text (none for nil).
struct Result {
    double number = 0.0;
    std::optional<std::string> text;
};

bool ReadResult(lua_State* state, int index, tulua::Type type, Result& result)
{
    // A nil fits every type and leaves `result` at its defaults. lua_pcall pads missing results
    // with nil, so a function that returns too few values ends up here as well.
    const int kind = lua_type(state, index);
    if (kind == LUA_TNIL)
        return true;
    if (type == tulua::Type::Text) {
        if (kind != LUA_TSTRING && kind != LUA_TNUMBER)
            return false;
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        // Copied with its length, so zero bytes inside the text survive, and copied now because
        // the string may be collected once the stack is cut back.
        result.text.emplace(text, length);
        return true;
    }
    // Lua also counts a string that reads as a number, so "12" is accepted as 12.
    if (!lua_isnumber(state, index))
        return false;
    result.number = lua_tonumber(state, index);
    return true;
}

template <typename T>
void Put(std::byte* at, T value)
{
    std::memcpy(at, &value, sizeof(value));
}

// One block: the results at their natural offsets, then the texts they point to.
std::unique_ptr<std::byte[]> BuildRecord(const std::vector<tulua::Type>& types, const std::vector<Result>& results)
{
    // The first pass fixes the offsets, the second writes. For "uchar,int,ushort" the offsets are
    // 0, 4 and 8, `end` is 10 and `widest` is 4, so the texts start at 12.
    std::vector<size_t> offsets;
    size_t end = 0;
    size_t widest = 1;
    for (tulua::Type type : types) {
        const size_t size = SizeOf(type);
        offsets.push_back(AlignUp(end, size));
        end = offsets.back() + size;
        widest = std::max(widest, size);
    }
    size_t total = AlignUp(end, widest);
    for (const Result& r : results)
        total += r.text ? r.text->size() + 1 : 0;

    // An empty result list still gets a one-byte block, which the caller can tell from the null of
    // a failure.
    auto record = std::make_unique<std::byte[]>(std::max<size_t>(total, 1));
    size_t textAt = AlignUp(end, widest);
    for (size_t i = 0; i < types.size(); ++i) {
        std::byte* at = record.get() + offsets[i];
        const Result& r = results[i];
        switch (types[i]) {
        case tulua::Type::Int:
            Put(at, tulua::NumberToInt(r.number));
            break;
        case tulua::Type::UChar:
            Put(at, static_cast<uint8_t>(tulua::NumberToInt(r.number)));
            break;
        case tulua::Type::UShort:
            Put(at, static_cast<uint16_t>(tulua::NumberToInt(r.number)));
            break;
        case tulua::Type::Float:
            Put(at, tulua::NumberToFloat(r.number));
            break;
        case tulua::Type::Text: {
            char* text = nullptr;
            if (r.text) {
                // The pointer leads into the same block, so one release frees everything and the
                // texts must not be used after it.
                text = reinterpret_cast<char*>(record.get() + textAt);
                std::memcpy(text, r.text->c_str(), r.text->size() + 1);
                textAt += r.text->size() + 1;
            }
            Put(at, text);
            break;
        }
        }
    }
    return record;
}

} // namespace

namespace tulua {

void* CallScript(const char* name, const char* resultTypes, const char* paramTypes, std::span<const Arg> args)
{
    name = name ? name : "";
    lua_State* state = CurrentState();
    if (!state) {
        TLU_WriteError("%s: no script state; not called", name);
        return nullptr;
    }
    std::vector<Type> params;
    std::vector<Type> results;
    if (!ParseTypeList(paramTypes ? paramTypes : "", kMaxParams, params) ||
        !ParseTypeList(resultTypes ? resultTypes : "", kMaxResults, results)) {
        TLU_WriteError("%s: type texts \"%s\" and \"%s\" not understood; not called", name,
                       resultTypes ? resultTypes : "", paramTypes ? paramTypes : "");
        return nullptr;
    }
    // A wrong count keeps the loop from starting, so params[i] stays in range.
    bool fits = params.size() == args.size();
    for (size_t i = 0; fits && i < args.size(); ++i)
        fits = ArgFits(params[i], args[i]);
    if (!fits) {
        TLU_WriteError("%s: %zu arguments do not fit the types \"%s\"; not called", name, args.size(),
                       paramTypes ? paramTypes : "");
        return nullptr;
    }

    const int base = lua_gettop(state);
    // Covers the function, its arguments and its results; Lua does not grow the stack by itself
    // when C code pushes.
    if (!lua_checkstack(state, static_cast<int>(params.size() + results.size()) + 1)) {
        TLU_WriteError("%s: no stack room for the call; not called", name);
        return nullptr;
    }
    lua_getglobal(state, name);
    if (!lua_isfunction(state, -1)) {
        lua_settop(state, base);
        TLU_WriteError("%s: no such script function", name);
        return nullptr;
    }
    for (size_t i = 0; i < params.size(); ++i)
        PushArg(state, params[i], args[i]);
    // On failure the function and its arguments are already gone, replaced by one error message.
    if (lua_pcall(state, static_cast<int>(params.size()), static_cast<int>(results.size()), 0) != 0) {
        TLU_WriteError("%s", PopErrorMessage(state).c_str());
        lua_settop(state, base);
        return nullptr;
    }

    std::vector<Result> values(results.size());
    for (size_t i = 0; i < results.size(); ++i) {
        // The results take the place of the function, so the first one is at base + 1.
        if (!ReadResult(state, base + 1 + static_cast<int>(i), results[i], values[i])) {
            // Reported before the stack is cut back, because luaL_typename still reads the
            // offending slot.
            TLU_WriteError("%s: result %zu is a %s, not a %s; no record", name, i + 1,
                           luaL_typename(state, base + 1 + static_cast<int>(i)), TypeName(results[i]));
            lua_settop(state, base);
            return nullptr;
        }
    }
    lua_settop(state, base);
    return BuildRecord(results, values).release();
}

} // namespace tulua

void TLU_DllFree(void* record)
{
    // Takes the block back under the type BuildRecord allocated it with, so the matching array
    // delete runs on return.
    const std::unique_ptr<std::byte[]> owned(static_cast<std::byte*>(record));
}
