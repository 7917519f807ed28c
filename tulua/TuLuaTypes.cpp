/*
 * Converts type texts and script numbers into the program's value types. One name table serves
 * parsing and error texts, while the two number conversions serve both the arguments of registered
 * functions and the results of script calls, so both wrap alike.
 */
#include "tulua/TuLuaState.h"

#include "platform/GbkText.h"

#include <cfloat>
#include <cmath>

namespace tulua {
namespace {

constexpr struct {
    std::string_view name;
    Type type;
} kTypeNames[] = {
    {"int", Type::Int}, {"float", Type::Float}, {"char*", Type::Text}, {"uchar", Type::UChar}, {"ushort", Type::UShort},
};

bool TypeFromName(std::string_view name, Type& type)
{
    for (const auto& entry : kTypeNames)
        if (entry.name == name) {
            type = entry.type;
            return true;
        }
    return false;
}

} // namespace

bool ParseTypeList(std::string_view text, size_t limit, std::vector<Type>& types)
{
    types.clear();
    // A blank text is a valid empty list, the form for a function without parameters.
    if (platform::TrimBlanks(text).empty())
        return true;
    while (true) {
        const size_t comma = text.find(',');
        Type type;
        // The limit is tested before adding, so exactly `limit` entries pass. A trailing comma, as
        // in "int,", leaves an empty entry that fails the lookup.
        if (types.size() == limit || !TypeFromName(platform::TrimBlanks(text.substr(0, comma)), type))
            return false;
        types.push_back(type);
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

const char* TypeName(Type type)
{
    for (const auto& entry : kTypeNames)
        if (entry.type == type)
            return entry.name.data();
    return "?";
}

int32_t NumberToInt(double value)
{
    // 2^63: the first double beyond the 64-bit range.
    constexpr double kLimit = 9223372036854775808.0;
    // Written as a negation so that NaN, which fails both comparisons, also gives 0.
    if (!(value > -kLimit && value < kLimit))
        return 0;
    // The unsigned steps keep the low 32 bits: 4294967297 becomes 1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value))));
}

float NumberToFloat(double value)
{
    // NaN passes both tests and stays NaN.
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

int ArgReader::Int(int index) const { return NumberToInt(lua_tonumber(m_state, index)); }

float ArgReader::Float(int index) const { return NumberToFloat(lua_tonumber(m_state, index)); }

const char* ArgReader::Text(int index) const
{
    const int type = lua_type(m_state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return "";
    return lua_tostring(m_state, index);
}

} // namespace tulua
