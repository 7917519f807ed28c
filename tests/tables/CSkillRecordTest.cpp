/*
 * Builds skill rows of 73 columns, loads them through CSkillRecordSet and checks the parsed
 * fields, the values worked out after reading and the binary form. Most tests take one full row,
 * change a cell or two and pass it to Load, which returns the record with ID 7. A text load also
 * writes skill.bin, which the later tests read back, damage or cut. The record layout is therefore
 * part of what is tested: sizes and offsets are fixed numbers here. The last test needs no files
 * and works on a record alone.
 */
#include "TableTestDir.h"
#include "support/TableRows.h"

#include "tables/CSkillRecord.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Columns run from 0 to 72.
constexpr int kColumns = 73;

// A full skill row; each column holds a value of its own so a column read
// into the wrong field shows.
std::vector<std::string> FullRow()
{
    // Cells not replaced below keep their own column number, which is why the checks expect 38
    // from column 38.
    std::vector<std::string> cells = NumberedCells(kColumns);
    cells[0] = "7";
    cells[1] = "Whirlwind";
    cells[3] = "1,10;4,20";
    cells[4] = "1,-1;2,1201";
    cells[5] = "2,33";
    cells[6] = "1,5";
    cells[7] = "6,1,3;9,2,1201";
    cells[12] = "1,2;3,4";
    cells[17] = "28";
    cells[18] = "2";
    for (int c = 22; c <= 31; ++c)
        cells[c] = "t" + std::to_string(c);
    // Too large for 16 bits, where it would turn into -31072, so a field that is too narrow shows.
    cells[32] = "100000";
    // These six columns are not read into the record, so text in place of numbers must do no harm.
    for (int c : {33, 34, 35, 36, 37, 43})
        cells[c] = "server text";
    cells[44] = "t44";
    // The 0 between two poses separates what is stored from what is counted: 9 is kept in the
    // array but not included in nPoseNum.
    cells[47] = "7,0,9";
    cells[50] = "50,51";
    cells[51] = "3,4,5";
    cells[52] = "1,0";
    cells[54] = "540,5";
    cells[55] = "550,6";
    cells[67] = "icon67";
    cells[69] = "1,2,3,4";
    cells[70] = "first line";
    cells[71] = "second line";
    cells[72] = "third line";
    return cells;
}

// The full row with one column replaced.
std::string RowWith(int column, const std::string& cell)
{
    std::vector<std::string> cells = FullRow();
    cells[column] = cell;
    return JoinRow(cells);
}

class CSkillRecordTest : public TableTestDir {
protected:
    // Loads rows into a fresh set of start ID 0 and 500 records.
    CSkillRecord* Load(const std::string& rows)
    {
        // Each call overwrites skill.txt and replaces the set, so a record pointer from an earlier
        // call must not be used after a later one. A test that compares two loads copies the first
        // record.
        WriteFile("skill.txt", rows);
        m_set = std::make_unique<CSkillRecordSet>(0, 500, 128);
        // An ASSERT macro returns without a value and so cannot be used in a function that returns
        // a pointer; callers check the result for null where it matters.
        EXPECT_TRUE(m_set->LoadRawDataInfo("skill", false));
        return GetSkillRecordInfo(7);
    }

    // Keeps the set alive after Load returns, since the returned pointer refers to a record of
    // that set.
    std::unique_ptr<CSkillRecordSet> m_set;
};

} // namespace

