/*
 * Reads rows of the state table into records and brings records loaded as raw memory into a valid
 * form. A text row goes through _ReadRawDataInfo, after which _AfterReadRawDataInfo counts the
 * column 22 codes; RepairImage serves the binary form. Both ways rely on kCol7To19, the list of
 * member pointers that ties each flag to its column.
 */
#include "tables/CSkillStateRecord.h"

#include "tables/TableCells.h"

#include <cstring>
#include <iterator>

namespace {

using Flag = bool CSkillStateRecord::*;

// The flags of columns 7 to 19, in column order.
constexpr Flag kCol7To19[] = {&CSkillStateRecord::bCol7,  &CSkillStateRecord::bCol8,  &CSkillStateRecord::bCol9,
                              &CSkillStateRecord::bCol10, &CSkillStateRecord::bCol11, &CSkillStateRecord::bCol12,
                              &CSkillStateRecord::bCol13, &CSkillStateRecord::bCol14, &CSkillStateRecord::bCol15,
                              &CSkillStateRecord::bCol16, &CSkillStateRecord::bCol17, &CSkillStateRecord::bCol18,
                              &CSkillStateRecord::bCol19};

// A flag byte taken from a file may hold any value; it is read as a byte,
// never as a bool, and stored back as 0 or 1.
void NormaliseFlag(bool& flag)
{
    // Reading a bool whose byte is neither 0 nor 1 is undefined in C++, hence the copy; a byte of
    // 2 becomes true and is stored as 1.
    unsigned char byte;
    std::memcpy(&byte, &flag, 1);
    flag = byte != 0;
}

} // namespace

void CSkillStateRecord::RefreshAfterRead()
{
    // The codes end at the first 0, so 4, 0, 6 counts as 1; without a 0 the count is kCol22Codes.
    nCol22Num = 0;
    while (nCol22Num < kCol22Codes && chCol22[nCol22Num] != 0)
        ++nCol22Num;
}

void CSkillStateRecord::RepairImage()
{
    szName[kNameSize - 1] = '\0';
    for (char* text : {szCol3, szCol4, szCol5})
        text[kTextSize - 1] = '\0';
    for (Flag flag : kCol7To19)
        NormaliseFlag(this->*flag);
    // These two flags lie outside columns 7 to 19, so the loop above does not reach them.
    NormaliseFlag(bCol25);
    NormaliseFlag(bCol26);
}

bool CSkillStateRecordSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pState = static_cast<CSkillStateRecord*>(pInfo);
    pState->chID = static_cast<int8_t>(pInfo->nID);
    CopyFixedText(pState->szName, pInfo->szDataName);
    pState->sCol2 = ReadIntCell<int16_t>(cols, 2);
    CopyFixedText(pState->szCol3, cols.Text(3));
    CopyFixedText(pState->szCol4, cols.Text(4));
    CopyFixedText(pState->szCol5, cols.Text(5));
    pState->chCol6 = ReadIntCell<int8_t>(cols, 6);
    // Entry i belongs to column 7 + i; any cell other than 0, even -1, sets the flag.
    for (size_t i = 0; i < std::size(kCol7To19); ++i)
        pState->*kCol7To19[i] = cols.Int(7 + static_cast<int>(i)) != 0;
    pState->chCol20 = ReadIntCell<int8_t>(cols, 20);
    pState->chCol21 = ReadIntCell<int8_t>(cols, 21);
    cols.IntArray(22, pState->chCol22, int8_t{0});
    pState->sShowIndex = ReadIntCell<int16_t>(cols, 23);
    pState->sGroundEffect = ReadIntCell<int16_t>(cols, 24);
    pState->bCol25 = cols.Int(25) != 0;
    pState->bCol26 = cols.Int(26) != 0;
    pState->sEffect = ReadIntCell<int16_t>(cols, 27);
    pState->sEffectDummy = ReadIntCell<int16_t>(cols, 28);
    pState->sCol29 = ReadIntCell<int16_t>(cols, 29);
    pState->sCol30 = ReadIntCell<int16_t>(cols, 30);
    pState->sCol31 = ReadIntCell<int16_t>(cols, 31);
    return true;
}

void CSkillStateRecordSet::_AfterReadRawDataInfo(CRawDataInfo* pInfo)
{
    static_cast<CSkillStateRecord*>(pInfo)->RefreshAfterRead();
}
