/*
 * Fills skill records from table rows and keeps the values derived from them. _ReadRawDataInfo
 * copies the cells, then _AfterReadRawDataInfo has RefreshAfterRead work out the column 17 code
 * and the pose count, which come from no cell of their own. The run-time part rests on SkillBag, a
 * raw byte block whose fields are picked out by offset. CheckJobLevel compares its level byte with
 * the job list, so it has to run again when the bag entry or the job changes. The next allowed use
 * is kept apart from the bag, in dwNextUseTime.
 */
#include "tables/CSkillRecord.h"

#include "tables/TableCells.h"

#include <cstring>
#include <iterator>

namespace {

// The code that the use of a skill hands on for its column 17 value.
int Col17Code(int nCol17)
{
    // A value that is not listed, such as 0 or 20, ends with code 0, the same as the listed 22.
    static constexpr struct {
        int value;
        int code;
    } kCodes[] = {{1, 11}, {2, 12}, {3, 1},  {4, 3},  {5, 1},  {6, 4},
                  {17, 6}, {18, 7}, {19, 8}, {22, 0}, {28, 9}, {29, 10}};
    for (const auto& entry : kCodes)
        if (entry.value == nCol17)
            return entry.code;
    return 0;
}

template <size_t N>
void Terminate(char (&text)[N])
{
    text[N - 1] = '\0';
}

} // namespace

CSkillRecord::CSkillRecord()
{
    // Byte 0 is what IsBagUsable tests and byte 1 what GetBagLevel returns; the other bytes stay
    // 0, so the SP cost and cool-down start at 0.
    SkillBag[0] = 1;
    SkillBag[1] = 1;
}

void CSkillRecord::RefreshAfterRead()
{
    nCol17Code = Col17Code(chCol17);
    // The poses end at the first 0: a list starting 5, 7, 0, 9 counts 2 and leaves the 9 out. A
    // full list stops at kPoses.
    nPoseNum = 0;
    while (nPoseNum < kPoses && sPose[nPoseNum] != 0)
        ++nPoseNum;
}

void CSkillRecord::CheckJobLevel(int nJob)
{
    // Byte 1 of the skill-bag entry is the skill's current level.
    const int8_t chLevel = GetBagLevel();
    // Equality counts as reached: for a needed level of 3, bag level 2 gives LEARN_BELOW_LEVEL and
    // 3 gives LEARN_REACHED.
    auto stateFor = [chLevel](int8_t chNeeded) { return chLevel < chNeeded ? LEARN_BELOW_LEVEL : LEARN_REACHED; };
    // Reset first, because a job missing from the list leaves the loop below without setting a
    // state.
    nLearnState = LEARN_NONE;
    // Only the first entry is tested for kAnyJob, and it then settles the state for every job,
    // whatever entries follow.
    if (chJobLevel[0][0] == kAnyJob) {
        nLearnState = stateFor(chJobLevel[0][1]);
        return;
    }
    // The first entry for the job decides; a second one for the same job is not looked at.
    for (const auto& entry : chJobLevel) {
        if (entry[0] == kEndOfList)
            return;
        if (entry[0] == nJob) {
            nLearnState = stateFor(entry[1]);
            return;
        }
    }
}

void CSkillRecord::RepairImage()
{
    Terminate(szName);
    // In this list the arrays become plain pointers and lose their size, so Terminate cannot take
    // them; kTextSize is right because each of them is declared with it.
    for (char* text : {szCol22, szCol23, szCol24, szCol25, szCol26, szCol27, szCol28, szCol29, szCol30, szCol31,
                       szCol44})
        text[kTextSize - 1] = '\0';
    Terminate(szIcon);
    for (auto& description : szDescription)
        Terminate(description);
}

namespace {

// A little-endian field of the skill bag entry at that offset.
template <typename T>
T BagField(const uint8_t* bag, size_t offset)
{
    // The bytes are copied because the byte array need not be aligned for T. The offset is not
    // checked: offset plus size must stay within kSkillBagSize.
    T value;
    std::memcpy(&value, bag + offset, sizeof(value));
    return value;
}

} // namespace

