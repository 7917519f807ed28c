#include "base/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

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
        {"abcdefgh", 4, "abcd\nfgh"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.src);
        std::string dst;
        EXPECT_EQ(WrapText(dst, c.width, c.src), static_cast<int>(std::strlen(c.src)));
        EXPECT_EQ(dst, c.wrapped);
    }
    std::string untouched = "keep";
    EXPECT_EQ(WrapText(untouched, 0, "abc"), 0);
    EXPECT_EQ(untouched, "keep");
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
