#pragma once
// Every skill of the game ("scripts/table/skillinfo"): who may learn it, what
// it needs in the hands and equipment, its range and target, the poses and
// effects of its attack, its icon and descriptions.
//
// The game server reads the same table, so the record keeps several columns
// that this program stores without interpreting (named after their column,
// such as chCol8) and passes six server columns over. Behind the table's
// columns each record carries a small run-time part: the player's entry of the
// server's skill bag for this skill, the learn state for the player's job and
// the tick of the next allowed use. The binary table form is the record's
// memory image, so that part is written with its initial values.
#include "tables/CRecordSetOf.h"

#include <cstdint>
#include <string_view>

struct CSkillRecord : CRawDataInfo {
    static constexpr int kNameSize = 17;
    static constexpr int kJobLevels = 9;
    static constexpr int kNeedItems = 8;
    static constexpr int kNeedEquips = 8;
    static constexpr int kTextSize = 33;
    static constexpr int kPoses = 10;
    static constexpr int kIconSize = 17;
    static constexpr int kDescriptions = 3;
    static constexpr int kDescriptionSize = 128;
    static constexpr int kSkillBagSize = 24;

    // The marker that ends the job, need-item and need-equip lists.
    static constexpr int kEndOfList = -2;
    // A first job of -1 lets every job learn the skill.
    static constexpr int kAnyJob = -1;
    // Need-item and need-equip tests: 1 compares the item type, 2 the item ID.
    static constexpr int kTestType = 1;
    static constexpr int kTestID = 2;
    // A need-item value of -1 accepts any item type; a need-equip slot of -1 any equipment.
    static constexpr int kAnyType = -1;
    static constexpr int kAnySlot = -1;
    static constexpr int kTargetCharacter = 2;

    enum LearnState : int32_t { LEARN_NONE = 0, LEARN_BELOW_LEVEL = 1, LEARN_REACHED = 2 };

    int16_t sID{};
    char szName[kNameSize]{};
    int8_t chKind{};
    int8_t chJobLevel[kJobLevels][2]{}; // (job, level)
    int16_t sNeedItemA[kNeedItems][2]{}; // (test, value) for the item in equipment slot 6
    int16_t sNeedItemB[kNeedItems][2]{}; // the same for slot 9
    int16_t sNeedItemC[kNeedItems][2]{}; // the same for slot 2
    int16_t sNeedEquip[kNeedEquips][3]{}; // (slot, test, value)
    int8_t chCol8{};
    int8_t chCol9{};
    int16_t sCol11{};
    int16_t sCol12[3][2]{};
    int8_t chCol13{};
    int8_t chCol14{};
    int8_t chCol15{};
    int16_t sRange{};
    int8_t chCol17{};
    int8_t chTargetType{};
    int8_t chCol10{};
    int16_t sCol19{};
    int16_t sCol20{};
    int8_t chCol21{};
    char szCol22[kTextSize]{};
    char szCol24[kTextSize]{};
    char szCol25[kTextSize]{};
    char szCol26[kTextSize]{};
    char szCol27[kTextSize]{};
    char szCol23[kTextSize]{};
    char szCol28[kTextSize]{};
    char szCol29[kTextSize]{};
    char szCol30[kTextSize]{};
    char szCol31[kTextSize]{};
    int32_t lCol32{};
    uint8_t btReserved1[22]{};
    int16_t sCol38{};
    int16_t sCol39{};
    int16_t sCol40{};
    int16_t sCol41{};
    int16_t sCol42{};
    uint8_t btReserved2[2]{};
    char szCol44[kTextSize]{};
    int8_t chCol69[3]{};
    int16_t sHitMode{};
    int8_t chPoseRandom{};
    int16_t sPose[kPoses]{};
    int16_t sKeyFrame{};
    int16_t sCol49{};
    int16_t sCasterDummy[3]{};
    int16_t sCasterEffect[3]{};
    int16_t sCol52[3]{};
    int16_t sItemDummy{};
    int16_t sFrameEffectA[2]{}; // (effect ID, key frame)
    int16_t sFrameEffectB[2]{};
    int16_t sFlyKeyFrame{};
    int16_t sFlyDummy{};
    int16_t sFlyItemDummy{};
    int16_t sFlyEffect{};
    int16_t sCol60{};
    int16_t sHitSound{};
    int16_t sTargetDummy{};
    int16_t sHitEffect{};
    int8_t chHitKeyFrame{};
    int16_t sHitGroundEffect{};
    int16_t sHitLandEffect{};
    char szIcon[kIconSize]{};
    int8_t chCol68{};
    char szDescription[kDescriptions][kDescriptionSize]{};
    // The player's entry of the server's skill bag; the 32-bit image keeps it on a multiple of 4.
    alignas(4) uint8_t SkillBag[kSkillBagSize]{};
    int32_t nLearnState{};
    int8_t chRunFlag{};
    uint32_t dwNextUseTime{};
    int32_t nCol17Code{};
    int32_t nPoseNum{};

    // Marks the skill usable at level 1 in the skill bag. The learn state
    // starts at LEARN_NONE, so every record and every written table has the
    // same bytes; the skill-bag update settles it with CheckJobLevel.
    CSkillRecord();

    // Works out the values kept beside the columns; runs after every read.
    void RefreshAfterRead();
    // Sets the learn state for the player's job from the (job, level) list
    // and the current level of the skill-bag entry.
    void CheckJobLevel(int nJob);
    // Terminates the texts of an image read from a binary table.
    void RepairImage();

