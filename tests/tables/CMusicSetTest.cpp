/*
 * Checks four small tables, music, poses, character creation and event sounds, each loaded from
 * text into its own set and read back by ID. The cases centre on conversions: IDs and values
 * narrowed to 16 bits, comma lists with their counts, and defaults. The music and pose sets also
 * log the entries they read, which is checked through the log file.
 */
#include "TableTestDir.h"

#include "tables/CChaCreateSet.h"
#include "tables/CEventSoundSet.h"
#include "tables/CMusicSet.h"
#include "tables/CPoseSet.h"

namespace {

class CMusicSetTest : public TableTestDir {};

} // namespace

TEST_F(CMusicSetTest, MusicEntriesCarryTheirKindAndAreLogged)
{
    WriteFile("m.txt", "1\tharbor\t0\n3\tclick\t1\n");
    CMusicSet set(0, 500);
    ASSERT_TRUE(set.LoadRawDataInfo("m", false));
    EXPECT_EQ(GetMusicInfo(3)->nType, CMusicInfo::kSoundEffect);
    EXPECT_STREQ(GetMusicInfo(1)->szDataName, "harbor");
    EXPECT_EQ(GetMusicInfo(2), nullptr);
    EXPECT_NE(ReadLog("music").find("Read Music List [3][click]"), std::string::npos);
}

TEST_F(CMusicSetTest, PoseIdCountsOnlyItsLow16Bits)
{
    WriteFile("p.txt", "3\tattack\t3\t4\t5\t6\t7\t8\t70000\n");
    CPoseSet set(0, 60);
    ASSERT_TRUE(set.LoadRawDataInfo("p", false));
    // 65539 has the low 16 bits 3, so it must find the same record as ID 3.
    const int wideId = 65536 + 3;
    ASSERT_NE(GetPoseInfo(wideId), nullptr);
    EXPECT_EQ(GetPoseInfo(wideId), GetPoseInfo(3));
    EXPECT_EQ(GetPoseInfo(3)->sRealPoseID[0], 3);
    // 70000 wraps to 4464 in the 16-bit field.
    EXPECT_EQ(GetPoseInfo(3)->sRealPoseID[6], static_cast<int16_t>(70000));
    EXPECT_NE(ReadLog("poseset").find("Read Pose List [3][attack]"), std::string::npos);
}

TEST_F(CMusicSetTest, CharacterCreationListsKeepTheirCounts)
{
    // Two adjacent tabs do not make an empty cell, so later cells move one list forward. Empty
    // parts inside a comma list are dropped as well: 2,,3, holds two values. The fifth list is
    // left without a cell and counts 0.
    WriteFile("c.txt", "1\tsailor\t9\t3,4,5\t1\t\t2,,3,\t7\n");
    CChaCreateSet set(0, 60);
    ASSERT_TRUE(set.LoadRawDataInfo("c", false));
    const CChaCreateInfo* create = CChaCreateSet::Find(1);
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->nValue, 9);
    ASSERT_EQ(create->nList1Num, 3);
    EXPECT_EQ(create->nList1[2], 5);
    EXPECT_EQ(create->nList2Num, 1);
    // The empty cell vanished: "2,,3," is list 3 and "7" list 4.
    EXPECT_EQ(create->nList3Num, 2);
    EXPECT_EQ(create->nList3[1], 3);
    EXPECT_EQ(create->nList4Num, 1);
    EXPECT_EQ(create->nList5Num, 0);
}

TEST_F(CMusicSetTest, EventSoundSetRaisesItsColumnLimitAndDefaultsToMinusOne)
{
    // The requested limit of 8 columns is below the set's minimum and is raised to 80.
    CEventSoundSet set(0, 30, 8);
    EXPECT_EQ(set.GetMaxColumns(), 80);
    CEventSoundInfo fresh;
    EXPECT_EQ(fresh.nValue, -1);
    WriteFile("e.txt", "2\tsplash\t1\n");
    ASSERT_TRUE(set.LoadRawDataInfo("e", false));
    EXPECT_EQ(CEventSoundSet::Find(2)->nValue, 1);
}
