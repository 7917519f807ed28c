/*
 * Answers questions about the game's rules: which items a new character may wear, whether a look
 * meets a skill's equipment needs, which areas a character may enter, and which code a pair of
 * items or a set of kinds and flags leads to. The functions change nothing and keep no state; they
 * work from their arguments, constant tables and the item and skill records, so those two tables
 * must be loaded before the lookups can find anything. Where a function returns a code, the first
 * rule that applies decides, so the order of the tests is part of the rule.
 */
#include "tables/GameRules.h"

#include "tables/CItemRecordSet.h"
#include "tables/CSkillRecord.h"

#include <array>
#include <iterator>

namespace {

constexpr int kChaTypes = 4;
constexpr int kLookSlots = kLookEquipSlots + 1;

struct CIDRange {
    int32_t nLowest;
    int32_t nHighest;
};

// The item IDs a new character may wear, by character type (1 to 4) and look
// slot; every slot not listed admits only the empty slot.
constexpr std::array<std::array<CIDRange, kLookSlots>, kChaTypes> kCreateRanges = [] {
    constexpr CIDRange kClothes = {2554, 2561};
    constexpr CIDRange kHair[kChaTypes] = {{2000, 2007}, {2062, 2069}, {2124, 2131}, {2291, 2294}};
    // Starts as all zeros, so an unlisted slot holds the range 0 to 0 and accepts just the value
    // 0. The listed slots do not accept 0.
    std::array<std::array<CIDRange, kLookSlots>, kChaTypes> ranges{};
    for (int type = 0; type < kChaTypes; ++type) {
        ranges[type][1] = kClothes;
        ranges[type][kLookHairSlot] = kHair[type];
    }
    return ranges;
}();

constexpr const char* kJobNames[] = {"Newbie",       "Swordsman",     "Hunter",       "Sailor",   "Explorer",
                                     "Herbalist",    "Artisan",       "Merchant",     "Champion", "Crusader",
                                     "White Knight", "Animal Tamer",  "Sharpshooter", "Cleric",   "Seal Master",
                                     "Captain",      "Voyager",       "Upstart",      "Engineer"};
static_assert(std::size(kJobNames) == 19);

// Kinds A 6 to 9 each go only with one kind K, and those kinds K only with
// their kind A; kind K 17 goes only with kind A 17.
bool IsKindPairBroken(int nKindA, int nKindK)
{
    // A 6 with K 18 is fine, while A 6 with K 19 and A 1 with K 18 are both broken. The rule for K
    // 17 runs one way: A 17 may go with another K, such as 0.
    constexpr struct {
        int a;
        int k;
    } kPairs[] = {{6, 18}, {7, 19}, {8, 28}, {9, 29}};
    for (const auto& pair : kPairs)
        if ((nKindA == pair.a && nKindK != pair.k) || (nKindK == pair.k && nKindA != pair.a))
            return true;
    return nKindK == 17 && nKindA != 17;
}

// The item record of a valid item ID, else null.
const CItemRecord* FindItem(int nItemID) { return IsValidItemID(nItemID) ? GetItemRecordInfo(nItemID) : nullptr; }

// One item of the look as the equipment check sees it; an empty slot or an
// unknown item has type 0.
struct CEquipItem {
    int nID;
    int nType;
    bool bExists;
};

CEquipItem GetEquipItem(const stNetChangeChaPart& look, int nSlot)
{
    const stItemInstance& instance = look.SLink[nSlot];
    // An invalid instance counts as ID 0, which FindItem turns into null. An unknown item keeps
    // its ID, so an ID test can still match it where bExists is not asked for. The slot is not
    // checked here; callers pass one inside SLink.
    const int nID = instance.IsValid() ? instance.sID : 0;
    const CItemRecord* pItem = FindItem(nID);
    return {nID, pItem ? pItem->sType : 0, pItem != nullptr};
}

// Whether an entry (test, value) accepts the item: test 1 compares the type,
// test 2 the ID; other tests accept nothing.
bool MatchesItem(int nTest, int nValue, const CEquipItem& item, bool bAnyType)
{
    // With bAnyType set, a value of -1 accepts type 0 too, so an empty slot passes. Without it, -1
    // is compared like any other type.
    if (nTest == CSkillRecord::kTestType)
        return (bAnyType && nValue == CSkillRecord::kAnyType) || nValue == item.nType;
    if (nTest == CSkillRecord::kTestID)
        return nValue == item.nID;
    return false;
}

// A need-item list matches when an entry before its end accepts the item.
bool MatchesNeedItems(const int16_t (&list)[CSkillRecord::kNeedItems][2], const CEquipItem& item)
{
    // A list that begins with the end marker matches nothing, so a skill without demands on this
    // slot needs an entry of test 1 with value -1.
    for (const auto& entry : list) {
        if (entry[0] == CSkillRecord::kEndOfList)
            return false;
        if (MatchesItem(entry[0], entry[1], item, true))
            return true;
    }
    return false;
}

bool MatchesNeedEquip(const int16_t (&list)[CSkillRecord::kNeedEquips][3], const stNetChangeChaPart& look)
{
    for (const auto& entry : list) {
        const int nSlot = entry[0];
        if (nSlot == CSkillRecord::kEndOfList)
            return false;
        // Tested before the range check, which would skip -1 as a slot outside the look.
        if (nSlot == CSkillRecord::kAnySlot)
            return true;
        // A slot outside the look names no equipment and matches nothing.
        if (nSlot < 0 || nSlot >= kLookEquipSlots)
            continue;
        const CEquipItem item = GetEquipItem(look, nSlot);
        // An empty slot matches no entry here, not even test 1 with value 0, which a need-item
        // list would accept.
        if (item.bExists && MatchesItem(entry[1], entry[2], item, false))
            return true;
    }
    return false;
}

} // namespace

