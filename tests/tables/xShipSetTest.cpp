/*
 * Checks the ship and ship part tables from text row to assembled ship. ShipRow and PartRow build
 * the rows, a test writes them to its working folder and loads them into a set, and GetShipInfo or
 * GetShipPartInfo then finds the records by id. AssembleShipLook joins both tables, so its tests
 * load both through LoadFleet first. Other tests cover short rows, overlong lists and binary files
 * with counts out of range.
 */
#include "BinaryRoundTrip.h"
#include "TableTestDir.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "tables/xShipSet.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A ship row of 28 columns with the given hull part and list cells.
std::string ShipRow(int id, int hull, const char* list1, const char* jobs, const char* value4 = "40")
{
    // The jobs cell is column 11 and value4 is column 12, so the plain numbers 5 to 17 after them
    // fill columns 13 to 25.
    return std::to_string(id) + "\tShip" + std::to_string(id) + "\t2\t3\t0\t" + std::to_string(hull) + "\t" + list1 +
           "\t7\t8\t9\t25\t" + jobs + "\t" + value4 + "\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\tdesc\t18\n";
}

// A ship part row of 24 columns with the given model and sub-parts.
std::string PartRow(int id, int model, const char* subParts = "0\t0\t0\t0")
{
    // subParts must hold exactly four TAB-separated cells, columns 3 to 6; another count would
    // shift the rest of the row. From column 8 to 21 each cell holds its own column number.
    return std::to_string(id) + "\tPart" + std::to_string(id) + "\t" + std::to_string(model) + "\t" + subParts +
           "\t70000\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\t18\t19\t20\t21\tpart desc\t23\n";
}

class xShipSetTest : public TableTestDir {
protected:
    void SetUp() override
    {
        TableTestDir::SetUp();
        // The working folder is the test's own, so the path to the real string table starts at the
        // source folder. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(g_StringSet.Load("none.bin", (fs::path(GIX_SOURCE_DIR) / "gamedata/scripts/table/StringSet.txt").c_str()));
    }

    // Ship 1 sails on hull 1; the engine part 3 carries the sub-parts 4 and 99 (absent).
    void LoadFleet()
    {
        // Ship 2 names hull 50, which has no part row, for the missing hull case.
        WriteFile("ship.txt", ShipRow(1, 1, "0", "1") + ShipRow(2, 50, "0", "1"));
        WriteFile("part.txt", PartRow(1, 1001) + PartRow(2, 2001) + PartRow(3, 3001, "4\t99\t0\t4") + PartRow(4, 4001));
        ASSERT_TRUE(m_ships.LoadRawDataInfo("ship", false));
        ASSERT_TRUE(m_parts.LoadRawDataInfo("part", false));
    }

    // As members of the derived fixture, both sets are built after the base's working folder is in
    // place and destroyed before it goes.
    xShipSet m_ships{0, 120};
    xShipPartSet m_parts{0, 500};
};

} // namespace

TEST_F(xShipSetTest, ShipRowFillsEveryFieldInItsPlace)
{
    WriteFile("ship.txt", ShipRow(3, 9, "1,2", "1,2,-1", "-40000"));
    ASSERT_TRUE(m_ships.LoadRawDataInfo("ship", false));
    const xShipInfo* ship = GetShipInfo(3);
    ASSERT_NE(ship, nullptr);
    EXPECT_STREQ(ship->szName, "Ship3");
    EXPECT_EQ(ship->sColumn2, 2);
    EXPECT_EQ(ship->sColumn3, 3);
    EXPECT_EQ(ship->chAssembled, 1) << "whatever column 4 holds";
    EXPECT_EQ(ship->sBodyPart, 9);
    EXPECT_EQ(ship->sList1Num, 2);
    EXPECT_EQ(ship->sList1[1], 2);
    EXPECT_EQ(ship->sList2Num, 1);
    EXPECT_EQ(ship->sList2[0], 7);
    EXPECT_EQ(ship->sList4[0], 9);
    EXPECT_EQ(ship->sLvLimit, 25);
    // -40000 does not fit 16 bits and wraps to -40000 + 65536 = 25536.
    EXPECT_EQ(ship->sColumns12To25[0], static_cast<int16_t>(-40000)) << "numbers are cut to 16 bits";
    // Index 13 is column 12 + 13 = 25, the last number before the description.
    EXPECT_EQ(ship->sColumns12To25[13], 17);
    EXPECT_STREQ(ship->szDesc, "desc");
    EXPECT_EQ(ship->sColumn27, 18);
    ExpectBinaryFormReloadsTheSame<xShipSet>("ship", 0, 120);
}

