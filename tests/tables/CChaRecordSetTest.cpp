/*
 * Checks that the character table reader puts text columns into the right record fields, and that
 * the binary file it writes loads back to the same records. The tests build rows from
 * column-to-text maps, and LoadRows writes them to cha.txt, loads them into a new set and looks
 * one record up. Loading the text also leaves cha.bin behind, which the last two tests read back,
 * alter and load again. A record pointer is good only until the next LoadRows, because that call
 * replaces the set.
 */
#include "TableTestDir.h"
#include "support/TableRows.h"

#include "support/DamagedCopies.h"

#include "tables/CChaRecordSet.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Columns run from 0, the id, to 122, the last one the reader takes.
constexpr int kChaColumns = 123;

class CChaRecordSetTest : public TableTestDir {
protected:
    static std::string ChaRow(int id, const std::map<int, std::string>& cells, int columns = kChaColumns)
    {
        return TableRow(id, "Cha", cells, columns);
    }

    // Every column holds a value of its own, so a field read from the wrong
    // column shows.
    static std::map<int, std::string> FullCells()
    {
        // Plain cells hold their own column number. List cells start with it and go up by 100
        // where the values allow, so 18 gives 18,118,218 and both the column and the position in
        // the list can be told from a value. Column 41 is 0 so that its flag differs from its
        // neighbour 40, which reads as true.
        std::map<int, std::string> cells;
        for (int col = 2; col < kChaColumns; ++col)
            cells[col] = std::to_string(col);
        cells[1] = "Full Character";
        cells[2] = "photo_2";
        cells[16] = "16,116";
        cells[17] = "server";
        cells[18] = "18,118,218";
        cells[28] = "28,128";
        cells[29] = "29.5";
        cells[30] = "30.25";
        cells[31] = "1.75";
        cells[33] = "33,1,2";
        cells[34] = "34,3,4";
        cells[39] = "39,0,1";
        cells[41] = "0";
        cells[44] = "44,144";
        cells[45] = "45,145";
        cells[46] = "46,146,246";
        cells[47] = "47";
        cells[49] = "49.5";
        cells[51] = "51";
        cells[52] = "52,152";
        cells[87] = "text_87";
        cells[88] = "text_88";
        cells[89] = "text_89";
        return cells;
    }

    // Returns the record with the given id, or null when the lookup finds none. The load result
    // goes to m_loaded instead of being asserted here, since one test expects a refused row.
    const CChaRecord* LoadRows(const std::string& rows, int id)
    {
        WriteFile("cha.txt", rows);
        m_set = std::make_unique<CChaRecordSet>(0, 100, 128);
        m_loaded = m_set->LoadRawDataInfo("cha", false);
        return GetChaRecordInfo(id);
    }

    std::unique_ptr<CChaRecordSet> m_set;
    bool m_loaded = false;
};

} // namespace

