/*
 * Tests a table loader that reads tab-separated text into records with fixed ID slots, and that
 * writes a binary copy after a successful text load. A load by name takes either the .txt file or
 * the .bin file, so many tests load the text first only to obtain the binary form. They cover the
 * splitting of rows, the faults that end or spoil a load, the cutting of long values and the
 * repair of fields read from a binary image. The last part damages a sample table byte by byte and
 * checks that rows before the damage survive. Tests work with file names relative to the fixture's
 * directory and check messages through its logs.
 */
#include "TableTestDir.h"
#include "TestRecordSet.h"

#include "support/DamagedCopies.h"

#include "base/GameConfig.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

class RawDataFileTest : public TableTestDir {};

// Three rows load, with the IDs 1, 2 and 9; the comment line and the blank line give none. The
// rows hold the edge cases on purpose: a kind of 300 that does not fit a byte, names in a two-byte
// encoding, a negative scale and a list of ten entries.
const char* const kSample =
    "// id\tname\tvalue\tscale\ttext\tkind\tlist\n"
    "1\tSword\t10\t1.5\tsharp\t3\t4,5,6\n"
    "\n"
    "2\tShield\t20\t0.25\tround\t300\t7\n"
    "9\t\xB3\xA4\xBD\xA3\t90\t-2\t\xD6\xD0\xCE\xC4\t1\t1,2,3,4,5,6,7,8,9,10\n";

// Walks the ID range of the first set, so both sets must be built with the same range. A slot has
// to be empty in both or filled in both. The ASSERT leaves only this helper, so the calling test
// still runs on after a failure.
void ExpectSameRecords(CTestRecordSet& a, CTestRecordSet& b)
{
    for (int id = a.GetIDStart(); id < a.GetIDStart() + a.GetIDCnt(); ++id) {
        SCOPED_TRACE(id);
        CTestRecord* x = a.GetRecord(id);
        CTestRecord* y = b.GetRecord(id);
        ASSERT_EQ(x == nullptr, y == nullptr);
        if (!x)
            continue;
        // The whole record is compared byte by byte, including any padding and the bookkeeping
        // fields, not just the columns of the table.
        EXPECT_EQ(std::memcmp(x, y, sizeof(CTestRecord)), 0);
        // The lookup by name must return this very record, so two loaded rows sharing a name would
        // fail here.
        EXPECT_EQ(a.GetRawDataInfoByName(x->szDataName), x);
        EXPECT_EQ(b.GetRawDataInfoByName(y->szDataName), y);
    }
}

} // namespace

TEST_F(RawDataFileTest, ReadsEveryKindOfColumn)
{
    WriteFile("t.txt", kSample);
    CTestRecordSet set(0, 10);
    ASSERT_TRUE(set.LoadRawDataInfo("t", false));
    const CTestRecord* sword = set.GetRecord(1);
    ASSERT_NE(sword, nullptr);
    EXPECT_STREQ(sword->szDataName, "Sword");
    EXPECT_EQ(sword->nValue, 10);
    EXPECT_FLOAT_EQ(sword->fScale, 1.5f);
    EXPECT_STREQ(sword->szText, "sharp");
    EXPECT_EQ(sword->btKind, 3);
    ASSERT_EQ(sword->nListCnt, 3);
    EXPECT_EQ(sword->nList[2], 6);
    // Only the low byte of the number is kept: 300 - 256 = 44.
    EXPECT_EQ(set.GetRecord(2)->btKind, 300 & 0xFF);
    const CTestRecord* gbk = set.GetRecord(9);
    EXPECT_STREQ(gbk->szDataName, "\xB3\xA4\xBD\xA3");
    EXPECT_EQ(gbk->nListCnt, CTestRecord::kListSize) << "a list longer than its field keeps the first entries";
    EXPECT_EQ(gbk->nList[7], 8);
}

