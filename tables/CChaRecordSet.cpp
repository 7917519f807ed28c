/*
 * Fills a character record from its table row and builds the model and portrait file names from
 * it. Three readers split the row: columns 2 to 38, 39 to 59 and 60 to 122. A flag derived from
 * column 39 is computed in a later step, once the row has been read. RepairImage instead works on
 * the record's own bytes, bringing texts, a count and flags back to valid values.
 */
#include "tables/CChaRecordSet.h"

#include "tables/TableCells.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>

namespace {

bool Flag(CRawColumns& cols, int column) { return cols.Int(column) != 0; }

// Reads consecutive 32-bit columns into the fields listed, in column order.
void ReadInts(CRawColumns& cols, int firstColumn, std::initializer_list<int32_t*> fields)
{
    // The list order is the column order, so adding or removing a field moves every later one to
    // another column.
    int column = firstColumn;
    for (int32_t* field : fields)
        *field = cols.Int(column++);
}

void ReadLooks(CChaRecord& cha, CRawColumns& cols)
{
    cols.CopyText(2, cha.szPhoto);
    cha.chType = ReadIntCell<int8_t>(cols, 3);
    cha.chAttr10 = ReadIntCell<int8_t>(cols, 4);
    cha.sBoneID = ReadIntCell<int16_t>(cols, 5);
    cha.sPartSetID = ReadIntCell<int16_t>(cols, 6);
    cha.sPartSetNum = ReadIntCell<int16_t>(cols, 7);
    // The eight parts take columns 8 to 15, one number per cell.
    for (int i = 0; i < CChaRecord::kPartCount; ++i)
        cha.sPart[i] = ReadIntCell<int16_t>(cols, 8 + i);
    // The returned count is kept beside the array, as the array alone does not tell how many
    // effects the cell gave.
    cha.sBindEffectNum = static_cast<int16_t>(cols.IntArray(16, cha.sBindEffect, int16_t{0}));
    // Column 17 is the server's.
    cols.IntArray(18, cha.sFrameEffect, int16_t{0});
    cha.sShadeID = ReadIntCell<int16_t>(cols, 19);
    cha.sPoseTableID = ReadIntCell<int16_t>(cols, 20);
    cha.chOpacity = ReadIntCell<int8_t>(cols, 21);
    cha.sSound1 = ReadIntCell<int16_t>(cols, 22);
    cha.sSound2 = ReadIntCell<int16_t>(cols, 23);
    cha.sSound3 = ReadIntCell<int16_t>(cols, 24);
    cha.chCol25 = ReadIntCell<int8_t>(cols, 25);
    cha.chSeaKind = ReadIntCell<int8_t>(cols, 26);
    cha.sSeaHeight = ReadIntCell<int16_t>(cols, 27);
    cols.IntArray(28, cha.sCol28, int16_t{-1});
    cha.fCol29 = cols.Float(29);
    cha.fCol30 = cols.Float(30);
    cha.fHeight = cols.Float(31);
    cha.sRadius = ReadIntCell<int16_t>(cols, 32);
    cols.IntArray(33, cha.chAppearCode, int8_t{0});
    cols.IntArray(34, cha.chDieCode, int8_t{0});
    cha.sAppearEffect = ReadIntCell<int16_t>(cols, 35);
    cha.sDieEffect = ReadIntCell<int16_t>(cols, 36);
    cha.sAppearPose = ReadIntCell<int16_t>(cols, 37);
    cha.chCol38 = ReadIntCell<int8_t>(cols, 38);
}

void ReadServerColumns(CChaRecord& cha, CRawColumns& cols)
{
    cols.IntArray(39, cha.lCol39, 0);
    cha.bCol40 = Flag(cols, 40);
    cha.bCol41 = Flag(cols, 41);
    cha.lCol42 = cols.Int(42);
    cha.lCol43 = cols.Int(43);
    // Each pair list is built from two neighbouring columns, and the lists take 44 to 47 and 51 to
    // 52. The single values between them are read by their own column numbers.
    cols.IntPairArray(44, 45, cha.lPairA, -1);
    cols.IntPairArray(46, 47, cha.lPairB, -1);
    cha.lCol48 = cols.Int(48);
    cha.fCol49 = cols.Float(49);
    cha.lCol50 = cols.Int(50);
    cols.IntPairArray(51, 52, cha.lPairC, -1);
    cha.lCol53 = cols.Int(53);
    cha.chCol54 = ReadIntCell<int8_t>(cols, 54);
    ReadInts(cols, 55, {&cha.lCol55, &cha.lCol56, &cha.lCol57});
    cha.bCol58 = Flag(cols, 58);
    cha.lCol59 = cols.Int(59);
}

void ReadAttributes(CChaRecord& cha, CRawColumns& cols)
{
    ReadInts(cols, 60, {&cha.lLevel, &cha.lMaxHP, &cha.lCol62, &cha.lMaxSP, &cha.lCol64});
    // The columns do not follow the attribute numbers: 67 holds attribute 46, 71 and 72 hold 39
    // before 38, and 81 and 82 hold 27 before 26. Sorting this list by number would swap those
    // values. It ends at column 86, just before the texts.
    ReadInts(cols, 65,
             {&cha.lAttr33, &cha.lAttr34, &cha.lAttr46, &cha.lAttr35, &cha.lAttr36, &cha.lAttr37, &cha.lAttr39,
              &cha.lAttr38, &cha.lAttr40, &cha.lAttr41, &cha.lAttr42, &cha.lAttr43, &cha.lCol77, &cha.lMoveSpeed,
              &cha.lAttr45, &cha.lAttr25, &cha.lAttr27, &cha.lAttr26, &cha.lAttr28, &cha.lAttr29, &cha.lAttr30,
              &cha.lAttr162});
    cols.CopyText(87, cha.szCol87);
    cols.CopyText(88, cha.szCol88);
    cols.CopyText(89, cha.szCol89);
    // Column 90 starts with attributes 15 and 16, then 92 to 96 give 5 to 9; the tail takes 97 to
    // 122.
    ReadInts(cols, 90,
             {&cha.lAttr15, &cha.lAttr16, &cha.lAttr5, &cha.lAttr6, &cha.lAttr7, &cha.lAttr8, &cha.lAttr9});
    for (int i = 0; i < CChaRecord::kTailCount; ++i)
        cha.lTail[i] = cols.Int(97 + i);
}

} // namespace

