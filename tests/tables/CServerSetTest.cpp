/*
 * Checks how server, area and map rows become records, and how servers are filed under regions.
 * The region list is a text file read while a CServerSet is constructed, so a test must write that
 * file and choose the server group before it makes the set; loading the table afterwards files
 * each server by its region name. The server group is global state, which the fixture puts back to
 * 0. Area and map tests share the fixture for its directory and logs.
 */
#include "TableTestDir.h"

#include "base/StringSet.h"

#include "tables/CAreaSet.h"
#include "tables/CMapSet.h"
#include "tables/CServerSet.h"
#include "tables/ServerGroup.h"

namespace {

class CServerSetTest : public TableTestDir {
protected:
    void TearDown() override
    {
        // Group 0 selects the default list and table, so a group chosen by one test does not reach
        // the next.
        SetServerGroup(0);
        TableTestDir::TearDown();
    }
};

std::string ServerRow(int id, const char* name, const char* region, const char* addresses)
{
    // The addresses argument must itself hold five tab-separated cells, which makes a row of eight
    // columns.
    return std::to_string(id) + "\t" + name + "\t" + region + "\t" + addresses + "\n";
}

} // namespace

TEST_F(CServerSetTest, AddressListEndsAtZero)
{
    // The count stops at the cell 0, but that cell is still copied: gate 2 reads "0" and gate 3
    // stays empty, so btGateNum is the limit to use. The second row has no 0 and fills all five
    // places.
    WriteFile("s.txt", ServerRow(1, "One", "East", "10.0.0.1\t10.0.0.2\t0\t10.0.0.4\t10.0.0.5") +
                           ServerRow(2, "Two", "East", "a\tb\tc\td\te"));
    CServerSet set(0, 100);
    ASSERT_TRUE(set.LoadRawDataInfo("s", false));
    const CServerInfo* one = GetServerInfo(1);
    EXPECT_EQ(one->btGateNum, 2);
    EXPECT_STREQ(one->szGateIP[1], "10.0.0.2");
    EXPECT_STREQ(one->szGateIP[2], "0");
    EXPECT_STREQ(one->szGateIP[3], "");
    EXPECT_STREQ(one->szRegion, "East");
    EXPECT_EQ(GetServerInfo(2)->btGateNum, 5);
}

TEST_F(CServerSetTest, ServersAreFiledUnderTheRegionsOfTheList)
{
    // Only the part before the comma is the region's name. Both CRLF endings must be stripped, or
    // the names and the empty line would not match.
    WriteFile("scripts/txt/server.tx", "East,eastern lands\r\nWest\r\n\r\nNorth,never read\r\n");
    CServerSet set(0, 100);
    ASSERT_EQ(set.GetRegionCnt(), 2) << "the list ends at its first empty line";
    EXPECT_STREQ(set.GetRegionName(0), "East");
    EXPECT_STREQ(set.GetRegionName(1), "West");
    EXPECT_EQ(set.GetRegionName(-1), nullptr);
    EXPECT_EQ(set.GetRegionName(2), nullptr);

    // Servers are indexed within a region by row order, not by ID: IDs 3 and 7 become East 0 and
    // 1. South is not in the list, so Lost adds to neither region.
    WriteFile("s.txt", ServerRow(3, "Alpha", "East", "1.1.1.1\t0\t0\t0\t0") +
                           ServerRow(5, "Beta", "West", "1.1.1.2\t0\t0\t0\t0") +
                           ServerRow(7, "Gamma", "East", "1.1.1.3\t0\t0\t0\t0") +
                           ServerRow(8, "Lost", "South", "1.1.1.4\t0\t0\t0\t0"));
    ASSERT_TRUE(set.LoadRawDataInfo("s", false));
    ASSERT_EQ(set.GetRegionServerCnt(0), 2);
    EXPECT_STREQ(set.GetRegionServerName(0, 0), "Alpha");
    EXPECT_STREQ(set.GetRegionServerName(0, 1), "Gamma");
    EXPECT_EQ(set.GetRegionServerName(0, 2), nullptr);
    EXPECT_EQ(set.GetRegionServerCnt(1), 1);
    EXPECT_EQ(set.GetRegionServerCnt(20), 0);
    EXPECT_EQ(set.GetRegionServerName(-1, 0), nullptr);
    EXPECT_EQ(set.GetRegionServerName(25, 0), nullptr);

    CServerSet reloaded(0, 100);
    ASSERT_TRUE(reloaded.LoadRawDataInfo("s", true));
    EXPECT_EQ(reloaded.GetRegionServerCnt(0), 2) << "the binary form files its servers as well";
}

TEST_F(CServerSetTest, RegionStopsListingAtTwentyServers)
{
    WriteFile("scripts/txt/server.tx", "Busy,many servers\n");
    std::string rows;
    // IDs 0 to 19 fill the region; 20 and 21 find it full.
    for (int id = 0; id < 22; ++id)
        rows += ServerRow(id, ("S" + std::to_string(id)).c_str(), "Busy", "1.1.1.1\t0\t0\t0\t0");
    WriteFile("s.txt", rows);
    CServerSet set(0, 100);
    ASSERT_TRUE(set.LoadRawDataInfo("s", false));
    EXPECT_EQ(set.GetRegionServerCnt(0), CServerSet::kMaxRegionServers);
    EXPECT_STREQ(set.GetRegionServerName(0, 19), "S19");
    EXPECT_NE(ReadLog("error").find("region [Busy] already lists 20 servers; server 21 [S21] is left out"),
              std::string::npos);
}