TEST_F(CSkillRecordTest, FullRowFillsEveryFieldFromItsColumn)
{
    const CSkillRecord* s = Load(JoinRow(FullRow()));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sID, 7);
    EXPECT_STREQ(s->szName, "Whirlwind");
    EXPECT_EQ(s->chKind, 2);
    // Pairs the cell does not give hold -2 in both places, which is also the end mark of the list.
    // The memcmp covers all nine pairs, so a stray write behind the second one shows.
    const int8_t jobs[9][2] = {{1, 10}, {4, 20}, {-2, -2}, {-2, -2}, {-2, -2}, {-2, -2}, {-2, -2}, {-2, -2}, {-2, -2}};
    EXPECT_EQ(std::memcmp(s->chJobLevel, jobs, sizeof(jobs)), 0);
    EXPECT_EQ(s->sNeedItemA[0][0], 1);
    EXPECT_EQ(s->sNeedItemA[0][1], -1);
    EXPECT_EQ(s->sNeedItemA[1][1], 1201);
    EXPECT_EQ(s->sNeedItemA[2][0], -2);
    EXPECT_EQ(s->sNeedItemB[0][1], 33);
    EXPECT_EQ(s->sNeedItemC[0][1], 5);
    EXPECT_EQ(s->sNeedItemC[7][1], -2);
    EXPECT_EQ(s->sNeedEquip[1][2], 1201);
    EXPECT_EQ(s->sNeedEquip[2][0], -2);
    EXPECT_EQ(s->chCol8, 8);
    EXPECT_EQ(s->chCol9, 9);
    EXPECT_EQ(s->chCol10, 10);
    EXPECT_EQ(s->sCol11, 11);
    EXPECT_EQ(s->sCol12[1][1], 4);
    EXPECT_EQ(s->sCol12[2][0], -2);
    EXPECT_EQ(s->chCol13, 13);
    EXPECT_EQ(s->chCol14, 14);
    EXPECT_EQ(s->chCol15, 15);
    EXPECT_EQ(s->GetRange(), 16);
    EXPECT_EQ(s->chCol17, 28);
    EXPECT_TRUE(s->IsTargetCharacter());
    EXPECT_EQ(s->sCol19, 19);
    EXPECT_EQ(s->sCol20, 20);
    EXPECT_EQ(s->chCol21, 21);
    // Compared in a loop, as the cells were filled with t and their column number: index 0 must
    // read t22 and index 9 t31.
    const char* const texts[] = {s->szCol22, s->szCol23, s->szCol24, s->szCol25, s->szCol26,
                                 s->szCol27, s->szCol28, s->szCol29, s->szCol30, s->szCol31};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(texts[i], "t" + std::to_string(22 + i));
    EXPECT_EQ(s->lCol32, 100000);
    EXPECT_EQ(s->sCol38, 38);
    EXPECT_EQ(s->sCol42, 42);
    EXPECT_STREQ(s->szCol44, "t44");
    EXPECT_EQ(s->sHitMode, 45);
    EXPECT_EQ(s->chPoseRandom, 46);
    // The seven values not listed are 0 by the rules of array initialisation, so the unused poses
    // must be 0 and not -2 as in the lists above.
    const int16_t poses[10] = {7, 0, 9};
    EXPECT_EQ(std::memcmp(s->sPose, poses, sizeof(poses)), 0);
    EXPECT_EQ(s->sKeyFrame, 48);
    EXPECT_EQ(s->sCol49, 49);
    EXPECT_EQ(s->sCasterDummy[0], 50);
    EXPECT_EQ(s->sCasterDummy[1], 51);
    EXPECT_EQ(s->sCasterEffect[0], 3);
    EXPECT_EQ(s->sCasterEffect[1], 4);
    EXPECT_EQ(s->sCasterEffect[2], 0) << "the third caster effect is always 0";
    EXPECT_EQ(s->sCol52[0], 1);
    EXPECT_EQ(s->sItemDummy, 53);
    EXPECT_EQ(s->sFrameEffectA[0], 540);
    EXPECT_EQ(s->sFrameEffectA[1], 5);
    EXPECT_EQ(s->sFrameEffectB[1], 6);
    EXPECT_EQ(s->sFlyKeyFrame, 56);
    EXPECT_EQ(s->sFlyDummy, 57);
    EXPECT_EQ(s->sFlyItemDummy, 58);
    EXPECT_EQ(s->sFlyEffect, 59);
    EXPECT_EQ(s->sCol60, 60);
    EXPECT_EQ(s->sHitSound, 61);
    EXPECT_EQ(s->sTargetDummy, 62);
    EXPECT_EQ(s->sHitEffect, 63);
    EXPECT_EQ(s->chHitKeyFrame, 64);
    EXPECT_EQ(s->sHitGroundEffect, 65);
    EXPECT_EQ(s->sHitLandEffect, 66);
    EXPECT_STREQ(s->szIcon, "icon67");
    EXPECT_EQ(s->chCol68, 68);
    EXPECT_EQ(s->chCol69[0], 1);
    EXPECT_EQ(s->chCol69[2], 3);
    EXPECT_STREQ(s->szDescription[0], "first line");
    EXPECT_STREQ(s->szDescription[2], "third line");

    // Worked out from the 28 in column 17, not read from a column of its own.
    EXPECT_EQ(s->nCol17Code, 9);
    EXPECT_EQ(s->nPoseNum, 1) << "counting stops at the first 0";
    EXPECT_EQ(s->nLearnState, CSkillRecord::LEARN_NONE);
    // A freshly loaded skill has 1 in its first two bag bytes; CheckJobLevel takes the second one
    // as the level.
    EXPECT_EQ(s->GetSkillBagData()[0], 1);
    EXPECT_EQ(s->GetSkillBagData()[1], 1);
    EXPECT_EQ(s->chRunFlag, 0);
    EXPECT_EQ(s->dwNextUseTime, 0u);
    EXPECT_EQ(GetSkillRecordInfoByName("Whirlwind"), s);
    EXPECT_EQ(GetSkillRecordInfoByName("whirlwind"), nullptr);
}

