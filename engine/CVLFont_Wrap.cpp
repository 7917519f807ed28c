/*
 * Breaks GBK text into lines that fit a pixel width. WrapToWidth splits at the text's own line
 * feeds and _WrapLine cuts each piece, measuring through GetTextSize.
 */
#include "engine/CVLFont.h"

#include "platform/Gbk.h"

#include <string>
#include <vector>

namespace Vexlor {

namespace {

// The byte offsets where the line's characters end, a two-byte character
// counting as one.
std::vector<size_t> CharacterEnds(const std::string& line)
{
    std::vector<size_t> ends;
    for (size_t i = 0; i < line.size();) {
        // A lead byte at the very end counts as one byte, so no offset passes the end of the line.
        i += platform::IsLeadByte(line[i]) && i + 1 < line.size() ? 2 : 1;
        ends.push_back(i);
    }
    return ends;
}

} // namespace

std::string CVLFont::WrapToWidth(const char* text, int width, float scale)
{
    std::string out;
    if (!text)
        return out;
    const std::string source(text);
    size_t start = 0;
    while (true) {
        const size_t end = source.find('\n', start);
        _WrapLine(source.substr(start, end - start), width, scale, out);
        if (end == std::string::npos)
            return out;
        out += '\n';
        start = end + 1;
    }
}

void CVLFont::_WrapLine(const std::string& line, int width, float scale, std::string& out)
{
    const auto widthOf = [&](const std::string& part) {
        VLSize size;
        GetTextSize(part.c_str(), &size, scale);
        return size.cx;
    };
    std::string rest = line;
    while (!rest.empty() && widthOf(rest) > width) {
        // The longest run of whole characters that fits; a text's width only
        // grows as characters are added.
        const std::vector<size_t> ends = CharacterEnds(rest);
        // low characters are known to fit and high are known not to, starting from none and the
        // whole rest.
        size_t low = 0;
        size_t high = ends.size();
        while (low + 1 < high) {
            const size_t middle = (low + high) / 2;
            if (widthOf(rest.substr(0, ends[middle - 1])) <= width)
                low = middle;
            else
                high = middle;
        }
        // When not even one character fits, the first is taken anyway, so the loop always moves
        // on.
        const size_t fit = low == 0 ? ends.front() : ends[low - 1];
        // The search includes the byte just after the run. With 10-pixel characters and width 35,
        // "ab cdef" becomes "ab", "cde" and "f".
        const size_t space = rest.rfind(' ', fit);
        if (space != std::string::npos && space > 0 && low > 0) {
            out += rest.substr(0, space) + '\n';
            rest.erase(0, space + 1);
        } else {
            out += rest.substr(0, fit) + '\n';
            rest.erase(0, fit);
        }
    }
    out += rest;
}

} // namespace Vexlor
