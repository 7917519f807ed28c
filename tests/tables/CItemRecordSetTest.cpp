/*
 * Checks how a 94-column item row becomes a fixed-size record: which column feeds which field, how
 * long or missing cells are handled, and what is derived from lists such as the allowed character
 * types. Tests build rows from a map of column to cell text, load them through the fixture into a
 * fresh set and look the record up by ID. The later tests turn to the binary image, comparing it
 * byte for byte with the records and loading altered copies of it. Log checks read the files the
 * loader appends to.
 */
#include "TableTestDir.h"
#include "support/TableRows.h"

#include "support/DamagedCopies.h"

#include "tables/CItemRecordSet.h"

#include <cstring>
#include <map>
#include <string>
#include <string_view>

namespace {

// Columns are numbered from 0, the ID, to 93, the description.
constexpr int kItemColumns = 94;

class CItemRecordSetTest : public TableTestDir {
protected:
    // Cells missing from the map get TableRow's default, and the name is built from the prefix and
    // the ID, as in Item5. A smaller column count leaves off the trailing cells, even those the
    // map sets.
    static std::string ItemRow(int id, const std::map<int, std::string>& cells, int columns = kItemColumns)
    {
        return TableRow(id, "Item", cells, columns);
    }

    // Every column holds a value of its own, so a field read from the wrong
    // column shows.
    static std::map<int, std::string> FullCells()
    {
        std::map<int, std::string> cells;
        for (int col = 2; col < kItemColumns; ++col)
            cells[col] = std::to_string(col);
        cells[1] = "Full Item";
        cells[2] = "icon_2";
        // Columns 3 to 7 are text fields, so the plain numbers set by the loop above are replaced.
        for (int col = 3; col <= 7; ++col)
            cells[col] = "model_" + std::to_string(col);
        cells[23] = "1,2,3";
        cells[25] = "0,5,18";
        cells[28] = "0,1";
        cells[29] = "3,4,5";
        // These columns hold pairs whose halves differ by 1000, such as 52,1052, so swapped halves
        // show as well as a wrong column.
        for (int col = 52; col <= 73; ++col)
            cells[col] = std::to_string(col) + "," + std::to_string(col + 1000);
        cells[75] = "75,175";
        cells[76] = "76,176";
        cells[86] = "text_86";
        cells[88] = "88,0,89";
        cells[89] = "1,2";
        cells[90] = "90,1";
        cells[91] = "91,2";
        cells[92] = "92,3";
        cells[93] = "description 93";
        return cells;
    }

    // Loads one table file into a fresh set and returns the record of `id`.
    const CItemRecord* LoadRow(const std::string& rows, int id)
    {
        WriteFile("items.txt", rows);
        // The new set is built before the assignment destroys the old one, so two exist for a
        // moment and the lookup below has to reach the newer. Records returned by an earlier call
        // belong to the old set and dangle from here on.
        m_set = std::make_unique<CItemRecordSet>(0, 100, 128);
        m_loaded = m_set->LoadRawDataInfo("items", false);
        return GetItemRecordInfo(id);
    }

    std::unique_ptr<CItemRecordSet> m_set;
    // Kept apart from the returned pointer because a load can succeed without yielding the wanted
    // record, for instance when the text holds no row.
    bool m_loaded = false;
};

} // namespace

