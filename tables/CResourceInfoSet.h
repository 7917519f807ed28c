#pragma once
// The resource list ("scripts/table/ResourceInfo"): the record's name is the
// resource file, its one column the resource type (0 model, 1 texture,
// 2 effect). The engine reads the text form for its resource manager; this
// set gives the table its binary form and lives until the process ends. The
// "table_bin" mode loads the table a second time into a set of its own, as
// the engine does when it starts.
#include "tables/CRecordSetOf.h"

inline constexpr char kResourceTable[] = "scripts/table/ResourceInfo";

struct CResourceInfo : CRawDataInfo {
    int32_t nType = 0;
};
static_assert(sizeof(CResourceInfo) == 112);
TABLE_RECORD_OFFSET(CResourceInfo, nType, 108)

class CResourceInfoSet : public CRecordSetOf<CResourceInfoSet, CResourceInfo> {
public:
    CResourceInfoSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CResourceInfo* GetResourceInfo(int nID) { return CResourceInfoSet::Find(nID); }