// The flag is derived from lCol39 and is not updated by itself, so this must run again after any
// change to those three values.
void CChaRecord::RefreshCol39Flag()
{
    bAnyCol39 = std::any_of(std::begin(lCol39), std::end(lCol39), [](int32_t value) { return value != 0; });
}

void CChaRecord::RepairImage()
{
    TerminateFixedText(szName);
    TerminateFixedText(szPhoto);
    TerminateFixedText(szCol87);
    TerminateFixedText(szCol88);
    TerminateFixedText(szCol89);
    // The upper limit is the size of sBindEffect, so a loop up to the count stays inside the
    // array.
    sBindEffectNum = std::clamp<int16_t>(sBindEffectNum, 0, kBindEffectCount);
    // A bool whose byte is neither 0 nor 1 has no defined behaviour in C++, so each flag is put
    // right before it is used as one.
    for (bool* flag : {&bCol40, &bCol41, &bCol58, &bAnyCol39})
        RepairImageFlag(*flag);
}

std::string CChaRecord::GetBoneFile() const
{
    // Skeleton 7 gives "0007.lab". The number is padded to four digits but not cut, and the buffer
    // holds any 16-bit value.
    char name[32];
    std::snprintf(name, sizeof(name), "%04d.lab", sBoneID);
    return name;
}

// Skeleton 12, part set 3 and part 5 give 12000000 + 30000 + 5, hence "0012030005.lgo". The three
// numbers stay apart in the name as long as the part is below 10000 and the part set below 100.
std::string CChaRecord::GetSkeletonPartFile(int nPart) const
{
    // Wide enough for any skeleton and part set number, so no value overflows.
    const long long number = sBoneID * 1000000LL + sPartSetID * 10000LL + nPart;
    char name[48];
    std::snprintf(name, sizeof(name), "%010lld.lgo", number);
    return name;
}

std::string CChaRecord::GetPhotoFile() const { return std::string("texture/photo/") + szPhoto + ".bmp"; }

bool CChaRecordSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto& cha = *static_cast<CChaRecord*>(pInfo);
    // The ID and name are repeated from the base record into this record's own fields, so they
    // must already be set there when this runs.
    cha.lID = cha.nID;
    CopyFixedText(cha.szName, cha.szDataName);
    ReadLooks(cha, cols);
    ReadServerColumns(cha, cols);
    ReadAttributes(cha, cols);
    return true;
}

// Needs lCol39 as ReadServerColumns left it, so it belongs after the row is read.
void CChaRecordSet::_AfterReadRawDataInfo(CRawDataInfo* pInfo) { static_cast<CChaRecord*>(pInfo)->RefreshCol39Flag(); }