TEST_F(CChaRecordSetTest, FullRowFillsEveryFieldFromItsColumn)
{
    const CChaRecord* cha = LoadRows(ChaRow(9, FullCells()), 9);
    ASSERT_TRUE(m_loaded);
    ASSERT_NE(cha, nullptr);
    EXPECT_EQ(cha->lID, 9);
    EXPECT_STREQ(cha->szName, "Full Character");
    EXPECT_STREQ(cha->szPhoto, "photo_2");
    EXPECT_EQ(cha->chType, 3);
    EXPECT_EQ(cha->chAttr10, 4);
    EXPECT_EQ(cha->sBoneID, 5);
    EXPECT_EQ(cha->sPartSetID, 6);
    EXPECT_EQ(cha->sPartSetNum, 7);
    for (int i = 0; i < CChaRecord::kPartCount; ++i)
        EXPECT_EQ(cha->sPart[i], 8 + i);
    // Only two values are given, so the remaining entries must be 0 and the count 2. Other lists,
    // such as sCol28 below, fill up with -1 instead.
    const int16_t bind[] = {16, 116, 0, 0};
    EXPECT_EQ(std::memcmp(cha->sBindEffect, bind, sizeof(bind)), 0);
    EXPECT_EQ(cha->sBindEffectNum, 2);
    const int16_t frame[] = {18, 118, 218};
    EXPECT_EQ(std::memcmp(cha->sFrameEffect, frame, sizeof(frame)), 0);
    EXPECT_EQ(cha->sShadeID, 19);
    EXPECT_EQ(cha->sPoseTableID, 20);
    EXPECT_EQ(cha->chOpacity, 21);
    EXPECT_EQ(cha->sSound1, 22);
    EXPECT_EQ(cha->sSound2, 23);
    EXPECT_EQ(cha->sSound3, 24);
    EXPECT_EQ(cha->chCol25, 25);
    EXPECT_EQ(cha->chSeaKind, 26);
    EXPECT_EQ(cha->sSeaHeight, 27);
    EXPECT_EQ(cha->sCol28[0], 28);
    EXPECT_EQ(cha->sCol28[1], 128);
    EXPECT_EQ(cha->sCol28[2], -1);
    EXPECT_FLOAT_EQ(cha->fCol29, 29.5f);
    EXPECT_FLOAT_EQ(cha->fCol30, 30.25f);
    EXPECT_FLOAT_EQ(cha->fHeight, 1.75f);
    EXPECT_EQ(cha->sRadius, 32);
    const int8_t appear[] = {33, 1, 2};
    const int8_t die[] = {34, 3, 4};
    EXPECT_EQ(std::memcmp(cha->chAppearCode, appear, sizeof(appear)), 0);
    EXPECT_EQ(std::memcmp(cha->chDieCode, die, sizeof(die)), 0);
    EXPECT_EQ(cha->sAppearEffect, 35);
    EXPECT_EQ(cha->sDieEffect, 36);
    EXPECT_EQ(cha->sAppearPose, 37);
    EXPECT_EQ(cha->chCol38, 38);
    const int32_t col39[] = {39, 0, 1};
    EXPECT_EQ(std::memcmp(cha->lCol39, col39, sizeof(col39)), 0);
    EXPECT_TRUE(cha->bCol40);
    EXPECT_FALSE(cha->bCol41);
    EXPECT_EQ(cha->lCol42, 42);
    EXPECT_EQ(cha->lCol43, 43);
    // Two columns are woven into one array of pairs: column 44 gives the first members and column
    // 45 the second. From "44,144" and "45,145" come {44,45} and {144,145}, and a member without a
    // value stays -1.
    EXPECT_EQ(cha->lPairA[0][0], 44);
    EXPECT_EQ(cha->lPairA[0][1], 45);
    EXPECT_EQ(cha->lPairA[1][0], 144);
    EXPECT_EQ(cha->lPairA[1][1], 145);
    EXPECT_EQ(cha->lPairA[2][0], -1);
    EXPECT_EQ(cha->lPairB[2][0], 246);
    EXPECT_EQ(cha->lPairB[2][1], -1);
    EXPECT_EQ(cha->lPairB[0][1], 47);
    EXPECT_EQ(cha->lPairC[0][0], 51);
    EXPECT_EQ(cha->lPairC[1][0], -1);
    EXPECT_EQ(cha->lPairC[1][1], 152);
    EXPECT_EQ(cha->lCol48, 48);
    EXPECT_FLOAT_EQ(cha->fCol49, 49.5f);
    EXPECT_EQ(cha->lCol50, 50);
    EXPECT_EQ(cha->lCol53, 53);
    EXPECT_EQ(cha->chCol54, 54);
    EXPECT_EQ(cha->lCol55, 55);
    EXPECT_EQ(cha->lCol56, 56);
    EXPECT_EQ(cha->lCol57, 57);
    EXPECT_TRUE(cha->bCol58);
    EXPECT_EQ(cha->lCol59, 59);
    EXPECT_EQ(cha->lLevel, 60);
    EXPECT_EQ(cha->lMaxHP, 61);
    EXPECT_EQ(cha->lCol62, 62);
    EXPECT_EQ(cha->lMaxSP, 63);
    EXPECT_EQ(cha->lCol64, 64);
    // The fields are listed in column order, which is not the order of their attribute numbers:
    // column 67 goes to lAttr46, and columns 71 and 72 go to lAttr39 and lAttr38. Keep this order
    // when adding a field, as the loop derives the expected value from the position.
    const int32_t* const from65[] = {&cha->lAttr33, &cha->lAttr34, &cha->lAttr46, &cha->lAttr35, &cha->lAttr36,
                                     &cha->lAttr37, &cha->lAttr39, &cha->lAttr38, &cha->lAttr40, &cha->lAttr41,
                                     &cha->lAttr42, &cha->lAttr43, &cha->lCol77,  &cha->lMoveSpeed,
                                     &cha->lAttr45, &cha->lAttr25, &cha->lAttr27, &cha->lAttr26, &cha->lAttr28,
                                     &cha->lAttr29, &cha->lAttr30, &cha->lAttr162};
    for (size_t i = 0; i < std::size(from65); ++i)
        EXPECT_EQ(*from65[i], 65 + static_cast<int>(i)) << "column " << 65 + i;
    EXPECT_STREQ(cha->szCol87, "text_87");
    EXPECT_STREQ(cha->szCol88, "text_88");
    EXPECT_STREQ(cha->szCol89, "text_89");
    const int32_t* const from90[] = {&cha->lAttr15, &cha->lAttr16, &cha->lAttr5, &cha->lAttr6,
                                     &cha->lAttr7,  &cha->lAttr8,  &cha->lAttr9};
    for (size_t i = 0; i < std::size(from90); ++i)
        EXPECT_EQ(*from90[i], 90 + static_cast<int>(i)) << "column " << 90 + i;
    // Entry i of the tail comes from column 97 + i, so column 122 lands in entry 25.
    for (int i = 0; i < CChaRecord::kTailCount; ++i)
        EXPECT_EQ(cha->lTail[i], 97 + i);
    EXPECT_TRUE(cha->bAnyCol39);
}

