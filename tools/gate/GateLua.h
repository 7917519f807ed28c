#pragma once
// Reading the world script's tables: the steps every reader of world.lua
// shares. Each works on the table on top of the Lua stack and leaves the
// stack as it found it.
extern "C" {
#include <lua.h>
}

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace gixgate {

// The key under the value on top of the stack (lua_next's pair), as an
// error line names the entry: ".sailor", or "[3]" for a key that is not a
// text.
std::string EntryName(lua_State* L);

// Reads t[name] of the table on top when present: a text.
bool ReadText(lua_State* L, const char* name, std::string& value);
// Reads t[name] when present: true or false.
bool ReadBool(lua_State* L, const char* name, bool& value);

bool IsWholeIn(lua_Number number, lua_Number low, lua_Number high);

// Reads t[name] when present: a whole number within the bounds.
template <class Int>
bool ReadInt(lua_State* L, const char* name, Int& value, lua_Number low, lua_Number high)
{
    lua_getfield(L, -1, name);
    bool ok = lua_isnil(L, -1);
    if (lua_type(L, -1) == LUA_TNUMBER) {
        const lua_Number number = lua_tonumber(L, -1);
        ok = IsWholeIn(number, low, high);
        if (ok)
            value = static_cast<Int>(number);
    }
    lua_pop(L, 1);
    return ok;
}

// The number of keys of the table on top of the stack.
int CountKeys(lua_State* L);

// The field's list, each entry read on the top of the stack until one
// fails; an absent field is an empty list. A table with keys besides its
// entries 1 to n (a name for a key, a gap) is no list.
template <class ReadEntry>
bool ReadList(lua_State* L, const char* name, ReadEntry readEntry)
{
    lua_getfield(L, -1, name);
    bool ok = lua_isnil(L, -1) || lua_istable(L, -1);
    int entries = 0;
    for (int i = 1; ok && lua_istable(L, -1); ++i) {
        lua_rawgeti(L, -1, i);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        ok = readEntry();
        entries = i;
        lua_pop(L, 1);
    }
    if (ok && lua_istable(L, -1))
        ok = CountKeys(L) == entries;
    lua_pop(L, 1);
    return ok;
}

// A list of whole 32-bit numbers, or nothing.
bool ReadInts(lua_State* L, const char* name, std::vector<int32_t>& values);

// The fields of one entry, the table on top of the stack, each read with
// an error that names the entry and the field ("world.people[3].level must
// be a whole number from 1 to 65535"). A required field may not be left
// out; an absent optional one keeps its value.
class GateEntry {
public:
    GateEntry(lua_State* L, std::string where, std::string& error) : m_L(L), m_where(std::move(where)), m_error(error) {}

    bool Text(const char* field, std::string& value, bool required = false);
    bool Flag(const char* field, bool& value);
    template <class Int>
    bool Whole(const char* field, Int& value, lua_Number low, lua_Number high, bool required = false)
    {
        if ((required && _Absent(field)) || !ReadInt(m_L, field, value, low, high))
            return Fail(field, "a whole number from " + _Number(low) + " to " + _Number(high));
        return true;
    }
    // The field is one of the words; `index` is its place among them.
    bool Word(const char* field, std::span<const char* const> words, size_t& index);
    // Names the field and what it must be; always false.
    bool Fail(const char* field, const std::string& what);
    const std::string& Where() const { return m_where; }

private:
    bool _Absent(const char* field);
    static std::string _Number(lua_Number number);

    lua_State* m_L;
    std::string m_where;
    std::string& m_error;
};

} // namespace gixgate