int16_t CSkillRecord::GetBagKind() const { return BagField<int16_t>(SkillBag, 16); }

uint16_t CSkillRecord::GetBagValue() const { return BagField<uint16_t>(SkillBag, 18); }

uint16_t CSkillRecord::GetBagSecondValue() const { return BagField<uint16_t>(SkillBag, 20); }

int16_t CSkillRecord::GetBagSp() const { return BagField<int16_t>(SkillBag, 4); }

int16_t CSkillRecord::GetBagThirdValue() const { return BagField<int16_t>(SkillBag, 8); }

int32_t CSkillRecord::GetBagCoolDown() const { return BagField<int32_t>(SkillBag, 12); }

// 0 means the skill was never used. Otherwise the ticks are compared by their
// difference, so a cool-down that runs across the tick's wrap-around still ends.
bool CSkillRecord::IsCoolDownOver(uint32_t dwTick) const
{
    return dwNextUseTime == 0 || static_cast<int32_t>(dwTick - dwNextUseTime) >= 0;
}

void CSkillRecord::SetNextUseTime(uint32_t dwNow, uint32_t dwCoolDown)
{
    // The sum may wrap past 2^32. IsCoolDownOver copes with that for cool-downs up to 2^31 ticks,
    // the reach of its signed difference.
    dwNextUseTime = dwNow + dwCoolDown;
    // A sum of exactly 0 would read as never used and end the cool-down at once: 0xFFFFFFF0 plus
    // 16 wraps to 0 and is stored as 1.
    if (dwNextUseTime == 0)
        dwNextUseTime = 1;
}