TEST_F(CChaRecordSetTest, ServerColumnChangesNothing)
{
    std::map<int, std::string> cells = FullCells();
    cells[17] = "0";
    // The record is copied by value because the second LoadRows destroys the set it came from.
    // Comparing the whole memory then shows that column 17 leaves no trace in any field.
    CChaRecord plain = *LoadRows(ChaRow(9, cells), 9);
    cells[17] = "anything at all, 1, 2";
    const CChaRecord* other = LoadRows(ChaRow(9, cells), 9);
    EXPECT_EQ(std::memcmp(&plain, other, sizeof(CChaRecord)), 0);
}

TEST_F(CChaRecordSetTest, ListCellsKeepTheirDefaultsAndMaximum)
{
    // Column 16 has five values for a field of four, so the 9 is dropped and the count stays at 4.
    // Columns 44 and 45 have lists of unequal length, which leaves the third pair half filled as
    // {3,-1}.
    const CChaRecord* cha = LoadRows(ChaRow(1, {{16, "5,6,7,8,9"}, {28, "3,4"}, {44, "1,2,3"}, {45, "7,8"}}) +
                                         ChaRow(2, {{16, "5"}, {39, "0"}}) + ChaRow(3, {{39, "0,0,5"}}),
                                     1);
    ASSERT_NE(cha, nullptr);
    const int16_t bind[] = {5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(cha->sBindEffect, bind, sizeof(bind)), 0);
    EXPECT_EQ(cha->sBindEffectNum, 4);
    EXPECT_EQ(cha->sCol28[0], 3);
    EXPECT_EQ(cha->sCol28[1], 4);
    for (int i = 2; i < CChaRecord::kCol28Count; ++i)
        EXPECT_EQ(cha->sCol28[i], -1);
    const int32_t pairs[3][2] = {{1, 7}, {2, 8}, {3, -1}};
    EXPECT_EQ(std::memcmp(cha->lPairA, pairs, sizeof(pairs)), 0);
    for (int i = 3; i < CChaRecord::kPairACount; ++i) {
        EXPECT_EQ(cha->lPairA[i][0], -1);
        EXPECT_EQ(cha->lPairA[i][1], -1);
    }

    const CChaRecord* one = GetChaRecordInfo(2);
    EXPECT_EQ(one->sBindEffectNum, 1);
    EXPECT_EQ(one->sBindEffect[0], 5);
    EXPECT_EQ(one->sBindEffect[1], 0);
    // The flag tells whether any value of column 39 is nonzero, not just the first: "0" gives
    // false and "0,0,5" gives true.
    EXPECT_FALSE(one->bAnyCol39);
    EXPECT_TRUE(GetChaRecordInfo(3)->bAnyCol39);
}