TEST_F(RawDataFileTest, SplitsRowsAtTabsWithoutEmptyCellsAndCutsComments)
{
    // Every line is loaded as a file of its own. Because empty cells vanish, the first case has 10
    // as its third cell and not its fourth. A comment is cut at the slashes, so the blank before
    // them stays in the text.
    const struct {
        const char* line;
        int id;  // -1: the line is no row
        const char* name;
        int value;
        const char* text;
    } kCases[] = {
        {"5\tSword\t\t10\t0\tx\t0\t0", 5, "Sword", 10, "x"},  // the empty cell vanishes
        {"7", -1, "", 0, ""},
        {"7\t", -1, "", 0, ""},
        {"// 3\tName\t4", -1, "", 0, ""},
        {"3\tName\t4\t0\ttail //remark", 3, "Name", 4, "tail "},
        {"3\tName\t4\t0\tx\t0\t0\t\t\t", 3, "Name", 4, "x"},
        {"  6\tSix\t60\t0\tx\t0\t0", 6, "Six", 60, "x"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        WriteFile("t.txt", c.line);
        CTestRecordSet set(0, 10);
        // A file without a single row still counts as loaded; a line with only an ID is skipped
        // and is no error.
        EXPECT_TRUE(set.LoadRawDataInfo("t", false));
        if (c.id < 0) {
            for (int id = 0; id < 10; ++id)
                EXPECT_EQ(set.GetRawDataInfo(id), nullptr);
            continue;
        }
        const CTestRecord* r = set.GetRecord(c.id);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->szDataName, c.name);
        EXPECT_EQ(r->nValue, c.value);
        EXPECT_STREQ(r->szText, c.text);
    }
}

TEST_F(RawDataFileTest, CrLfFileReadsLikeLf)
{
    std::string crlf;
    // Only the line ends differ between the two files. A carriage return left in place would stick
    // to the last cell of each row, and the binary copies would show the difference.
    for (const char* p = kSample; *p; ++p)
        crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    WriteFile("lf.txt", kSample);
    WriteFile("crlf.txt", crlf);
    CTestRecordSet lf(0, 10);
    ASSERT_TRUE(lf.LoadRawDataInfo("lf", false));
    CTestRecordSet cr(0, 10);
    ASSERT_TRUE(cr.LoadRawDataInfo("crlf", false));
    ExpectSameRecords(lf, cr);
    EXPECT_EQ(ReadFile("lf.bin"), ReadFile("crlf.bin"));
}

TEST_F(RawDataFileTest, BinaryFormReloadsTheSameRecordsAndWritesTheSameBytes)
{
    WriteFile("t.txt", kSample);
    CTestRecordSet fromText(0, 10);
    ASSERT_TRUE(fromText.LoadRawDataInfo("t", false));
    const std::string firstWrite = ReadFile("t.bin");
    // The file is a 4-byte head and then the filled records only, not all ten slots. With records
    // of 176 bytes that makes 4 + 3 * 176 = 532 bytes.
    ASSERT_EQ(firstWrite.size(), 4 + 3 * sizeof(CTestRecord));
    uint32_t head;
    std::memcpy(&head, firstWrite.data(), 4);
    // The head holds the record size, which a later load compares with its own to notice a changed
    // layout.
    EXPECT_EQ(head, sizeof(CTestRecord));

    CTestRecordSet fromBinary(0, 10);
    ASSERT_TRUE(fromBinary.LoadRawDataInfo("t", true));
    EXPECT_TRUE(fromBinary.IsBinary());
    ExpectSameRecords(fromText, fromBinary);
    fromBinary._WriteRawDataInfo_Bin("again.bin");
    EXPECT_EQ(ReadFile("again.bin"), firstWrite);

    // A fresh load of the same text must give the same bytes, so no uninitialized memory may end
    // up in the file.
    CTestRecordSet second(0, 10);
    ASSERT_TRUE(second.LoadRawDataInfo("t", false));
    EXPECT_EQ(ReadFile("t.bin"), firstWrite);
}

