/*
 * Covers the refine-effect, refine, stone and elf-skill tables: how flat rows are spread over
 * arrays, where lists and names are cut, and which records a search can reach. Tests write a text
 * table, load it into a set and read it back through the global lookups. Three of them finish with
 * the helper that compares the binary form. The elf-skill test reloads the image itself, because
 * its search gives different results after a text load and a binary load.
 */
#include "BinaryRoundTrip.h"
#include "TableTestDir.h"

#include "tables/CElfSkillSet.h"
#include "tables/CItemRefineEffectSet.h"
#include "tables/CItemRefineSet.h"
#include "tables/CStoneSet.h"

#include <cstring>
#include <string>

namespace {

class CItemRefineSetTest : public TableTestDir {};

// A refine-effect row: the base, then per slot four effects and the slot's point.
std::string EffectRow(int id, const char* groups)
{
    return std::to_string(id) + "\tfx\t7\t" + groups + "\n";
}

// The first group of five is zero; the second holds effects 21 and 22 for character types 0 and 1,
// then the point 5.
const char* const kSecondSlotOnly = "0\t0\t0\t0\t0\t21\t22\t0\t0\t5\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0";

} // namespace

TEST_F(CItemRefineSetTest, RefineEffectRowsFillSlotsAndCountEachCharacterType)
{
    // The array is indexed by character type first and slot second, so the third cell of the first
    // group, 12, lands in [2][0]. ID 2 appears twice to show that the later row replaces the
    // counts instead of adding to them.
    WriteFile("e.txt", EffectRow(1, "11\t0\t12\t0\t3\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0") +
                           EffectRow(2, kSecondSlotOnly) + EffectRow(2, kSecondSlotOnly));
    CItemRefineEffectSet set(0, 10);
    ASSERT_TRUE(set.LoadRawDataInfo("e", false));

    const CItemRefineEffectInfo* first = GetItemRefineEffectInfo(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nBaseEffect, 7);
    EXPECT_EQ(first->sEffectID[0][0], 11);
    EXPECT_EQ(first->sEffectID[2][0], 12);
    EXPECT_EQ(first->btSlotDummy[0], 3);
    const int kFirstCounts[] = {1, 0, 1, 0};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(first->GetEffectNum(row), kFirstCounts[row]) << row;
    EXPECT_EQ(first->GetEffectNum(4), 0);
    EXPECT_EQ(first->GetEffectNum(-1), 0);

    const CItemRefineEffectInfo* second = GetItemRefineEffectInfo(2);
    EXPECT_EQ(second->sEffectID[0][1], 21);
    EXPECT_EQ(second->sEffectID[1][1], 22);
    EXPECT_EQ(second->btSlotDummy[1], 5);
    // The effect sits in the second slot, so the result is the number of filled slots, not the
    // position of the last one.
    EXPECT_EQ(second->GetEffectNum(0), 1) << "a repeated row counts afresh";
    ExpectBinaryFormReloadsTheSame<CItemRefineEffectSet>("e", 0, 10);
}

TEST_F(CItemRefineSetTest, RefineRowHoldsFourteenEffectsAndFourScales)
{
    std::string row = "5\tsword";
    for (int i = 0; i < 14; ++i)
        row += "\t" + std::to_string(100 + i);
    // The four scales are floats, so 70000 is kept whole here, unlike in the 16-bit fields of
    // other tables.
    row += "\t1\t1.5\t0.25\t70000\n";
    WriteFile("r.txt", row);
    CItemRefineSet set(0, 10);
    ASSERT_TRUE(set.LoadRawDataInfo("r", false));
    const CItemRefineInfo* refine = GetItemRefineInfo(5);
    ASSERT_NE(refine, nullptr);
    EXPECT_EQ(refine->sEffectID[0], 100);
    EXPECT_EQ(refine->sEffectID[13], 113);
    EXPECT_FLOAT_EQ(refine->fChaEffectScale[1], 1.5f);
    EXPECT_FLOAT_EQ(refine->fChaEffectScale[2], 0.25f);
    EXPECT_FLOAT_EQ(refine->fChaEffectScale[3], 70000.0f);
    ExpectBinaryFormReloadsTheSame<CItemRefineSet>("r", 0, 10);
}

TEST_F(CItemRefineSetTest, StoneKeepsThreeValuesAndACutFunctionName)
{
    // The first row lists five values for three places, and the second gives one, leaving the
    // others 0. Its 70-character function name is cut to 63.
    WriteFile("s.txt", "1\tRed\t3001\t1,2,3,4,5\t2\tStone_RedHint\n2\tBlue\t3002\t9\t0\t" + std::string(70, 'f') +
                           "\n");
    CStoneSet set(0, 10);
    ASSERT_TRUE(set.LoadRawDataInfo("s", false));
    const CStoneInfo* red = GetStoneInfo(1);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->nItemID, 3001);
    EXPECT_EQ(red->nValue[0], 1);
    EXPECT_EQ(red->nValue[2], 3);
    EXPECT_EQ(red->nType, 2);
    EXPECT_STREQ(red->szHintFunc, "Stone_RedHint");
    const CStoneInfo* blue = GetStoneInfo(2);
    EXPECT_EQ(blue->nValue[0], 9);
    EXPECT_EQ(blue->nValue[1], 0);
    EXPECT_EQ(std::strlen(blue->szHintFunc), 63u);
    ExpectBinaryFormReloadsTheSame<CStoneSet>("s", 0, 10);
}

TEST_F(CItemRefineSetTest, ElfSkillKeysAreSwappedAndIdZeroIsNeverFound)
{
    // The lookup takes the last column first and the third column second. Zero and Skin share the
    // keys 10 and 2, and the row of ID 4 comes last, after ID 9, so the last ID read is lower than
    // the highest.
    WriteFile("k.txt", "0\tZero\t2\t10\n1\tWind\t1\t10\n9\tLate\t3\t10\n4\tSkin\t2\t10\n");
    {
        CElfSkillSet set(0, 10);
        ASSERT_TRUE(set.LoadRawDataInfo("k", false));
        ASSERT_NE(GetElfSkillInfo(10, 1), nullptr);
        EXPECT_STREQ(GetElfSkillInfo(10, 1)->szDataName, "Wind");
        EXPECT_EQ(GetElfSkillInfo(1, 10), nullptr);
        EXPECT_STREQ(GetElfSkillInfo(10, 2)->szDataName, "Skin") << "the record of ID 0 is passed over";
        EXPECT_EQ(GetElfSkillInfo(10, 3), nullptr) << "a text load scans only up to the last row's ID (4)";
    }
    // The block above has ended the text-loaded set and left its image. Loading that sets the last
    // ID to the capacity of 10, which brings ID 9 within the scan.
    CElfSkillSet set(0, 10);
    ASSERT_TRUE(set.LoadRawDataInfo("k", true));
    EXPECT_STREQ(GetElfSkillInfo(10, 3)->szDataName, "Late") << "a binary load scans up to the ID count";
    EXPECT_EQ(set.GetLastID(), 10);
}

TEST_F(CItemRefineSetTest, LookupsGiveNullWithoutTheirSet)
{
    // No set has been built in this test, so the lookups must cope with there being none.
    EXPECT_EQ(GetItemRefineInfo(1), nullptr);
    EXPECT_EQ(GetItemRefineEffectInfo(1), nullptr);
    EXPECT_EQ(GetStoneInfo(1), nullptr);
    EXPECT_EQ(GetElfSkillInfo(10, 1), nullptr);
}
