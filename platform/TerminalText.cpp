#include "platform/TerminalText.h"

#include "platform/TextConverter.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

namespace platform {
namespace {

// The locale's name as the C library picks it: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty.
std::string LocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

bool NamesUtf8(const std::string& name)
{
    for (const char* form : {"UTF-8", "utf-8", "UTF8", "utf8"})
        if (name.find(form) != std::string::npos)
            return true;
    return false;
}

} // namespace

std::string TerminalEncoding()
{
    const std::string name = LocaleName();
    if (const locale_t locale = newlocale(LC_CTYPE_MASK, name.c_str(), locale_t(0))) {
        const std::string encoding = nl_langinfo_l(CODESET, locale);
        freelocale(locale);
        return encoding;
    }
    return NamesUtf8(name) ? "UTF-8" : "ANSI_X3.4-1968";
}

std::string TextForStream(FILE* stream, std::string_view gbk)
{
    if (!stream || !isatty(fileno(stream)))
        return std::string(gbk);
    // A character the terminal's encoding lacks is transliterated or shown as '?'.
    TextConverter converter((TerminalEncoding() + "//TRANSLIT").c_str(), kGameTextEncoding);
    return converter.Run(gbk, "?");
}

void PrintText(FILE* stream, std::string_view gbk)
{
    const std::string text = TextForStream(stream, gbk);
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

} // namespace platform
