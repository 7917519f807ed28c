/*
 * Reads typed values out of Lua tables and words the errors for those that do not fit. The free
 * functions push a field, test its type, copy it and pop it again, and treat nil as a success that
 * leaves the value alone. GateEntry calls them, adds the check for required fields and turns a
 * false into a text naming the entry and the field.
 */
#include "tools/gate/GateLua.h"

#include <algorithm>

namespace gixgate {

// Needs lua_next's pair on the stack: the key at -2, its value at -1.
std::string EntryName(lua_State* L)
{
    // Only a text key is read with lua_tostring, which would turn a number
    // key into a string in place and confuse lua_next.
    if (lua_type(L, -2) == LUA_TSTRING)
        return std::string(".") + lua_tostring(L, -2);
    if (lua_type(L, -2) == LUA_TNUMBER)
        return "[" + std::to_string(static_cast<long long>(lua_tonumber(L, -2))) + "]";
    return " (a key that is not a text)";
}

bool ReadText(lua_State* L, const char* name, std::string& value)
{
    lua_getfield(L, -1, name);
    // The exact type is tested because lua_isstring would accept a number too. The text is copied
    // before the pop, after which Lua may free it.
    const bool ok = lua_isnil(L, -1) || lua_type(L, -1) == LUA_TSTRING;
    if (lua_type(L, -1) == LUA_TSTRING)
        value = lua_tostring(L, -1);
    lua_pop(L, 1);
    return ok;
}

bool ReadBool(lua_State* L, const char* name, bool& value)
{
    lua_getfield(L, -1, name);
    const bool ok = lua_isnil(L, -1) || lua_isboolean(L, -1);
    if (lua_isboolean(L, -1))
        value = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return ok;
}

bool IsWholeIn(lua_Number number, lua_Number low, lua_Number high)
{
    // The bounds must be tested before the cast, which is undefined for a number outside the
    // 64-bit range. 2.5 fails because it casts to 2, and NaN fails the first comparison.
    return number >= low && number <= high && number == static_cast<lua_Number>(static_cast<int64_t>(number));
}

bool ReadInts(lua_State* L, const char* name, std::vector<int32_t>& values)
{
    return ReadList(L, name, [&] {
        if (lua_type(L, -1) != LUA_TNUMBER || !IsWholeIn(lua_tonumber(L, -1), kIntMin, kIntMax))
            return false;
        // Numbers are appended, so whatever the caller's list already holds stays in front.
        values.push_back(static_cast<int32_t>(lua_tonumber(L, -1)));
        return true;
    });
}

bool GateEntry::Text(const char* field, std::string& value, bool required)
{
    // Absence is asked first because ReadText accepts nil, and a default already in `value` would
    // hide the missing field from the empty test.
    if ((required && _Absent(field)) || !ReadText(m_L, field, value) || (required && value.empty()))
        return Fail(field, required ? "a text that is not empty" : "a text");
    return true;
}

int CountKeys(lua_State* L)
{
    int keys = 0;
    lua_pushnil(L);
    // lua_next takes the key and pushes the next pair, so only the value is popped. At the end it
    // pushes nothing, which leaves the stack as it was.
    while (lua_next(L, -2) != 0) {
        ++keys;
        lua_pop(L, 1);
    }
    return keys;
}

bool GateEntry::Flag(const char* field, bool& value)
{
    return ReadBool(m_L, field, value) || Fail(field, "true or false");
}

bool GateEntry::Milliseconds(const char* field, uint32_t& value)
{
    return ReadInt(m_L, field, value, 0, kLongMax) ||
           Fail(field, "a whole number of milliseconds from 0 to " + _Number(kLongMax));
}

bool GateEntry::Wholes(const char* field, std::vector<int32_t>& values)
{
    return ReadInts(m_L, field, values) ||
           Fail(field, "a list of whole numbers from " + _Number(kIntMin) + " to " + _Number(kIntMax));
}

bool GateEntry::Texts(const char* field, std::vector<std::string>& values)
{
    // Gathered apart, so a bad entry leaves the caller's list as it was; an absent field empties
    // it.
    std::vector<std::string> read;
    const bool ok = ReadList(m_L, field, [&] {
        if (lua_type(m_L, -1) != LUA_TSTRING)
            return false;
        read.emplace_back(lua_tostring(m_L, -1));
        return true;
    });
    if (!ok)
        return Fail(field, "a list of texts");
    values = std::move(read);
    return true;
}

bool GateEntry::Word(const char* field, std::span<const char* const> words, size_t& index)
{
    std::string word;
    bool ok = ReadText(m_L, field, word);
    // An absent or empty word passes and leaves `index` at the caller's value. Among "delivery",
    // "errand", "hunt", "story" the word "hunt" gives 2.
    if (ok && !word.empty()) {
        const auto found = std::find(words.begin(), words.end(), word);
        ok = found != words.end();
        if (ok)
            index = static_cast<size_t>(found - words.begin());
    }
    if (ok)
        return true;
    std::string what = "one of";
    for (const char* each : words)
        what += std::string(" \"") + each + "\"";
    return Fail(field, what);
}

bool GateEntry::Fail(const char* field, const std::string& what)
{
    // Writes into the caller's string, for example "world.keeper.page.id must be a whole number
    // from 0 to 4294967295".
    m_error = m_where + "." + field + " must be " + what;
    return false;
}

bool GateEntry::Fail(const std::string& what)
{
    m_error = m_where + " must be " + what;
    return false;
}

bool GateEntry::_Absent(const char* field)
{
    lua_getfield(m_L, -1, field);
    const bool absent = lua_isnil(m_L, -1);
    lua_pop(m_L, 1);
    return absent;
}

// The cast makes 255 print as "255"; to_string on a floating-point number would add decimals.
std::string GateEntry::_Number(lua_Number number) { return std::to_string(static_cast<long long>(number)); }

} // namespace gixgate
