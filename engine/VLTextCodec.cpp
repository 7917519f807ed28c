#include "engine/VLTextCodec.h"

#include "platform/TextConverter.h"

namespace Vexlor {
namespace {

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
            static platform::TextConverter converter("UTF-8", platform::kGameTextEncoding);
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
    // Written in the encoding the game reads its text in; a character that
    // needs one of its four-byte sequences has no place in two-byte text.
    static platform::TextConverter converter(platform::kGameTextEncoding, "UTF-8");
    std::string bytes = converter.Run(EncodeUtf8(codePoint), "");
    if (bytes.size() != 2)
        return {};
    return bytes;
}

} // namespace Vexlor