bool IsCreateItemAllowed(int nChaType, int nSlot, int nValue)
{
    // Character types count from 1 and the table from 0, so type 2 reads row 1, whose hair range
    // is 2062 to 2069. This check keeps both indexes inside the table.
    if (nChaType < 1 || nChaType > kChaTypes || nSlot < 0 || nSlot >= kLookSlots)
        return false;
    const CIDRange& range = kCreateRanges[nChaType - 1][nSlot];
    return nValue >= range.nLowest && nValue <= range.nHighest;
}

bool IsInDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t nRadius)
{
    // Unsigned arithmetic keeps the subtraction and squares defined on overflow, and a negative
    // difference still gives the right square modulo 2^32. The limit itself is outside: radius 5
    // gives 250000, and offsets of 300 and 400 add up to just that, so the answer is false.
    const uint32_t dx = static_cast<uint32_t>(x1) - static_cast<uint32_t>(x2);
    const uint32_t dy = static_cast<uint32_t>(y1) - static_cast<uint32_t>(y2);
    const uint32_t radius = static_cast<uint32_t>(nRadius);
    // Positions are centimetres and the radius metres: 100 squared per square metre.
    return dx * dx + dy * dy < radius * radius * 10000u;
}

const char* GetAreaAttrName(int nAttr)
{
    switch (nAttr) {
    case 1:
        return "Land/Sea";
    case 2:
        return "Not in battle region";
    case 3:
        return "Non PK Region";
    case 4:
        return "Bridge";
    case 5:
        return "Monster restricted region";
    case 6:
        return "Mining Zone";
    default:
        return "Unknown";
    }
}

const char* GetJobName(int nJob)
{
    // A job number outside the table, negative ones included, shows as the first name.
    if (nJob < 0 || nJob >= static_cast<int>(std::size(kJobNames)))
        return kJobNames[0];
    return kJobNames[nJob];
}

bool IsValidItemID(int nItemID) { return nItemID > 0 && nItemID != kItemMarker9999 && nItemID != kItemMarker9998; }

int GetItemTypeOrMarker(int nItemID)
{
    // 0, negative IDs and the two markers come back unchanged, so the pair rules can list them
    // beside real types. A valid ID without a record gives -1.
    if (!IsValidItemID(nItemID))
        return nItemID;
    const CItemRecord* pItem = GetItemRecordInfo(nItemID);
    return pItem ? pItem->sType : -1;
}

int GetItemPairCode(int nFirstID, int nSecondID)
{
    const int t1 = GetItemTypeOrMarker(nFirstID);
    const int t2 = GetItemTypeOrMarker(nSecondID);
    // Exact pairs go before the single-type rules, which would otherwise take some of them: types
    // 1 and 1 give 38 here, but a second type of 1 alone gives 28.
    constexpr struct {
        int t1;
        int t2;
        int code;
    } kPairRules[] = {{0, 0, 25}, {1, 1, 38}, {11, 1, 28}, {kItemMarker9999, 2, 29}, {kItemMarker9999, 6, 33}};
    for (const auto& rule : kPairRules)
        if (rule.t1 == t1 && rule.t2 == t2)
            return rule.code;
    constexpr struct {
        int type;
        int code;
    } kSecondRules[] = {{1, 28}, {4, 31}, {5, 32}, {7, 34}, {8, 35}, {9, 36}, {10, 37}, {18, 200}, {19, 201}},
      kFirstRules[] = {{11, 25}, {3, 30}};
    // The second item's type goes before the first's: types 11 and 4 give 31, while 11 and 2 find
    // no second rule and give 25.
    for (const auto& rule : kSecondRules)
        if (rule.type == t2)
            return rule.code;
    for (const auto& rule : kFirstRules)
        if (rule.type == t1)
            return rule.code;
    return -1;
}

