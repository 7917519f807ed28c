#pragma once
// The scene effects a map or a script may show ("scripts/table/sceneffectinfo"):
// the effect file, its display data and the model parts it plays on. Each
// effect registers its small picture with the engine's texture set while the
// table loads.
#include "tables/CRecordSetOf.h"

struct CMagicInfo : CRawDataInfo {
    static constexpr int kMaxDummies = 8;
    static constexpr int kMaxModelKind = 5;
    // The message-table text of the display and picture names of a record without a row.
    static constexpr int kDefaultNameText = 59;

    char szDisplayName[16];
    char szPhotoName[16];
    int32_t nPhotoTexID;
    int32_t nModelKind;
    int32_t nModelParam;
    int32_t nDummyNum;
    int32_t nDummy[kMaxDummies];
    // Any value other than -1 turns the effect's depth test off.
    int32_t nDepthSwitch;
    int32_t nColumn8;
    float fColumn9;
    // A scene object of this type (a CSceneObjSet ID) comes with the effect when above 0.
    int32_t nSceneObjID;
    float fColumn11;

    CMagicInfo();
    void RepairImage();
};
static_assert(sizeof(CMagicInfo) == 208);
TABLE_RECORD_OFFSET(CMagicInfo, szPhotoName, 124)
TABLE_RECORD_OFFSET(CMagicInfo, nDummyNum, 152)
TABLE_RECORD_OFFSET(CMagicInfo, nDepthSwitch, 188)
TABLE_RECORD_OFFSET(CMagicInfo, fColumn11, 204)

class CMagicSet : public CRecordSetOf<CMagicSet, CMagicInfo> {
public:
    CMagicSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
    void _AfterReadRawDataInfo(CRawDataInfo* pInfo) override;
};

inline CMagicInfo* GetMagicInfo(int nID) { return CMagicSet::Find(nID); }
