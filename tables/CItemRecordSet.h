#pragma once
// The item table ("scripts/table/iteminfo"): every kind of item of the game,
// with its icon and models, who may use it, its attribute bonuses and the
// effects it plays. Nearly every other part of the program looks item kinds
// up here through GetItemRecordInfo.
//
// The game server reads the same file, so the table carries columns that
// this program keeps without interpreting them (named after their column
// where nothing gives them a meaning) and some it skips.
#include "tables/CRecordSetOf.h"

struct CItemRecord : CRawDataInfo {
    static constexpr int kNameSize = 80;
    static constexpr int kModelCount = 5;
    static constexpr int kModelSize = 19;
    static constexpr int kFlagCount = 7;
    static constexpr int kCharTypeCount = 4;
    static constexpr int kJobCount = 19;
    static constexpr int kEquipSlotCount = 10;
    static constexpr int kListBCount = 10;
    // Rates of the attribute kinds 1 to 21, values of the kinds 26 to 47.
    static constexpr int kAttrRateCount = 21;
    static constexpr int kFirstValueKind = 26;
    static constexpr int kAttrValueCount = 22;
    static constexpr int kEffectListSize = 8;
    // The first character-type entry that admits every type.
    static constexpr int8_t kAllCharTypes = -1;
    // Items of this type and above are no equipment a character model shows.
    static constexpr int16_t kFirstModelessType = 31;

    // Indexes into chFlag of the flags other parts of the program read.
    static constexpr int kFlagDrop = 3;
    static constexpr int kFlagPickable = 4;
    static constexpr int kFlagEquip = 5;
    // Flag 7: 0 keeps the item out of a booth.
    static constexpr int kFlagBooth = 6;

    int32_t lID{};
    char szName[kNameSize]{};
    char szIcon[17]{};
    // Model 0 is the item's own model, models 1 to 4 those worn by character types 1 to 4.
    char szModel[kModelCount][kModelSize]{};
    int16_t sLinkedItem{};
    int16_t sSecondValue{};
    int16_t sType{};
    int8_t chFlag[kFlagCount]{};
    int32_t lPrice{};
    int8_t chCharType[kCharTypeCount]{};
    int16_t sNeedLv{};
    // Job numbers; the list ends at its first negative entry.
    int8_t chJob[kJobCount]{};
    int32_t lPileMax{};
    int8_t chByteValue{};
    int8_t chEquipSlot[kEquipSlotCount]{};
    int8_t chListB[kListBCount]{};
    int8_t chByteValue2{};
    // Bonuses in tenths of a percent.
    int16_t sAttrRate[kAttrRateCount]{};
    // Flat bonuses; the first value of each pair is the one the game uses.
    int16_t sAttrValue[kAttrValueCount][2]{};
    int16_t sValue2{};
    int16_t sDurability[2]{};
    // Current and maximum energy.
    int16_t sEnergy[2]{};
    int16_t sValue3{};
    char szText1[33]{};
    int16_t sEffect{};
    // Pairs of (effect ID, dummy point); sEffectNum of them are in use.
    int16_t sEffectList[kEffectListSize][2]{};
    int16_t sWearerEffect[2]{};
    int16_t sDropEffect[2]{};
    int16_t sMsgEffect[2]{};
    char szDescription[129]{};
    int16_t sEffectNum{};
    // Entry t (1 to 4) is 1 when character type t may use the item.
    int8_t chAllowCharType[kCharTypeCount + 1]{};

    // "texture/icon/<icon>.tga", in one buffer that the next call overwrites.
    const char* GetIconFile() const;
    bool IsPile() const { return lPileMax > 1; }
    bool IsAllCharType() const { return chCharType[0] == kAllCharTypes; }
    // False for any type outside 0 to 4.
    bool IsCharTypeAllowed(int nCharType) const;
    // The rate of kinds 1 to 21, the first value of kinds 26 to 47, else 0.
    int GetAttrValue(int nKind) const;
    // Works out chAllowCharType and logs an equipment item that lacks the
    // model of a character type allowed to wear it.
    void RefreshCharTypeFlags();
    void RepairImage();
};
static_assert(sizeof(CItemRecord) == 740);
TABLE_RECORD_OFFSET(CItemRecord, lID, 108)
TABLE_RECORD_OFFSET(CItemRecord, szName, 112)
TABLE_RECORD_OFFSET(CItemRecord, szIcon, 192)
TABLE_RECORD_OFFSET(CItemRecord, szModel, 209)
TABLE_RECORD_OFFSET(CItemRecord, sLinkedItem, 304)
TABLE_RECORD_OFFSET(CItemRecord, sType, 308)
TABLE_RECORD_OFFSET(CItemRecord, chFlag, 310)
TABLE_RECORD_OFFSET(CItemRecord, lPrice, 320)
TABLE_RECORD_OFFSET(CItemRecord, chCharType, 324)
TABLE_RECORD_OFFSET(CItemRecord, sNeedLv, 328)
TABLE_RECORD_OFFSET(CItemRecord, chJob, 330)
TABLE_RECORD_OFFSET(CItemRecord, lPileMax, 352)
TABLE_RECORD_OFFSET(CItemRecord, chEquipSlot, 357)
TABLE_RECORD_OFFSET(CItemRecord, chByteValue2, 377)
TABLE_RECORD_OFFSET(CItemRecord, sAttrRate, 378)
TABLE_RECORD_OFFSET(CItemRecord, sAttrValue, 420)
TABLE_RECORD_OFFSET(CItemRecord, sDurability, 510)
TABLE_RECORD_OFFSET(CItemRecord, sEnergy, 514)
TABLE_RECORD_OFFSET(CItemRecord, szText1, 520)
TABLE_RECORD_OFFSET(CItemRecord, sEffect, 554)
TABLE_RECORD_OFFSET(CItemRecord, sEffectList, 556)
TABLE_RECORD_OFFSET(CItemRecord, sMsgEffect, 596)
TABLE_RECORD_OFFSET(CItemRecord, szDescription, 600)
TABLE_RECORD_OFFSET(CItemRecord, sEffectNum, 730)
TABLE_RECORD_OFFSET(CItemRecord, chAllowCharType, 732)

class CItemRecordSet : public CRecordSetOf<CItemRecordSet, CItemRecord> {
public:
    CItemRecordSet(int nIDStart, int nIDCnt, int nMaxCol) : CRecordSetOf(nIDStart, nIDCnt, nMaxCol) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
    void _AfterReadRawDataInfo(CRawDataInfo* pInfo) override;
};

inline CItemRecord* GetItemRecordInfo(int nID) { return CItemRecordSet::Find(nID); }
