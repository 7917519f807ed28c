#include "base/TextHelpers.h"

#include "platform/Gbk.h"

#include <cctype>
#include <cstdio>

namespace {

bool IsColorCodeAt(const std::string& text, size_t i)
{
    return i + 2 < text.size() && text[i] == '#' && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
           std::isdigit(static_cast<unsigned char>(text[i + 2]));
}

// The length of the first whole unit of text: a colour code, a two-byte
// character or a single byte.
size_t FirstUnitLength(const std::string& text)
{
    if (IsColorCodeAt(text, 0))
        return 3;
    if (platform::IsLeadByte(text[0]) && text.size() >= 2)
        return 2;
    return 1;
}

} // namespace

std::string ClipTextWithDots(const std::string& text, int maxLen)
{
    if (maxLen <= 3 || text.size() <= static_cast<size_t>(maxLen))
        return text;
    std::string out = text.substr(0, static_cast<size_t>(maxLen));
    out[maxLen - 1] = '.';
    out[maxLen - 2] = '.';
    if (platform::IsLeadByteAt(text.data(), text.size(), static_cast<size_t>(maxLen - 3)))
        out[maxLen - 3] = '.';
    return out;
}

std::string CutTextLine(std::string& text, int width)
{
    if (width <= 0 || text.size() <= static_cast<size_t>(width)) {
        std::string whole;
        whole.swap(text);
        return whole;
    }
    const size_t w = static_cast<size_t>(width);
    const size_t space = text.rfind(' ', w - 1);
    size_t cut;
    std::string line;
    if (space == std::string::npos || space < 9) {
        line = text.substr(0, w);
        cut = w;
    } else {
        line = text.substr(0, space + 1);
        cut = space;
    }
    if (cut > 0 && platform::IsLeadByteAt(text.data(), text.size(), cut - 1))
        line = text.substr(0, cut - 1);
    if (!line.empty() && line.back() == '#')
        line.pop_back();
    else if (line.size() >= 2 && line[line.size() - 2] == '#' &&
             std::isdigit(static_cast<unsigned char>(line.back())))
        line.resize(line.size() - 2);
    if (line.empty())
        line = text.substr(0, FirstUnitLength(text));
    text.erase(0, line.size());
    return line;
}

void ColorCodesToTags(std::string& text, int count)
{
    char code[16];
    char tag[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(code, sizeof(code), "#%.2d", i);
        std::snprintf(tag, sizeof(tag), "</%.2d>", i);
        const std::string from = code;
        const std::string to = tag;
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
}

int WrapText(std::string& dst, int width, const std::string& src)
{
    if (width <= 0)
        return 0;
    const size_t w = static_cast<size_t>(width);
    dst.clear();
    dst.reserve(src.size() + src.size() / w + 1);
    size_t lineStart = 0;  // where the current line begins in dst
    size_t column0 = 0;    // its first column: 0 on the first line, 1 after a break
    size_t lastSpace = std::string::npos;
    auto breakAt = [&](size_t lineEnd) {
        lineStart = lineEnd + 1;
        column0 = 1;
        lastSpace = std::string::npos;
    };
    auto overflows = [&](size_t length) { return column0 + (dst.size() - lineStart) + length > w; };
    for (size_t i = 0; i < src.size();) {
        const char c = src[i];
        const size_t length = platform::IsLeadByte(c) && i + 1 < src.size() ? 2 : 1;
        if (c == '\n' || (c == ' ' && overflows(length))) {
            // A space that would overflow the line ends it instead.
            dst += '\n';
            breakAt(dst.size() - 1);
            ++i;
            continue;
        }
        if (overflows(length) && lastSpace != std::string::npos) {
            dst[lastSpace] = '\n';
            breakAt(lastSpace);
        }
        // What follows the last space may still be too long: the line then
        // breaks before this character, unless it holds nothing yet.
        if (overflows(length) && dst.size() > lineStart) {
            dst += '\n';
            breakAt(dst.size() - 1);
        }
        if (c == ' ')
            lastSpace = dst.size();
        dst.append(src, i, length);
        i += length;
    }
    return static_cast<int>(dst.size());
}

std::string GroupDigits(int64_t value, int group, const char* sep)
{
    char plain[32];
    std::snprintf(plain, sizeof(plain), "%lld", static_cast<long long>(value));
    const std::string number = plain;
    if (group <= 0 || !sep)
        return number;
    const bool negative = value < 0;
    const std::string digits = negative ? number.substr(1) : number;
    std::string out;
    const size_t g = static_cast<size_t>(group);
    const size_t first = digits.size() % g == 0 ? g : digits.size() % g;
    out = digits.substr(0, first);
    for (size_t i = first; i < digits.size(); i += g) {
        out += sep;
        out += digits.substr(i, g);
    }
    if (out.size() + (negative ? 1 : 0) >= 257)
        return number;
    return negative ? "-" + out : out;
}

std::string ConvertNumToText(int) { return {}; }

int CompareText(const char* a, const char* b)
{
    if (!a || !b)
        return (a != nullptr) - (b != nullptr);
    const auto* p = reinterpret_cast<const unsigned char*>(a);
    const auto* q = reinterpret_cast<const unsigned char*>(b);
    while (*p && *p == *q) {
        // A pair's trail byte is compared with the other text's byte at the
        // same place, so equal lead bytes move both on together.
        ++p;
        ++q;
    }
    if (*p == *q)
        return 0;
    // The character that differs starts at a lead byte or inside a pair
    // whose lead bytes were equal; either way its code orders like its bytes.
    return *p < *q ? -1 : 1;
}

bool IsDigitText(const char* text)
{
    if (!text)
        return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}
