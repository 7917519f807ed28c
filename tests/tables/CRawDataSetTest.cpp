/*
 * Exercises the base behaviour shared by the record sets: the ID range, lookup by name, the one
 * registered instance, dynamic IDs, and objects loaded on demand and released when idle. Most
 * cases use a plain test set filled from generated rows, while a second set creates and deletes
 * real objects so that releases can be counted. Time comes from a manual tick, so idle periods
 * pass without waiting.
 */
#include "TableTestDir.h"
#include "TestRecordSet.h"

#include "platform/Tick.h"

#include <memory>

namespace {

class CRawDataSetTest : public TableTestDir {};

// Rows "<id>\t<name>\t<value>\t0\tx\t0\t0" for each entry.
std::string Rows(std::initializer_list<std::pair<int, const char*>> rows)
{
    std::string text;
    // The value is ten times the ID, which lets a test tell whether a record came from the right
    // row.
    for (const auto& [id, name] : rows)
        text += std::to_string(id) + "\t" + name + "\t" + std::to_string(id * 10) + "\t0\tx\t0\t0\n";
    return text;
}

// A set whose records load an object on demand, to exercise the idle release.
class CLoadingSet : public CRecordSetOf<CLoadingSet, CTestRecord> {
public:
    CLoadingSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}
    // The release has to happen in this destructor: once it has finished, virtual calls no longer
    // reach this class, and its _DeleteRawDataInfo would not run.
    ~CLoadingSet() override { ReleaseLoadedData(true); }

    int m_nDeleted = 0;

protected:
    bool _ReadRawDataInfo(CRawDataInfo*, CRawColumns&) override { return true; }
    // The set owns the object from here until _DeleteRawDataInfo frees it, which must cast back to
    // the same type.
    void* _CreateNewRawData(CRawDataInfo*) override { return new int(7); }
    void _DeleteRawDataInfo(CRawDataInfo* pInfo) override
    {
        delete static_cast<int*>(_GetLoadedData(pInfo));
        ++m_nDeleted;
    }
};

} // namespace

TEST_F(CRawDataSetTest, AcceptsOnlyIdsInsideItsRange)
{
    CTestRecordSet set(1, 12);
    std::string text;
    for (int id = 1; id <= 12; ++id)
        text += Rows({{id, "r"}});
    WriteFile("t.txt", text);
    ASSERT_TRUE(set.LoadRawDataInfo("t", false));
    EXPECT_EQ(set.GetRawDataInfo(0), nullptr);
    EXPECT_EQ(set.GetRawDataInfo(13), nullptr);
    for (int id = 1; id <= 12; ++id) {
        ASSERT_NE(set.GetRawDataInfo(id), nullptr) << id;
        // The index counts from the set's first ID, so ID 1 has index 0.
        EXPECT_EQ(set.GetRecord(id)->nIndex, id - 1);
        EXPECT_EQ(set.GetRecord(id)->nValue, id * 10);
    }
}

TEST_F(CRawDataSetTest, GivesNullForAValidIdWithoutRow)
{
    CTestRecordSet set(0, 10);
    WriteFile("t.txt", Rows({{2, "two"}}));
    ASSERT_TRUE(set.LoadRawDataInfo("t", false));
    EXPECT_EQ(set.GetRawDataInfo(3), nullptr);
    EXPECT_EQ(CTestRecordSet::Find(3), nullptr);
    EXPECT_EQ(CTestRecordSet::Find(2), set.GetRecord(2));
}

TEST_F(CRawDataSetTest, NameMapGivesTheRowReadLater)
{
    CTestRecordSet set(0, 10);
    // Both rows stay reachable by ID; only the name entry is taken over by ID 4. The match is
    // exact, including case and trailing spaces.
    WriteFile("t.txt", Rows({{1, "same"}, {4, "same"}}));
    ASSERT_TRUE(set.LoadRawDataInfo("t", false));
    ASSERT_NE(set.GetRawDataInfoByName("same"), nullptr);
    EXPECT_EQ(set.GetRawDataInfoByName("same")->nID, 4);
    EXPECT_EQ(set.GetRawDataInfoByName("Same"), nullptr);
    EXPECT_EQ(set.GetRawDataInfoByName("same "), nullptr);
}

TEST_F(CRawDataSetTest, SingletonLivesWithTheSet)
{
    EXPECT_EQ(CTestRecordSet::I(), nullptr);
    EXPECT_EQ(CTestRecordSet::Find(0), nullptr);
    {
        CTestRecordSet set(0, 2);
        EXPECT_EQ(CTestRecordSet::I(), &set);
    }
    EXPECT_EQ(CTestRecordSet::I(), nullptr);
}

