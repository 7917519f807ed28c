/*
 * Checks the base helpers that split text, read numbers, remove tabs, make folders, measure open
 * files and give a network adapter's address. The text and number tests walk tables of inputs with
 * expected results, and SCOPED_TRACE names the input of a failing row. The file test works with
 * relative paths, so it needs its ScopedWorkDir alive to the end. The tests share no state and can
 * run in any order.
 */
#include "base/Utils.h"

#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(SplitString, SplitsOnRunsOfEitherSeparator)
{
    // A run of separators counts as one break and a trailing run adds no part, but a leading one
    // gives an empty first part. A separator of 0 is unused, so "a b" with two zeros stays whole.
    // The mixed run ",,\t" breaks once and leaves " d" with its space.
    const struct {
        const char* text;
        int max;
        char sep1, sep2;
        std::vector<std::string> parts;
    } kCases[] = {
        {"alpha,,beta,", 10, ',', 0, {"alpha", "beta"}},
        {",alpha", 10, ',', 0, {"", "alpha"}},
        {"x", 10, ',', ';', {"x"}},
        {"one,two,three", 2, ',', 0, {"one", "two"}},
        {"one", 10, ',', 0, {"one"}},
        {"", 10, ',', 0, {}},
        {"a=b=c", 2, '=', '\t', {"a", "b"}},
        {"a,b\tc,,\t d", 10, ',', '\t', {"a", "b", "c", " d"}},
        {"a\tb", 10, ',', '\t', {"a", "b"}},
        {"a b", 10, 0, 0, {"a b"}},
        {"a;b", 10, ';', ';', {"a", "b"}},
        {"a;b", 10, 0, ';', {"a", "b"}},
        // "\x81|" and "\x95\x5C" are two-byte characters whose second byte is
        // a separator: they stay whole.
        {"\x81|a|b", 10, '|', 0, {"\x81|a", "b"}},
        {"\x95\\\\x\\y", 10, '\\', ',', {"\x95\\", "x", "y"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> out;
        // The maximum drops what is left over: "one,two,three" with 2 gives "one" and "two", and
        // "three" is not joined to the last part.
        EXPECT_EQ(SplitString(c.text, out, c.max, c.sep1, c.sep2), static_cast<int>(c.parts.size()));
        EXPECT_EQ(out, c.parts);
    }
    std::vector<std::string> out;
    EXPECT_EQ(SplitString(nullptr, out, 3, ',', 0), 0);
    EXPECT_EQ(SplitStringBy(nullptr, out, 3, ','), 0);
}

TEST(Str2Number, ReadsLikeAtoiAndAtof)
{
    // Integers outside the 32-bit range end at the nearest limit, while the float keeps the
    // magnitude. The longest rows exceed 64 bits too.
    const struct {
        const char* text;
        int i;
        float f;
    } kCases[] = {
        {"42", 42, 42.0f},   {"  -7x", -7, -7.0f}, {"abc", 0, 0.0f},          {"", 0, 0.0f},
        {"1.5", 1, 1.5f},    {"+3", 3, 3.0f},      {"99999999999", INT32_MAX, 99999999999.0f},
        {"-99999999999", INT32_MIN, -99999999999.0f}, {"\t\n 12", 12, 12.0f},
        {"99999999999999999999999", INT32_MAX, 99999999999999999999999.0f},
        {"-99999999999999999999999", INT32_MIN, -99999999999999999999999.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Str2Int(c.text), c.i);
        EXPECT_FLOAT_EQ(Str2Float(c.text), c.f);
    }
}

TEST(Blanks, RemovesTabs)
{
    std::string row = "a\tb c\t";
    RemoveTabs(row);
    EXPECT_EQ(row, "ab c");
}

TEST(FileHelpers, MakesPathsAndMeasuresFiles)
{
    const testsupport::ScopedWorkDir dir;
    EXPECT_TRUE(MakeDirPath("walk/one/two"));
    EXPECT_TRUE(fs::is_directory("walk/one/two"));
    EXPECT_TRUE(MakeDirPath("walk/C:/three/four"));
    EXPECT_TRUE(fs::is_directory("walk/C:/three/four"));

    std::ofstream("walk/one/a.txt") << "12345";
    std::ofstream("walk/one/two/b.txt") << "x";
    FILE* f = std::fopen("walk/one/a.txt", "rb");
    // Reading one byte moves the position to 1, which tells a restored position from one left at
    // the start or end.
    std::fgetc(f);
    EXPECT_EQ(GetOpenFileSize(f), 5);
    EXPECT_EQ(std::ftell(f), 1) << "position unchanged";
    std::fclose(f);
    EXPECT_EQ(GetOpenFileSize(nullptr), -1);
}

TEST(AdapterMac, IsEightHexPairsOrEmpty)
{
    const std::string mac = GetAdapterMacText();
    if (mac.empty())
        GTEST_SKIP() << "no network adapter besides loopback here";
    // Eight pairs of two digits and seven dashes make 8 * 2 + 7 = 23 characters, with dashes at 2,
    // 5 and so on up to 20.
    EXPECT_EQ(mac.size(), 23u);
    for (size_t i = 2; i < mac.size(); i += 3)
        EXPECT_EQ(mac[i], '-');
}
