#pragma once
// Reading the world script's tables: the steps every reader of world.lua
// shares. Each works on the table on top of the Lua stack and leaves the
// stack as it found it.
extern "C" {
#include <lua.h>
}

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace gixgate {

// The bounds of the whole numbers the fields take, by the width of what
// holds them.
inline constexpr lua_Number kByteMax = 255;
inline constexpr lua_Number kSignedShortMax = 32767;
inline constexpr lua_Number kShortMax = 65535;
inline constexpr lua_Number kIntMin = -2147483648.0;
inline constexpr lua_Number kIntMax = 2147483647.0;
inline constexpr lua_Number kLongMax = 4294967295.0;
// The largest whole number a Lua number holds exactly.
inline constexpr lua_Number kWholeMax = 9007199254740992.0;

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

// The list on top of the stack, each entry read on the top of the stack
// until one fails; nil is an empty list. A table with keys besides its
// entries 1 to n (a name for a key, a gap) is no list.
template <class ReadEntry>
bool ReadListOnTop(lua_State* L, ReadEntry readEntry)
{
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
    return ok;
}

// The same for the field's list; an absent field is an empty list.
template <class ReadEntry>
bool ReadList(lua_State* L, const char* name, ReadEntry readEntry)
{
    lua_getfield(L, -1, name);
    const bool ok = ReadListOnTop(L, readEntry);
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
    // A time of the gate's, from 0 to the largest 32-bit tick.
    bool Milliseconds(const char* field, uint32_t& value);
    // A list of whole 32-bit numbers.
    bool Wholes(const char* field, std::vector<int32_t>& values);
    // A list of texts.
    bool Texts(const char* field, std::vector<std::string>& values);
    // The field is one of the words; `index` is its place among them.
    bool Word(const char* field, std::span<const char* const> words, size_t& index);
    // Names the field and what it must be; always false.
    bool Fail(const char* field, const std::string& what);
    // Names the entry itself and what it must be; always false.
    bool Fail(const std::string& what);
    const std::string& Where() const { return m_where; }

private:
    bool _Absent(const char* field);
    static std::string _Number(lua_Number number);

    lua_State* m_L;
    std::string m_where;
    std::string& m_error;
};

// The entries of the list on top of the stack, which `where` names, each a
// table read by readEntry(entry, read) with `entry` naming it
// ("world.people[3]"); the first entry that fails names itself in the
// error. Nil is an empty list. The entries are replaced only when every
// one is read.
template <class Entry, class ReadEntry>
bool ReadEntriesOnTop(lua_State* L, const std::string& where, std::vector<Entry>& entries, std::string& error,
                      ReadEntry readEntry)
{
    std::vector<Entry> read;
    int index = 0;
    const bool ok = ReadListOnTop(L, [&] {
        GateEntry entry(L, where + "[" + std::to_string(++index) + "]", error);
        Entry each{};
        if (!lua_istable(L, -1))
            return entry.Fail("a table");
        if (!readEntry(entry, each))
            return false;
        read.push_back(std::move(each));
        return true;
    });
    if (!ok && error.empty())
        error = where + " must be a list";
    if (ok)
        entries = std::move(read);
    return ok;
}

// The same for the list in the field `name` of the table that `where`
// names.
template <class Entry, class ReadEntry>
bool ReadEntries(lua_State* L, const char* name, const std::string& where, std::vector<Entry>& entries,
                 std::string& error, ReadEntry readEntry)
{
    lua_getfield(L, -1, name);
    const bool ok = ReadEntriesOnTop(L, where + "." + name, entries, error, readEntry);
    lua_pop(L, 1);
    return ok;
}

// Runs read(entry) on the table in the field `name` of the table on top,
// with `entry` naming it (`where`.name); an absent section reads nothing.
template <class Read>
bool ReadSection(lua_State* L, const char* name, const std::string& where, std::string& error, Read read)
{
    lua_getfield(L, -1, name);
    const std::string named = where + "." + name;
    bool ok = lua_isnil(L, -1);
    if (lua_istable(L, -1)) {
        GateEntry entry(L, named, error);
        ok = read(entry);
    } else if (!ok) {
        error = named + " must be a table";
    }
    lua_pop(L, 1);
    return ok;
}

// The entries of the field `name`, a table of names to entries, each read
// by readEntry(entry, read) with its value, of any kind, on top of the
// stack and `entry` naming it ("gate.accounts.sailor"); the first entry
// that fails names itself in the error. An absent field keeps the entries;
// a table replaces them only when every entry is read.
template <class Entry, class ReadEntry>
bool ReadNamed(lua_State* L, const char* name, const std::string& where, std::map<std::string, Entry>& entries,
               std::string& error, ReadEntry readEntry)
{
    const std::string table = where + "." + name;
    lua_getfield(L, -1, name);
    bool ok = lua_isnil(L, -1) || lua_istable(L, -1);
    if (!ok)
        error = table + " must be a table of names to entries";
    if (ok && lua_istable(L, -1)) {
        std::map<std::string, Entry> read;
        lua_pushnil(L);
        while (ok && lua_next(L, -2) != 0) {
            GateEntry entry(L, table + EntryName(L), error);
            Entry each{};
            ok = lua_type(L, -2) == LUA_TSTRING ? readEntry(entry, each) : entry.Fail("under a name");
            if (ok)
                read[lua_tostring(L, -2)] = std::move(each);
            // A failure leaves lua_next's key on the stack as well.
            lua_pop(L, ok ? 1 : 2);
        }
        if (ok)
            entries = std::move(read);
    }
    lua_pop(L, 1);
    return ok;
}

} // namespace gixgate
