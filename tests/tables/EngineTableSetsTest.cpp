/*
 * Loads the single-effect and group parameter tables from small handmade rows and checks what
 * out-of-range cells are repaired to, what reaches the engine's effect registry, and that the
 * binary form gives the same records. A text load writes the .bin file next to the .txt, so a test
 * that reads or alters a binary image loads the text first. Records are looked up through free
 * functions that need a living set, so the checks on a record run before its set leaves scope.
 */
#include "BinaryRoundTrip.h"
#include "TableTestDir.h"
#include "support/TableRows.h"

#include "support/DamagedCopies.h"

#include "engine/CVLResManger.h"
#include "tables/CEffParamSet.h"
#include "tables/CGroupParamSet.h"

#include <numeric>
#include <string>
#include <string_view>

namespace {

class EngineTableSetsTest : public TableTestDir {
protected:
    // Loads every one-byte spoilt copy of "<base>.bin" into a new set of nIDCnt
    // records and hands the set to check, which looks at what survived.
    template <class TSet, class TCheck>
    static void LoadEachFlippedImage(const char* base, int nIDCnt, TCheck check)
    {
            testsupport::ForEachFlip(ReadFile(std::string(base) + ".bin"), [&](std::string_view flipped) {
            WriteFile("flip.bin", std::string(flipped));
            TSet set(0, nIDCnt);
            // A failure here returns from the lambda alone, so the remaining copies are still
            // tried.
            ASSERT_TRUE(set.LoadRawDataInfo("flip", true));
            check();
        }, kBinaryHeadSize);
    }
};

} // namespace

TEST_F(EngineTableSetsTest, GroupRowsKeepCountsAndEmissionInRangeAndSumTheTotal)
{
    // A missing count becomes 0 without a log line: types "3,5" with the single count "2" give 2
    // and 0. A surplus count, a count out of range and an emission of 2 are repaired and logged,
    // so "-1,99" becomes 0 and kMaxCountPerEntry. Nine listed types end as kMaxEntries entries,
    // again without a log line.
    const struct {
        const char* row;
        int entries;
        int firstID;
        int counts[3];
        int emission;
        bool logged;
    } kCases[] = {
        {"0\tv\t3,5\t2,1\t1", 2, 3, {2, 1, 0}, 1, false},
        {"0\tv\t3,5\t2\t0", 2, 3, {2, 0, 0}, 0, false},
        {"0\tv\t3\t2,4\t0", 1, 3, {2, 0, 0}, 0, true},
        {"0\tv\t3,5\t-1,99\t0", 2, 3, {0, CGroupParamInfo::kMaxCountPerEntry, 0}, 0, true},
        {"0\tv\t3\t1\t2", 1, 3, {1, 0, 0}, 0, true},
        {"0\tv\t1,2,3,4,5,6,7,8,9\t1,1,1\t0", CGroupParamInfo::kMaxEntries, 1, {1, 1, 1}, 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.row);
        WriteFile("g.txt", std::string(c.row) + "\n");
        // The error log grows from case to case, so the search below starts where this case's
        // lines begin.
        const size_t logged = ReadLog("error").size();
        CGroupParamSet set(0, 10);
        ASSERT_TRUE(set.LoadRawDataInfo("g", false));
        const CGroupParamInfo* group = GetGroupParamInfo(0);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->nTypeNum, c.entries);
        EXPECT_EQ(group->nTypeID[0], c.firstID);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(group->nNum[i], c.counts[i]) << "entry " << i;
        EXPECT_EQ(group->nTotalNum, std::accumulate(std::begin(c.counts), std::end(c.counts), 0));
        EXPECT_EQ(group->nRenderIdx, c.emission);
        EXPECT_EQ(ReadLog("error").find("MagicGroupInfo ID [0]", logged) != std::string::npos, c.logged);
    }
    EXPECT_EQ(GetGroupParamInfo(0), nullptr) << "no set, no record";
}

