#pragma once
// Formatting a message-table text with arguments. The table is data from
// outside the program, so its texts are used as printf formats only after a
// check: FormatMessageText formats a text only when its conversions match the
// given arguments in number and kind, and otherwise logs the mismatch and
// returns the text unformatted. A text shown without arguments needs no
// formatting at all: pass it as the argument of a "%s".
//
//   std::string caption = FormatMessageText(g_StringSet.GetString(77), version / 100.0, blanks);
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

enum class FormatArgKind : uint8_t { kInt, kLong, kDouble, kText };

// Whether the conversions of the text are exactly these kinds in this order.
// "%%" converts nothing. Integer conversions take kInt without a length
// modifier or with h or hh, kLong with l, ll, j, z or t; floating conversions
// take kDouble; %s takes kText. Everything else ("*" widths, positional
// arguments, %n, %p, %m, wide or long double conversions) never matches.
bool FormatConversionsMatch(const char* text, const FormatArgKind* kinds, size_t count);

namespace message_format_detail {

template <typename T>
constexpr FormatArgKind KindOf()
{
    using U = std::remove_cv_t<std::decay_t<T>>;
    if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, const char*> || std::is_same_v<U, char*>)
        return FormatArgKind::kText;
    else if constexpr (std::is_floating_point_v<U> && !std::is_same_v<U, long double>)
        return FormatArgKind::kDouble;
    else if constexpr (std::is_integral_v<U> && sizeof(U) <= sizeof(int))
        return FormatArgKind::kInt;
    else if constexpr (std::is_integral_v<U> && sizeof(U) == sizeof(long long))
        return FormatArgKind::kLong;
    else
        static_assert(sizeof(U) == 0, "FormatMessageText takes integers, doubles and texts");
}

template <typename T>
auto PassArg(const T& value)
{
    if constexpr (std::is_same_v<std::remove_cv_t<T>, std::string>)
        return value.c_str();
    else if constexpr (std::is_array_v<T>)
        return static_cast<const char*>(value);
    else
        return value;
}

// The text formatted with arguments already checked against it.
std::string FormatChecked(const char* format, ...);
// The text as it stands, after a log line naming the mismatch.
std::string Unformatted(const char* text, size_t argumentCount);

} // namespace message_format_detail

template <typename... Args>
std::string FormatMessageText(const char* text, const Args&... args)
{
    using namespace message_format_detail;
    if (!text)
        return {};
    static constexpr FormatArgKind kKinds[] = {KindOf<Args>()..., FormatArgKind::kText};
    if (!FormatConversionsMatch(text, kKinds, sizeof...(Args)))
        return Unformatted(text, sizeof...(Args));
    return FormatChecked(text, PassArg(args)...);
}