TEST_F(CSkillRecordTest, ListAndEntryCellsApplyTheirDefaultsAndLimits)
{
    // Missing parts of an entry become -2, so 5 in column 3 gives 5,-2, while caster effects and
    // column 69 fill up with 0. Entries beyond the array are dropped. Numbers are narrowed to the
    // field: 70000 becomes 4464 in 16 bits and 300 becomes 44 in 8 bits.
    const struct {
        int column;
        const char* cell;
        std::vector<int> expected; // the field's first values, flattened
    } kCases[] = {
        {3, "-1,10", {-1, 10, -2, -2}},
        {3, "1,10;2,20;3,30;4,40;5,50;6,60;7,70;8,80;9,90;10,100", {1, 10, 2, 20}},
        {3, "5", {5, -2, -2, -2}},
        {4, "1,-1", {1, -1, -2, -2}},
        {4, "0", {0, -2, -2, -2}},
        {7, "6,1,3;9,2,1201", {6, 1, 3, 9, 2, 1201, -2}},
        {7, "1,1,1;2,2,2;3,3,3;4,4,4;5,5,5;6,6,6;7,7,7;8,8,8;9,9,9", {1, 1, 1, 2, 2, 2}},
        {12, "0", {0, -2, -2, -2, -2, -2}},
        {47, "1,2,3,4,5,6,7,8,9,10,11", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {51, "70000,-70000", {static_cast<int16_t>(70000), static_cast<int16_t>(-70000), 0}},
        {69, "300", {300 - 256, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.column) + ": " + c.cell);
        const CSkillRecord* s = Load(RowWith(c.column, c.cell));
        ASSERT_NE(s, nullptr);
        // Widening each value to int lets one comparison serve arrays of different shapes and
        // element sizes.
        std::vector<int> actual;
        switch (c.column) {
        case 3:
            for (const auto& e : s->chJobLevel)
                actual.insert(actual.end(), {e[0], e[1]});
            break;
        case 4:
            for (const auto& e : s->sNeedItemA)
                actual.insert(actual.end(), {e[0], e[1]});
            break;
        case 7:
            for (const auto& e : s->sNeedEquip)
                actual.insert(actual.end(), {e[0], e[1], e[2]});
            break;
        case 12:
            for (const auto& e : s->sCol12)
                actual.insert(actual.end(), {e[0], e[1]});
            break;
        case 47:
            actual.assign(std::begin(s->sPose), std::end(s->sPose));
            break;
        case 51:
            actual.assign(std::begin(s->sCasterEffect), std::end(s->sCasterEffect));
            break;
        case 69:
            actual.assign(std::begin(s->chCol69), std::end(s->chCol69));
            break;
        }
        // Drops the values a case does not list, so only the first ones are compared; in the
        // ten-pair case that is the first two pairs.
        actual.resize(c.expected.size());
        EXPECT_EQ(actual, c.expected);
    }
    // Eight need-equip entries leave no end marker: the eighth entry is the last.
    EXPECT_EQ(Load(RowWith(7, "1,1,1;2,2,2;3,3,3;4,4,4;5,5,5;6,6,6;7,7,7;8,8,8"))->sNeedEquip[7][0], 8);
}

TEST_F(CSkillRecordTest, ValuesWorkedOutAfterReading)
{
    // The pose count is the number of values before the first 0: 0,5 gives 0, and ten poses
    // without a 0 give the full 10. Column 17 is mapped to a code, and both 7 and 22 give 0.
    const struct {
        const char* col17;
        const char* poses;
        int code;
        int poseNum;
    } kCases[] = {{"28", "7,0,9", 9, 1}, {"7", "0", 0, 0}, {"1", "1,2,3,4,5,6,7,8,9,10", 11, 10},
                  {"29", "3,4", 10, 2},  {"22", "5", 0, 1},  {"19", "0,5", 8, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.col17);
        std::vector<std::string> cells = FullRow();
        cells[17] = c.col17;
        cells[47] = c.poses;
        const CSkillRecord* s = Load(JoinRow(cells));
        EXPECT_EQ(s->nCol17Code, c.code);
        EXPECT_EQ(s->nPoseNum, c.poseNum);
    }
}

TEST_F(CSkillRecordTest, JobCheckFollowsTheJobListAndTheBagLevel)
{
    // The first entry that fits the job decides. An entry of -1 fits whatever job is asked for, so
    // 3,1;-1,5 reaches its second pair and compares level 9 with 5. An entry of -2 ends the list,
    // so the 4,20 behind it is not seen. No fitting entry gives LEARN_NONE.
    const struct {
        const char* jobs;
        int job;
        int level;
        int state;
    } kCases[] = {
        {"-1,10", 7, 9, CSkillRecord::LEARN_BELOW_LEVEL}, {"-1,10", 0, 10, CSkillRecord::LEARN_REACHED},
        {"1,10;4,20", 2, 50, CSkillRecord::LEARN_NONE},   {"1,10;4,20", 1, 9, CSkillRecord::LEARN_BELOW_LEVEL},
        {"1,10;4,20", 4, 20, CSkillRecord::LEARN_REACHED}, {"1,10;4,20", 4, -1, CSkillRecord::LEARN_BELOW_LEVEL},
        {"-2,0;4,20", 4, 20, CSkillRecord::LEARN_NONE},   {"3,1;-1,5", -1, 9, CSkillRecord::LEARN_REACHED},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.jobs) + " job " + std::to_string(c.job) + " level " + std::to_string(c.level));
        CSkillRecord* s = Load(RowWith(3, c.jobs));
        // Level -1 is stored as the byte 255 and must be read back as signed; taken as 255 it
        // would pass the required 20.
        s->GetSkillBagData()[1] = static_cast<uint8_t>(c.level);
        // A value other than the expected states, so a check that returns without writing its
        // result fails, also where LEARN_NONE is expected.
        s->nLearnState = 99;
        s->CheckJobLevel(c.job);
        EXPECT_EQ(s->nLearnState, c.state);
    }
}

