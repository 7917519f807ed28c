/*
 * Checks the rule functions of the game against tables of arguments and expected answers. The
 * plain tests need no data, while those on GameRulesTablesTest first load sample items, and skills
 * where needed, through binary images written from records made in code. SetUp keeps the item set
 * in m_items for the whole test, because the item rules look up types by ID. Many rows sit on the
 * edge of a range or break two rules at once, so they also fix the order in which the rules apply.
 */
#include "TableTestDir.h"

#include "tables/CItemRecordSet.h"
#include "tables/CSkillRecord.h"
#include "tables/GameRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Item ID of the sample item of a type: 100 + type.
constexpr int ItemOfType(int nType) { return 100 + nType; }
// Lies within the 1000 IDs of the sample item set but has no record there, so a lookup fails for
// want of a record and not because of its range.
constexpr int kUnknownItem = 500;

// Loads records made in code through the binary form, the way a normal start reads them.
template <class TSet>
std::unique_ptr<TSet> LoadImages(const std::string& base, const std::vector<typename TSet::Record>& records,
                                 int nIDCnt)
{
    // The image is a 32-bit record size followed by the records' raw memory, so Record must be
    // plain data that is laid out in memory as it is in the file.
    const uint32_t head = sizeof(typename TSet::Record);
    std::string bytes(reinterpret_cast<const char*>(&head), sizeof(head));
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(records[0]));
    // The temporary stream is flushed and closed at the end of this statement, so the bytes are in
    // the file before the load below opens it.
    std::ofstream(base + ".bin", std::ios::binary) << bytes;
    auto set = std::make_unique<TSet>(0, nIDCnt, 128);
    EXPECT_TRUE(set->LoadRawDataInfo(base.c_str(), true));
    return set;
}

// A look with valid item instances of the given IDs in the given slots.
stNetChangeChaPart Look(std::initializer_list<std::pair<int, int>> slotItems)
{
    // Slots that are not listed stay zero, with sID 0 and bValid 0, and count as empty.
    stNetChangeChaPart look{};
    for (const auto& [slot, item] : slotItems) {
        look.SLink[slot].sID = static_cast<int16_t>(item);
        look.SLink[slot].bValid = 1;
    }
    return look;
}

class GameRulesTablesTest : public TableTestDir {
protected:
    void SetUp() override
    {
        TableTestDir::SetUp();
        std::vector<CItemRecord> items;
        // Gives the items 100 to 111 and 118 to 120. Types 12 to 17 have no sample, so ItemOfType
        // must not be used with them where a record is needed.
        for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 20}) {
            CItemRecord& item = items.emplace_back();
            item.bExist = 1;
            item.nID = ItemOfType(type);
            item.sType = static_cast<int16_t>(type);
        }
        m_items = LoadImages<CItemRecordSet>("items", items, 1000);
    }

    // A skill record whose lists start empty (every entry an end marker) for the test to fill.
    static CSkillRecord Skill(int nID, const std::function<void(CSkillRecord&)>& fill)
    {
        CSkillRecord skill;
        skill.bExist = 1;
        skill.nID = nID;
        // The end markers go in before fill runs, so a test writes just the entries it needs and
        // the walk ends at the next one.
        for (auto* list : {&skill.sNeedItemA, &skill.sNeedItemB, &skill.sNeedItemC})
            for (auto& entry : *list)
                entry[0] = entry[1] = CSkillRecord::kEndOfList;
        for (auto& entry : skill.sNeedEquip)
            entry[0] = CSkillRecord::kEndOfList;
        fill(skill);
        return skill;
    }

    std::unique_ptr<CItemRecordSet> m_items;
};

// Any item (or none) in the three item slots.
void AnyItems(CSkillRecord& skill)
{
    for (auto* list : {&skill.sNeedItemA, &skill.sNeedItemB, &skill.sNeedItemC}) {
        (*list)[0][0] = CSkillRecord::kTestType;
        (*list)[0][1] = CSkillRecord::kAnyType;
    }
}

} // namespace