TEST_F(CItemRecordSetTest, FullRowFillsEveryFieldFromItsColumn)
{
    const CItemRecord* item = LoadRow(ItemRow(7, FullCells()), 7);
    ASSERT_TRUE(m_loaded);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->lID, 7);
    EXPECT_STREQ(item->szName, "Full Item");
    EXPECT_STREQ(item->szIcon, "icon_2");
    for (int i = 0; i < CItemRecord::kModelCount; ++i)
        EXPECT_EQ(item->szModel[i], "model_" + std::to_string(3 + i));
    EXPECT_EQ(item->sLinkedItem, 8);
    EXPECT_EQ(item->sSecondValue, 9);
    EXPECT_EQ(item->sType, 10);
    for (int i = 0; i < CItemRecord::kFlagCount; ++i)
        EXPECT_EQ(item->chFlag[i], 13 + i) << "flag " << i + 1;
    EXPECT_EQ(item->lPileMax, 20);
    EXPECT_EQ(item->chByteValue, 21);
    EXPECT_EQ(item->lPrice, 22);
    // Column 23 lists three types; the unused fourth entry holds -2, which stays distinct from -1,
    // the value for all types.
    const int8_t charTypes[] = {1, 2, 3, -2};
    EXPECT_EQ(std::memcmp(item->chCharType, charTypes, sizeof(charTypes)), 0);
    EXPECT_EQ(item->sNeedLv, 24);
    EXPECT_EQ(item->chJob[0], 0);
    EXPECT_EQ(item->chJob[1], 5);
    EXPECT_EQ(item->chJob[2], 18);
    for (int i = 3; i < CItemRecord::kJobCount; ++i)
        EXPECT_EQ(item->chJob[i], -2);
    EXPECT_EQ(item->chEquipSlot[0], 0);
    EXPECT_EQ(item->chEquipSlot[1], 1);
    EXPECT_EQ(item->chEquipSlot[9], -2);
    EXPECT_EQ(item->chListB[2], 5);
    EXPECT_EQ(item->chListB[3], -2);
    EXPECT_EQ(item->chByteValue2, 30);
    for (int i = 0; i < CItemRecord::kAttrRateCount; ++i)
        EXPECT_EQ(item->sAttrRate[i], 31 + i);
    for (int i = 0; i < CItemRecord::kAttrValueCount; ++i) {
        EXPECT_EQ(item->sAttrValue[i][0], 52 + i);
        EXPECT_EQ(item->sAttrValue[i][1], 1052 + i);
    }
    EXPECT_EQ(item->sValue2, 74);
    EXPECT_EQ(item->sEnergy[0], 75);
    EXPECT_EQ(item->sEnergy[1], 175);
    EXPECT_EQ(item->sDurability[0], 76);
    EXPECT_EQ(item->sDurability[1], 176);
    EXPECT_EQ(item->sValue3, 77);
    EXPECT_STREQ(item->szText1, "text_86");
    EXPECT_EQ(item->sEffect, 87);
    EXPECT_EQ(item->sEffectNum, 3);
    // Entry i joins value i of column 88 with value i of column 89. 88,0,89 and 1,2 give {88,1},
    // {0,2}, {89,0}: the zero in the middle keeps its place, and the missing third partner reads
    // as 0. The comparison covers the unused entries too, which must be zero.
    const int16_t effects[8][2] = {{88, 1}, {0, 2}, {89, 0}};
    EXPECT_EQ(std::memcmp(item->sEffectList, effects, sizeof(effects)), 0);
    EXPECT_EQ(item->sWearerEffect[0], 90);
    EXPECT_EQ(item->sWearerEffect[1], 1);
    EXPECT_EQ(item->sDropEffect[0], 91);
    EXPECT_EQ(item->sDropEffect[1], 2);
    EXPECT_EQ(item->sMsgEffect[0], 92);
    EXPECT_EQ(item->sMsgEffect[1], 3);
    EXPECT_STREQ(item->szDescription, "description 93");
    // Indexed by character type: the list 1,2,3 sets entries 1 to 3 and leaves 0 and 4 clear.
    const int8_t allowed[] = {0, 1, 1, 1, 0};
    EXPECT_EQ(std::memcmp(item->chAllowCharType, allowed, sizeof(allowed)), 0);
}

