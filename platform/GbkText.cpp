/*
 * Searches, folds, compares, splits and parses GBK text, and reads it line by line. The searching
 * and folding helpers step by CharLength from a character start, so a trail byte is never mistaken
 * for an ASCII character. The number readers accumulate in 64 bits and apply the caller's range at
 * the end. Both line readers share one template and differ only in where the next byte comes from.
 */
#include "platform/GbkText.h"

#include "platform/Gbk.h"

#include <algorithm>

namespace platform {
namespace {

// The length of the character starting at text[i]: two for a lead byte with
// a byte after it, else one.
size_t CharLength(std::string_view text, size_t i)
{
    // Counting a cut-off lead byte as one keeps every walk from stepping past the end.
    return IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char FoldLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

size_t FindAnyChar(std::string_view text, std::string_view chars, size_t from)
{
    // In the bytes 0xB0 0x5C the second equals a backslash but is a trail byte, so a search for a
    // backslash passes over it.
    for (size_t i = from; i < text.size(); i += CharLength(text, i))
        if (CharLength(text, i) == 1 && chars.find(text[i]) != std::string_view::npos)
            return i;
    return std::string_view::npos;
}

size_t FindChar(std::string_view text, char c, size_t from) { return FindAnyChar(text, std::string_view(&c, 1), from); }

std::string ReplaceChar(std::string_view text, char from, char to)
{
    std::string out(text);
    // The match was a single byte, so i + 1 starts the next character, as FindChar requires.
    for (size_t i = FindChar(out, from); i != std::string::npos; i = FindChar(out, from, i + 1))
        out[i] = to;
    return out;
}

std::string LowerText(std::string_view text)
{
    std::string out(text);
    for (size_t i = 0; i < out.size(); i += CharLength(out, i))
        out[i] = FoldLetter(out[i]);
    return out;
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    // Both texts are walked together: while they agree, a character starts
    // at the same place in both.
    size_t i = 0;
    while (i < a.size() && i < b.size()) {
        const size_t length = CharLength(a, i);
        for (size_t k = i; k < i + length && k < b.size(); ++k) {
            // Compared as unsigned bytes, so that GBK bytes sort after ASCII ones. Only
            // single-byte characters are folded, as a trail byte may equal a letter without being
            // one.
            const auto x = static_cast<unsigned char>(length == 1 ? FoldLetter(a[k]) : a[k]);
            const auto y = static_cast<unsigned char>(length == 1 ? FoldLetter(b[k]) : b[k]);
            if (x != y)
                return x < y ? -1 : 1;
        }
        i += length;
    }
    // Here one text is a prefix of the other, case aside, and the shorter sorts first: "ab" comes
    // before "AB1".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separators, size_t maxParts)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < maxParts) {
        // With "," as separator, ",a,,b" gives "", "a" and "b": the comma at 0 ends an empty part,
        // and the run at 2 and 3 is skipped as one. With maxParts 2, "b" is dropped.
        const size_t found = FindAnyChar(text, separators, start);
        if (found == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            break;
        }
        parts.emplace_back(text.substr(start, found - start));
        start = found;
        while (start < text.size() && separators.find(text[start]) != std::string_view::npos)
            ++start;
        if (start == text.size())
            break;
    }
    return parts;
}

bool ReadWholeNumber(std::string_view text, int64_t low, int64_t high, int64_t& value)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    // Eighteen digits always fit 64 bits.
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), IsDigit))
        return false;
    int64_t read = 0;
    for (const char c : text)
        read = read * 10 + (c - '0');
    if (negative)
        read = -read;
    if (read < low || read > high)
        return false;
    value = read;
    return true;
}

bool ReadWholeNumber(std::string_view text, int& value)
{
    int64_t read = 0;
    if (!ReadWholeNumber(text, INT32_MIN, INT32_MAX, read))
        return false;
    value = static_cast<int>(read);
    return true;
}

int64_t ReadLeadingNumber(std::string_view text, int64_t low, int64_t high)
{
    size_t at = 0;
    while (at < text.size() && (IsBlank(text[at]) || text[at] == '\v' || text[at] == '\f'))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    // Read as a negative number, which reaches one further than a positive.
    int64_t read = 0;
    bool beyond = false;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        const int digit = text[at] - '0';
        // Tests before multiplying, so the next step cannot overflow. The division rounds toward
        // zero: from -922337203685477580 a digit 8 still fits and gives exactly INT64_MIN, while a
        // digit 9 is beyond.
        if (read < (INT64_MIN + digit) / 10) {
            beyond = true;
            break;
        }
        read = read * 10 - digit;
    }
    if (beyond)
        return negative ? low : high;
    // Comparing with -high first avoids negating INT64_MIN, which has no positive counterpart.
    // With a range of 0 to 100, "250" is held as -250 and gives 100.
    if (!negative)
        return read < -high ? high : std::max(-read, low);
    return std::clamp(read, low, high);
}

namespace {

// Reads one line from a source of bytes (next() gives EOF at its end).
template <typename NextByte>
bool ReadLineFrom(NextByte next, size_t maxLength, TextLine& line)
{
    line = TextLine{};
    int c = next();
    // Only an end before the first byte is false; an empty line returns true with empty text, and
    // so does a last line without "\n" when it has bytes.
    if (c == EOF)
        return false;
    size_t length = 0;
    bool endsInCr = false;
    for (; c != EOF && c != '\n'; c = next()) {
        line.bHasZero = line.bHasZero || c == '\0';
        // Bytes beyond the limit are still read and counted, so the next call starts at the next
        // line.
        if (line.text.size() < maxLength)
            line.text.push_back(static_cast<char>(c));
        ++length;
        endsInCr = c == '\r';
    }
    // The "\r" is taken out of the count, and out of the text only if it was stored. With a limit
    // of 4, "abcd\r\n" keeps "abcd" and is not marked as cut.
    if (endsInCr) {
        --length;
        if (line.text.size() > length)
            line.text.pop_back();
    }
    line.bCut = length > maxLength;
    return true;
}

} // namespace

bool ReadTextLine(FILE* file, size_t maxLength, TextLine& line)
{
    // getc_unlocked takes no lock on the stream, so no other thread may use the file meanwhile.
    return ReadLineFrom([file] { return getc_unlocked(file); }, maxLength, line);
}

bool ReadTextLine(std::string_view text, size_t& at, size_t maxLength, TextLine& line)
{
    // The unsigned conversion keeps a byte 0xFF from looking like EOF.
    return ReadLineFrom([&] { return at < text.size() ? static_cast<unsigned char>(text[at++]) : EOF; }, maxLength,
                        line);
}

} // namespace platform
