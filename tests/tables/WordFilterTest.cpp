#include "TableTestDir.h"

#include "tables/WordFilter.h"

#include <string>

// The lists live for the whole process, so each test adds words of its own.
// GBK bytes: D6 D0 "zhong", CE C4 "wen", B0 41 a character whose second byte is 'A'.

TEST(WordFilter, NameCheckFindsAWordAnywhereButCaseSensitively)
{
    ASSERT_TRUE(AddFilterText(kNameFilterList, "abc"));
    const struct {
        const char* text;
        bool clean;
    } kCases[] = {{"xxabcxx", false}, {"ab c", true}, {"ABC", true}, {"", true}, {"abc", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckFilterText(kNameFilterList, c.text), c.clean);
    }
}

TEST(WordFilter, MaskingReplacesEveryByteOfEachOccurrence)
{
    ASSERT_TRUE(AddFilterText(kDialogFilterList, "pig"));
    ASSERT_TRUE(AddFilterText(kDialogFilterList, "\xD6\xD0\xCE\xC4"));
    const struct {
        const char* text;
        const char* masked;
        bool changed;
    } kCases[] = {
        {"pigpig", "******", true},
        {"xyz", "xyz", false},
        {"say \xD6\xD0\xCE\xC4!", "say ****!", true},
        // The word's bytes start on the second byte of D6 D0: not a character of the text.
        {"\xD6\xD0\xCE\xC4\xB0\xA1", "****\xB0\xA1", true},
        {"\xB0\xD6\xD0\xCE\xC4", "\xB0\xD6\xD0\xCE\xC4", false},
        // 'p' as the second byte of a two-byte character is not where "pig" begins.
        {"\xB0pig pig", "\xB0pig ***", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(FilterText(kDialogFilterList, text), c.changed);
        EXPECT_EQ(text, c.masked);
    }
}

TEST(WordFilter, OccurrenceOverlappingARefusedOneIsNotLookedAt)
{
    ASSERT_TRUE(AddFilterText(2, "AA"));
    // The first "AA" starts on the second byte of B0 41 and is refused; the
    // search goes on from 1 + 1 + 2 = 4, past the "AA" at 2, and finds the one at 5.
    std::string text = "\xB0" "AAA" "xAA";
    EXPECT_TRUE(FilterText(2, text));
    EXPECT_EQ(text, "\xB0" "AAA" "x**");
    std::string overlapOnly = "\xB0" "AAA";
    EXPECT_FALSE(FilterText(2, overlapOnly));
    EXPECT_TRUE(CheckFilterText(2, "\xB0" "AAA"));
}

TEST(WordFilter, EmptyWordsAndUnknownListsAreRefused)
{
    EXPECT_FALSE(AddFilterText(3, ""));
    EXPECT_FALSE(AddFilterText(3, nullptr));
    std::string text = "anything";
    EXPECT_FALSE(FilterText(3, text));
    EXPECT_EQ(text, "anything");
    EXPECT_FALSE(AddFilterText(5, "word"));
    EXPECT_FALSE(AddFilterText(-1, "word"));
    EXPECT_TRUE(CheckFilterText(5, "word"));
}

class WordFilterFile : public TableTestDir {};

TEST_F(WordFilterFile, EachLineIsAWordUntilAnOverlongLine)
{
    WriteFile("words.txt", "crab\r\n\nshark\n" + std::string(499, 'k') + "\n" + std::string(500, 'x') +
                               "\nafter\nlast");
    ASSERT_TRUE(LoadFilterFile("words.txt", 4));
    for (const char* word : {"crab", "shark"})
        EXPECT_FALSE(CheckFilterText(4, std::string("a ") + word)) << word;
    EXPECT_FALSE(CheckFilterText(4, std::string(499, 'k')));
    EXPECT_TRUE(CheckFilterText(4, std::string(500, 'x'))) << "the overlong line is not added";
    EXPECT_TRUE(CheckFilterText(4, "after")) << "nor the rest of the file";
    EXPECT_NE(ReadLog("error").find("words.txt] has a line of more than 499 characters"), std::string::npos);

    WriteFile("tail.txt", "squid");
    ASSERT_TRUE(LoadFilterFile("tail.txt", 4));
    EXPECT_FALSE(CheckFilterText(4, "squid")) << "a last line without its line end";
    EXPECT_FALSE(LoadFilterFile("missing.txt", 4));
    EXPECT_FALSE(LoadFilterFile(nullptr, 4));
}