TEST_F(CItemRecordSetTest, OverlongCellsAreCutToTheirFields)
{
    // Text is cut to what its field holds. Numbers differ by width: 70000 wraps to 4464 in 16 bits
    // and 300 to 44 in 8 bits, but the 32-bit pile limit saturates at INT32_MAX.
    const std::map<int, std::string> cells = {
        {1, std::string(71, 'n')},  {2, "abcdefghijklmnopqrst"}, {3, std::string(25, 'm')},
        {10, "70000"},              {13, "300"},                 {20, "99999999999"},
        {86, std::string(40, 't')}, {93, std::string(200, 'd')}, {23, "1,2,3,4,-1"}};
    const CItemRecord* item = LoadRow(ItemRow(1, cells), 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::string(item->szName), std::string(71, 'n')) << "the header's whole name fits";
    EXPECT_STREQ(item->szIcon, "abcdefghijklmnop");
    EXPECT_STREQ(item->GetIconFile(), "texture/icon/abcdefghijklmnop.tga");
    EXPECT_EQ(std::string(item->szModel[0]), std::string(18, 'm'));
    EXPECT_EQ(item->sType, static_cast<int16_t>(70000));
    EXPECT_EQ(item->chFlag[0], static_cast<int8_t>(300));
    EXPECT_EQ(item->lPileMax, INT32_MAX);
    EXPECT_EQ(std::string(item->szText1), std::string(32, 't'));
    EXPECT_EQ(std::string(item->szDescription), std::string(128, 'd'));
    const int8_t charTypes[] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(item->chCharType, charTypes, sizeof(charTypes)), 0) << "a fifth entry is dropped";
}

TEST_F(CItemRecordSetTest, ListCellsSetTheirCountsAndFlags)
{
    // A list of -1 allows types 1 to 4 but not 0, and entries outside 1 to 4 allow nothing. The
    // effect count is the number of listed values, capped at 8, zeros included: 0,0 counts 2, and
    // just the lone 0 counts none. Likewise a description of exactly 0 is stored empty, while 00
    // and a 0 with a trailing space are kept.
    const struct {
        const char* charTypes;
        const char* effects;
        const char* description;
        int8_t allowed[5];
        int firstCharType;
        int effectCount;
        const char* storedDescription;
    } kCases[] = {
        {"-1", "0", "0", {0, 1, 1, 1, 1}, -1, 0, ""},
        {"2,3", "12", "00", {0, 0, 1, 1, 0}, 2, 1, "00"},
        {"0,5,9", "12,0,7", "a", {0, 0, 0, 0, 0}, 0, 3, "a"},
        {"4,4", "0,0", "0 ", {0, 0, 0, 0, 1}, 4, 2, "0 "},
        {"1", "1,2,3,4,5,6,7,8,9,10", "-", {0, 1, 0, 0, 0}, 1, 8, "-"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.charTypes);
        const CItemRecord* item = LoadRow(ItemRow(1, {{23, c.charTypes}, {88, c.effects}, {93, c.description}}), 1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(std::memcmp(item->chAllowCharType, c.allowed, sizeof(c.allowed)), 0);
        EXPECT_EQ(item->chCharType[0], c.firstCharType);
        EXPECT_EQ(item->IsAllCharType(), c.firstCharType == -1);
        EXPECT_EQ(item->sEffectNum, c.effectCount);
        EXPECT_STREQ(item->szDescription, c.storedDescription);
        // Runs past both ends of the five flags, where the answer must be false rather than a read
        // outside the array.
        for (int t = -1; t <= 6; ++t)
            EXPECT_EQ(item->IsCharTypeAllowed(t), t >= 0 && t <= 4 && c.allowed[t] != 0) << t;
    }
}

TEST_F(CItemRecordSetTest, MissingTrailingCellsReadAsEmpty)
{
    std::map<int, std::string> cells = FullCells();
    // 79 cells end at column 78, so the fields fed from column 86 onward have no cell and become
    // empty text or 0.
    const CItemRecord* item = LoadRow(ItemRow(1, cells, 79), 1);
    ASSERT_TRUE(m_loaded);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->sDurability[1], 176);
    EXPECT_EQ(item->sValue3, 77);
    EXPECT_STREQ(item->szText1, "");
    EXPECT_EQ(item->sEffect, 0);
    EXPECT_EQ(item->sEffectNum, 0);
    EXPECT_EQ(item->sEffectList[0][0], 0);
    EXPECT_EQ(item->sMsgEffect[0], 0);
    EXPECT_STREQ(item->szDescription, "");
}