TEST_F(CServerSetTest, ServerGroupPicksTheListAndTable)
{
    // Only 1001 and 1002 have files of their own; another number such as 7 falls back to the same
    // pair as 0.
    const struct {
        int group;
        const char* list;
        const char* table;
    } kCases[] = {{1001, "scripts/txt/server2.tx", "scripts/table/ServerSet2"},
                  {1002, "scripts/txt/server3.tx", "scripts/table/ServerSet3"},
                  {7, "scripts/txt/server.tx", "scripts/table/ServerSet"},
                  {0, "scripts/txt/server.tx", "scripts/table/ServerSet"}};
    WriteFile("scripts/txt/server2.tx", "Second,list\n");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.group);
        SetServerGroup(c.group);
        EXPECT_STREQ(GetServerListPath(), c.list);
        EXPECT_STREQ(GetServerTableName(), c.table);
    }
    // The group must be set before the constructor runs, as that is where the list path is used.
    SetServerGroup(1001);
    CServerSet set(0, 100);
    EXPECT_STREQ(set.GetRegionName(0), "Second");
}

TEST_F(CServerSetTest, LongServerListLineIsCutAndEndsTheList)
{
    // The name in front of the comma survives the cut, but the line after the overlong one is not
    // read as a region.
    WriteFile("scripts/txt/server.tx", "First," + std::string(300, 'x') + "\nSecond,b\n");
    CServerSet set(0, 100);
    EXPECT_EQ(set.GetRegionCnt(), 1);
    EXPECT_EQ(std::string(set.GetRegionName(0)), "First");
}

TEST_F(CServerSetTest, AreaColoursPackTheirBytesAsTheFieldSays)
{
    // The same 10,20,30 is packed in two orders: dwColor puts the first number in the lowest byte
    // with a top byte of 0, the other two put it in bits 16 to 23 under 0xFF. 300 is 0x12C and
    // leaves 0x2C; likewise 257 leaves 1 in btHudLabel.
    WriteFile("a.txt", "4\tHarbor\t10,20,30\t2\t10,20,30\t300,1,2\t0.5,1,-1\t257\n");
    CAreaSet set(0, 300);
    ASSERT_TRUE(set.LoadRawDataInfo("a", false));
    const CAreaInfo* area = GetAreaInfo(4);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->dwColor, 0x001E140Au);
    EXPECT_EQ(area->dwEnvColor, 0xFF0A141Eu);
    EXPECT_EQ(area->dwLightColor, 0xFF2C0102u) << "only the low byte of each number counts";
    EXPECT_EQ(area->nMusic, 2);
    EXPECT_FLOAT_EQ(area->fLightDir[0], 0.5f);
    EXPECT_FLOAT_EQ(area->fLightDir[2], -1.0f);
    EXPECT_EQ(area->btHudLabel, 1);
}

TEST_F(CServerSetTest, MapPositionNeedsExactlyTwoParts)
{
    // A single part leaves the position at 0, while 1,2,3 is taken as 1 and 2. The areas cell is
    // reduced to 0 or 1, so 2 gives 1. The rows have no light columns, so those fields show their
    // defaults.
    WriteFile("m.txt", "1\tharbor\tHarbor\t1\t220,180\n2\treef\tReef\t0\t5\n3\tdeep\tDeep\t2\t1,2,3\n");
    CMapSet set(0, 30);
    ASSERT_TRUE(set.LoadRawDataInfo("m", false));
    EXPECT_EQ(GetMapInfo(1)->nInitX, 220);
    EXPECT_EQ(GetMapInfo(1)->nInitY, 180);
    EXPECT_EQ(GetMapInfo(1)->btHasAreas, 1);
    EXPECT_EQ(GetMapInfo(2)->nInitX, 0);
    EXPECT_EQ(GetMapInfo(2)->btHasAreas, 0);
    EXPECT_EQ(GetMapInfo(3)->nInitY, 2) << "the split stops at two parts";
    EXPECT_EQ(GetMapInfo(3)->btHasAreas, 1);
    EXPECT_EQ(GetMapInfo(3)->btLightColor[0], 255);
    EXPECT_FLOAT_EQ(GetMapInfo(3)->fLightDir[2], -1.0f);
    EXPECT_EQ(GetMapInfoByName("reef"), GetMapInfo(2));
    EXPECT_EQ(GetMapInfoByName("Reef"), nullptr);
    EXPECT_NE(ReadLog("map").find("Read Map List [2][reef]"), std::string::npos);
}

TEST_F(CServerSetTest, RegionLogUsesTheMessageTableTextOnlyWhenItFitsTheArguments)
{
    // The percent sign sits in an argument and must come out as plain text. The second entry
    // replaces the first under the same number; its %d and %n do not fit two string arguments, so
    // it is logged unformatted.
    WriteFile("scripts/txt/server.tx", "East,100%\n");
    ASSERT_EQ(g_StringSet.ParseLine("[386]\t\"region %s / %s\\n\""), StringSet::LineKind::kEntry);
    CServerSet first(0, 100);
    ASSERT_EQ(g_StringSet.ParseLine("[386]\t\"region %d %n\""), StringSet::LineKind::kEntry);
    CServerSet second(0, 100);
    const std::string log = ReadLog("region");
    EXPECT_NE(log.find("region East / 100%"), std::string::npos);
    EXPECT_NE(log.find("region %d %n"), std::string::npos);
}

TEST_F(CServerSetTest, MapWithoutDisplayNameShowsTheMessageTableText)
{
    ASSERT_EQ(g_StringSet.ParseLine("[194]\t\"Far waters\""), StringSet::LineKind::kEntry);
    EXPECT_STREQ(CMapInfo().szDisplayName, "Far waters");
}
