/*
 * Loads message tables from plain and enciphered files and checks the texts, the skipped lines and
 * the log. MakeBin turns a plain table into an enciphered one line by line, LoadTxt and LoadBin
 * read the two forms, and ParseLine judges a single line. A loader succeeds once it could read the
 * file, so a bad line costs only its own entry and a line in the "table" log. The last tests check
 * the game's own table against the arguments its callers pass.
 */
#include "base/StringSet.h"

#include "base/GameConfig.h"
#include "base/MessageFormat.h"

#include "support/DamagedCopies.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Mixes entries with a comment and an empty line, and covers escapes, a repeated id, an empty
// text, a negative id with a leading space, and two-byte characters.
const char* const kSample =
    "// message table of the tests\n"
    "[1]\t\"Hello\"\n"
    "\n"
    "[2]\t\"two\\nlines and a\\ttab\"\n"
    "[3]\t\"first\"\n"
    "[3]\t\"second\"\n"
    "[4]\t\"\"\n"
    "[ -5]\t\"negative\"\n"
    "[6]\t\"\xC4\xE3\xBA\xC3\"\n";

// Each test works in a folder of its own, with its own log folder.
class StringSetFiles : public ::testing::Test {
protected:
    static void Write(const char* name, const std::string& bytes) { testsupport::WriteFile(name, bytes); }
    static std::string Read(const char* name) { return testsupport::ReadFile(name); }

    // Whether the message table's log holds a line about this file and line.
    static bool LogMentions(const std::string& path, int lineNo)
    {
        std::istringstream in(testsupport::ReadLog("table"));
        const std::string wanted = path + " line " + std::to_string(lineNo) + ":";
        for (std::string line; std::getline(in, line);)
            if (line.find(wanted) != std::string::npos)
                return true;
        return false;
    }

    static void ExpectSampleTexts(const StringSet& set)
    {
        EXPECT_STREQ(set.GetString(1), "Hello");
        EXPECT_STREQ(set.GetString(2), "two\nlines and a\ttab");
        // Id 3 appears twice in the sample; the later line wins.
        EXPECT_STREQ(set.GetString(3), "second");
        // Two bare quotes count as a broken line, so this empty text is the answer for an unknown
        // id rather than a stored entry.
        EXPECT_STREQ(set.GetString(4), "");
        EXPECT_STREQ(set.GetString(-5), "negative");
        EXPECT_STREQ(set.GetString(6), "\xC4\xE3\xBA\xC3");
    }

    // Members are built in this order and destroyed in reverse, so the log folder is released
    // before the work folder.
    testsupport::ScopedWorkDir m_workDir;
    testsupport::ScopedLogDir m_logDir;
};

// Puts a carriage return before each newline, so one sample serves for both kinds of line ending.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

TEST_F(StringSetFiles, PlainFileLoadsEntriesAndIgnoresOtherLines)
{
    Write("s.txt", kSample);
    StringSet set;
    ASSERT_TRUE(set.LoadTxt("s.txt"));
    ExpectSampleTexts(set);
}

TEST_F(StringSetFiles, UnknownIdGivesEmptyTextNeverNull)
{
    StringSet set;
    // Stops here on null, because callers use the result as a C string without a check.
    ASSERT_NE(set.GetString(12345), nullptr);
    EXPECT_STREQ(set.GetString(12345), "");
}

TEST_F(StringSetFiles, CrLfFilesLoadTheSame)
{
    Write("s.txt", WithCrLf(kSample));
    StringSet set;
    ASSERT_TRUE(set.LoadTxt("s.txt"));
    ExpectSampleTexts(set);
}