TEST(GameRules, CreationRangesAdmitOnlyTheListedItems)
{
    // The type picks the range for a slot. For type 1, slot 1 takes 2554 to 2561, and both
    // neighbours, 2553 and 2562, are refused, as is 0. In slot 10 the value 2000 suits type 1 but
    // not type 2, which takes 2062. Slots 0 and 3 accept 0, types 0 and 5 are refused, and so are
    // the slots -1 and 11 outside the look.
    const struct {
        int type;
        int slot;
        int value;
        bool allowed;
    } kCases[] = {
        {1, 1, 2554, true},  {1, 1, 2561, true},  {1, 1, 2562, false}, {1, 1, 2553, false}, {1, 1, 0, false},
        {4, 10, 2294, true}, {4, 10, 2295, false}, {1, 10, 2000, true}, {2, 10, 2062, true}, {2, 10, 2000, false},
        {3, 10, 2131, true}, {2, 3, 0, true},     {2, 3, 5, false},    {3, 0, 0, true},     {3, 9, 2554, false},
        {0, 1, 2554, false}, {5, 1, 2554, false}, {1, 11, 0, false},   {1, -1, 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.slot) + "/" + std::to_string(c.value));
        EXPECT_EQ(IsCreateItemAllowed(c.type, c.slot, c.value), c.allowed);
    }
}

TEST(GameRules, DistanceIsStrictAndWrapsAt32Bits)
{
    // The radius counts in hundreds of coordinate units: 300 and 400 give a distance of 500, which
    // is radius 5 and so not inside. At 70000 the square, 4,900,000,000, wraps to 605,032,704,
    // below the 2,500,000,000 of radius 500. That square has to be compared as unsigned, since as
    // a signed 32-bit number it would be negative. In the 100000 case both sides are equal, so the
    // strict test refuses it.
    const struct {
        int32_t x1, y1, x2, y2, radius;
        bool inside;
    } kCases[] = {
        {0, 0, 300, 400, 5, false}, // exactly on the circle
        {0, 0, 300, 400, 6, true},
        {1000, 1000, 1000, 1000, 0, false},
        {-300, 0, 0, 399, 5, true},
        // 700 m apart, radius 500 m: the squared distance wraps below the squared radius,
        // so the server's 32-bit test finds it inside.
        {0, 0, 70000, 0, 500, true},
        {0, 0, 0, 100000, 1000, false},
        {INT_MIN, 0, INT_MAX, 0, 1, true}, // the difference wraps to 1
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.x2) + "," + std::to_string(c.y2) + " r " + std::to_string(c.radius));
        EXPECT_EQ(IsInDistance(c.x1, c.y1, c.x2, c.y2, c.radius), c.inside);
    }
}

TEST(GameRules, AreaAttributeAndJobNames)
{
    // The numbers count from 1, so 0 and 7 are the first ones outside on either side.
    const struct {
        int number;
        const char* name;
    } kAreas[] = {{1, "Land/Sea"}, {2, "Not in battle region"}, {3, "Non PK Region"}, {4, "Bridge"},
                  {5, "Monster restricted region"}, {6, "Mining Zone"}, {0, "Unknown"}, {7, "Unknown"}};
    for (const auto& c : kAreas)
        EXPECT_STREQ(GetAreaAttrName(c.number), c.name) << c.number;

    // Jobs run from 0 to 18. A number outside gives the same name as job 0, so callers cannot tell
    // a bad number from a real Newbie by the name.
    const struct {
        int job;
        const char* name;
    } kJobs[] = {{0, "Newbie"},    {1, "Swordsman"},  {10, "White Knight"}, {14, "Seal Master"},
                 {18, "Engineer"}, {19, "Newbie"},    {-1, "Newbie"},       {INT_MIN, "Newbie"}};
    for (const auto& c : kJobs)
        EXPECT_STREQ(GetJobName(c.job), c.name) << c.job;
}

TEST(GameRules, ItemIdValidityAndKindPairs)
{
    // 9998 and 9999 are cut out of the positive numbers as markers. Validity is therefore no
    // simple upper limit: 9997 and 10000 are both valid.
    for (int id : {9998, 9999, 0, -5})
        EXPECT_FALSE(IsValidItemID(id)) << id;
    // Valid here speaks of the number alone; no table is loaded in this test, so an ID can pass
    // without having a record.
    for (int id : {1, 9997, 10000})
        EXPECT_TRUE(IsValidItemID(id)) << id;
    EXPECT_TRUE(IsKind1Or10(1));
    EXPECT_TRUE(IsKind1Or10(10));
    EXPECT_FALSE(IsKind1Or10(2));
    EXPECT_TRUE(IsKind2Or3(2));
    EXPECT_TRUE(IsKind2Or3(3));
    EXPECT_FALSE(IsKind2Or3(1));
}