TEST_F(CSkillRecordTest, TextsAreCutAndServerColumnsIgnored)
{
    std::vector<std::string> cells = FullRow();
    // szName keeps 16 characters of this text while szDataName keeps all 28, so the two names of a
    // record can differ.
    cells[1] = "AnOverlongSkillNameOf28Bytes";
    cells[67] = "icon_of_twenty_bytes";
    cells[22] = std::string(40, 'x');
    cells[72] = std::string(200, 'y');
    const CSkillRecord* s = Load(JoinRow(cells));
    EXPECT_STREQ(s->szDataName, "AnOverlongSkillNameOf28Bytes");
    EXPECT_STREQ(s->szName, "AnOverlongSkillN");
    EXPECT_STREQ(s->szIcon, "icon_of_twenty_b");
    EXPECT_EQ(std::strlen(s->szCol22), 32u);
    EXPECT_EQ(std::strlen(s->szDescription[2]), 127u);
    EXPECT_EQ(ReadLog("table"), "") << "the skill reader logs nothing";

    // A copy is needed because the next Load replaces the set that owns the record.
    CSkillRecord withServerColumns = *s;
    for (int c : {33, 34, 35, 36, 37, 43})
        cells[c] = "99";
    const CSkillRecord* again = Load(JoinRow(cells));
    // Compares the whole record, so a number from one of the six columns would show wherever it
    // was written.
    EXPECT_EQ(std::memcmp(again, &withServerColumns, sizeof(CSkillRecord)), 0);
}

