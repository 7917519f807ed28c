#include "base/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// "\xb0\xa1" and "\xd6\xd0" are two-byte GBK characters.

TEST(ClipTextWithDots, CutsWithDotsAndNeverHalvesACharacter)
{
    const struct {
        const char* text;
        int maxLen;
        const char* clipped;
    } kCases[] = {
        {"abcdefghijklmnopqrst", 14, "abcdefghijkl.."},
        {"abcdefghijklmnopqrst", 3, "abcdefghijklmnopqrst"},
        {"short", 14, "short"},
        {"ab\xb0\xa1\xb0\xa1\xb0\xa1", 7, "ab\xb0\xa1..."},
        {"a\xb0\xa1\xb0\xa1\xb0\xa1x", 7, "a\xb0\xa1\xb0\xa1.."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClipTextWithDots(c.text, c.maxLen), c.clipped);
    }
}

TEST(CutTextLine, PrefersLateSpacesAndKeepsCharactersWhole)
{
    const struct {
        const char* text;
        int width;
        const char* line;
        const char* rest;
    } kCases[] = {
        {"abcde fghijklmnopqrstuvwxyz", 20, "abcde fghijklmnopqrs", "tuvwxyz"},
        {"abcdefghijk lmnopqrstuvwxyz", 20, "abcdefghijk ", "lmnopqrstuvwxyz"},
        {"short", 20, "short", ""},
        {"abc", 0, "abc", ""},
        {"abcd\xb0\xa1xyz", 5, "abcd", "\xb0\xa1xyz"},
        {"abc#12def", 4, "abc", "#12def"},
        {"abcd#12ef", 6, "abcd", "#12ef"},
        // Only "#" and one digit move; "#" and another byte stay on the row.
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx#abyyyyyyyyyy", 44,
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx#a", "byyyyyyyyyy"},
        {"abcd#1ef", 6, "abcd", "#1ef"},
        {"abcde#fg", 6, "abcde", "#fg"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(CutTextLine(text, c.width), c.line);
        EXPECT_EQ(text, c.rest);
    }
}

TEST(CutTextLine, AlwaysConsumesSoLoopsEnd)
{
    // Narrow widths that would otherwise give an empty line without consuming.
    const struct {
        const char* text;
        int width;
        const char* first;
    } kCases[] = {
        {"\xb0\xa1\xd6\xd0", 1, "\xb0\xa1"},
        {"#01abc", 2, "#01"},
        {"#", 1, "#"},
        {"##", 1, "#"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(CutTextLine(text, c.width), c.first);
        int rounds = 0;
        while (!text.empty() && rounds < 100) {
            const size_t before = text.size();
            CutTextLine(text, c.width);
            ASSERT_LT(text.size(), before);
            ++rounds;
        }
        EXPECT_TRUE(text.empty());
    }
}

TEST(ColorCodesToTags, ReplacesCodesBelowTheCount)
{
    std::string text = "#01red#02green#01again#05none";
    ColorCodesToTags(text, 3);
    EXPECT_EQ(text, "</01>red</02>green</01>again#05none");
}

namespace {

// The characters of a text (one or two bytes each) without its spaces and
// line feeds: what wrapping must keep.
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        const size_t length = static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
        if (text[i] != ' ' && text[i] != '\n')
            characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// The lines of a wrapped text, each split only between whole characters.
std::vector<std::string> WrappedLines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size();) {
        const size_t length = static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
        if (text[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += text.substr(i, length);
        i += length;
    }
    return lines;
}

} // namespace

TEST(WrapText, BreaksAtSpacesWithinTheWidth)
{
    const struct {
        const char* src;
        int width;
        const char* wrapped;
    } kCases[] = {
        {"aaa bbb ccc", 5, "aaa\nbbb\nccc"},
        {"aaaa bbb cc dd", 6, "aaaa\nbbb\ncc dd"},
        {"short", 40, "short"},
        // Without a space the line breaks before the character that would
        // overflow it, and that character starts the next line.
        {"abcdefgh", 4, "abcd\nefg\nh"},
        // After a break at a space the rest may still be too wide for a
        // later line, which holds width - 1 characters.
        {"ab cdefg", 4, "ab\ncde\nfg"},
        // A space at the overflow becomes the break itself.
        {"abcd efgh", 4, "abcd\nefg\nh"},
        // A two-byte character is never split by the break.
        {"abc\xb0\xa1\xd6\xd0", 4, "abc\n\xb0\xa1\n\xd6\xd0"},
        {"a \xb0\xa1\xd6\xd0x", 5, "a\n\xb0\xa1\xd6\xd0\nx"},
        {"line\nbreaks stay", 7, "line\nbreaks\nstay"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.src);
        std::string dst;
        const int written = WrapText(dst, c.width, c.src);
        EXPECT_EQ(dst, c.wrapped);
        EXPECT_EQ(written, static_cast<int>(dst.size()));
    }
    std::string untouched = "keep";
    EXPECT_EQ(WrapText(untouched, 0, "abc"), 0);
    EXPECT_EQ(untouched, "keep");
}

TEST(WrapText, NoLineExceedsTheWidthAndNoCharacterIsLost)
{
    const std::string kTexts[] = {
        "aaa bbb ccc ddd eee",
        "abcdefghijklmnopqrstuvwxyz",
        "a bcdefghij klmnopq r stuvwxyz",
        "  leading and  double  spaces ",
        "\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1",
        "x\xb0\xa1 \xd6\xd0\xd6\xd0\xd6\xd0 y\xb0\xa1\xb0\xa1z \xb0\xa1",
        "Sword of the sea: +12 attack, \xd6\xd0\xd6\xd0 glows at night",
    };
    for (const std::string& src : kTexts)
        for (int width = 1; width <= 14; ++width) {
            SCOPED_TRACE(src + " / width " + std::to_string(width));
            std::string dst;
            WrapText(dst, width, src);
            EXPECT_EQ(Characters(dst), Characters(src));
            const std::vector<std::string> lines = WrappedLines(dst);
            for (size_t i = 0; i < lines.size(); ++i) {
                const size_t limit = static_cast<size_t>(i == 0 ? width : width - 1);
                const bool oneCharacter = Characters(lines[i]).size() == 1 && lines[i].find(' ') == std::string::npos;
                EXPECT_TRUE(lines[i].size() <= limit || oneCharacter) << "line " << i << ": [" << lines[i] << "]";
            }
        }
}

TEST(GroupDigits, GroupsThousands)
{
    const struct {
        int value;
        const char* text;
    } kCases[] = {{1234567, "1,234,567"}, {999, "999"}, {1000, "1,000"}, {0, "0"}, {-1234, "-1,234"},
                  {-123, "-123"}, {INT32_MIN, "-2,147,483,648"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GroupDigits(c.value, 3, ","), c.text);
    }
    EXPECT_EQ(ConvertNumToText(12), "");
}

// Every window shows money, prices, experience and a guild's 64-bit amounts
// the same way, beyond the 32-bit range too.
TEST(GroupedAmount, GroupsEveryAmountByThreeWithCommas)
{
    const struct {
        int64_t value;
        const char* text;
    } kCases[] = {{0, "0"},
                  {999, "999"},
                  {1000, "1,000"},
                  {120, "120"},
                  {5000000, "5,000,000"},
                  {4294967295LL, "4,294,967,295"},
                  {5000000000LL, "5,000,000,000"},
                  {123456789012LL, "123,456,789,012"},
                  {-1000, "-1,000"},
                  {INT64_MAX, "9,223,372,036,854,775,807"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GroupedAmount(c.value), c.text);
    }
}
