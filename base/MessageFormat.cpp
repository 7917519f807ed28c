/*
 * Checks that a text from outside the program is fit to be a printf format, and formats it. The
 * template in the header derives the argument kinds, FormatConversionsMatch walks the text against
 * them, and the result decides between FormatChecked and Unformatted. FormatChecked does no
 * checking itself, so it must not be reached without a successful match.
 */
#include "base/MessageFormat.h"

#include "base/LG.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

enum class LengthModifier { kNone, kShort, kLong, kLongDouble };

const char* SkipDigits(const char* p)
{
    while (*p >= '0' && *p <= '9')
        ++p;
    return p;
}

LengthModifier ReadLength(const char*& p)
{
    if (*p == 'h') {
        p += p[1] == 'h' ? 2 : 1;
        return LengthModifier::kShort;
    }
    if (*p == 'l') {
        p += p[1] == 'l' ? 2 : 1;
        return LengthModifier::kLong;
    }
    if (*p == 'j' || *p == 'z' || *p == 't') {
        ++p;
        return LengthModifier::kLong;
    }
    if (*p == 'L' || *p == 'q') {
        ++p;
        return LengthModifier::kLongDouble;
    }
    return LengthModifier::kNone;
}

// The kind one conversion takes; false for a conversion no caller may use.
bool ReadConversion(const char*& p, FormatArgKind& kind)
{
    // The test of *p comes first because strchr also finds the terminating NUL, which would carry
    // p past the end of the text.
    while (*p && std::strchr("-+ #0'", *p))
        ++p;
    p = SkipDigits(p);
    if (*p == '.')
        p = SkipDigits(p + 1);
    const LengthModifier length = ReadLength(p);
    const char conversion = *p;
    if (!conversion)
        return false;
    ++p;
    if (std::strchr("diouxX", conversion)) {
        if (length == LengthModifier::kLongDouble)
            return false;
        kind = length == LengthModifier::kLong ? FormatArgKind::kLong : FormatArgKind::kInt;
        return true;
    }
    if (std::strchr("eEfFgGaA", conversion)) {
        kind = FormatArgKind::kDouble;
        return length == LengthModifier::kNone || length == LengthModifier::kLong;
    }
    if (conversion == 'c' || conversion == 's') {
        kind = conversion == 'c' ? FormatArgKind::kInt : FormatArgKind::kText;
        return length == LengthModifier::kNone;
    }
    return false;
}

} // namespace

bool FormatConversionsMatch(const char* text, const FormatArgKind* kinds, size_t count)
{
    size_t used = 0;
    for (const char* p = text; *p;) {
        if (*p++ != '%')
            continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        FormatArgKind kind;
        // The count is compared before kinds[used] is read, so surplus conversions never index
        // past the given kinds.
        if (!ReadConversion(p, kind) || used == count || kinds[used] != kind)
            return false;
        ++used;
    }
    return used == count;
}

namespace message_format_detail {

std::string FormatChecked(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    // Measuring uses up a va_list, so it works on a copy and args stays fresh for the second pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        // The extra byte lets vsnprintf put its NUL on the string's own terminator; without it the
        // last character would be lost.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

std::string Unformatted(const char* text, size_t argumentCount)
{
    LG("error", "message text does not take these %zu arguments; shown unformatted: %s\n", argumentCount, text);
    return text;
}

} // namespace message_format_detail