TEST_F(CChaRecordSetTest, OverlongCellsAreCutToTheirFields)
{
    const std::string name40(40, 'n');
    const CChaRecord* cha = LoadRows(ChaRow(1, {{1, name40},
                                                {21, "300"},
                                                {5, "70000"},
                                                {87, std::string(40, 'a')},
                                                {88, std::string(40, 'b')},
                                                {89, std::string(20, 'c')}}),
                                     1);
    ASSERT_NE(cha, nullptr);
    // The same cell fills two fields of different size: szDataName keeps all 40 characters, while
    // szName keeps 31.
    EXPECT_EQ(std::string(cha->szDataName), name40);
    EXPECT_EQ(std::string(cha->szName), std::string(31, 'n'));
    EXPECT_EQ(cha->chOpacity, 44) << "the low 8 bits of 300";
    // Only the low 16 bits remain: 70000 - 65536 = 4464.
    EXPECT_EQ(cha->sBoneID, static_cast<int16_t>(70000));
    // These three texts are cut at 32, 32 and 16 characters. The row sets no level, so a nonzero
    // lLevel afterwards would mean a text had run over into it.
    EXPECT_EQ(std::string(cha->szCol87), std::string(32, 'a'));
    EXPECT_EQ(std::string(cha->szCol88), std::string(32, 'b'));
    EXPECT_EQ(std::string(cha->szCol89), std::string(16, 'c'));
    EXPECT_EQ(cha->lLevel, 0) << "the cut texts stay in their own fields";
}

TEST_F(CChaRecordSetTest, RowsMayEndUpToFifteenColumnsEarly)
{
    // With 111 columns the last one is 110, which is tail entry 13 (97 + 13); the entries after it
    // have no cell and read 0.
    const CChaRecord* cha = LoadRows(ChaRow(1, FullCells(), 111), 1);
    ASSERT_TRUE(m_loaded);
    ASSERT_NE(cha, nullptr);
    EXPECT_EQ(cha->lTail[13], 110);
    for (int i = 14; i < CChaRecord::kTailCount; ++i)
        EXPECT_EQ(cha->lTail[i], 0);

    // The limit lies between these two rows: 123 - 15 = 108 columns still load, while 107 make the
    // whole load return false and log the refused row.
    EXPECT_NE(LoadRows(ChaRow(1, {}, 108), 1), nullptr);
    EXPECT_TRUE(m_loaded);
    LoadRows(ChaRow(1, {}, 107), 1);
    EXPECT_FALSE(m_loaded);
    EXPECT_NE(ReadLog("error").find("ID [1]: the reader takes column 122, the row has 107; row refused"),
              std::string::npos);
}

TEST_F(CChaRecordSetTest, ModelAndPortraitFileNames)
{
    const CChaRecord* cha = LoadRows(ChaRow(1, {{2, "wolf"}, {3, "4"}, {5, "12"}, {6, "3"}}), 1);
    ASSERT_NE(cha, nullptr);
    EXPECT_EQ(cha->chType, CChaRecord::kModelSkeleton);
    EXPECT_EQ(cha->GetBoneFile(), "0012.lab");
    // The name is bone * 1000000 + part set * 10000 + part, padded with zeros to ten digits:
    // 12000000 + 30000 + 2 gives 0012030002.
    EXPECT_EQ(cha->GetSkeletonPartFile(2), "0012030002.lgo");
    EXPECT_EQ(cha->GetPhotoFile(), "texture/photo/wolf.bmp");

    // The largest 16-bit ids give 32767000000 + 327670000 + 4 = 33094670004, which does not fit in
    // 32 bits, so the sum has to be worked out in a wider type.
    const CChaRecord* big = LoadRows(ChaRow(1, {{5, "32767"}, {6, "32767"}}), 1);
    EXPECT_EQ(big->GetSkeletonPartFile(4), "33094670004.lgo") << "no overflow past ten digits";
}

