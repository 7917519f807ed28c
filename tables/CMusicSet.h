#pragma once
// The numbered list of music and sound files ("scripts/table/musicinfo").
// Background music takes any entry; a sound request plays only entries of
// kind 1. The record's name is the file handed to the sound manager.
#include "tables/CRecordSetOf.h"

struct CMusicInfo : CRawDataInfo {
    static constexpr int kSoundEffect = 1;

    int32_t nType;

    CMusicInfo() : nType(0) {}
};
static_assert(sizeof(CMusicInfo) == 112);
TABLE_RECORD_OFFSET(CMusicInfo, nType, 108)

class CMusicSet : public CRecordSetOf<CMusicSet, CMusicInfo> {
public:
    CMusicSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CMusicInfo* GetMusicInfo(int nID) { return CMusicSet::Find(nID); }
