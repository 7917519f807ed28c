#include "engine/VLTextCodec.h"

#include "platform/LogSink.h"

#include <cerrno>
#include <iconv.h>

namespace Vexlor {
namespace {

// One conversion direction, opened on first use and kept for the run.
class Converter {
public:
    Converter(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            platform::LogLine("engine", "iconv cannot convert %s to %s; texts pass unconverted\n", from, to);
    }
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; an unconvertible byte is replaced by
    // replacement (when given) or dropped, and the rest goes on.
    std::string Run(std::string_view in, const char* replacement)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return std::string(in);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(in.size() * 3 / 2 + 4);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[256];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof(buffer);
            const size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, size_t(dst - buffer));
            if (r != size_t(-1) || errno == E2BIG)
                continue;
            if (replacement)
                out += replacement;
            ++src;
            --srcLeft;
        }
        return out;
    }

private:
    iconv_t m_cd;
};

std::string EncodeUtf8(uint32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

} // namespace

std::string GbkToUtf8(std::string_view gbk)
{
    for (char c : gbk)
        if (static_cast<unsigned char>(c) >= 0x80) {
            static Converter converter("UTF-8", "GBK");
            return converter.Run(gbk, "?");
        }
    return std::string(gbk);
}

std::string CodePointToGbk(uint32_t codePoint)
{
    if (codePoint < 0x80)
        return std::string(1, char(codePoint));
    if (codePoint >= 0xD800 && codePoint < 0xE000)
        return {};
    static Converter converter("GBK", "UTF-8");
    return converter.Run(EncodeUtf8(codePoint), nullptr);
}

} // namespace Vexlor