TEST_F(xShipSetTest, ListCellsKeepAtMostSixteenValuesAndClearTheRest)
{
    // A -1 counts as a value and does not end the list: "1,2,-1" gives 3. Of the twenty numbers in
    // the second case the first sixteen stay.
    const struct {
        const char* cell;
        int count;
        int16_t values[4];
    } kCases[] = {
        {"1,2,-1", 3, {1, 2, -1, 0}},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", 16, {1, 2, 3, 4}},
        {"-1", 1, {-1, 0, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.cell);
        WriteFile("ship.txt", ShipRow(1, 1, "0", c.cell));
        xShipSet set(0, 120);
        ASSERT_TRUE(set.LoadRawDataInfo("ship", false));
        // m_ships loads nothing in this test, so the lookup has to reach the set made in this
        // round.
        const xShipInfo* ship = GetShipInfo(1);
        EXPECT_EQ(ship->sJobNum, c.count);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ship->sJob[i], c.values[i]) << i;
        // The last slot holds 16 only when the list is full; a shorter list leaves it 0.
        EXPECT_EQ(ship->sJob[15], c.count == 16 ? 16 : 0);
    }
}

TEST_F(xShipSetTest, ShortRowsAreRefused)
{
    // 13 ship columns and 9 part columns are the least the readers accept.
    WriteFile("ship.txt", "1\tSloop\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\n");
    // Each short file has one cell fewer than its accepted twin: 12 against 13 for ships, 8
    // against 9 for parts.
    WriteFile("short.txt", "1\tSloop\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\n");
    WriteFile("part.txt", "1\tHull\t1001\t1\t2\t3\t4\t5\t6\n");
    WriteFile("shortpart.txt", "1\tHull\t1001\t1\t2\t3\t4\t5\n");
    EXPECT_TRUE(m_ships.LoadRawDataInfo("ship", false));
    EXPECT_EQ(GetShipInfo(1)->sJobNum, 1);
    EXPECT_TRUE(m_parts.LoadRawDataInfo("part", false));
    EXPECT_EQ(GetShipPartInfo(1)->nColumn7, 5);
    xShipSet shortShips(0, 120);
    EXPECT_FALSE(shortShips.LoadRawDataInfo("short", false));
    xShipPartSet shortParts(0, 500);
    EXPECT_FALSE(shortParts.LoadRawDataInfo("shortpart", false));
    // The message names column 27, the last one the reader takes, and not the least width of 13.
    EXPECT_NE(ReadLog("error").find("short.txt ID [1]: the reader takes column 27, the row has 12; row refused"), std::string::npos);
}

TEST_F(xShipSetTest, PartRowFillsEveryFieldInItsPlace)
{
    WriteFile("part.txt", PartRow(7, 1234, "1\t2\t-3\t4"));
    ASSERT_TRUE(m_parts.LoadRawDataInfo("part", false));
    const xShipPartInfo* part = GetShipPartInfo(7);
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part->szName, "Part7");
    EXPECT_EQ(part->nModel, 1234);
    EXPECT_EQ(part->sSubPart[2], -3);
    // 70000 is beyond 16 bits, so this field must be wider than the ship's numbers, which are cut.
    EXPECT_EQ(part->nColumn7, 70000);
    EXPECT_EQ(part->sColumns8To21[0], 8);
    EXPECT_EQ(part->sColumns8To21[13], 21);
    EXPECT_STREQ(part->szDesc, "part desc");
    EXPECT_EQ(part->sColumn23, 23);
    ExpectBinaryFormReloadsTheSame<xShipPartSet>("part", 0, 500);
}