TEST_F(StringSetFiles, MakeBinWritesAnEncipheredFileThatLoadsToTheSameTexts)
{
    Write("s.txt", WithCrLf(kSample));
    ASSERT_TRUE(StringSet::MakeBin("s.bin", "s.txt"));
    std::istringstream bin(Read("s.bin"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(bin, line);)
        lines.push_back(line);
    // Comments and empty lines are enciphered as well: nine source lines give nine, so line
    // numbers in the log fit both files.
    ASSERT_EQ(lines.size(), 9u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The empty third line became one block: 16 digits.
    EXPECT_EQ(lines[2].size(), 16u);

    StringSet set;
    ASSERT_TRUE(set.LoadBin("s.bin"));
    ExpectSampleTexts(set);
}

TEST_F(StringSetFiles, MakeBinLeavesAnExistingFileAlone)
{
    Write("s.txt", kSample);
    // MakeBin must refuse an existing target whatever it holds, so "kept" need not be a valid
    // table.
    Write("s.bin", "kept");
    EXPECT_FALSE(g_StringSet.MakeBin("s.bin", "s.txt"));
    EXPECT_EQ(Read("s.bin"), "kept");
}

TEST_F(StringSetFiles, EncipheredFileIsPreferredAndPlainFileServesWhenItIsMissing)
{
    Write("s.txt", "[1]\t\"plain\"\n");
    // The enciphered file gets a different text from the plain one, which shows which of the two
    // was read.
    Write("w.txt", "[1]\t\"enciphered\"\n");
    ASSERT_TRUE(StringSet::MakeBin("s.bin", "w.txt"));

    const StringSet both("s.bin", "s.txt");
    // Only one file is used; the plain one serves as a fallback and is not merged in.
    EXPECT_STREQ(both.GetString(1), "enciphered");
    const StringSet plainOnly("none.bin", "s.txt");
    EXPECT_STREQ(plainOnly.GetString(1), "plain");
    StringSet neither;
    EXPECT_FALSE(neither.Load("none.bin", "none.txt"));
    EXPECT_STREQ(neither.GetString(1), "");
}

TEST_F(StringSetFiles, DamagedLinesAreSkippedWithALogLineAndTheRestLoads)
{
    // Entry 2 lacks its closing quote, yet MakeBin enciphers it as it stands; the fault shows only
    // when the line is loaded.
    Write("s.txt", "[1]\t\"one\"\n[2]\t\"no closing quote\n[3]\t\"three\"\n");
    ASSERT_TRUE(StringSet::MakeBin("s.bin", "s.txt"));
    std::string bin = Read("s.bin");
    const size_t line1 = bin.find('\n');
    const size_t line2 = bin.find('\n', line1 + 1);
    std::string damaged = bin.substr(0, line1 + 1);
    damaged += "zz" + bin.substr(line1 + 3, line2 - line1 - 2);  // bad hex
    // Seven digits of the third line can't form whole bytes.
    damaged += bin.substr(line2 + 1, 7) + "\n";                    // odd length
    damaged += bin.substr(line1 + 1);                              // missing quote, then entry 3
    Write("d.bin", damaged);

    StringSet set;
    ASSERT_TRUE(set.LoadBin("d.bin"));
    EXPECT_STREQ(set.GetString(1), "one");
    EXPECT_STREQ(set.GetString(2), "");
    EXPECT_STREQ(set.GetString(3), "three");
    for (int lineNo = 2; lineNo <= 4; ++lineNo) {
        SCOPED_TRACE(lineNo);
        EXPECT_TRUE(LogMentions("d.bin", lineNo));
    }
}

TEST_F(StringSetFiles, AWrongKeyLoadsNoTexts)
{
    Write("s.txt", "[1]\t\"one\"\n");
    ASSERT_TRUE(StringSet::MakeBin("s.bin", "s.txt"));
    const GameConfig saved = g_Config;
    g_Config.m_StringSetKey[0] ^= 0x55;
    StringSet set;
    // A wrong key isn't reported as a failure: the file was read, but none of its deciphered lines
    // is an entry. EXPECT is used so that g_Config is restored in any case.
    EXPECT_TRUE(set.LoadBin("s.bin"));
    g_Config = saved;
    EXPECT_STREQ(set.GetString(1), "");
}

TEST_F(StringSetFiles, OverlongPlainLineIsSkippedAndLaterLinesStillLoad)
{
    Write("s.txt", "[1]\t\"" + std::string(1100, 'x') + "\"\n[2]\t\"after\"\n");
    StringSet set;
    ASSERT_TRUE(set.LoadTxt("s.txt"));
    // A plain line that is too long is dropped whole, not cut, so its id stays unknown.
    EXPECT_STREQ(set.GetString(1), "");
    EXPECT_STREQ(set.GetString(2), "after");
    EXPECT_TRUE(LogMentions("s.txt", 1));
}

TEST_F(StringSetFiles, MakeBinCutsALongLineSoThatItReadsBack)
{
    // 6 bytes of key and tab, a quote, 600 bytes of two-byte characters, a quote.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "\xC4\xE3";
    Write("s.txt", "[9]\t\"" + text + "\"\n[10]\t\"ten\"\n");
    ASSERT_TRUE(StringSet::MakeBin("s.bin", "s.txt"));
    StringSet set;
    ASSERT_TRUE(set.LoadBin("s.bin"));
    const std::string cut = set.GetString(9);
    EXPECT_GT(cut.size(), 400u);
    // An even size shows that the cut fell between two-byte characters and not inside one.
    EXPECT_EQ(cut.size() % 2, 0u);
    // What is left must be an unchanged beginning of the text, with its closing quote still found
    // by the loader.
    EXPECT_EQ(text.compare(0, cut.size(), cut), 0);
    EXPECT_STREQ(set.GetString(10), "ten");
}

TEST(StringSetParseLine, AcceptsOnlyWellFormedEntries)
{
    const struct {
        const char* line;
        // kBroken is for lines that begin like an entry but fail its form; lines such as comments
        // and empty ones are kNotEntry.
        StringSet::LineKind kind;
    } kCases[] = {
        {"[1]\t\"abcd\"", StringSet::LineKind::kEntry},
        {"[1]\t\"\"", StringSet::LineKind::kBroken},      // two quotes only
        {"[1] \"abcdef\"", StringSet::LineKind::kBroken}, // no tab
        {"[1\t\"abcdef\"", StringSet::LineKind::kBroken},
        {"[1]\t\"abcdef", StringSet::LineKind::kBroken},
        {"// [1]\t\"abcdef\"", StringSet::LineKind::kNotEntry},
        {"", StringSet::LineKind::kNotEntry},
        {"[x]\t\"zero\"", StringSet::LineKind::kEntry},   // no digits: id 0
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        StringSet set;
        EXPECT_EQ(set.ParseLine(c.line), c.kind);
    }
    // The loop checks only the kind of line, so a fresh set confirms that the text is stored under
    // id 0.
    StringSet set;
    set.ParseLine("[x]\t\"zero\"");
    EXPECT_STREQ(set.GetString(0), "zero");
}

TEST(StringSetParseLine, EscapesNeverSplitATwoByteCharacter)
{
    // 0x5C, the backslash, is a valid second byte of a two-byte character.
    StringSet set;
    // The bytes after the quote are 0x95, 0x5C, n, 0x5C, n. The first backslash belongs to the
    // character begun by 0x95, so its n stays a letter; only the second pair becomes a newline.
    ASSERT_EQ(set.ParseLine("[1]\t\"\x95\\n\\n\""), StringSet::LineKind::kEntry);
    EXPECT_STREQ(set.GetString(1), "\x95\\n\n");
}

TEST_F(StringSetFiles, LoadersSurviveEveryCutAndFlippedByte)
{
    const std::string plain = "[1]\t\"one\"\r\n[2]\t\"a\\tb\"\n";
    Write("s.txt", plain);
    ASSERT_TRUE(StringSet::MakeBin("s.bin", "s.txt"));
    const std::string bin = Read("s.bin");
    // Both forms go through both loaders, so LoadTxt also meets hex digits and LoadBin plain text.
    for (const std::string* valid : {&plain, &bin})
        testsupport::ForEachDamagedCopy(*valid, [&](std::string_view sample) {
            Write("h.dat", std::string(sample));
            StringSet set;
            // Damage inside a readable file never makes a loader return false.
            EXPECT_TRUE(set.LoadTxt("h.dat"));
            EXPECT_TRUE(set.LoadBin("h.dat"));
            EXPECT_NE(set.GetString(1), nullptr);
        });
}

TEST(GameStringSet, HoldsEveryApplicationShellTextWithTheArgumentsItsCallersPass)
{
    using K = FormatArgKind;
    const struct {
        int id;
        // The kinds stand in the order of the arguments; a text that swaps two different
        // conversions fails.
        std::vector<FormatArgKind> kinds;
    } kFormatted[] = {{77, {K::kDouble, K::kText}}, {78, {K::kText, K::kText}}, {79, {K::kText}},
                      {101, {K::kInt}},  {104, {K::kInt, K::kInt, K::kInt}}, {135, {K::kInt}},
                      {136, {K::kText, K::kInt}}, {139, {K::kInt}}, {188, {K::kText}}, {189, {K::kText}}};
    const int kPlain[] = {0,   25,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  102, 103, 105,
                          106, 107, 108, 109, 134, 137, 138, 141, 142, 185, 186, 187, 190, 191, 192, 193};

    StringSet set;
    ASSERT_TRUE(set.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str()));
    for (const auto& f : kFormatted) {
        SCOPED_TRACE(f.id);
        // Checked apart from the conversions, because a missing id gives an empty text, which
        // would match an empty argument list.
        EXPECT_STRNE(set.GetString(f.id), "");
        // On a mismatch FormatMessageText would show the player the raw text with its conversions
        // in it.
        EXPECT_TRUE(FormatConversionsMatch(set.GetString(f.id), f.kinds.data(), f.kinds.size()));
    }
    for (int id : kPlain) {
        SCOPED_TRACE(id);
        EXPECT_STRNE(set.GetString(id), "");
        // With no arguments passed, the text may hold no conversion that takes one.
        EXPECT_TRUE(FormatConversionsMatch(set.GetString(id), nullptr, 0));
    }
}

// A clean start reads the whole sample table without a complaint.
TEST(GameStringSet, TheSampleTableHoldsNoLineTheReaderRefuses)
{
    // Created before the load, so the "table" log holds only what this test causes.
    testsupport::ScopedLogDir logs;
    StringSet set;
    ASSERT_TRUE(set.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str()));
    EXPECT_EQ(testsupport::ReadLog("table"), "");
}
