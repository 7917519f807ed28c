#pragma once
// The character table ("scripts/table/Characterinfo"): every kind of
// character the world shows, playable characters as well as the monsters,
// NPCs, ships and objects the server creates as characters. The model loader
// takes the model kind, skeleton and parts from a record, a character keeps a
// pointer to its record as its default description, and the attribute block
// takes its starting values from it.
//
// The game server reads the same file with the same columns, so the record
// keeps many columns this program never interprets; those are named after
// their column. The columns 44 to 52 fill the record in another order than
// they run: the three pair lists first, then the values of columns 48 to 50.
#include "tables/CRecordSetOf.h"

#include <string>

struct CChaRecord : CRawDataInfo {
    static constexpr int kPartCount = 8;
    static constexpr int kBindEffectCount = 4;
    static constexpr int kCol28Count = 20;
    static constexpr int kPairACount = 11;
    static constexpr int kPairBCount = 10;
    static constexpr int kPairCCount = 10;
    static constexpr int kTailCount = 26;

    // Model kinds (chType).
    static constexpr int8_t kModelBody = 1;
    static constexpr int8_t kModelShip = 2;
    static constexpr int8_t kModelObject = 3;
    static constexpr int8_t kModelSkeleton = 4;

    int32_t lID{};
    char szName[32]{};
    char szPhoto[17]{};
    int8_t chType{};
    int8_t chAttr10{};
    int16_t sBoneID{};
    int16_t sPartSetID{};
    int16_t sPartSetNum{};
    int16_t sPart[kPartCount]{};
    int16_t sBindEffect[kBindEffectCount]{};
    int16_t sBindEffectNum{};
    // Key frame, effect ID, dummy point.
    int16_t sFrameEffect[3]{};
    int16_t sShadeID{};
    int16_t sPoseTableID{};
    // Default opacity in percent.
    int8_t chOpacity{};
    int16_t sSound1{};
    int16_t sSound2{};
    int16_t sSound3{};
    int8_t chCol25{};
    // 0 land, 1 sea, 2 both.
    int8_t chSeaKind{};
    int16_t sSeaHeight{};
    int16_t sCol28[kCol28Count]{};
    float fCol29{};
    float fCol30{};
    float fHeight{};
    int16_t sRadius{};
    int8_t chAppearCode[3]{};
    int8_t chDieCode[3]{};
    int16_t sAppearEffect{};
    int16_t sDieEffect{};
    int16_t sAppearPose{};
    int8_t chCol38{};
    int32_t lCol39[3]{};
    bool bCol40{};
    bool bCol41{};
    int32_t lCol42{};
    int32_t lCol43{};
    int32_t lPairA[kPairACount][2]{};
    int32_t lPairB[kPairBCount][2]{};
    int32_t lPairC[kPairCCount][2]{};
    int32_t lCol48{};
    float fCol49{};
    int32_t lCol50{};
    int32_t lCol53{};
    int8_t chCol54{};
    int32_t lCol55{};
    int32_t lCol56{};
    int32_t lCol57{};
    bool bCol58{};
    int32_t lCol59{};
    int32_t lLevel{};
    int32_t lMaxHP{};
    int32_t lCol62{};
    int32_t lMaxSP{};
    int32_t lCol64{};
    int32_t lAttr33{};
    int32_t lAttr34{};
    int32_t lAttr46{};
    int32_t lAttr35{};
    int32_t lAttr36{};
    int32_t lAttr37{};
    int32_t lAttr39{};
    int32_t lAttr38{};
    int32_t lAttr40{};
    int32_t lAttr41{};
    int32_t lAttr42{};
    int32_t lAttr43{};
    int32_t lCol77{};
    int32_t lMoveSpeed{};
    int32_t lAttr45{};
    int32_t lAttr25{};
    int32_t lAttr27{};
    int32_t lAttr26{};
    int32_t lAttr28{};
    int32_t lAttr29{};
    int32_t lAttr30{};
    int32_t lAttr162{};
    char szCol87[33]{};
    char szCol88[33]{};
    char szCol89[17]{};
    int32_t lAttr15{};
    int32_t lAttr16{};
    int32_t lAttr5{};
    int32_t lAttr6{};
    int32_t lAttr7{};
    int32_t lAttr8{};
    int32_t lAttr9{};
    int32_t lTail[kTailCount]{};
    // Whether any value of lCol39 is set.
    bool bAnyCol39{};