TEST_F(CItemRecordSetTest, AttributeLookupCoversBothKindRanges)
{
    std::map<int, std::string> cells;
    // Kinds 1 to 21 map to columns 31 to 51, and kinds 26 to 47 to columns 52 to 73. With cells of
    // ten times the column number, kind 26 gives 520. The 7 after the comma must not be what the
    // lookup returns.
    for (int col = 31; col <= 51; ++col)
        cells[col] = std::to_string(col * 10);
    for (int col = 52; col <= 73; ++col)
        cells[col] = std::to_string(col * 10) + ",7";
    const CItemRecord* item = LoadRow(ItemRow(1, cells), 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetAttrValue(1), 310);
    EXPECT_EQ(item->GetAttrValue(21), 510);
    EXPECT_EQ(item->GetAttrValue(26), 520);
    EXPECT_EQ(item->GetAttrValue(42), 680) << "kind 42 is the first value of column 68";
    EXPECT_EQ(item->GetAttrValue(47), 730);
    // Kinds 22 to 25 lie in the gap between the two ranges and give 0, like kinds beyond either
    // end.
    for (const int kind : {-1, 0, 22, 25, 48, 1000})
        EXPECT_EQ(item->GetAttrValue(kind), 0) << kind;
}

TEST_F(CItemRecordSetTest, StackingAndIconFile)
{
    // A pile limit of 2 makes an item stackable and a limit of 1 does not. Both rows go into one
    // load because a second LoadRow would destroy the first record.
    const CItemRecord* pile = LoadRow(ItemRow(1, {{2, "apple"}, {20, "2"}}) + ItemRow(2, {{20, "1"}}), 1);
    ASSERT_NE(pile, nullptr);
    EXPECT_TRUE(pile->IsPile());
    EXPECT_FALSE(GetItemRecordInfo(2)->IsPile());
    EXPECT_STREQ(pile->GetIconFile(), "texture/icon/apple.tga");
}

