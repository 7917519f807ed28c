/*
 * Feeds one-row skill state tables through the text loader and checks the record that a lookup by
 * ID returns. Each test starts from FullRow, changes the cells it is about, if any, and goes
 * through Load, which keeps its set in m_set so that the record stays reachable. The last test
 * also uses the binary form that a text load leaves in state.bin: it alters bytes of it and loads
 * the result into a second set.
 */
#include "TableTestDir.h"
#include "support/TableRows.h"

#include "tables/CSkillStateRecord.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 32;

// A full state row; every column holds a value of its own.
std::vector<std::string> FullRow()
{
    std::vector<std::string> cells = NumberedCells(kColumns);
    cells[0] = "150";
    cells[1] = "Frozen";
    cells[3] = "text three";
    cells[4] = "text four";
    cells[5] = "text five";
    // These fill columns 7 to 19. Column 8 is the one 0, and column 16 holds 5 to show that a
    // number other than 1 also reads as true.
    const char* const flags[] = {"1", "0", "1", "1", "1", "1", "1", "1", "1", "5", "1", "1", "1"};
    for (int i = 0; i < 13; ++i)
        cells[7 + i] = flags[i];
    // Counting stops at the first zero: of 4, 0, 6 only the 4 is counted, though the 6 is still
    // stored in its place.
    cells[22] = "4,0,6";
    cells[25] = "0";
    cells[26] = "-3";
    return cells;
}

class CSkillStateRecordTest : public TableTestDir {
protected:
    CSkillStateRecord* Load(const std::vector<std::string>& cells)
    {
        WriteFile("state.txt", JoinRow(cells));
        // The new set is built before the assignment destroys the one from an earlier Load, so a
        // repeated Load has two sets alive for a moment.
        m_set = std::make_unique<CSkillStateRecordSet>(0, 200, 128);
        EXPECT_TRUE(m_set->LoadRawDataInfo("state", false));
        return GetSkillStateRecordInfo(std::stoi(cells[0]));
    }

    std::unique_ptr<CSkillStateRecordSet> m_set;
};

} // namespace

TEST_F(CSkillStateRecordTest, FullRowFillsEveryFieldFromItsColumn)
{
    const CSkillStateRecord* s = Load(FullRow());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nID, 150) << "lookups use the header's ID";
    // 150 does not fit a signed byte and wraps to -106, which is why the whole ID has to come from
    // nID.
    EXPECT_EQ(s->chID, static_cast<int8_t>(150));
    EXPECT_STREQ(s->szName, "Frozen");
    EXPECT_EQ(s->sCol2, 2);
    EXPECT_STREQ(s->szCol3, "text three");
    EXPECT_STREQ(s->szCol5, "text five");
    EXPECT_EQ(s->chCol6, 6);
    const bool flags[] = {s->bCol7,  s->bCol8,  s->bCol9,  s->bCol10, s->bCol11, s->bCol12, s->bCol13,
                          s->bCol14, s->bCol15, s->bCol16, s->bCol17, s->bCol18, s->bCol19};
    const bool expected[] = {true, false, true, true, true, true, true, true, true, true, true, true, true};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(flags[i], expected[i]) << "column " << 7 + i;
    EXPECT_EQ(s->chCol20, 20);
    EXPECT_EQ(s->chCol21, 21);
    EXPECT_EQ(s->chCol22[0], 4);
    EXPECT_EQ(s->chCol22[1], 0);
    EXPECT_EQ(s->chCol22[2], 6);
    EXPECT_EQ(s->GetCol22Num(), 1);
    EXPECT_EQ(s->sShowIndex, 23);
    EXPECT_EQ(s->sGroundEffect, 24);
    EXPECT_FALSE(s->bCol25);
    EXPECT_TRUE(s->bCol26);
    EXPECT_EQ(s->sEffect, 27);
    EXPECT_EQ(s->sEffectDummy, 28);
    EXPECT_EQ(s->sCol29, 29);
    EXPECT_EQ(s->sCol30, 30);
    EXPECT_EQ(s->sCol31, 31);
}

TEST_F(CSkillStateRecordTest, CellsAreCutToTheirFields)
{
    std::vector<std::string> cells = FullRow();
    cells[1] = "TwentyByteStateName!";
    cells[3] = std::string(40, 'a');
    cells[5] = std::string(40, 'c');
    cells[22] = "1,2,3,4";
    // Too large for 16 bits: 70000 - 65536 leaves 4464 in sEffect.
    cells[27] = "70000";
    const CSkillStateRecord* s = Load(cells);
    EXPECT_STREQ(s->szDataName, "TwentyByteStateName!");
    // Column 1 fills two fields: szDataName keeps all 20 characters, szName the first 16.
    EXPECT_STREQ(s->szName, "TwentyByteStateN");
    EXPECT_EQ(std::strlen(s->szCol3), 31u);
    EXPECT_EQ(std::strlen(s->szCol5), 31u);
    EXPECT_EQ(s->GetCol22Num(), 3);
    EXPECT_EQ(s->sEffect, static_cast<int16_t>(70000));
}

TEST_F(CSkillStateRecordTest, ShownIndexRunsFromZeroToNine)
{
    const struct {
        const char* cell;
        bool shown;
    } kCases[] = {{"0", true}, {"9", true}, {"10", false}, {"-1", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.cell);
        std::vector<std::string> cells = FullRow();
        cells[23] = c.cell;
        EXPECT_EQ(Load(cells)->IsShown(), c.shown);
    }
}

TEST_F(CSkillStateRecordTest, BinaryFormCountsTheCodesAgainAndRepairsItsFlags)
{
    std::vector<std::string> cells = FullRow();
    cells[22] = "0";
    // Taken by value, because the second Load below replaces the set this record came from.
    const CSkillStateRecord textCopy = *Load(cells);
    EXPECT_EQ(textCopy.GetCol22Num(), 0);
    std::string bytes = ReadFile("state.bin");
    // A 4-byte head and one 264-byte record, so every offset below is 4 plus the field's place in
    // the record.
    ASSERT_EQ(bytes.size(), 4u + 264u);
    Load(cells);
    EXPECT_EQ(ReadFile("state.bin"), bytes) << "the same bytes on every run";

    bytes[4 + 240] = 5; // chCol22[0]: the stored count of 0 is now stale
    bytes[4 + 225] = 7; // bCol7 holding a byte that is no bool
    bytes.replace(4 + 109, 17, 17, 'x'); // szName without its terminator
    WriteFile("edited.bin", bytes);
    CSkillStateRecordSet set(0, 200, 128);
    ASSERT_TRUE(set.LoadRawDataInfo("edited", true));
    const CSkillStateRecord* s = GetSkillStateRecordInfo(150);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetCol22Num(), 1);
    // Copied out as a raw byte, since reading a bool that holds something other than 0 or 1 is
    // undefined.
    uint8_t flagByte;
    std::memcpy(&flagByte, &s->bCol7, 1);
    EXPECT_EQ(flagByte, 1);
    EXPECT_STREQ(s->szName, "xxxxxxxxxxxxxxxx");
}