    // The skill-use rules: column 17 is the kind of target the skill is
    // for (1 self, 2 self or team mates, 6 dead players, 17..29 control
    // types; others are ordinary skills), column 13 marks a skill for
    // friends, and target type 2 a skill cast on a ground point.
    int GetTargetKind() const { return chCol17; }
    bool IsFriendly() const { return chCol13 == 1; }
    bool IsTargetArea() const { return chTargetType == 2; }
    // The third value of the skill-bag entry: the equipment energy the
    // skill needs (the first is its SP, GetBagSp).
    int16_t GetBagThirdValue() const;
    int16_t GetRange() const { return sRange; }
    // Which characters a click with the skill may take (the world scene's
    // pick kinds), worked out from column 17.
    int GetPickKind() const { return nCol17Code; }
    bool IsTargetCharacter() const { return chTargetType == kTargetCharacter; }
    // A name of fewer than two characters means the skill has no icon.
    bool HasIcon() const { return szIcon[0] != '\0' && szIcon[1] != '\0'; }
    uint8_t* GetSkillBagData() { return SkillBag; }
    const uint8_t* GetSkillBagData() const { return SkillBag; }
    int8_t GetBagLevel() const { return static_cast<int8_t>(SkillBag[1]); }
    int16_t GetBagKind() const;
    uint16_t GetBagValue() const;
    // The word after the value: a flight's spread in degrees.
    uint16_t GetBagSecondValue() const;
    // Whether the tick has reached the next allowed use.
    bool IsCoolDownOver(uint32_t dwTick) const;
    void SetNextUseTime(uint32_t dwNow, uint32_t dwCoolDown);

    // The skill bag entry's fields the skill icons and the attack read:
    // whether the skill can be used now, its SP cost and its cooldown (the
    // milliseconds between two uses).
    bool IsBagUsable() const { return SkillBag[0] != 0; }
    int16_t GetBagSp() const;
    int32_t GetBagCoolDown() const;
};
static_assert(sizeof(CSkillRecord) == 1252);
TABLE_RECORD_OFFSET(CSkillRecord, sID, 108)
TABLE_RECORD_OFFSET(CSkillRecord, szName, 110)
TABLE_RECORD_OFFSET(CSkillRecord, chKind, 127)
TABLE_RECORD_OFFSET(CSkillRecord, chJobLevel, 128)
TABLE_RECORD_OFFSET(CSkillRecord, sNeedItemA, 146)
TABLE_RECORD_OFFSET(CSkillRecord, sNeedEquip, 242)
TABLE_RECORD_OFFSET(CSkillRecord, sCol11, 292)
TABLE_RECORD_OFFSET(CSkillRecord, sRange, 310)
TABLE_RECORD_OFFSET(CSkillRecord, chCol10, 314)
TABLE_RECORD_OFFSET(CSkillRecord, sCol19, 316)
TABLE_RECORD_OFFSET(CSkillRecord, szCol22, 321)
TABLE_RECORD_OFFSET(CSkillRecord, szCol23, 486)
TABLE_RECORD_OFFSET(CSkillRecord, lCol32, 652)
TABLE_RECORD_OFFSET(CSkillRecord, btReserved1, 656)
TABLE_RECORD_OFFSET(CSkillRecord, sCol38, 678)
TABLE_RECORD_OFFSET(CSkillRecord, btReserved2, 688)
TABLE_RECORD_OFFSET(CSkillRecord, szCol44, 690)
TABLE_RECORD_OFFSET(CSkillRecord, chCol69, 723)
TABLE_RECORD_OFFSET(CSkillRecord, sHitMode, 726)
TABLE_RECORD_OFFSET(CSkillRecord, chPoseRandom, 728)
TABLE_RECORD_OFFSET(CSkillRecord, sPose, 730)
TABLE_RECORD_OFFSET(CSkillRecord, sCasterDummy, 754)
TABLE_RECORD_OFFSET(CSkillRecord, sFlyKeyFrame, 782)
TABLE_RECORD_OFFSET(CSkillRecord, chHitKeyFrame, 798)
TABLE_RECORD_OFFSET(CSkillRecord, sHitGroundEffect, 800)
TABLE_RECORD_OFFSET(CSkillRecord, szIcon, 804)
TABLE_RECORD_OFFSET(CSkillRecord, chCol68, 821)
TABLE_RECORD_OFFSET(CSkillRecord, szDescription, 822)
TABLE_RECORD_OFFSET(CSkillRecord, SkillBag, 1208)
TABLE_RECORD_OFFSET(CSkillRecord, nLearnState, 1232)
TABLE_RECORD_OFFSET(CSkillRecord, chRunFlag, 1236)
TABLE_RECORD_OFFSET(CSkillRecord, dwNextUseTime, 1240)
TABLE_RECORD_OFFSET(CSkillRecord, nCol17Code, 1244)
TABLE_RECORD_OFFSET(CSkillRecord, nPoseNum, 1248)

class CSkillRecordSet : public CRecordSetOf<CSkillRecordSet, CSkillRecord> {
public:
    CSkillRecordSet(int nIDStart, int nIDCnt, int nMaxCol) : CRecordSetOf(nIDStart, nIDCnt, nMaxCol) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
    void _AfterReadRawDataInfo(CRawDataInfo* pInfo) override;
};

inline CSkillRecord* GetSkillRecordInfo(int nID) { return CSkillRecordSet::Find(nID); }
// The skill whose name column is exactly that text.
inline CSkillRecord* GetSkillRecordInfoByName(std::string_view name) { return CSkillRecordSet::FindByName(name); }
