/*
 * Checks how an attribute block is filled from a character row and how it keeps track of changes.
 * The fixture loads a one-row table whose cells tell their own column, and the free helpers
 * restate the expected value of an attribute by its number, so the first test can walk the whole
 * block and compare. Init is given an id and no table, so the fixture's set has to stay alive
 * while it runs. The change-tracking test starts from a default block and uses no row.
 */
#include "TableTestDir.h"

#include "tables/CChaAttr.h"
#include "tables/CChaRecordSet.h"

#include <memory>
#include <string>

namespace {

// Character 5 of a one-row table: column c holds 1000 + c, so an attribute
// shows the column it came from; value 10 holds the byte 200.
class CChaAttrTest : public TableTestDir {
protected:
    static constexpr int kCha = 5;

    void SetUp() override
    {
        TableTestDir::SetUp();
        // Columns 2 to 122 follow the id and the name, which makes a full row of 123; column 60,
        // for example, reads 1060. Column 4 differs because it ends in a one-byte field.
        std::string row = std::to_string(kCha) + "\tSailor";
        for (int col = 2; col < 123; ++col)
            row += "\t" + (col == 4 ? std::string("200") : std::to_string(1000 + col));
        WriteFile("cha.txt", row + "\n");
        m_set = std::make_unique<CChaRecordSet>(0, 10, 128);
        ASSERT_TRUE(m_set->LoadRawDataInfo("cha", false));
    }

    // A block whose every attribute holds -7.
    static CChaAttr Marked()
    {
        // No expected value equals -7, so an attribute that still shows it after Init was not
        // written.
        CChaAttr attr;
        for (int n = 0; n < CChaAttr::kAttrCount; ++n)
            attr.SetAttr(n, -7);
        return attr;
    }

    std::unique_ptr<CChaRecordSet> m_set;
};

// Column of the character table each attribute takes its value from after a
// full Init; 0 where Init leaves the attribute alone.
int ColumnOf(int n)
{
    // The results are cell values, 1000 plus the column: 1060 means column 60. Numbers in one case
    // share a cell, as 1, 31 and 56 share column 61. Attribute 10 also lands in the default, so
    // the caller must handle it first.
    switch (n) {
    case 0: return 1060;
    case 1: case 31: case 56: return 1061;
    case 2: case 32: case 57: return 1063;
    case 5: return 1092;
    case 6: return 1093;
    case 7: return 1094;
    case 8: return 1095;
    case 9: return 1096;
    case 15: return 1090;
    case 16: return 1091;
    case 25: case 50: return 1080;
    case 26: case 51: return 1082;
    case 27: case 52: return 1081;
    case 28: case 53: return 1083;
    case 29: case 54: return 1084;
    case 30: case 55: return 1085;
    case 33: case 58: return 1065;
    case 34: case 59: return 1066;
    case 35: case 60: return 1068;
    case 36: case 61: return 1069;
    case 37: case 62: return 1070;
    case 38: case 63: return 1072;
    case 39: case 64: return 1071;
    case 40: case 65: return 1073;
    case 41: case 66: return 1074;
    case 42: case 67: return 1075;
    case 43: case 68: return 1076;
    case 44: case 69: return 1078;
    case 45: case 70: return 1079;
    case 46: case 71: return 1067;
    case 162: return 1086;
    default: return 0;
    }
}

// True for the attributes a refresh (Init with false) leaves as they are. Attribute 9 is not among
// them, although 5 to 8 are.
bool OnlyWithFullSet(int n)
{
    return n <= 2 || (n >= 5 && n <= 8) || n == 15 || n == 16 || (n >= 50 && n <= 57);
}

// The fixed value Init gives regardless of the row, or -1 outside these ranges. Of the gap from
// 162 to 171, only 162 has a column.
int32_t ModifierOf(int n)
{
    if ((n >= 74 && n <= 95) || (n >= 118 && n <= 139) || (n >= 172 && n <= 186))
        return 1000;
    if ((n >= 96 && n <= 117) || (n >= 140 && n <= 161) || n >= 187)
        return 0;
    return -1;
}

} // namespace