bool CSkillRecordSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pSkill = static_cast<CSkillRecord*>(pInfo);
    pSkill->sID = static_cast<int16_t>(pInfo->nID);
    CopyFixedText(pSkill->szName, pInfo->szDataName);
    pSkill->chKind = ReadIntCell<int8_t>(cols, 2);

    // The marker goes in before the cell is read, so the entries a short list does not give still
    // end it. Left at 0, they would read as job 0 with level 0.
    FillEntries<int8_t>(pSkill->chJobLevel, CSkillRecord::kEndOfList);
    ReadEntriesCell(cols.Text(3), pSkill->chJobLevel);
    FillEntries<int16_t>(pSkill->sNeedItemA, CSkillRecord::kEndOfList);
    FillEntries<int16_t>(pSkill->sNeedItemB, CSkillRecord::kEndOfList);
    FillEntries<int16_t>(pSkill->sNeedItemC, CSkillRecord::kEndOfList);
    ReadEntriesCell(cols.Text(4), pSkill->sNeedItemA);
    ReadEntriesCell(cols.Text(5), pSkill->sNeedItemB);
    ReadEntriesCell(cols.Text(6), pSkill->sNeedItemC);
    // Only the entry after the last one given ends the list; the rest keep what they hold.
    const int nEquips = ReadEntriesCell(cols.Text(7), pSkill->sNeedEquip);
    // A full list has no room for the marker, so whoever walks it must also stop at kNeedEquips.
    if (nEquips < CSkillRecord::kNeedEquips)
        pSkill->sNeedEquip[nEquips][0] = CSkillRecord::kEndOfList;

    pSkill->chCol8 = ReadIntCell<int8_t>(cols, 8);
    pSkill->chCol9 = ReadIntCell<int8_t>(cols, 9);
    pSkill->chCol10 = ReadIntCell<int8_t>(cols, 10);
    pSkill->sCol11 = ReadIntCell<int16_t>(cols, 11);
    FillEntries<int16_t>(pSkill->sCol12, CSkillRecord::kEndOfList);
    ReadEntriesCell(cols.Text(12), pSkill->sCol12);
    pSkill->chCol13 = ReadIntCell<int8_t>(cols, 13);
    pSkill->chCol14 = ReadIntCell<int8_t>(cols, 14);
    pSkill->chCol15 = ReadIntCell<int8_t>(cols, 15);
    pSkill->sRange = ReadIntCell<int16_t>(cols, 16);
    pSkill->chCol17 = ReadIntCell<int8_t>(cols, 17);
    pSkill->chTargetType = ReadIntCell<int8_t>(cols, 18);
    pSkill->sCol19 = ReadIntCell<int16_t>(cols, 19);
    pSkill->sCol20 = ReadIntCell<int16_t>(cols, 20);
    pSkill->chCol21 = ReadIntCell<int8_t>(cols, 21);

    // Text i takes column 22 + i. The list is spelled out because the record's memory order
    // differs: szCol23 lies after szCol27.
    char* const texts[] = {pSkill->szCol22, pSkill->szCol23, pSkill->szCol24, pSkill->szCol25, pSkill->szCol26,
                           pSkill->szCol27, pSkill->szCol28, pSkill->szCol29, pSkill->szCol30, pSkill->szCol31};
    for (size_t i = 0; i < std::size(texts); ++i)
        CopyFixedText(texts[i], CSkillRecord::kTextSize, cols.Text(22 + static_cast<int>(i)));
    pSkill->lCol32 = cols.Int(32);
    // Columns 33 to 37 and 43 belong to the server.
    int16_t* const numbers[] = {&pSkill->sCol38, &pSkill->sCol39, &pSkill->sCol40, &pSkill->sCol41, &pSkill->sCol42};
    for (size_t i = 0; i < std::size(numbers); ++i)
        *numbers[i] = ReadIntCell<int16_t>(cols, 38 + static_cast<int>(i));
    CopyFixedText(pSkill->szCol44, cols.Text(44));

    pSkill->sHitMode = ReadIntCell<int16_t>(cols, 45);
    pSkill->chPoseRandom = ReadIntCell<int8_t>(cols, 46);
    cols.IntArray(47, pSkill->sPose, int16_t{0});
    pSkill->sKeyFrame = ReadIntCell<int16_t>(cols, 48);
    pSkill->sCol49 = ReadIntCell<int16_t>(cols, 49);
    // Three values each, of which the table gives two; the third is always 0.
    cols.IntArray(50, pSkill->sCasterDummy, int16_t{0});
    cols.IntArray(51, pSkill->sCasterEffect, int16_t{0});
    cols.IntArray(52, pSkill->sCol52, int16_t{0});
    pSkill->sCasterDummy[2] = pSkill->sCasterEffect[2] = pSkill->sCol52[2] = 0;
    pSkill->sItemDummy = ReadIntCell<int16_t>(cols, 53);
    cols.IntArray(54, pSkill->sFrameEffectA, int16_t{0});
    cols.IntArray(55, pSkill->sFrameEffectB, int16_t{0});
    // These eight fields take columns 56 to 63 in this order, from sFlyKeyFrame to sHitEffect.
    int16_t* const flight[] = {&pSkill->sFlyKeyFrame, &pSkill->sFlyDummy,  &pSkill->sFlyItemDummy,
                               &pSkill->sFlyEffect,   &pSkill->sCol60,     &pSkill->sHitSound,
                               &pSkill->sTargetDummy, &pSkill->sHitEffect};
    for (size_t i = 0; i < std::size(flight); ++i)
        *flight[i] = ReadIntCell<int16_t>(cols, 56 + static_cast<int>(i));
    pSkill->chHitKeyFrame = ReadIntCell<int8_t>(cols, 64);
    pSkill->sHitGroundEffect = ReadIntCell<int16_t>(cols, 65);
    pSkill->sHitLandEffect = ReadIntCell<int16_t>(cols, 66);
    CopyFixedText(pSkill->szIcon, cols.Text(67));
    pSkill->chCol68 = ReadIntCell<int8_t>(cols, 68);
    cols.IntArray(69, pSkill->chCol69, int8_t{0});
    for (int i = 0; i < CSkillRecord::kDescriptions; ++i)
        CopyFixedText(pSkill->szDescription[i], cols.Text(70 + i));
    return true;
}

void CSkillRecordSet::_AfterReadRawDataInfo(CRawDataInfo* pInfo)
{
    static_cast<CSkillRecord*>(pInfo)->RefreshAfterRead();
}