TEST_F(xShipSetTest, AssemblesAShipFromItsParts)
{
    LoadFleet();
    int32_t models[kShipLookSlots];
    ASSERT_EQ(AssembleShipLook(1, 2, 3, models), GetShipInfo(1));
    // Slots 0 to 2 are hull, header and engine. Slots 4 to 7 follow the engine's sub-parts 4, 99,
    // 0 and 4, so part 4 shows twice, while 99 and 0 leave 0.
    const int32_t kExpected[kShipLookSlots] = {1001, 2001, 3001, 0, 4001, 0, 0, 4001};
    for (int i = 0; i < kShipLookSlots; ++i)
        EXPECT_EQ(models[i], kExpected[i]) << "slot " << i << "; an absent sub-part gives 0";
    // An absent sub-part is not an error: the ship is still assembled and nothing is logged.
    EXPECT_EQ(ReadLog("boat_error"), "");

    // The text reader sets this flag to 1 whatever the cell holds, so the test clears it by hand.
    // Parts 77 and 78 do not exist, yet the call succeeds because only the hull counts now.
    GetShipInfo(1)->chAssembled = 0;
    ASSERT_EQ(AssembleShipLook(1, 77, 78, models), GetShipInfo(1));
    EXPECT_EQ(models[0], 1001);
    EXPECT_EQ(models[1], 0) << "an unassembled ship is its hull alone";
}

TEST_F(xShipSetTest, EachMissingPieceLogsItsMessageText)
{
    LoadFleet();
    // Each case lacks one piece, in the order ship, hull, header, engine, with text ids 20 to 23.
    // The second lacks hull 50, which ship 2 names.
    const struct {
        int ship, header, engine;
        int textId;
        int missing;
    } kCases[] = {
        {5, 2, 3, 20, 5},
        {2, 2, 3, 21, 50},
        {1, 60, 3, 22, 60},
        {1, 2, 70, 23, 70},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.textId);
        // An empty text would be found in any log, so the search below would prove nothing.
        ASSERT_STRNE(g_StringSet.GetString(c.textId), "");
        const std::string text = FormatMessageText(g_StringSet.GetString(c.textId), c.missing);
        int32_t models[kShipLookSlots];
        EXPECT_EQ(AssembleShipLook(c.ship, c.header, c.engine, models), nullptr);
        EXPECT_NE(ReadLog("boat_error").find(text), std::string::npos);
    }
}

TEST_F(xShipSetTest, HostileBinaryCountsStayWithinTheLists)
{
    WriteFile("ship.txt", ShipRow(1, 1, "1,2", "1,2,-1"));
    ASSERT_TRUE(m_ships.LoadRawDataInfo("ship", false));
    // Loading the text form has also written ship.bin, which serves as the valid image to damage.
    std::string bytes = ReadFile("ship.bin");
    // One count lies below zero and one above the sixteen places of a list.
    const int16_t hostile[] = {-5, 400};
    for (const int16_t count : hostile) {
        // The offsets of sList2Num and sJobNum, behind the file's 4-byte head.
        for (const size_t at : {308u, 448u})
            std::memcpy(bytes.data() + 4 + at, &count, sizeof(count));
        // Both rounds write to the same two places in bytes, so the second count replaces the
        // first and the rest stays valid.
        WriteFile("bad.bin", bytes);
        xShipSet set(0, 120);
        // The file is still expected to load: a count out of range must be brought within the
        // list, not refuse the table.
        ASSERT_TRUE(set.LoadRawDataInfo("bad", true));
        EXPECT_GE(GetShipInfo(1)->sJobNum, 0);
        EXPECT_LE(GetShipInfo(1)->sJobNum, xShipInfo::kListSize);
        EXPECT_LE(GetShipInfo(1)->sList2Num, xShipInfo::kListSize);
    }
}
