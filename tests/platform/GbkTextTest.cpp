/*
 * Checks the text helpers that must tell a separator or letter from the same byte value inside a
 * two-byte GBK character. The tables cover case folding, replacing, searching, comparing, trimming
 * and splitting, then number parsing and line reading. Several rows hold a trail byte equal to '\'
 * or 'A' beside a real one, so a plain bytewise scan would fail them.
 */
#include "platform/GbkText.h"

#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

// "\x95\x5C" and "\x81\x41" are two-byte characters whose second byte is '\'
// and 'A'; "\xC4\xE3" is an ordinary one.

TEST(GbkText, FoldsAndReplacesOnlySingleByteCharacters)
{
    // In the second row the first backslash belongs to 0x95 and stays, while the one before X is
    // replaced. In the third only the last 0x41 is a letter. A lead byte at the end of the text,
    // with nothing after it, is kept as it is.
    const struct {
        const char* text;
        const char* lowered;
        const char* slashed;
    } kCases[] = {
        {"Effect\\Fire.PAR", "effect\\fire.par", "Effect/Fire.PAR"},
        {"\x95\\Name\\X", "\x95\\name\\x", "\x95\\Name/X"},
        {"\x81\x41\x41", "\x81\x41\x61", "\x81\x41\x41"},
        {"\xC4\xE3Z", "\xC4\xE3z", "\xC4\xE3Z"},
        {"A\x81", "a\x81", "A\x81"},
        {"", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::LowerText(c.text), c.lowered);
        EXPECT_EQ(platform::ReplaceChar(c.text, '\\', '/'), c.slashed);
    }
    // The backslash at index 1 is a trail byte, so the first real one is at index 3.
    EXPECT_EQ(platform::FindChar("\x95\\a\\", '\\'), 3u);
    EXPECT_EQ(platform::FindChar("\x95\\", '\\'), std::string::npos);
}