TEST(GameRules, UseCheckGivesTheCodeOfTheFirstRuleThatApplies)
{
    // Every case starts from a use that every rule allows and changes a few arguments.
    struct Case {
        // The defaults below must themselves give code 0, which the first case proves. If one of
        // them changes, every case that leaves it out tests something else.
        int code;
        int a = 1;
        bool b = false;
        bool r = true;
        int bits = 0;
        int k = 0;
        int t = 0;
        int d = 0;
        bool e = false;
        bool f = false;
        bool g = false;
    };
    // Some cases break two rules to fix their order: a = 3 with r false expects 1, although r
    // false alone gives 2, so the rule for code 1 comes first. Others show one argument lifting a
    // refusal: kUseBit2 gives 3 until d is 1, t = 1 gives 5 until kUseBit1 is set, and k = 1 gives
    // 6 until g is true. For k = 5 the meaning of f turns with d: with d = 1 a true f is needed to
    // avoid code 9, with d = 2 it causes code 8.
    const Case kCases[] = {
        {.code = 0},
        {.code = 1, .a = 3, .r = false},
        {.code = 1, .a = 2},
        {.code = 2, .r = false},
        {.code = 3, .bits = kUseBit2},
        {.code = 0, .bits = kUseBit2, .d = 1},
        {.code = 4, .bits = kUseBit1, .t = 2},
        {.code = 4, .bits = kUseBit8, .t = 2},
        {.code = 0, .bits = kUseBit2, .t = 2, .d = 1},
        {.code = 5, .t = 1},
        {.code = 0, .bits = kUseBit1, .t = 1},
        {.code = 6, .k = 1},
        {.code = 0, .k = 7}, // before any later rule
        {.code = 0, .a = 6, .b = true, .k = 7},
        {.code = 13, .k = 7, .g = true},
        {.code = 0, .k = 1, .g = true},
        {.code = 0, .b = true, .k = 6},
        {.code = 0, .a = 10, .b = true, .k = 6},
        {.code = 7, .b = true, .k = 4},
        {.code = 7, .a = 4, .b = true, .k = 6},
        {.code = 0, .a = 6, .k = 18},
        {.code = 12, .a = 6, .k = 19},
        {.code = 12, .a = 9, .k = 0},
        {.code = 0, .a = 9, .k = 29},
        {.code = 12, .a = 0, .k = 18},
        {.code = 12, .a = 8, .k = 29},
        {.code = 0, .a = 17, .k = 17},
        {.code = 12, .k = 17},
        {.code = 8, .k = 4, .f = true},
        {.code = 0, .k = 4},
        {.code = 0, .k = 2, .e = true},
        {.code = 9, .k = 2},
        {.code = 0, .k = 5, .d = 1, .f = true},
        {.code = 9, .k = 5, .d = 1},
        {.code = 8, .k = 5, .d = 2, .f = true},
        {.code = 0, .k = 5, .d = 2},
        {.code = 0, .k = 3, .e = true, .f = true},
    };
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        // The fifth argument is 12345 in every case, so this table does not cover its effect.
        EXPECT_EQ(GetUseCheckCode(c.a, c.b, c.r, c.bits, 12345, c.k, c.t, c.d, c.e, c.f, c.g), c.code);
    }
}

