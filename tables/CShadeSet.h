#pragma once
// The shades: textured decals laid on the ground ("scripts/table/shadeinfo"),
// with the blend, colour and render settings handed to the engine's shade.
#include "tables/CRecordSetOf.h"

struct CShadeInfo : CRawDataInfo {
    // The message-table text a record without a row shows as its name.
    static constexpr int kDefaultNameText = 60;

    char szDisplayName[16];
    int32_t nReserved;
    float fSize;
    int32_t nFlag;
    int32_t nColumn5;
    int32_t nColumn6;
    int32_t bRenderIndex;
    // Blend factors: 1 (source alpha, one), 2 (source colour, inverse source
    // colour), otherwise (source alpha, inverse source alpha).
    int32_t nAlphaMode;
    int32_t nRed;
    int32_t nGreen;
    int32_t nBlue;
    int32_t nAlpha;
    int32_t nNodeValue;

    CShadeInfo();
    void RepairImage() { szDisplayName[sizeof(szDisplayName) - 1] = '\0'; }
};
static_assert(sizeof(CShadeInfo) == 172);
TABLE_RECORD_OFFSET(CShadeInfo, fSize, 128)
TABLE_RECORD_OFFSET(CShadeInfo, nNodeValue, 168)

class CShadeSet : public CRecordSetOf<CShadeSet, CShadeInfo> {
public:
    CShadeSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CShadeInfo* GetShadeInfo(int nID) { return CShadeSet::Find(nID); }