    void RefreshCol39Flag();
    void RepairImage();

    // The file names the model files and portraits are found by:
    // "%04d.lab" of the skeleton, "%010d.lgo" of skeleton x 1000000 + part
    // set x 10000 + part for the parts of a skeleton model, and
    // "texture/photo/%s.bmp" of the portrait.
    std::string GetBoneFile() const;
    std::string GetSkeletonPartFile(int nPart) const;
    std::string GetPhotoFile() const;
};
static_assert(sizeof(CChaRecord) == 928);
TABLE_RECORD_OFFSET(CChaRecord, lID, 108)
TABLE_RECORD_OFFSET(CChaRecord, szName, 112)
TABLE_RECORD_OFFSET(CChaRecord, szPhoto, 144)
TABLE_RECORD_OFFSET(CChaRecord, chType, 161)
TABLE_RECORD_OFFSET(CChaRecord, chAttr10, 162)
TABLE_RECORD_OFFSET(CChaRecord, sBoneID, 164)
TABLE_RECORD_OFFSET(CChaRecord, sPart, 170)
TABLE_RECORD_OFFSET(CChaRecord, sBindEffectNum, 194)
TABLE_RECORD_OFFSET(CChaRecord, sFrameEffect, 196)
TABLE_RECORD_OFFSET(CChaRecord, chOpacity, 206)
TABLE_RECORD_OFFSET(CChaRecord, sSound1, 208)
TABLE_RECORD_OFFSET(CChaRecord, sSeaHeight, 216)
TABLE_RECORD_OFFSET(CChaRecord, sCol28, 218)
TABLE_RECORD_OFFSET(CChaRecord, fCol29, 260)
TABLE_RECORD_OFFSET(CChaRecord, fHeight, 268)
TABLE_RECORD_OFFSET(CChaRecord, chAppearCode, 274)
TABLE_RECORD_OFFSET(CChaRecord, chDieCode, 277)
TABLE_RECORD_OFFSET(CChaRecord, sAppearEffect, 280)
TABLE_RECORD_OFFSET(CChaRecord, chCol38, 286)
TABLE_RECORD_OFFSET(CChaRecord, lCol39, 288)
TABLE_RECORD_OFFSET(CChaRecord, bCol40, 300)
TABLE_RECORD_OFFSET(CChaRecord, lCol42, 304)
TABLE_RECORD_OFFSET(CChaRecord, lPairA, 312)
TABLE_RECORD_OFFSET(CChaRecord, lPairB, 400)
TABLE_RECORD_OFFSET(CChaRecord, lPairC, 480)
TABLE_RECORD_OFFSET(CChaRecord, lCol48, 560)
TABLE_RECORD_OFFSET(CChaRecord, chCol54, 576)
TABLE_RECORD_OFFSET(CChaRecord, lCol55, 580)
TABLE_RECORD_OFFSET(CChaRecord, bCol58, 592)
TABLE_RECORD_OFFSET(CChaRecord, lCol59, 596)
TABLE_RECORD_OFFSET(CChaRecord, lLevel, 600)
TABLE_RECORD_OFFSET(CChaRecord, lMaxSP, 612)
TABLE_RECORD_OFFSET(CChaRecord, lAttr33, 620)
TABLE_RECORD_OFFSET(CChaRecord, lMoveSpeed, 672)
TABLE_RECORD_OFFSET(CChaRecord, lAttr162, 704)
TABLE_RECORD_OFFSET(CChaRecord, szCol87, 708)
TABLE_RECORD_OFFSET(CChaRecord, szCol88, 741)
TABLE_RECORD_OFFSET(CChaRecord, szCol89, 774)
TABLE_RECORD_OFFSET(CChaRecord, lAttr15, 792)
TABLE_RECORD_OFFSET(CChaRecord, lTail, 820)
TABLE_RECORD_OFFSET(CChaRecord, bAnyCol39, 924)

class CChaRecordSet : public CRecordSetOf<CChaRecordSet, CChaRecord> {
public:
    CChaRecordSet(int nIDStart, int nIDCnt, int nMaxCol) : CRecordSetOf(nIDStart, nIDCnt, nMaxCol) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
    void _AfterReadRawDataInfo(CRawDataInfo* pInfo) override;
};

inline CChaRecord* GetChaRecordInfo(int nID) { return CChaRecordSet::Find(nID); }