int CheckSkillEquip(const stNetChangeChaPart& look, int nSkillID)
{
    const CSkillRecord* pSkill = GetSkillRecordInfo(nSkillID);
    if (!pSkill)
        return -1;
    // All three lists must match, each against its own slot, whereas one fitting entry is enough
    // in the need-equip list. An unknown skill has already returned -1, apart from the 0 for unmet
    // needs.
    if (!MatchesNeedItems(pSkill->sNeedItemA, GetEquipItem(look, 6)) ||
        !MatchesNeedItems(pSkill->sNeedItemB, GetEquipItem(look, 9)) ||
        !MatchesNeedItems(pSkill->sNeedItemC, GetEquipItem(look, 2)))
        return 0;
    return MatchesNeedEquip(pSkill->sNeedEquip, look) ? 1 : 0;
}

bool IsKind1Or10(int nKind) { return nKind == 1 || nKind == 10; }

bool IsKind2Or3(int nKind) { return nKind == 2 || nKind == 3; }

int GetUseCheckCode(int nKindA, bool bFlagB, bool bFlagR, int nBits, int /*nUnused*/, int nKindK, int nKindT,
                    int nValueD, bool bFlagE, bool bFlagF, bool bFlagG)
{
    // Kinds 2 and 3 get code 1 before any flag is looked at.
    if (IsKind2Or3(nKindA))
        return 1;
    if (!bFlagR)
        return 2;
    if ((nBits & kUseBit2) && nValueD != 1)
        return 3;
    // Either bit makes kind T 2 give 4; with neither bit set it is kind T 1 that gives 5.
    if (nBits & (kUseBit1 | kUseBit8)) {
        if (nKindT == 2)
            return 4;
    } else if (nKindT == 1) {
        return 5;
    }
    // Without bFlagG, K 7 ends with 0 at once and skips the tests below. With it, K 7 gives 13 and
    // K 1 goes on to them.
    if (!bFlagG) {
        if (nKindK == 1)
            return 6;
        if (nKindK == 7)
            return 0;
    } else if (nKindK == 7) {
        return 13;
    }
    // With bFlagB set, only kind A 1 or 10 together with K 6 gets past; A 1 with K 5 gives 7.
    if (bFlagB && (!IsKind1Or10(nKindA) || nKindK != 6))
        return 7;
    // Must come before the switch, which does not look at kind A: A 6 with K 2 gives 12 even when
    // bFlagE is set.
    if (IsKindPairBroken(nKindA, nKindK))
        return 12;
    switch (nKindK) {
    case 4:
        return bFlagF ? 8 : 0;
    case 2:
        return bFlagE ? 0 : 9;
    case 5:
        // For K 5 the value turns the meaning of bFlagF round: at 1 the flag is needed and its
        // absence gives 9, otherwise its presence gives 8, as for K 4.
        if (nValueD == 1)
            return bFlagF ? 0 : 9;
        return bFlagF ? 8 : 0;
    default:
        return 0;
    }
}

bool IsMonsterCtrlType(int nCtrlType)
{
    return (nCtrlType >= 5 && nCtrlType <= 9) || nCtrlType == 17;
}

bool IsAreaPassable(int nCtrlType, int nSeaKind, uint16_t wAttr)
{
    // This bit bars monster control types before the sea kind counts, even kind 2, which passes
    // any other area.
    if ((wAttr & 0x2) && IsMonsterCtrlType(nCtrlType))
        return false;
    switch (nSeaKind) {
    case 0:
        // Kinds 0 and 1 are not opposites: attribute 0x8 alone lets both pass, 0x9 only kind 0,
        // and 0 only kind 1.
        return (wAttr & (0x1 | 0x8)) != 0;
    case 1:
        return (wAttr & 0x1) == 0;
    case 2:
        return true;
    default:
        return false;
    }
}