TEST_F(CRawDataSetTest, DynamicIdsAreHandedOutOncePerNameUntilTheSetIsFull)
{
    // Three IDs exist: 5, 6 and 7. Once they are used, a new name gets -1, but a known name still
    // gets its old ID.
    CTestRecordSet set(5, 3);
    EXPECT_EQ(set.GetDynamicID("a.bmp"), 5);
    EXPECT_EQ(set.GetDynamicID("a.bmp"), 5);
    EXPECT_EQ(set.GetDynamicID("b.bmp"), 6);
    EXPECT_EQ(set.GetDynamicID("c.bmp"), 7);
    EXPECT_EQ(set.GetRawDataInfo(6), nullptr) << "a dynamic record does not become a table row";
    EXPECT_STREQ(set.GetRawDataInfoByName("b.bmp")->szDataName, "b.bmp");
    EXPECT_EQ(set.GetDynamicID("d.bmp"), -1);
    EXPECT_EQ(set.GetDynamicID("e.bmp"), -1);
    EXPECT_EQ(set.GetDynamicID("a.bmp"), 5);
    const std::string log = ReadLog("error");
    const std::string line = "RawDataSet OverMax Dynamic ID, MaxIDCnt = 3, Index = 3";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    // A second match is required because d.bmp and e.bmp were both refused, and a refusal is
    // logged each time.
    EXPECT_NE(log.find(line, first + 1), std::string::npos);
}

TEST_F(CRawDataSetTest, IdleReleaseStartsAboveFiftyLoadedRecords)
{
    platform::ScopedManualTick tick(1000);
    for (const int loaded : {50, 51}) {
        SCOPED_TRACE(loaded);
        CLoadingSet set(0, 60);
        std::string text;
        for (int id = 0; id < loaded; ++id)
            text += Rows({{id, "r"}});
        WriteFile("t.txt", text);
        ASSERT_TRUE(set.LoadRawDataInfo("t", false));
        for (int id = 0; id < loaded; ++id)
            ASSERT_NE(set.GetRawData(id, false), nullptr);
        // Moves past the idle time for the objects loaded above; the next call then refreshes
        // record 0 alone.
        tick.Advance(60001);
        ASSERT_NE(set.GetRawData(0, false), nullptr);  // used just now: stays
        set.ReleaseLoadedData(false);
        // With 50 loaded the idle release does nothing, however old they are. With 51 it removes
        // the 50 idle ones, going below the threshold, and keeps record 0.
        EXPECT_EQ(set.GetLoadedCnt(), loaded == 50 ? 50 : 1);
        EXPECT_EQ(set.m_nDeleted, loaded == 50 ? 0 : 50);
        // Passing true ignores both the threshold and the last use, so record 0 goes too.
        set.ReleaseLoadedData(true);
        EXPECT_EQ(set.GetLoadedCnt(), 0);
    }
}

TEST_F(CRawDataSetTest, LoadedDataIsCreatedOnceAndCounted)
{
    platform::ScopedManualTick tick(500);
    CLoadingSet set(0, 4);
    WriteFile("t.txt", Rows({{1, "r"}}));
    ASSERT_TRUE(set.LoadRawDataInfo("t", false));
    void* data = set.GetRawData(1, false);
    EXPECT_EQ(set.GetRawData(1, false), data);
    EXPECT_EQ(set.GetLoadedCnt(), 1);
    EXPECT_EQ(set.GetRecord(1)->nLoadCnt, 1);
    // The use time is the manual tick's value, 500.
    EXPECT_EQ(set.GetRecord(1)->dwLastUseTick, 500u);
    EXPECT_EQ(set.GetRecord(1)->dwLoadedDataSlot, 0u) << "the image's slot never holds the pointer";
    // IDs run from 0 to 3, so 4 is out of range and nothing is created.
    EXPECT_EQ(set.GetRawData(4, false), nullptr);
}

TEST_F(CRawDataSetTest, LastIdIsTheLastRowReadOrTheCapacityAfterBinaryLoad)
{
    // The higher ID comes first, which shows that the last ID is that of the final row, 3, and not
    // the maximum, 7.
    WriteFile("t.txt", Rows({{7, "a"}, {3, "b"}}));
    {
        CTestRecordSet set(0, 20);
        ASSERT_TRUE(set.LoadRawDataInfo("t", false));
        EXPECT_EQ(set.GetLastID(), 3);
    }
    CTestRecordSet set(0, 20);
    // Reads the image left by the text load above; the last ID is now the capacity, 20.
    ASSERT_TRUE(set.LoadRawDataInfo("t", true));
    EXPECT_EQ(set.GetLastID(), 20);
    EXPECT_NE(set.GetRawDataInfo(7), nullptr);
}