TEST_F(RawDataFileTest, ProcessFlagForcesTheBinaryForm)
{
    WriteFile("t.txt", kSample);
    {
        // This first load exists only for the t.bin it leaves behind.
        CTestRecordSet set(0, 10);
        ASSERT_TRUE(set.LoadRawDataInfo("t", false));
    }
    // The text now disagrees with the binary copy, so the name found under ID 1 tells which of the
    // two was read.
    WriteFile("t.txt", "1\tChanged\t1\t0\tx\t0\t0\n");
    g_bBinaryTable = true;
    CTestRecordSet set(0, 10);
    ASSERT_TRUE(set.LoadRawDataInfo("t", false));
    EXPECT_STREQ(set.GetRecord(1)->szDataName, "Sword");
}

TEST_F(RawDataFileTest, EveryReadErrorLogsItsTextAndStopsTheRead)
{
    // The second row starts with two cells and gets one more for each column from 2 to the limit
    // of 80, which makes 81, one too many. The string has to outlive the case table, which stores
    // a pointer into it.
    std::string kTooWide = "1\ta\t1\t0\tx\t0\t0\n1\ta";
    for (int column = 2; column <= CRawDataSet::kMinMaxColumns; ++column)
        kTooWide += "\t0";
    // Each case also names the line and its fault for the user (GetLoadError).
    const struct {
        const char* table;
        const char* text;
        const char* error;
    } kCases[] = {
        {nullptr, "[MSG]Load Raw Data Info Txt File [t.txt] Fail!", "t.txt cannot be opened"},
        {"1\ta\t1\t0\tx\t0\t0\n2\tb\t2\t0\tx\t0\t0\textra\n3\tc\t3\t0\tx\t0\t0\n",
         "[MSG] parse resource file [t.txt] failed, ID [2], please check format and version!",
         "t.txt line 2 (ID [2]) has 8 columns, the rows before it 7"},
        {"1\ta\t1\t0\tx\t0\t0\n10\tb\t2\t0\tx\t0\t0\n",
         "[MSG]index [10] exceeded fixed limit, please check resource file [t.txt]", "t.txt line 2: the ID 10 is outside 0..9"},
        {"1\ta\t1\t0\tx\t0\t0\n2\tb\t-5\t0\tx\t0\t0\n",
         "[MSG] parse resource file [t.txt] failed, ID [2], please check format and version!",
         "t.txt line 2 (ID 2): a cell holds a value this table does not take"},
        {kTooWide.c_str(), "[MSG] resource file [t.txt], word size exceeded limit",
         "t.txt line 2 has 81 columns, at most 80 are read"},
        {"1\ta\t1\t0\n", "t.txt ID [1]: the reader takes column 19, the row has 4; row refused",
         "t.txt line 1 (ID 1) has 4 columns, the table needs 20"},
        // An ID that is no number is refused, never taken as ID 0.
        {"1\ta\t1\t0\tx\t0\t0\nabc\tb\t2\t0\tx\t0\t0\n",
         "t.txt line 2: the ID [abc] is not a whole number; the table stops there",
         "t.txt line 2: the ID [abc] is not a whole number"},
        {"1\ta\t1\t0\tx\t0\t0\n3x\tb\t2\t0\tx\t0\t0\n", "t.txt line 2: the ID [3x] is not a whole number",
         "t.txt line 2: the ID [3x] is not a whole number"},
        {"1\ta\t1\t0\tx\t0\t0\n99999999999\tb\t2\t0\tx\t0\t0\n",
         "t.txt line 2: the ID [99999999999] is not a whole number", "t.txt line 2: the ID [99999999999] is not"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // Files left by the case before are removed. Otherwise the missing-file case could find a
        // text, and an old t.bin would look like one written by the failed read.
        std::remove("t.txt");
        if (c.table)
            WriteFile("t.txt", c.table);
        std::remove("t.bin");
        CTestRecordSet set(0, 10, 8);
        EXPECT_FALSE(set.LoadRawDataInfo("t", false));
        EXPECT_NE(ReadLog("error").find(c.text), std::string::npos);
        EXPECT_NE(set.GetLoadError().find(c.error), std::string::npos) << set.GetLoadError();
        // Callers can tell an absent file from a damaged one; only the case without a table counts
        // as missing.
        EXPECT_EQ(set.IsFileMissing(), c.table == nullptr) << "missing, not damaged";
        EXPECT_TRUE(ReadFile("t.bin").empty()) << "a failed read writes no binary form";
        if (c.table) {
            EXPECT_NE(set.GetRawDataInfo(1), nullptr) << "rows before the error stay";
            EXPECT_EQ(set.GetRawDataInfo(0), nullptr) << "no row is taken as ID 0";
        }
    }
}

TEST_F(RawDataFileTest, OverLongTextsAreCutWithALogLine)
{
    const std::string longName(100, 'n');
    // 15 bytes fit the text field: 14 ASCII bytes and a two-byte character do not.
    WriteFile("t.txt", "1\t" + longName + "\t1\t0\tabcdefghijklmn\xD6\xD0\t0\t0\n");
    CTestRecordSet set(0, 10);
    ASSERT_TRUE(set.LoadRawDataInfo("t", false));
    // The name field keeps 71 bytes and a terminator.
    EXPECT_EQ(std::string(set.GetRecord(1)->szDataName), longName.substr(0, 71));
    EXPECT_STREQ(set.GetRecord(1)->szText, "abcdefghijklmn") << "no half character stays at the cut";
    // The lookup knows the row by its shortened name, so a search has to use the cut form.
    EXPECT_EQ(set.GetRawDataInfoByName(longName.substr(0, 71)), set.GetRawDataInfo(1));
    const std::string log = ReadLog("table");
    EXPECT_NE(log.find("t.txt ID [1]: the name holds 100 bytes"), std::string::npos);
    // Columns are counted from 0 in this message, so the text cell is column 4.
    EXPECT_NE(log.find("t.txt ID [1]: column 4 holds 16 bytes"), std::string::npos);
}

TEST_F(RawDataFileTest, OverLongLineIsCutAndTheNextLinesStillRead)
{
    WriteFile("t.txt", "1\ta\t1\t0\tx\t0\t0\t" + std::string(3000, '9') + "\n2\tb\t2\t0\tx\t0\t0\n");
    CTestRecordSet set(0, 10);
    // The failure itself shows that reading went on: the cut line has 8 columns, and only the
    // comparison with the 7 of the following line turns that into an error.
    EXPECT_FALSE(set.LoadRawDataInfo("t", false)) << "the cut row has one column more than the next";
    EXPECT_NE(ReadLog("error").find("a line longer than 2047 characters is cut there"), std::string::npos);
    EXPECT_NE(set.GetRawDataInfo(1), nullptr);
}

TEST_F(RawDataFileTest, NulByteDamagesOnlyItsOwnLineAndTheLoadReportsIt)
{
    // A NUL must not pass for the end of its line: the next row would then
    // be taken for the rest of an over-long line and dropped in silence.
    using namespace std::string_literals;
    // The s suffix keeps the length of the literal. Built from a plain C string, the text would
    // end at the NUL and the third row would never reach the file.
    WriteFile("t.txt", "1\ta\t1\t0\tx\t0\t0\n2\tb\t2\0\t0\tx\t0\t0\n3\tc\t3\t0\tx\t0\t0\n"s);
    CTestRecordSet set(0, 10);
    EXPECT_FALSE(set.LoadRawDataInfo("t", false));
    EXPECT_NE(set.GetRawDataInfo(1), nullptr);
    EXPECT_EQ(set.GetRawDataInfo(2), nullptr);
    // Unlike a wrong column count or a bad ID, this fault does not stop the read: row 2 is
    // dropped, row 3 is loaded, and the result is still false.
    ASSERT_NE(set.GetRecord(3), nullptr);
    EXPECT_EQ(set.GetRecord(3)->nValue, 3);
    EXPECT_NE(ReadLog("error").find("t.txt line 2: a NUL byte inside the line"), std::string::npos);
    EXPECT_EQ(ReadFile("t.bin"), "") << "a damaged table writes no binary form";
}

TEST_F(RawDataFileTest, MissingBinaryFormFailsWithoutMessageBox)
{
    CTestRecordSet set(0, 10);
    EXPECT_FALSE(set.LoadRawDataInfo("none", true));
    const std::string log = ReadLog("error");
    // The binary form reports its own failure text, without the [MSG] mark that the failed text
    // load carries.
    EXPECT_NE(log.find("]Load Raw Data Info Bin File [none.bin] Failed!"), std::string::npos);
    EXPECT_EQ(log.find("[MSG]"), std::string::npos);
}

TEST_F(RawDataFileTest, TrailingPartialRecordKeepsTheWholeOnesAndReportsTheCut)
{
    WriteFile("t.txt", kSample);
    {
        CTestRecordSet set(0, 10);
        ASSERT_TRUE(set.LoadRawDataInfo("t", false));
    }
    // Ten bytes are far too few for another record of 176, so the loader must neither use them nor
    // pass over them silently.
    WriteFile("t.bin", ReadFile("t.bin") + std::string(10, '\x01'));
    CTestRecordSet set(0, 10);
    EXPECT_FALSE(set.LoadRawDataInfo("t", true)) << "a cut file is damaged";
    // A false result does not mean an empty set: all three whole records are there, including the
    // last.
    EXPECT_NE(set.GetRawDataInfo(9), nullptr);
    EXPECT_NE(ReadLog("table").find("t.bin: the last 10 bytes are no whole record of 176 bytes"), std::string::npos);
    EXPECT_EQ(set.GetLoadError(), "t.bin is cut short after record 3");
    EXPECT_FALSE(set.IsFileMissing());
    // The same set is loaded again, so its missing-file state must come from the latest load and
    // not from the one before.
    std::remove("t.bin");
    EXPECT_FALSE(set.LoadRawDataInfo("t", true));
    EXPECT_TRUE(set.IsFileMissing());
}

TEST_F(RawDataFileTest, BinaryImageWithoutTerminatorsIsRepaired)
{
    WriteFile("t.txt", kSample);
    {
        CTestRecordSet set(0, 10);
        ASSERT_TRUE(set.LoadRawDataInfo("t", false));
    }
    std::string bytes = ReadFile("t.bin");
    CTestRecord image;
    // Skips the 4-byte head, so this is the first record in the file, the one with ID 1. The cast
    // to void* tells the compiler that the raw copy into a class object is intended.
    std::memcpy(static_cast<void*>(&image), bytes.data() + 4, sizeof(image));
    std::memset(image.szDataName, 'A', sizeof(image.szDataName));
    std::memset(image.szText, 'B', sizeof(image.szText));
    // A count larger than the list would send later loops past its end. The loader sets such a
    // count to 0 and does not clamp it to the list size.
    image.nListCnt = 1000;
    // These three fields belong to the running set, so whatever the file says must be replaced
    // during the load. The index 77 becomes 1, in line with the ID of the record.
    image.nLoadCnt = 5;
    image.dwLoadedDataSlot = 0xDEADBEEF;
    image.nIndex = 77;
    std::memcpy(bytes.data() + 4, &image, sizeof(image));
    WriteFile("t.bin", bytes);
    CTestRecordSet set(0, 10);
    ASSERT_TRUE(set.LoadRawDataInfo("t", true));
    const CTestRecord* r = set.GetRecord(1);
    // The fields were filled to the last byte, so a length one short of the field shows that the
    // loader put a terminator there.
    EXPECT_EQ(std::strlen(r->szDataName), 71u);
    EXPECT_EQ(std::strlen(r->szText), 15u);
    EXPECT_EQ(r->nListCnt, 0);
    EXPECT_EQ(r->nLoadCnt, 0);
    EXPECT_EQ(r->dwLoadedDataSlot, 0u);
    EXPECT_EQ(r->nIndex, 1);
}

TEST_F(RawDataFileTest, HostileBinaryFilesNeverCrash)
{
    WriteFile("t.txt", kSample);
    {
        CTestRecordSet set(0, 10);
        ASSERT_TRUE(set.LoadRawDataInfo("t", false));
    }
    const std::string valid = ReadFile("t.bin");
    testsupport::ForEachCut(valid, [](std::string_view cut) {
        WriteFile("cut.bin", std::string(cut));
        CTestRecordSet set(0, 10);
        // A cut passes only if whole records follow a complete head. With 176-byte records the
        // good lengths are 4, 180, 356 and so on; 4 is a valid table with no records.
        const bool whole = cut.size() >= kBinaryHeadSize && (cut.size() - kBinaryHeadSize) % sizeof(CTestRecord) == 0;
        EXPECT_EQ(set.LoadRawDataInfo("cut", true), whole) << cut.size();
    });
    // The head is kept out of the flips because a wrong record size ends the whole process, and
    // the test with it.
    testsupport::ForEachFlip(
        valid,
        [](std::string_view flipped) {
            WriteFile("flip.bin", std::string(flipped));
            CTestRecordSet set(0, 10);
            EXPECT_TRUE(set.LoadRawDataInfo("flip", true));
            for (int id = 0; id < 10; ++id) {
                // A flip may hit an ID and leave a slot empty, so only records that are present
                // are checked.
                if (const CTestRecord* r = set.GetRecord(id)) {
                    EXPECT_LE(r->nListCnt, CTestRecord::kListSize);
                }
            }
        },
        kBinaryHeadSize);
}

namespace {

// Splits at newlines and drops them. A newline at the very end adds no empty last line, but blank
// lines inside the text are kept so that line positions still match: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> LinesOf(std::string_view text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        // Without a further newline find returns npos, and the minimum turns that into the end of
        // the text.
        const size_t end = std::min(text.find('\n', from), text.size());
        lines.emplace_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// The ID a line would give its row: the number after leading blanks, if any.
std::optional<int> LeadingID(const std::string& line)
{
    const char* first = line.data();
    const char* last = first + line.size();
    // from_chars does not skip blanks by itself, so they are passed over first.
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    int id = 0;
    // Text after the digits is ignored, so "3x" gives 3 although the loader refuses that row. This
    // errs on the careful side, since an ID named too often only removes a comparison.
    if (std::from_chars(first, last, id).ec != std::errc())
        return std::nullopt;
    return id;
}

// What a damaged copy of the sample must give: a copy holding a NUL byte is
// reported damaged; a refused load says why, a table that loads reloads the
// same records from the binary form it wrote; and every row of the lines
// before the first damaged one loads as in the sample, unless a damaged line
// names its ID too.
void ExpectDamagedCopyLoadsWhatItCan(std::string_view copy)
{
    const std::string valid = kSample;
    WriteFile("bad.txt", std::string(copy));
    CTestRecordSet set(0, 10);
    const bool loaded = set.LoadRawDataInfo("bad", false);
    if (copy.find('\0') != std::string_view::npos) {
        EXPECT_FALSE(loaded) << "a NUL byte";
    }
    if (loaded) {
        CTestRecordSet binary(0, 10);
        // The text load has just written bad.bin, so this reads back what the damaged copy
        // produced.
        ASSERT_TRUE(binary.LoadRawDataInfo("bad", true));
        ExpectSameRecords(set, binary);
    } else {
        EXPECT_NE(set.GetLoadError().find("bad.txt"), std::string::npos) << set.GetLoadError();
    }

    WriteFile("good.txt", valid);
    CTestRecordSet good(0, 10);
    ASSERT_TRUE(good.LoadRawDataInfo("good", false));
    const std::vector<std::string> validLines = LinesOf(valid);
    const std::vector<std::string> copyLines = LinesOf(copy);
    size_t intact = 0;
    // The last line of the copy is never counted as intact, because a cut may have gone through
    // it. The first difference ends the count, even if later lines match again.
    while (intact < validLines.size() && intact + 1 < copyLines.size() && validLines[intact] == copyLines[intact])
        ++intact;
    std::set<int> claimed;
    // A damaged line can name the ID of an earlier row. If the tab before the last list of the
    // sample becomes a newline, a line starting with "1,2,3" appears, which claims ID 1, so the
    // row of ID 1 is then not compared.
    for (size_t line = intact; line < copyLines.size(); ++line)
        if (const std::optional<int> id = LeadingID(copyLines[line]))
            claimed.insert(*id);
    for (size_t line = 0; line < intact; ++line) {
        const std::optional<int> id = LeadingID(validLines[line]);
        // Skips the comment and blank lines, which have no ID, and the rows whose ID is claimed
        // further down.
        if (!id || claimed.count(*id) != 0 || good.GetRecord(*id) == nullptr)
            continue;
        SCOPED_TRACE(validLines[line]);
        const CTestRecord* kept = set.GetRecord(*id);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(std::memcmp(kept, good.GetRecord(*id), sizeof(CTestRecord)), 0);
    }
}

} // namespace

TEST_F(RawDataFileTest, ADamagedTextTableKeepsTheRowsBeforeItsDamageAndSaysWhatStoppedIt)
{
    const std::string valid = kSample;
    testsupport::ForEachCut(valid, [](std::string_view cut) {
        SCOPED_TRACE(::testing::Message() << "cut at " << cut.size());
        ExpectDamagedCopyLoadsWhatItCan(cut);
    });
    for (size_t at = 0; at < valid.size(); ++at) {
        // The replacements split a cell, split a line, place a NUL, place a high byte, change a
        // number and place a minus sign. Where the byte already had that value the copy is
        // undamaged, and it must pass as well.
        for (const char replacement : {'\t', '\n', '\0', '\xFE', '9', '-'}) {
            SCOPED_TRACE(::testing::Message() << "byte " << at << " made " << static_cast<int>(replacement));
            std::string changed = valid;
            changed[at] = replacement;
            ExpectDamagedCopyLoadsWhatItCan(changed);
        }
    }
}

using RawDataFileDeathTest = RawDataFileTest;

// The alias gives the suite a name ending in DeathTest, and GoogleTest runs such suites before the
// others.
TEST_F(RawDataFileDeathTest, RecordSizeMismatchEndsTheProcessWithFailure)
{
    // The head says 100 and two records of 100 bytes follow, so the file is consistent in itself.
    // Only the comparison with the size of CTestRecord can reject it.
    std::string bytes(4 + 2 * 100, '\0');
    const uint32_t otherSize = 100;
    std::memcpy(bytes.data(), &otherSize, 4);
    WriteFile("old.bin", bytes);
    // The block runs in a child process, so nothing it changes in memory reaches this test. What
    // remains to be checked is the exit code and, below, the logs the child left.
    EXPECT_EXIT(
        {
            CTestRecordSet set(0, 10);
            set.LoadRawDataInfo("old", true);
        },
        ::testing::ExitedWithCode(CRawDataSet::kVersionMismatchExitCode), "");
    EXPECT_NE(ReadLog("table").find("[MSG]read form file [old.bin], version not matched!"), std::string::npos);
    EXPECT_NE(ReadLog("msgbox").find("[Error] read from form file error, program exit!"), std::string::npos);
}