TEST_F(CSkillRecordTest, IconNeedsTwoCharacters)
{
    EXPECT_FALSE(Load(RowWith(67, "x"))->HasIcon());
    EXPECT_TRUE(Load(RowWith(67, "xy"))->HasIcon());
}

TEST_F(CSkillRecordTest, RowTooShortForTheReaderIsRefusedWithALogLine)
{
    std::vector<std::string> cells = FullRow();
    // The reader needs 73 cells for column 72. As 58 are accepted and 57 refused, the padding
    // accounts for 15: 58 and 15 make 73, 57 and 15 only 72.
    cells.resize(58);
    WriteFile("cut.txt", JoinRow(cells));
    CSkillRecordSet set(0, 500, 128);
    EXPECT_TRUE(set.LoadRawDataInfo("cut", false)) << "58 columns reach column 72 through the padding";
    cells.resize(57);
    WriteFile("cut.txt", JoinRow(cells));
    CSkillRecordSet shorter(0, 500, 128);
    EXPECT_FALSE(shorter.LoadRawDataInfo("cut", false));
    EXPECT_NE(ReadLog("error").find("the reader takes column 72, the row has 57; row refused"), std::string::npos);
}

TEST_F(CSkillRecordTest, BinaryFormIsTheSameBytesOnEveryRunAndRefreshesItsValues)
{
    std::vector<std::string> other = FullRow();
    // 499 is the last ID of a set that starts at 0 and holds 500 records, so the upper edge is
    // covered too.
    other[0] = "499";
    other[1] = "Last";
    other[47] = "4,5,6";
    WriteFile("skill.txt", JoinRow(FullRow()) + JoinRow(other));
    std::string first;
    // Equal bytes from two separate sets show that no leftover memory, such as padding or text
    // behind a terminator, gets into the file.
    for (int run = 0; run < 2; ++run) {
        CSkillRecordSet set(0, 500, 128);
        ASSERT_TRUE(set.LoadRawDataInfo("skill", false));
        const std::string written = ReadFile("skill.bin");
        if (run == 0)
            first = written;
        EXPECT_EQ(written, first);
    }
    // The file has a 4-byte head with the record size, then just the two records that had rows,
    // not all 500 places.
    ASSERT_EQ(first.size(), 4 + 2 * sizeof(CSkillRecord));
    uint32_t head;
    std::memcpy(&head, first.data(), 4);
    EXPECT_EQ(head, 1252u);
    int32_t learnState;
    // 1232 is the offset of nLearnState within the record and 4 skips the head. memcpy is used
    // because the bytes of a string need not be aligned for an int32_t.
    std::memcpy(&learnState, first.data() + 4 + 1232, 4);
    EXPECT_EQ(learnState, 0);

    CSkillRecordSet fromText(0, 500, 128);
    ASSERT_TRUE(fromText.LoadRawDataInfo("skill", false));
    // Copied by value, as the getter will answer from the set loaded later.
    const CSkillRecord textCopy = *GetSkillRecordInfo(499);
    std::string bytes = first;
    // A binary image whose worked-out values are stale gets them anew.
    bytes[4 + sizeof(CSkillRecord) + 1248] = 0;
    // The byte changed above is the low byte of the second record's nPoseNum, at offset 1248. Its
    // poses 4,5,6 must bring the count back to 3.
    WriteFile("stale.bin", bytes);
    CSkillRecordSet fromBinary(0, 500, 128);
    ASSERT_TRUE(fromBinary.LoadRawDataInfo("stale", true));
    const CSkillRecord* s = GetSkillRecordInfo(499);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nPoseNum, 3);
    EXPECT_EQ(std::memcmp(s, &textCopy, sizeof(CSkillRecord)), 0);
    EXPECT_EQ(GetSkillRecordInfoByName("Whirlwind"), GetSkillRecordInfo(7));
}

