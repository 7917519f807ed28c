#pragma once
// Ships and the parts they are assembled from ("scripts/table/shipinfo" and
// "scripts/table/shipiteminfo"). A ship names its hull part; the look of a
// ship at sea adds a header part and an engine part, and the engine part's
// sub-parts. The hint of a ship licence item shows the ship's required level
// and jobs.
#include "tables/CRecordSetOf.h"

struct xShipInfo : CRawDataInfo {
    static constexpr int kListSize = 16;
    static constexpr int kValues4To17 = 14;

    char szName[64] = {};
    char szDesc[128] = {};
    int16_t sColumn2 = 0;
    int16_t sColumn3 = 0;
    int16_t sColumn4 = 0;
    // 1 for every ship read from the table: its look takes further parts beside the hull.
    int8_t chAssembled = 0;
    // The four lists sit in the order 2, 1, 3, 4 (table columns 7, 6, 8, 9).
    int16_t sList2Num = 0;
    int16_t sList1Num = 0;
    int16_t sList3Num = 0;
    int16_t sList4Num = 0;
    int16_t sList2[kListSize] = {};
    int16_t sList1[kListSize] = {};
    int16_t sList3[kListSize] = {};
    int16_t sList4[kListSize] = {};
    // The xShipPartSet ID of the hull.
    int16_t sBodyPart = 0;
    int16_t sLvLimit = 0;
    // The jobs allowed to sail the ship; a reader stops at the first -1.
    int16_t sJobNum = 0;
    int16_t sJob[kListSize] = {};
    int16_t sColumns12To25[kValues4To17] = {};
    int16_t sColumn27 = 0;

    void RepairImage();
};
static_assert(sizeof(xShipInfo) == 512);
TABLE_RECORD_OFFSET(xShipInfo, szDesc, 172)
TABLE_RECORD_OFFSET(xShipInfo, chAssembled, 306)
TABLE_RECORD_OFFSET(xShipInfo, sList2Num, 308)
TABLE_RECORD_OFFSET(xShipInfo, sList2, 316)
TABLE_RECORD_OFFSET(xShipInfo, sBodyPart, 444)
TABLE_RECORD_OFFSET(xShipInfo, sJob, 450)
TABLE_RECORD_OFFSET(xShipInfo, sColumn27, 510)

struct xShipPartInfo : CRawDataInfo {
    static constexpr int kSubParts = 4;
    static constexpr int kValues2To15 = 14;

    char szName[64] = {};
    char szDesc[128] = {};
    // The model number the character model loads for the part.
    int32_t nModel = 0;
    // xShipPartSet IDs whose models join an engine part.
    int16_t sSubPart[kSubParts] = {};
    int32_t nColumn7 = 0;
    int16_t sColumns8To21[kValues2To15] = {};
    int16_t sColumn23 = 0;

    void RepairImage();
};
static_assert(sizeof(xShipPartInfo) == 348);
TABLE_RECORD_OFFSET(xShipPartInfo, nModel, 300)
TABLE_RECORD_OFFSET(xShipPartInfo, sSubPart, 304)
TABLE_RECORD_OFFSET(xShipPartInfo, nColumn7, 312)
TABLE_RECORD_OFFSET(xShipPartInfo, sColumn23, 344)

class xShipSet : public CRecordSetOf<xShipSet, xShipInfo> {
public:
    xShipSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    // A row needs 13 columns; shorter rows run past the reader's padding and are refused.
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

class xShipPartSet : public CRecordSetOf<xShipPartSet, xShipPartInfo> {
public:
    xShipPartSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    // A row needs 9 columns, for the same reason.
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline xShipInfo* GetShipInfo(int nID) { return xShipSet::Find(nID); }
inline xShipPartInfo* GetShipPartInfo(int nID) { return xShipPartSet::Find(nID); }

// The part models of a ship's look: slot 0 the hull; when the ship is
// assembled, slot 1 the header part, slot 2 the engine part, slot 3 empty and
// slots 4 to 7 the engine part's sub-parts (0 for a sub-part the table does
// not hold). The world's ship loading hands these slots to the character model.
constexpr int kShipLookSlots = 8;

// Fills the slots and returns the ship's record. A missing ship, hull,
// header or engine part logs message text 20, 21, 22 or 23 with the missing
// ID on "boat_error" and gives null.
xShipInfo* AssembleShipLook(int nShipID, int nHeaderID, int nEngineID, int32_t (&nModels)[kShipLookSlots]);