TEST_F(CChaRecordSetTest, BinaryFormIsTheRecordsMemoryImageAndRefreshesTheFlag)
{
    // The rows are given as 9, 1, 2 on purpose, since the file must hold its records in ascending
    // id order.
    ASSERT_NE(LoadRows(ChaRow(9, FullCells()) + ChaRow(1, {{39, "0,0,5"}}) + ChaRow(2, {}), 9), nullptr);
    const std::string written = ReadFile("cha.bin");
    ASSERT_EQ(written.size(), 4 + 3 * sizeof(CChaRecord));
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
            << "the image is written beside the table and renamed over it: " << entry.path();
    // Rebuilds the expected file from the four head bytes and the reloaded records in id order, so
    // the comparison after the block covers the order and the absence of extra bytes as well as
    // the contents.
    std::string image = written.substr(0, 4);
    {
        CChaRecordSet fromBinary(0, 100, 128);
        ASSERT_TRUE(fromBinary.LoadRawDataInfo("cha", true));
        for (const int id : {1, 2, 9}) {
            SCOPED_TRACE(id);
            const CChaRecord* binary = fromBinary.GetRecord(id);
            ASSERT_NE(binary, nullptr);
            EXPECT_EQ(std::memcmp(m_set->GetRecord(id), binary, sizeof(CChaRecord)), 0);
            image.append(reinterpret_cast<const char*>(binary), sizeof(CChaRecord));
        }
    }
    EXPECT_EQ(image, written);

    // The flag of record 1 (the first image) is cleared in the file; the read
    // works it out again.
    std::string changed = written;
    // Byte position of bAnyCol39 inside a record. It has to be adjusted when the record layout
    // changes, or the test would clear some other field.
    constexpr size_t kFlagOffset = 924;
    changed[4 + kFlagOffset] = 0;
    WriteFile("cha.bin", changed);
    CChaRecordSet fromBinary(0, 100, 128);
    ASSERT_TRUE(fromBinary.LoadRawDataInfo("cha", true));
    EXPECT_TRUE(GetChaRecordInfo(1)->bAnyCol39);
}

TEST_F(CChaRecordSetTest, HostileBinaryImagesLeaveSafeRecords)
{
    ASSERT_NE(LoadRows(ChaRow(9, FullCells()), 9), nullptr);
    // With the fixture's set gone, the lookups below cannot be answered from the undamaged
    // records.
    m_set.reset();
    const std::string valid = ReadFile("cha.bin");
    testsupport::ForEachFlip(valid, [](std::string_view flipped) {
        WriteFile("flip.bin", std::string(flipped));
        CChaRecordSet set(0, 10, 128);
        ASSERT_TRUE(set.LoadRawDataInfo("flip", true));
        // A flip can hit the id itself, so record 9 may be missing and is checked only when found.
        // The load must still succeed for each flipped image, so bad field values have to be put
        // right while reading.
        if (const CChaRecord* cha = GetChaRecordInfo(9)) {
            // strlen below the field size means the text ends inside its own array, even when the
            // flip hit its terminating zero.
            EXPECT_LT(std::strlen(cha->szName), sizeof(cha->szName));
            EXPECT_LT(std::strlen(cha->szCol89), sizeof(cha->szCol89));
            EXPECT_FALSE(cha->GetPhotoFile().empty());
            EXPECT_GE(cha->sBindEffectNum, 0);
            EXPECT_LE(cha->sBindEffectNum, CChaRecord::kBindEffectCount);
            // Four flags of 0 or 1 add up to 4 at most; a raw byte such as 255 kept in one of them
            // could push the sum beyond that.
            EXPECT_LE(cha->bCol40 + cha->bCol41 + cha->bCol58 + cha->bAnyCol39, 4);
        }
    }, kBinaryHeadSize);
}
