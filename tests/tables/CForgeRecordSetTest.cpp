/*
 * Writes small tab-separated tables into a test directory and checks how the forge, event and hair
 * record sets parse, narrow and cut their cells. Loading with false as the second argument reads
 * the text and leaves a .bin image beside it; loading with true reads that image. Lookups such as
 * GetEventRecordInfo take no set and answer from the one alive, so a set has to stay in scope
 * while its records are inspected. Three tests also hand their table to a shared helper for the
 * binary round trip.
 */
#include "BinaryRoundTrip.h"
#include "TableTestDir.h"

#include "tables/CEventRecordSet.h"
#include "tables/CForgeRecordSet.h"
#include "tables/CHairRecordSet.h"

#include <cstring>
#include <string>

namespace {

class CForgeRecordSetTest : public TableTestDir {};

} // namespace

TEST_F(CForgeRecordSetTest, ForgeRateNeverReadsAbove100)
{
    // The cell is narrowed to a byte before the cap of 100 applies: -1 becomes 255 and then 100,
    // while 257 becomes 1 and passes uncapped.
    const struct {
        const char* cell;
        int rate;
    } kCases[] = {{"150", 100}, {"100", 100}, {"-1", 100}, {"0", 0}, {"99", 99}, {"257", 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.cell);
        WriteFile("f.txt", std::string("12\t7\t") + c.cell + "\t1,2\t3,4\t5\t-6,-7\t0,0\t40000,300\t123456\n");
        // ID 12 is the last one in range, since the set starts at 1 and holds 12.
        CForgeRecordSet set(1, 12, 128);
        ASSERT_TRUE(set.LoadRawDataInfo("f", false));
        const CForgeRecord* forge = set.GetRecord(12);
        ASSERT_NE(forge, nullptr);
        EXPECT_EQ(forge->btRate, c.rate);
        EXPECT_EQ(forge->btID, 12);
        EXPECT_EQ(forge->chNameValue, 7);
        EXPECT_EQ(forge->entries[0].sValue, 1);
        EXPECT_EQ(forge->entries[1].chValue, 4);
        EXPECT_EQ(forge->entries[2].sValue, 5);
        EXPECT_EQ(forge->entries[2].chValue, 0) << "a missing second value reads as 0";
        EXPECT_EQ(forge->entries[3].chValue, -7);
        // Pair values wrap instead of saturating: 40000 is stored as -25536 in 16 bits and 300 as
        // 44 in 8 bits.
        EXPECT_EQ(forge->entries[5].sValue, static_cast<int16_t>(40000));
        EXPECT_EQ(forge->entries[5].chValue, static_cast<int8_t>(300));
        EXPECT_EQ(forge->nColumn9, 123456);
    }
    ExpectBinaryFormReloadsTheSame<CForgeRecordSet>("f", 1, 12, 128);
}

TEST_F(CForgeRecordSetTest, EventRowKeepsSeventeenBytesOfItsName)
{
    WriteFile("e.txt", "3\t" + std::string(25, 'n') + "\t2\t0\t300\t-1\t45\t6\t7\t8\n");
    CEventRecordSet set(0, 10, 128);
    ASSERT_TRUE(set.LoadRawDataInfo("e", false));
    const CEventRecord* event = GetEventRecordInfo(3);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->nEventID, 3);
    EXPECT_EQ(std::string(event->szEventName), std::string(17, 'n'));
    EXPECT_EQ(event->sEventType, 2);
    EXPECT_EQ(event->sDisabled, 0);
    EXPECT_EQ(event->sRange, 300);
    EXPECT_EQ(event->sChaEffect, CEventRecord::kNoEffect);
    EXPECT_EQ(event->sPlaceEffect, 45);
    EXPECT_EQ(event->sColumn7, 6);
    EXPECT_EQ(event->sColumn8, 7);
    EXPECT_EQ(event->chColumn9, 8);
    ExpectBinaryFormReloadsTheSame<CEventRecordSet>("e", 0, 10, 128);
}

TEST_F(CForgeRecordSetTest, HairPartCountStopsAtTheFirstZero)
{
    const struct {
        const char* parts;
        // Counting ends at a zero, so 5,0,9 gives 1 although 9 follows, and at three parts, so the
        // fourth of 5,6,7,8 is not counted.
        int count;
    } kCases[] = {{"5,0,9", 1}, {"5,6", 2}, {"5,6,7,8", 3}, {"0", 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.parts);
        WriteFile("h.txt", std::string("1\tShort\tblack\t1,2\t3\t4,5,6\t7,8\t9\t2000\t") + c.parts +
                               "\t2\t0\t-1\t1\n");
        CHairRecordSet set(0, 500, 128);
        ASSERT_TRUE(set.LoadRawDataInfo("h", false));
        const CHairRecord* hair = GetHairRecordInfo(1);
        ASSERT_NE(hair, nullptr);
        EXPECT_EQ(hair->nPartCount, c.count);
        EXPECT_STREQ(hair->szColumn2, "black");
        EXPECT_EQ(hair->nPairs[0][1], 2);
        EXPECT_EQ(hair->nPairs[1][0], 3);
        EXPECT_EQ(hair->nPairs[1][1], 0) << "a position the cell leaves out keeps its 0";
        EXPECT_EQ(hair->nPairs[2][1], 5) << "values past two are ignored";
        EXPECT_EQ(hair->nColumn7, 9);
        EXPECT_EQ(hair->nModelPart, 2000);
        // The flag cells are 2, 0, -1 and 1; a nonzero one is stored as 1, the negative one
        // included.
        const uint8_t kFlags[] = {1, 0, 1, 1};
        for (int i = 0; i < CHairRecord::kChaTypes; ++i)
            EXPECT_EQ(hair->bChaTypeFlags[i], kFlags[i]) << i;
        ExpectBinaryFormReloadsTheSame<CHairRecordSet>("h", 0, 500, 128);
    }
}

TEST_F(CForgeRecordSetTest, HairImageWithAWrongPartCountIsRecounted)
{
    WriteFile("h.txt", "1\tShort\tblack\t0\t0\t0\t0\t0\t2000\t5,6\t1\t1\t1\t1\n");
    {
        // This text load writes h.bin, and the block ends the set before a second one of the same
        // type is built below.
        CHairRecordSet set(0, 500, 128);
        ASSERT_TRUE(set.LoadRawDataInfo("h", false));
    }
    std::string bytes = ReadFile("h.bin");
    const int32_t wrongCount = 3000;
    // The image starts with a 4-byte head, and the part count lies 176 bytes into the first
    // record. A change to the record layout moves this offset.
    std::memcpy(bytes.data() + 4 + 176, &wrongCount, sizeof(wrongCount));
    WriteFile("h.bin", bytes);
    CHairRecordSet set(0, 500, 128);
    ASSERT_TRUE(set.LoadRawDataInfo("h", true));
    EXPECT_EQ(GetHairRecordInfo(1)->nPartCount, 2);
}
