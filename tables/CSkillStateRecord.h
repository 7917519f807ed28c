#pragma once
// The states that skills put on characters ("scripts/table/skilleff"): what a
// state forbids while it lasts, the effect it shows on the character or on the
// ground, and whether the player's state list shows it. The server sends a
// character's states as (state ID, level) pairs and reads the same table, so
// the record keeps every column, named after its column where this program
// only carries it.
#include "tables/CRecordSetOf.h"

#include <cstdint>

struct CSkillStateRecord : CRawDataInfo {
    static constexpr int kNameSize = 17;
    static constexpr int kTextSize = 32;
    static constexpr int kCol22Codes = 3;
    // The state list of the equipment window shows the states whose index is 0 to 9.
    static constexpr int kShownIndexes = 10;

    int8_t chID{};
    char szName[kNameSize]{};
    int16_t sCol2{};
    char szCol3[kTextSize]{};
    char szCol4[kTextSize]{};
    char szCol5[kTextSize]{};
    int8_t chCol6{};
    // Permissions and flags of columns 7 to 19, each 0 or 1.
    bool bCol7{};
    bool bCol8{};
    bool bCol9{};
    bool bCol10{};
    bool bCol11{};
    bool bCol12{};
    bool bCol13{};
    bool bCol14{};
    bool bCol15{};
    bool bCol16{};
    bool bCol17{};
    bool bCol18{};
    bool bCol19{};
    int8_t chCol20{};
    int8_t chCol21{};
    int8_t chCol22[kCol22Codes]{};
    int16_t sShowIndex{};
    int16_t sGroundEffect{};
    bool bCol25{};
    bool bCol26{};
    int16_t sEffect{};
    int16_t sEffectDummy{};
    int16_t sCol29{};
    int16_t sCol30{};
    int16_t sCol31{};
    int32_t nCol22Num{};

    // Works out the number of codes of column 22; runs after every read.
    void RefreshAfterRead();
    // Terminates the texts and turns every flag byte of an image read from a
    // binary table into 0 or 1.
    void RepairImage();

    int GetCol22Num() const { return nCol22Num; }
    bool IsShown() const { return sShowIndex >= 0 && sShowIndex < kShownIndexes; }
};
static_assert(sizeof(CSkillStateRecord) == 264);
TABLE_RECORD_OFFSET(CSkillStateRecord, chID, 108)
TABLE_RECORD_OFFSET(CSkillStateRecord, szName, 109)
TABLE_RECORD_OFFSET(CSkillStateRecord, sCol2, 126)
TABLE_RECORD_OFFSET(CSkillStateRecord, szCol3, 128)
TABLE_RECORD_OFFSET(CSkillStateRecord, chCol6, 224)
TABLE_RECORD_OFFSET(CSkillStateRecord, bCol7, 225)
TABLE_RECORD_OFFSET(CSkillStateRecord, bCol19, 237)
TABLE_RECORD_OFFSET(CSkillStateRecord, chCol22, 240)
TABLE_RECORD_OFFSET(CSkillStateRecord, sShowIndex, 244)
TABLE_RECORD_OFFSET(CSkillStateRecord, bCol25, 248)
TABLE_RECORD_OFFSET(CSkillStateRecord, sEffect, 250)
TABLE_RECORD_OFFSET(CSkillStateRecord, sCol31, 258)
TABLE_RECORD_OFFSET(CSkillStateRecord, nCol22Num, 260)

class CSkillStateRecordSet : public CRecordSetOf<CSkillStateRecordSet, CSkillStateRecord> {
public:
    CSkillStateRecordSet(int nIDStart, int nIDCnt, int nMaxCol) : CRecordSetOf(nIDStart, nIDCnt, nMaxCol) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
    void _AfterReadRawDataInfo(CRawDataInfo* pInfo) override;
};

inline CSkillStateRecord* GetSkillStateRecordInfo(int nID) { return CSkillStateRecordSet::Find(nID); }