TEST_F(EngineTableSetsTest, SingleEffectReadsItsColumnsAndFallsBackToTheFirstFlightKind)
{
    WriteFile("s.txt", "0\tarrow.par\t6\t12.5\t0\t1.5\n"
                       "1\tbad.par\t7\t1\t2\t1\n");
    CEffParamSet set(0, 100);
    ASSERT_TRUE(set.LoadRawDataInfo("s", false));
    const CEffParamInfo* arrow = GetEffParamInfo(0);
    ASSERT_NE(arrow, nullptr);
    EXPECT_STREQ(arrow->szDataName, "arrow.par");
    EXPECT_EQ(arrow->nRenderIdx, 6);
    EXPECT_FLOAT_EQ(arrow->fVel, 12.5f);
    EXPECT_FLOAT_EQ(arrow->fScale, 1.5f);
    ASSERT_NE(GetEffParamInfo(1), nullptr);
    EXPECT_EQ(GetEffParamInfo(1)->nRenderIdx, 0);
    // Kind 7 is the first one past the range. The row is kept with kind 0 instead of being
    // refused, so the load as a whole still succeeds.
    EXPECT_NE(ReadLog("error").find("MagicSingleinfo ID [1]: flight kind 7 outside 0..6; 0 used"), std::string::npos);
    EXPECT_EQ(GetEffParamInfo(2), nullptr);
}

// The engine makes its magic controls from the records the table load hands
// it, from the text and from the binary form alike.
TEST_F(EngineTableSetsTest, SingleEffectRecordsAreRegisteredWithTheEngine)
{
    // The engine's registry is global. Clearing it in the destructor as well empties it even when
    // an ASSERT leaves the test early.
    struct ClearedEffects {
        ClearedEffects() { Vexlor::ResMgr.ClearEffects(); }
        ~ClearedEffects() { Vexlor::ResMgr.ClearEffects(); }
    } cleared;
    WriteFile("s.txt", "3\tspark.par\t2\t8\t1.5\t0.8\n"
                       "4\tbad.par\t9\t1\t0\t1\n");
    // The text pass has to come first, because it writes the s.bin that the second pass reads.
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        // Without this the binary pass could find the effects registered by the text pass.
        Vexlor::ResMgr.ClearEffects();
        CEffParamSet set(0, 100);
        ASSERT_TRUE(set.LoadRawDataInfo("s", binary));
        const Vexlor::VLMagicParam* spark = Vexlor::ResMgr.GetMagicParam(3);
        ASSERT_NE(spark, nullptr);
        EXPECT_EQ(spark->file, "spark.par");
        EXPECT_EQ(spark->renderIdx, 2);
        EXPECT_FLOAT_EQ(spark->vel, 8.0f);
        EXPECT_FLOAT_EQ(spark->playTime, 1.5f);
        EXPECT_FLOAT_EQ(spark->scale, 0.8f);
        ASSERT_NE(Vexlor::ResMgr.GetMagicParam(4), nullptr);
        EXPECT_EQ(Vexlor::ResMgr.GetMagicParam(4)->renderIdx, 0) << "registered as repaired";
        EXPECT_EQ(Vexlor::ResMgr.GetMagicParam(5), nullptr);
    }
}

TEST_F(EngineTableSetsTest, BinaryFormsReloadTheSame)
{
    WriteFile("s.txt", "3\tspark.par\t1\t8\t1.5\t0.5\n");
    WriteFile("g.txt", "2\tstorm\t1,3\t3,2\t1\n");
    ExpectBinaryFormReloadsTheSame<CEffParamSet>("s", 0, 100);
    ExpectBinaryFormReloadsTheSame<CGroupParamSet>("g", 0, 10);
}

TEST_F(EngineTableSetsTest, HostileBinaryImagesLeaveSafeRecords)
{
    WriteFile("g.txt", "2\tstorm\t1,3\t3,2\t1\n");
    WriteFile("s.txt", "3\tspark.par\t1\t8\t1.5\t0.5\n");
    {
        // These two sets serve to write g.bin and s.bin. They are gone before the altered copies
        // load, so a lookup below cannot find the whole records.
        CGroupParamSet groups(0, 10);
        ASSERT_TRUE(groups.LoadRawDataInfo("g", false));
        CEffParamSet effects(0, 100);
        ASSERT_TRUE(effects.LoadRawDataInfo("s", false));
    }
    LoadEachFlippedImage<CGroupParamSet>("g", 10, [] {
        // A changed byte can leave ID 2 without a record, and that is accepted. A record that is
        // found must be in range, with a total that agrees with its counts, as 3 + 2 = 5 does in
        // the unchanged image.
        if (const CGroupParamInfo* group = GetGroupParamInfo(2)) {
            EXPECT_TRUE(group->IsInRange());
            EXPECT_EQ(group->nTotalNum, std::accumulate(std::begin(group->nNum), std::end(group->nNum), 0));
        }
    });
    LoadEachFlippedImage<CEffParamSet>("s", 100, [] {
        if (const CEffParamInfo* effect = GetEffParamInfo(3)) {
            EXPECT_TRUE(effect->HasFlightKind());
        }
    });
}