TEST_F(GameRulesTablesTest, ItemTypeOrMarkerAndPairCodes)
{
    EXPECT_EQ(GetItemTypeOrMarker(ItemOfType(7)), 7);
    EXPECT_EQ(GetItemTypeOrMarker(kUnknownItem), -1);
    // These are not valid item IDs, so they come back unchanged instead of being looked up. That
    // keeps them apart from the -1 of a valid ID without a record.
    for (int marker : {0, -5, 9998, 9999})
        EXPECT_EQ(GetItemTypeOrMarker(marker), marker);

    // Both IDs are first thought of as types or markers. ID 0 and an item of type 0 both become 0,
    // which is why the pairs (0, 0) and (100, 100) share code 25. An item without a record becomes
    // -1 and does not stop the other one from deciding: 500 with type 4 still gives 31. The order
    // matters too, as 9999 counts differently on each side: first with type 2 it gives 29, second
    // with type 3 it gives 30. Pairs that no rule covers give -1.
    const struct {
        int first;
        int second;
        int code;
    } kCases[] = {
        {9999, ItemOfType(2), 29},         {0, 0, 25},
        {ItemOfType(0), ItemOfType(0), 25}, {ItemOfType(11), 0, 25},
        {ItemOfType(3), 9999, 30},         {9999, 9999, -1},
        {ItemOfType(1), ItemOfType(1), 38}, {ItemOfType(11), ItemOfType(1), 28},
        {ItemOfType(5), ItemOfType(1), 28}, {9999, ItemOfType(6), 33},
        {ItemOfType(2), ItemOfType(6), -1}, {ItemOfType(20), ItemOfType(4), 31},
        {ItemOfType(20), ItemOfType(5), 32}, {ItemOfType(20), ItemOfType(7), 34},
        {ItemOfType(20), ItemOfType(8), 35}, {ItemOfType(20), ItemOfType(9), 36},
        {ItemOfType(20), ItemOfType(10), 37}, {ItemOfType(20), ItemOfType(18), 200},
        {ItemOfType(11), ItemOfType(19), 201}, {kUnknownItem, ItemOfType(4), 31},
        {ItemOfType(3), kUnknownItem, 30},  {-5, 9998, -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.second));
        EXPECT_EQ(GetItemPairCode(c.first, c.second), c.code);
    }
}

TEST_F(GameRulesTablesTest, SkillEquipCheckWalksTheItemListsThenTheEquipment)
{
    // An item list entry is a test and a value; an sNeedEquip entry is a slot, a test and a value.
    // Within one list a single matching entry is enough, but a list without a match fails the
    // check, as skills 3 and 4 show. LoadImages writes these records out as raw memory, so
    // changing an array's layout changes the image.
    const std::vector<CSkillRecord> skills = {
        Skill(1, [](CSkillRecord& s) {
            AnyItems(s);
            s.sNeedEquip[0][0] = CSkillRecord::kAnySlot;
        }),
        // A bow (item 101) in hand 6 and a type-5 item in slot 9.
        Skill(2, [](CSkillRecord& s) {
            AnyItems(s);
            s.sNeedItemA[0][0] = CSkillRecord::kTestID;
            s.sNeedItemA[0][1] = ItemOfType(1);
            const int16_t equip[3] = {9, CSkillRecord::kTestType, 5};
            std::memcpy(s.sNeedEquip[0], equip, sizeof(equip));
        }),
        // Type 3 or 4 in hand 6; an unknown test is passed over.
        Skill(3, [](CSkillRecord& s) {
            AnyItems(s);
            // The value 1 beside the unknown test 7 equals the bow's type. If that entry were
            // taken for a type test, the case with a bow in hand would wrongly give 1.
            const int16_t list[3][2] = {{7, 1}, {CSkillRecord::kTestType, 3}, {CSkillRecord::kTestType, 4}};
            std::memcpy(s.sNeedItemA, list, sizeof(list));
            s.sNeedEquip[0][0] = CSkillRecord::kAnySlot;
        }),
        // Slot 2's list is empty: nothing satisfies it.
        Skill(4, [](CSkillRecord& s) {
            AnyItems(s);
            s.sNeedItemC[0][0] = CSkillRecord::kEndOfList;
            s.sNeedEquip[0][0] = CSkillRecord::kAnySlot;
        }),
        // Item 105 in slot 3, or a slot that does not exist.
        Skill(5, [](CSkillRecord& s) {
            AnyItems(s);
            // Slot 11 lies past the last slot, so this entry must not match. With slot 3 invalid
            // or empty the walk reaches it, and the expected result is 0.
            const int16_t equip[2][3] = {{3, CSkillRecord::kTestID, ItemOfType(5)}, {11, CSkillRecord::kTestType, 0}};
            std::memcpy(s.sNeedEquip, equip, sizeof(equip));
        }),
        // Eight need-equip entries without an end, none of which matches.
        Skill(6, [](CSkillRecord& s) {
            AnyItems(s);
            // With no end marker the walk has to stop at the end of the array; the value 1 is an
            // item ID that no look here holds.
            for (auto& entry : s.sNeedEquip) {
                entry[0] = 0;
                entry[1] = CSkillRecord::kTestID;
                entry[2] = 1;
            }
        }),
        // Any type in hand 6 accepts an empty hand; test 1 of the equipment wants a real item.
        Skill(7, [](CSkillRecord& s) {
            AnyItems(s);
            // An empty slot has ID 0, which looks like type 0. The bValid flag has to tell them
            // apart: the empty hand expects 0 and item 100 expects 1.
            const int16_t equip[3] = {6, CSkillRecord::kTestType, 0};
            std::memcpy(s.sNeedEquip[0], equip, sizeof(equip));
        }),
    };
    const auto skillSet = LoadImages<CSkillRecordSet>("skills", skills, 500);

    const stNetChangeChaPart bowAndQuiver = Look({{6, ItemOfType(1)}, {9, ItemOfType(5)}});
    const stNetChangeChaPart bowOnly = Look({{6, ItemOfType(1)}});
    const stNetChangeChaPart swordOnly = Look({{6, ItemOfType(3)}});
    // Item 500 has no record but still satisfies a list that takes any type, so skill 5 can go on
    // to match item 105 in slot 3.
    const stNetChangeChaPart unknownInHand = Look({{6, kUnknownItem}, {3, ItemOfType(5)}});
    const stNetChangeChaPart typeZeroInHand = Look({{6, ItemOfType(0)}});
    const stNetChangeChaPart empty = Look({});
    // An instance that is not valid holds no item, whatever its ID says.
    stNetChangeChaPart invalidBow = bowAndQuiver;
    // The slot keeps ID 101 and loses just its flag, so a check that read the ID alone would still
    // find the bow.
    invalidBow.SLink[6].bValid = 0;
    stNetChangeChaPart invalidSlot3 = unknownInHand;
    invalidSlot3.SLink[3].bValid = 0;

    const struct {
        const char* what;
        int skill;
        const stNetChangeChaPart& look;
        // 1 means the look satisfies the skill, 0 that it does not, and -1 that the skill has no
        // record.
        int result;
    } kCases[] = {
        {"unknown skill", 77, empty, -1},
        {"needs nothing", 1, empty, 1},
        {"bow and quiver", 2, bowAndQuiver, 1},
        {"bow without quiver", 2, bowOnly, 0},
        {"sword in hand", 2, swordOnly, 0},
        {"bow not valid", 2, invalidBow, 0},
        {"type 3 in hand", 3, swordOnly, 1},
        {"type 1 in hand", 3, bowAndQuiver, 0},
        {"empty slot-2 list", 4, bowAndQuiver, 0},
        {"item 105 in slot 3", 5, unknownInHand, 1},
        {"item 105 in slot 3, not valid", 5, invalidSlot3, 0},
        {"nothing in slot 3", 5, bowAndQuiver, 0},
        {"eight entries, no match", 6, bowAndQuiver, 0},
        {"empty hand is not type 0", 7, empty, 0},
        {"type-0 item in hand", 7, typeZeroInHand, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckSkillEquip(c.look, c.skill), c.result);
    }
}