TEST_F(CSkillRecordTest, HostileBinaryImagesLeaveTerminatedTexts)
{
    // Called for its side effect: the text load writes the skill.bin that is read next.
    Load(JoinRow(FullRow()));
    const std::string valid = ReadFile("skill.bin");
    // The whole file is 1256 bytes. Steps of 7 hit neither 4 nor 1256, so each length tried here
    // must be refused. In the expectation, length >= 4 has to come first, or the unsigned
    // subtraction would wrap for length 0.
    for (size_t length = 0; length < valid.size(); length += 7) {
        WriteFile("cut.bin", valid.substr(0, length));
        CSkillRecordSet set(0, 500, 128);
        // Only the head and whole records make a file that is not cut.
        EXPECT_EQ(set.LoadRawDataInfo("cut", true), length >= 4 && (length - 4) % sizeof(CSkillRecord) == 0)
            << length;
    }
    std::string filled = valid;
    // Every byte after the header's ID set: no text keeps a terminator and every count is out of range.
    std::memset(filled.data() + 4 + 104, 0x7F, sizeof(CSkillRecord) - 104);
    // The first 104 bytes of the record stay as they were, so it can still be found under ID 7.
    WriteFile("full.bin", filled);
    CSkillRecordSet set(0, 500, 128);
    ASSERT_TRUE(set.LoadRawDataInfo("full", true));
    const CSkillRecord* s = GetSkillRecordInfo(7);
    ASSERT_NE(s, nullptr);
    // Each text must end within its field after the load: 16, 32 and 127 characters, the same
    // limits as for text rows.
    EXPECT_EQ(std::strlen(s->szName), 16u);
    EXPECT_EQ(std::strlen(s->szCol31), 32u);
    EXPECT_EQ(std::strlen(s->szIcon), 16u);
    EXPECT_EQ(std::strlen(s->szDescription[2]), 127u);
    // No pose is 0 in the filled record, so counting anew runs to the end of the array and stops
    // at kPoses instead of keeping 0x7F7F7F7F.
    EXPECT_EQ(s->nPoseNum, CSkillRecord::kPoses);
}

TEST(CSkillRecord, SmallOperationsReadTheRunTimePart)
{
    CSkillRecord skill;
    EXPECT_EQ(skill.nLearnState, CSkillRecord::LEARN_NONE);
    EXPECT_EQ(skill.GetSkillBagData()[0], 1);
    EXPECT_EQ(skill.GetSkillBagData()[1], 1);
    // The bytes are read as little-endian 16-bit numbers: FE FF is -2 as a signed value, and 10 80
    // is 0x8010, which must not turn negative.
    const uint8_t bag[24] = {1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0x10, 0x80};
    std::memcpy(skill.GetSkillBagData(), bag, sizeof(bag));
    EXPECT_EQ(skill.GetBagKind(), -2);
    EXPECT_EQ(skill.GetBagValue(), 0x8010);

    EXPECT_TRUE(skill.IsCoolDownOver(1)) << "a skill never used is ready";
    // Times are 32-bit ticks that wrap. 0xFFFFFF00 plus 0x200 ends at 0x100, so 0xFFFFFFF0 is
    // still too early although it is the larger number; a plain comparison would call it over.
    const struct {
        uint32_t now;
        uint32_t coolDown;
        uint32_t later;
        bool over;
    } kCases[] = {{1000, 500, 1499, false}, {1000, 500, 1500, true}, {0xFFFFFF00u, 0x200, 0xFFFFFFF0u, false},
                  {0xFFFFFF00u, 0x200, 0x100, true}, {0xFFFFFF00u, 0x100, 0xFFFFFFFFu, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.later);
        skill.SetNextUseTime(c.now, c.coolDown);
        // A stored 0 means never used. In the last case 0xFFFFFF00 plus 0x100 wraps to exactly 0,
        // so another value must be stored or the skill would be ready at once.
        EXPECT_NE(skill.dwNextUseTime, 0u);
        EXPECT_EQ(skill.IsCoolDownOver(c.later), c.over);
    }
}