TEST_F(CItemRecordSetTest, EquipmentWithoutTheModelOfAnAllowedTypeIsLoggedOnce)
{
    // The model for character type t is in column 3 + t, so model3 fills column 6 and is the one a
    // row can lack.
    const auto row = [](int id, const char* type, const char* slot, const char* charTypes, const char* model3) {
        return ItemRow(id, {{4, "m1"}, {5, "m2"}, {6, model3}, {7, "m4"}, {10, type}, {23, charTypes}, {28, slot}});
    };
    const struct {
        std::string row;
        // A one-character model name counts as missing, but xy does not. Nothing is logged if type
        // 3 is not allowed, for slots 5, 7 and 10, or for item type 31. The last row lacks the
        // models of several types, yet just the first, type 1, is reported.
        const char* logged;  // null: nothing logged
    } kCases[] = {
        {row(5, "12", "0", "-1", "0"), "5, Item5, Character ID: 3\n"},
        {row(5, "12", "0", "2,3", "0"), "5, Item5, Character ID: 3\n"},
        {row(5, "12", "0", "-1", "x"), "5, Item5, Character ID: 3\n"},
        {row(5, "12", "0", "-1", "xy"), nullptr},
        {row(5, "12", "0", "1,2,4", "0"), nullptr},
        {row(5, "12", "5", "-1", "0"), nullptr},
        {row(5, "12", "7", "-1", "0"), nullptr},
        {row(5, "12", "10", "-1", "0"), nullptr},
        {row(5, "31", "0", "-1", "0"), nullptr},
        {ItemRow(5, {{10, "1"}, {23, "-1"}}), "5, Item5, Character ID: 1\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.row);
        // The log keeps growing from case to case, so only the part added by this load is
        // compared.
        const size_t before = ReadLog("iteminfoerror").size();
        ASSERT_NE(LoadRow(c.row, 5), nullptr);
        const std::string logged = ReadLog("iteminfoerror").substr(before);
        // The first newline being the last character proves that exactly one line was added.
        if (c.logged)
            EXPECT_TRUE(logged.ends_with(c.logged) && logged.find('\n') == logged.size() - 1) << logged;
        else
            EXPECT_EQ(logged, "");
    }
}

TEST_F(CItemRecordSetTest, RowShorterThanTheColumnsReadIsRefused)
{
    // 78 cells are one fewer than the 79 that still load.
    EXPECT_EQ(LoadRow(ItemRow(1, {}, 78) + ItemRow(2, {}, 78), 2), nullptr) << "the read stops at the refused row";
    EXPECT_FALSE(m_loaded);
    EXPECT_NE(ReadLog("error").find("ID [1]: the reader takes column 93, the row has 78; row refused"),
              std::string::npos);
}

TEST_F(CItemRecordSetTest, BinaryFormIsTheRecordsMemoryImage)
{
    const std::string rows = ItemRow(7, FullCells()) + ItemRow(1, {{2, std::string(20, 'i')}, {23, "-1"}}) +
                             ItemRow(99, {{1, "\xB3\xA4\xBD\xA3"}, {93, "\xD6\xD0\xCE\xC4"}});
    ASSERT_NE(LoadRow(rows, 7), nullptr);
    const std::string written = ReadFile("items.bin");
    ASSERT_EQ(written.size(), 4 + 3 * sizeof(CItemRecord));

    CItemRecordSet fromBinary(0, 100, 128);
    ASSERT_TRUE(fromBinary.LoadRawDataInfo("items", true));
    // The image is rebuilt as the head followed by the reloaded records in ascending ID order,
    // although the text listed them as 7, 1, 99. Equality with the written file therefore also
    // fixes the order of records.
    std::string image = written.substr(0, 4);
    for (const int id : {1, 7, 99}) {
        SCOPED_TRACE(id);
        // Two sets are alive here, so records are fetched from a named set and not through the
        // global lookup. The comparison takes in whole records, padding bytes included.
        const CItemRecord* text = m_set->GetRecord(id);
        const CItemRecord* binary = fromBinary.GetRecord(id);
        ASSERT_NE(binary, nullptr);
        EXPECT_EQ(std::memcmp(text, binary, sizeof(CItemRecord)), 0);
        image.append(reinterpret_cast<const char*>(binary), sizeof(CItemRecord));
    }
    EXPECT_EQ(image, written);
    EXPECT_EQ(fromBinary.GetRawDataInfoByName("\xB3\xA4\xBD\xA3"), fromBinary.GetRecord(99));
}

TEST_F(CItemRecordSetTest, HostileBinaryImagesLeaveSafeRecords)
{
    ASSERT_NE(LoadRow(ItemRow(7, FullCells()), 7), nullptr);
    // Drops the fixture's set so that the lookup in the callback can only answer from the set
    // built there.
    m_set.reset();
    const std::string valid = ReadFile("items.bin");
    testsupport::ForEachFlip(valid, [](std::string_view flipped) {
        WriteFile("flip.bin", std::string(flipped));
        CItemRecordSet set(0, 10, 128);
        ASSERT_TRUE(set.LoadRawDataInfo("flip", true));
        // The changed byte may belong to the ID, so a missing record 7 is accepted. If it is
        // found, its texts must end inside their fields and its effect count must stay within the
        // list.
        if (const CItemRecord* item = GetItemRecordInfo(7)) {
            EXPECT_LT(std::strlen(item->szName), sizeof(item->szName));
            EXPECT_LT(std::strlen(item->szDescription), sizeof(item->szDescription));
            EXPECT_LT(std::strlen(item->GetIconFile()), 256u);
            EXPECT_GE(item->sEffectNum, 0);
            EXPECT_LE(item->sEffectNum, CItemRecord::kEffectListSize);
        }
    }, kBinaryHeadSize);
}

TEST_F(CItemRecordSetTest, RowCutAtAnyLengthLoadsOrIsRefused)
{
    const std::string row = ItemRow(7, FullCells());
    // A row needs its ID and name, or it is no row, and 79 columns to be read.
    const size_t firstOfColumn78 = row.find("\t78\t") + 1;
    for (size_t length = 0; length <= row.size(); ++length) {
        SCOPED_TRACE(length);
        const CItemRecord* item = LoadRow(row.substr(0, length), 7);
        // Up to length 2 there is at most the ID and a tab, which is no row, so the load succeeds
        // with no record. Beyond that the row is refused until the cut includes the first
        // character of column 78; a cut right after the tab before it is still too short.
        EXPECT_EQ(m_loaded, length <= 2 || length > firstOfColumn78);
        if (m_loaded && item) {
            EXPECT_LT(std::strlen(item->szDescription), sizeof(item->szDescription));
        }
    }
}
