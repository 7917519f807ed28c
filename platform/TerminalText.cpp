#include "platform/TerminalText.h"

#include <cerrno>
#include <cstdlib>
#include <iconv.h>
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

std::string Convert(std::string_view gbk, const std::string& encoding)
{
    const iconv_t codec = iconv_open((encoding + "//TRANSLIT").c_str(), "GB18030");
    if (codec == iconv_t(-1))
        return std::string(gbk);
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(gbk.data());
    size_t inLeft = gbk.size();
    while (inLeft > 0) {
        char* to = buffer;
        size_t toLeft = sizeof(buffer);
        const size_t done = iconv(codec, &in, &inLeft, &to, &toLeft);
        out.append(buffer, size_t(to - buffer));
        if (done != size_t(-1) || errno == E2BIG)
            continue;
        // A byte that starts no character (or a cut one at the end) shows as
        // '?' and the rest goes on.
        out += '?';
        ++in;
        --inLeft;
    }
    iconv_close(codec);
    return out;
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
    return Convert(gbk, TerminalEncoding());
}

void PrintText(FILE* stream, std::string_view gbk)
{
    const std::string text = TextForStream(stream, gbk);
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

} // namespace platform