TEST(GbkText, ComparesIgnoringTheCaseOfSingleByteLettersOnly)
{
    // 0x41 and 0x61 after 0x81 are trail bytes, so they are compared unfolded and the two
    // characters differ.
    const struct {
        const char* a;
        const char* b;
        int order;
    } kCases[] = {
        {"Scripts", "SCRIPTS", 0},
        {"\x81\x41", "\x81\x61", -1},
        {"\x81\x41x", "\x81\x41X", 0},
        {"\x95\\a", "\x95\\A", 0},
        {"ab", "abc", -1},
        {"b", "A", 1},
        {"", "", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int order = platform::CompareNoCase(c.a, c.b);
        // Only the sign of the result is compared, so its size is left open.
        EXPECT_EQ((order > 0) - (order < 0), c.order);
        EXPECT_EQ(platform::EqualNoCase(c.a, c.b), c.order == 0);
    }
}

TEST(GbkText, TrimsBlanksAndSplitsAtSeparatorsThatStartACharacter)
{
    EXPECT_EQ(platform::TrimBlanks(" \t\xC4\xE3 x\r\n"), "\xC4\xE3 x");
    EXPECT_EQ(platform::TrimBlanks(" \t\r\n"), "");
    // A run of separators counts as one, and a trailing one adds no empty part, but a leading one
    // does. Empty text still gives one empty part. Parts beyond max are dropped, not joined to the
    // last: "a,b,c" with 2 gives "a" and "b".
    const struct {
        const char* text;
        const char* separators;
        size_t max;
        std::vector<std::string> parts;
    } kCases[] = {
        {"a,,b,", ",", 9, {"a", "b"}},
        {",a", ",", 9, {"", "a"}},
        {"", ",", 9, {""}},
        {"a,b,c", ",", 2, {"a", "b"}},
        {"a,\tb", ",\t", 9, {"a", "b"}},
        {"\x81|a|b", "|", 9, {"\x81|a", "b"}},
        {"\x95\\\\x", "\\", 9, {"\x95\\", "x"}},
        {"a,b", ",", 0, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::SplitText(c.text, c.separators, c.max), c.parts);
    }
}

TEST(GbkText, ReadsWholeNumbersStrictlyAndLeadingNumbersAsAtoi)
{
    // Both readers use the range -4 to 65535. The strict one rejects anything out of range or with
    // extra characters, including a plus sign or blanks. The lenient one stops at the first
    // non-digit and clamps: "-5" gives -4, "12x" gives 12.
    const struct {
        const char* text;
        bool whole;
        int64_t wholeValue;
        int64_t leading;
    } kCases[] = {
        {"0", true, 0, 0},
        {"-4", true, -4, -4},
        {"65535", true, 65535, 65535},
        {"65536", false, 0, 65535},
        {"99999999999999", false, 0, 65535},
        {"-1", true, -1, -1},
        {"-5", false, 0, -4},
        {"", false, 0, 0},
        {"-", false, 0, 0},
        {"+1", false, 0, 1},
        {" 1", false, 0, 1},
        {"1 ", false, 0, 1},
        {"12x", false, 0, 12},
        {"0x1", false, 0, 0},
        {"--1", false, 0, 0},
        {"\xC4\xE3", false, 0, 0},
        {"99999999999999999999999", false, 0, 65535},
        {"-99999999999999999999999", false, 0, -4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // The marker 77 shows that a failed read leaves the output alone.
        int64_t value = 77;
        ASSERT_EQ(platform::ReadWholeNumber(c.text, -4, 65535, value), c.whole);
        EXPECT_EQ(value, c.whole ? c.wholeValue : 77);
        EXPECT_EQ(platform::ReadLeadingNumber(c.text, -4, 65535), c.leading);
    }
    int value = 5;
    EXPECT_TRUE(platform::ReadWholeNumber("-2147483648", value));
    EXPECT_EQ(value, INT_MIN);
    EXPECT_FALSE(platform::ReadWholeNumber("2147483648", value));
    EXPECT_EQ(platform::ReadLeadingNumber("-9223372036854775808", INT64_MIN, INT64_MAX), INT64_MIN);
    // The text is one above INT64_MAX, so the digits must saturate instead of wrapping.
    EXPECT_EQ(platform::ReadLeadingNumber("9223372036854775808", INT64_MIN, INT64_MAX), INT64_MAX);
}

TEST(GbkText, ReadsLinesWithTheirLimitZeroBytesAndLineEnds)
{
    const testsupport::ScopedWorkDir dir;
    // The explicit length of 3 keeps the zero byte and the "y" after it, where a plain literal
    // would end at "x".
    const std::string bytes = std::string("ab\r\n") + std::string("x\0y", 3) + "\n" + "abcdef\n" + "abcd\r\n" + "last";
    testsupport::WriteFile("lines.txt", bytes);
    // With a limit of 4, "abcdef" is cut and its rest skipped, so the next read starts at the
    // following line. "abcd" fits exactly, because line ends do not count. The last line needs no
    // line end.
    const struct {
        const char* text;
        bool cut;
        bool zero;
    } kLines[] = {
        {"ab", false, false}, {"x", false, true}, {"abcd", true, false}, {"abcd", false, false}, {"last", false, false},
    };
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen("lines.txt", "rb"), std::fclose);
    ASSERT_TRUE(file);
    size_t at = 0;
    platform::TextLine line;
    platform::TextLine held;
    for (const auto& l : kLines) {
        SCOPED_TRACE(l.text);
        ASSERT_TRUE(platform::ReadTextLine(file.get(), 4, line));
        // c_str() stops at the first zero byte, so this compares only the part before it.
        EXPECT_EQ(line.text.c_str(), std::string(l.text));
        EXPECT_EQ(line.bCut, l.cut);
        EXPECT_EQ(line.bHasZero, l.zero);
        ASSERT_TRUE(platform::ReadTextLine(bytes, at, 4, held)) << "a text in memory reads the same";
        EXPECT_EQ(held.text, line.text);
        EXPECT_EQ(held.bCut, l.cut);
        EXPECT_EQ(held.bHasZero, l.zero);
    }
    EXPECT_FALSE(platform::ReadTextLine(file.get(), 4, line));
    EXPECT_FALSE(platform::ReadTextLine(bytes, at, 4, held));
}
