/*
 * Checks the item and look structures directly in memory, with no text form involved. Each
 * structure is first filled with one byte value, so a field that an operation clears can be told
 * from one it leaves alone.
 */
#include "tables/LookRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

stItemInstance Filled()
{
    stItemInstance item;
    // 0x5A is neither 0 nor 1, so a cleared byte and a set flag both stand out against the fill.
    std::memset(&item, 0x5A, sizeof(item));
    return item;
}

} // namespace

TEST(LookRecord, ItemOperationsSetTheValidFlagAndTheFlagByteAfterIt)
{
    stItemInstance item = Filled();
    item.Reset(7, 3);
    EXPECT_EQ(item.sID, 7);
    EXPECT_EQ(item.sNum, 3);
    EXPECT_EQ(item.sEndure[0] | item.sEndure[1] | item.sEnergy[0] | item.sEnergy[1] | item.chForgeLv, 0);
    EXPECT_EQ(item.GetParam(0) | item.GetParam(1), 0);
    EXPECT_FALSE(item.HasAttr());
    EXPECT_EQ(item.btReserved[stItemInstance::kResetByte], 0);
    EXPECT_EQ(item.btReserved[0], 0x5A) << "only the one reserved byte is cleared";
    EXPECT_TRUE(item.IsValid());
    EXPECT_EQ(item.bChange, 0);

    item.SetValid(false);
    EXPECT_FALSE(item.IsValid());
    EXPECT_EQ(item.bChange, 1);
    item.SetFlag(0);
    EXPECT_EQ(item.bChange, 0);
    EXPECT_FALSE(item.IsValid()) << "the flag byte is not the valid flag";
}

TEST(LookRecord, InitEmptiesTheBodyAndKeepsTheVersion)
{
    stNetChangeChaPart look;
    std::memset(&look, 0x5A, sizeof(look));
    look.Init();
    // Two untouched fill bytes read together give 0x5A5A.
    EXPECT_EQ(look.sVer, 0x5A5A);
    EXPECT_EQ(look.sTypeID, 0);
    EXPECT_EQ(look.sHairID, 0);
    for (const stItemInstance& item : look.SLink) {
        EXPECT_EQ(item.sID, 0);
        EXPECT_EQ(item.sNum, 0);
        EXPECT_TRUE(item.IsValid());
        EXPECT_EQ(item.bChange, 0);
    }
}
