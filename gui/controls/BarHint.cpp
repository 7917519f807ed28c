/*
 * Formats into a fixed buffer on the stack and returns the text as a string, empty if formatting
 * fails.
 */
#include "gui/controls/BarHint.h"

#include "platform/Gbk.h"

#include <cstdarg>
#include <cstdio>

namespace GUI {

std::string FormatBarHint(const char* format, ...)
{
    char text[kBarHintLength + 1] = {};
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (length < 0)
        return {};
    std::string hint(text);
    // vsnprintf returns the uncut length, so 80 means truncated and 79 fits.
    if (length > kBarHintLength && platform::IsLeadByteAt(hint.c_str(), hint.size(), hint.size() - 1))
        hint.pop_back();
    return hint;
}

} // namespace GUI
