/*
 * These tests load tab-separated text tables into sets looked up by ID and check which rows
 * survive. Each one enters its own working directory first, because the tables are written and
 * opened by relative names, then writes a .txt file, loads it by its name without the extension
 * and reads records back. A bad row never makes Load fail; the only false expected is for a table
 * that does not exist.
 */
#include "support/LogCapture.h"

#include "engine/VLTableSets.h"
#include "platform/GbkText.h"

#include "support/DamagedCopies.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace Vexlor;

namespace {

using testsupport::WriteFile;

// The rows mix both line endings with good and bad data. IDs 0, 2 and 4 load; 7 and 3 lack
// columns, and 100 and -1 are refused for their IDs.
const std::string kTerrain = "// kinds\r\n"
                             "0\tsea\ttexture\\sea.bmp\t16,64,160\r\n"
                             "\r\n"
                             "2\t\tgrass\tgrass.bmp\t60,150,60\t1 // runs of tabs are one separator\n"
                             "7\r\n"
                             "3\trock\trock.bmp\n"
                             "100\tfar\tfar.bmp\t1,2,3\n"
                             "-1\tneg\tneg.bmp\t1,2,3\n"
                             "4\tbad colour\tx.bmp\t300,-5\n";

} // namespace

TEST(VLTerrainSet, ReadsRowsSkipsCommentsAndLogsBadRowsWithoutLosingOthers)
{
    const testsupport::ScopedWorkDir dir;
    WriteFile("TerrainInfo.txt", kTerrain);
    VLTerrainSet set;
    ASSERT_TRUE(set.Load("TerrainInfo"));
    EXPECT_EQ(set.GetCount(), 3u);
    ASSERT_NE(set.GetInfo(0), nullptr);
    EXPECT_EQ(set.GetInfo(0)->szTexture, "texture\\sea.bmp");
    // Red is the highest byte under an opaque alpha: 16,64,160 is 0x10, 0x40, 0xa0.
    EXPECT_EQ(set.GetInfo(0)->dwColor, 0xff1040a0u);
    ASSERT_NE(set.GetInfo(2), nullptr);
    EXPECT_EQ(set.GetInfo(2)->szName, "grass");
    EXPECT_EQ(set.GetInfo(2)->dwColor, 0xff3c963cu);
    EXPECT_EQ(set.GetInfo(2)->btKind, 1) << "the optional kind column";
    EXPECT_EQ(set.GetInfo(0)->btKind, 0) << "a row without the kind column";
    // Row 3 has a name and a texture but no colour, and unlike the kind that column is required.
    EXPECT_EQ(set.GetInfo(3), nullptr);
    // In row 4 the colour 300,-5 is clamped to 255 and 0, and the absent blue counts as 0.
    EXPECT_EQ(set.GetInfo(4)->dwColor, 0xffff0000u);
    EXPECT_FALSE(set.Load("NoSuchTable"));
}

TEST(VLResourceSet, KeepsIdsBelowItsCapacityAndFindsNames)
{
    const testsupport::ScopedWorkDir dir;
    WriteFile("ResourceInfo.txt", "0\ta.lgo\t0\n1\tb.bmp\t1\n5\tc.par\t2\n1\td.bmp\t1\n");
    // A capacity of 4 admits IDs 0 to 3, so the row with ID 5 is dropped.
    VLResourceSet set(4);
    ASSERT_TRUE(set.Load("ResourceInfo"));
    // ID 1 appears twice and fills one slot; the later row, d.bmp, replaces b.bmp, which can then
    // no longer be found by name.
    EXPECT_EQ(set.GetCount(), 2u);
    ASSERT_NE(set.Find("d.bmp"), nullptr);
    EXPECT_EQ(set.Find("d.bmp")->nID, 1);
    EXPECT_EQ(set.Find("b.bmp"), nullptr);
    EXPECT_EQ(set.Find("c.par"), nullptr);
}

// Numbers and lines as the game tables read the same files: a number past
// the range is the range's end, and a line past the table line limit is cut
// there while the rows after it still load.
TEST(VLResourceSet, ClampsNumbersAndCutsOverlongLinesAsTheGameTablesDo)
{
    const testsupport::ScopedWorkDir dir;
    const std::string longName(platform::kMaxTableLineLength + 100, 'x');
    WriteFile("ResourceInfo.txt", "0\ta.lgo\t99999999999\n"
                                  "2\t" + longName + "\t1\n"
                                  "3\tc.par\t2\n");
    VLResourceSet set(10);
    ASSERT_TRUE(set.Load("ResourceInfo"));
    ASSERT_NE(set.GetInfo(0), nullptr);
    EXPECT_EQ(set.GetInfo(0)->nType, INT32_MAX);
    // The cut falls inside the name and takes the type column with it. The row may be kept or
    // dropped; if kept, its ID and tab used part of the limit, so the name must be shorter than
    // that.
    if (const VLResourceInfo* cut = set.GetInfo(2)) {
        EXPECT_LT(cut->szName.size(), platform::kMaxTableLineLength);
    }
    ASSERT_NE(set.GetInfo(3), nullptr);
    EXPECT_EQ(set.GetInfo(3)->nType, 2);
}

// A bad row costs only itself, with a line in the engine's log saying why;
// an ID that is not a whole number never stands for another row's ID.
TEST(VLTerrainSet, LogsAndSkipsRowsWithABadIdOrANulByte)
{
    const testsupport::ScopedWorkDir dir;
    // One capture serves all cases. Their expected texts differ, so a message from an earlier case
    // cannot satisfy a later one.
    enginetest::LogCapture log;
    const struct {
        const char* row;
        const char* logged;
    } kCases[] = {
        {"sea\tsea\tsea.bmp\t1,2,3", "the ID [sea] is not a whole number; row skipped"},
        {"1x\tsea\tsea.bmp\t1,2,3", "the ID [1x] is not a whole number; row skipped"},
        {"", "a NUL byte inside the line; row skipped"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.logged);
        // The empty row stands for the NUL case: a plain C string would end at the NUL, so this
        // one is built with its full length, 20 bytes.
        const std::string row = *c.row ? std::string(c.row) : std::string("1\tsea\0\tsea.bmp\t1,2,3", 20);
        WriteFile("TerrainInfo.txt", row + "\n5\tsand\tsand.bmp\t9,9,9\n");
        VLTerrainSet set;
        ASSERT_TRUE(set.Load("TerrainInfo"));
        // A lenient number parser would read sea as 0 and 1x as 1, so both of those slots must
        // stay empty.
        EXPECT_EQ(set.GetInfo(0), nullptr);
        EXPECT_EQ(set.GetInfo(1), nullptr);
        ASSERT_NE(set.GetInfo(5), nullptr) << "the next row still loads";
        EXPECT_TRUE(log.Contains(std::string("table [TerrainInfo.txt] line 1: ") + c.logged));
    }
}

TEST(VLTerrainSet, HostileFilesCutOrWithFlippedBytesNeverCrash)
{
    const testsupport::ScopedWorkDir dir;
    testsupport::ForEachCut(kTerrain, [](std::string_view cut) {
        WriteFile("Hostile.txt", std::string(cut));
        VLTerrainSet set;
        EXPECT_TRUE(set.Load("Hostile"));
    });
    testsupport::ForEachFlip(kTerrain, [](std::string_view flipped) {
        WriteFile("Hostile.txt", std::string(flipped));
        VLTerrainSet set;
        EXPECT_TRUE(set.Load("Hostile"));
        // The intact text gives three rows; the bound leaves room for one refused row that a
        // changed byte makes valid.
        EXPECT_LE(set.GetCount(), 4u);
    });
}