TEST_F(CChaAttrTest, InitFillsTheStartingValuesOfTheKind)
{
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full set" : "refresh");
        CChaAttr attr = Marked();
        attr.Init(kCha, full);
        EXPECT_EQ(attr.GetChaType(), kCha);
        EXPECT_EQ(attr.GetChangeCount(), 0);
        for (int n = 0; n < CChaAttr::kAttrCount; ++n) {
            SCOPED_TRACE(n);
            EXPECT_FALSE(attr.IsChanged(n));
            // The byte 200 read as a signed 8-bit value is 200 - 256 = -56. This branch comes
            // first because the helpers know nothing of attribute 10 and would expect -7.
            if (n == 10)
                EXPECT_EQ(attr.GetAttr(n), -56) << "the byte 200 is sign-extended";
            else if (ModifierOf(n) >= 0)
                EXPECT_EQ(attr.GetAttr(n), ModifierOf(n));
            else if (ColumnOf(n) != 0 && (full || !OnlyWithFullSet(n)))
                EXPECT_EQ(attr.GetAttr(n), ColumnOf(n));
            else
                EXPECT_EQ(attr.GetAttr(n), -7) << "left alone";
        }
    }
}

TEST_F(CChaAttrTest, InitOfAnUnknownKindSetsOnlyTheModifiers)
{
    CChaAttr attr = Marked();
    attr.Init(kCha, true);
    attr.SetAttr(25, 3);
    // Id 9 is inside the set's range but has no row: the type and the value 3 survive, while the
    // change marks are still reset.
    attr.Init(9, true);
    EXPECT_EQ(attr.GetChaType(), kCha);
    EXPECT_EQ(attr.GetChangeCount(), 0);
    EXPECT_FALSE(attr.IsChanged(25));
    EXPECT_EQ(attr.GetAttr(25), 3);
    EXPECT_EQ(attr.GetAttr(74), 1000);
    EXPECT_EQ(attr.GetAttr(96), 0);

    CChaAttr fresh;
    fresh.Init(-1, true);
    EXPECT_EQ(fresh.GetChaType(), 0);
    EXPECT_EQ(fresh.GetAttr(172), 1000);
    EXPECT_EQ(fresh.GetAttr(31), 0);
}

TEST_F(CChaAttrTest, ChangesAreMarkedAndCountedBelowSeventyFour)
{
    CChaAttr attr;
    EXPECT_TRUE(attr.SetAttr(25, 5));
    EXPECT_TRUE(attr.SetAttr(25, 6));
    EXPECT_EQ(attr.GetChangeCount(), 1);
    EXPECT_TRUE(attr.SetAttr(80, 1));
    EXPECT_TRUE(attr.IsChanged(80));
    EXPECT_EQ(attr.GetChangeCount(), 1) << "attributes from 74 on are marked, not counted";
    EXPECT_TRUE(attr.SetAttr(26, 0));
    EXPECT_FALSE(attr.IsChanged(26)) << "an equal value is no change";
    EXPECT_EQ(attr.GetChangeCount(), 1);
    attr.MarkChanged(73);
    attr.MarkChanged(73);
    EXPECT_EQ(attr.GetChangeCount(), 2);

    // 202 is the first number past the end and 201 the last valid one. Out-of-range calls are
    // refused without touching the count, which stays at 2 for attributes 25 and 73.
    for (const int n : {-1, 202, 100000}) {
        EXPECT_FALSE(attr.SetAttr(n, 9)) << n;
        attr.MarkChanged(n);
        EXPECT_FALSE(attr.IsChanged(n));
        EXPECT_EQ(attr.GetAttr(n), 0);
    }
    EXPECT_TRUE(attr.SetAttr(201, 9));
    EXPECT_TRUE(attr.IsChanged(201));
    EXPECT_EQ(attr.GetChangeCount(), 2);

    attr.ResetChange();
    EXPECT_EQ(attr.GetChangeCount(), 0);
    EXPECT_FALSE(attr.IsChanged(25));
    EXPECT_EQ(attr.GetAttr(25), 6) << "resetting the marks keeps the values";
    attr.Clear();
    EXPECT_EQ(attr.GetAttr(25), 0);
}
