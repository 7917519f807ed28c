/*
 * Reads a character-creation row into five fixed lists, each with its own count, and can force
 * those counts back into range.
 */
#include "tables/CChaCreateSet.h"

#include <algorithm>

CChaCreateInfo::CChaCreateInfo()
    : nReserved(0), nValue(0), nList2{}, nList1{}, nList3{}, nList4{}, nList5{}, nList2Num(0), nList1Num(0),
      nList3Num(0), nList4Num(0), nList5Num(0), szSpare{}
{
}

void CChaCreateInfo::RepairImage()
{
    // A count outside 0 to 64 would lead a loop past the end of its list; 70 becomes 64 and -1
    // becomes 0.
    for (int32_t* count : {&nList1Num, &nList2Num, &nList3Num, &nList4Num, &nList5Num})
        *count = std::clamp(*count, 0, kListSize);
}

bool CChaCreateSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pCreate = static_cast<CChaCreateInfo*>(pInfo);
    pCreate->nValue = cols.Int(2);
    // Columns run by list number although the record stores list 2 before list 1, so fields are
    // matched by name, not by position.
    pCreate->nList1Num = cols.IntList(3, pCreate->nList1, CChaCreateInfo::kListSize);
    pCreate->nList2Num = cols.IntList(4, pCreate->nList2, CChaCreateInfo::kListSize);
    pCreate->nList3Num = cols.IntList(5, pCreate->nList3, CChaCreateInfo::kListSize);
    pCreate->nList4Num = cols.IntList(6, pCreate->nList4, CChaCreateInfo::kListSize);
    pCreate->nList5Num = cols.IntList(7, pCreate->nList5, CChaCreateInfo::kListSize);
    return true;
}