TEST(GameRules, AreaPassableBySeaKindWithMonstersKeptOffBit2)
{
    // Sea kind 0 needs bit 0x1, kind 1 needs it clear, and bit 0x8 lets both pass. Kind 2 passes
    // with or without 0x1, while kinds outside 0 to 2 are refused. Bit 0x2 is then a separate bar
    // for some control types: attribute 0x3 lets types 1, 4 and 10 through but stops type 5, and
    // type 9 is stopped at 0x2 although its sea kind 2 has no objection.
    const struct {
        int ctrlType;
        int seaKind;
        uint16_t attr;
        bool passable;
    } kCases[] = {
        {1, 0, 0x1, true},   {1, 0, 0x8, true},    {1, 0, 0x0, false}, {1, 0, 0x4, false},
        {1, 1, 0x0, true},   {1, 1, 0x1, false},   {1, 1, 0x8, true},  {1, 2, 0x0, true},
        {1, 2, 0x1, true},   {1, 3, 0x1, false},   {1, -1, 0x1, false}, {1, 0, 0x3, true},
        {5, 0, 0x3, false},  {9, 2, 0x2, false},   {17, 1, 0x2, false}, {4, 0, 0x3, true},
        {10, 0, 0x3, true},  {5, 0, 0x1, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "ctrl " << c.ctrlType << " sea " << c.seaKind << " attr " << c.attr);
        EXPECT_EQ(IsAreaPassable(c.ctrlType, c.seaKind, c.attr), c.passable);
    }
}
