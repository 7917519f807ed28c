/*
 * Drives the global path finder over small maps drawn as text and checks the points, step
 * directions, length and log lines it leaves. Load turns the text into a map file, opens a scene
 * on it and sets the show centre; Find then asks for a path between two cells, and CellOf and Last
 * turn the resulting points back into cells. Load has to come before Find, and the finder is
 * shared by the tests, so its results are those of the latest call.
 */
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"

#include "app/CGameApp.h"
#include "base/StringSet.h"
#include "engine/VLMapFile.h"
#include "net/NetIF.h"
#include "scene/CPathFinder.h"
#include "support/GateLink.h"
#include "support/SavedValue.h"
#include "support/SourceTree.h"
#include "tools/gate/Gate.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Text maps: one character a 50 cm walk cell, '#' blocked, 's' makes the
// whole tile of the cell sea (region attribute 0), anything else free land.
// Cells the text leaves out are blocked. Sizes are in tiles, multiples of 8.
using TextMap = std::vector<std::string>;

// A tile is two cells, or 100 cm, wide, so a map of 64 tiles has 128 cells a side.
constexpr int kCellCm = 50;

class CPathFinderTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str());
    }
    void TearDown() override
    {
        m_scene.reset();
        SceneTestDir::TearDown();
    }

    // The scene on the text map, its show centre on the cell and the show
    // width 65 (node limit 16384).
    void Load(const TextMap& rows, int tiles, int centreCellX, int centreCellY)
    {
        Vexlor::VLMapData map;
        map.width = map.height = static_cast<uint32_t>(tiles);
        Vexlor::VLTileData land;
        land.regions = Vexlor::VLTile::kLandRegion;
        // The four cells of a tile start blocked, one bit each, and the loop below clears the bits
        // of free cells.
        land.blocks = 0x0f;
        map.tiles.assign(static_cast<size_t>(tiles * tiles), land);
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
                // Cell (70, 61) on a map of 64 tiles falls in tile (35, 30), index 30 * 64 + 35 =
                // 1955, and its bit is 1 << (0 + 2 * 1) = 4.
                Vexlor::VLTileData& tile = map.tiles[static_cast<size_t>((y / 2) * tiles + x / 2)];
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                const int bit = 1 << (x % 2 + 2 * (y % 2));
                // An 's' passes here too, so a sea cell is free in the block grid and differs from
                // land only by its region.
                if (c != '#')
                    tile.blocks = static_cast<uint8_t>(tile.blocks & ~bit);
                if (c == 's')
                    tile.regions = 0;
            }
        }
        std::filesystem::create_directories("map");
        ASSERT_TRUE(Vexlor::WriteMapFile("map/paths.map", map));
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("paths", 1, 0, 0, 0));
        Vexlor::VLMap* terrain = m_scene->GetTerrain();
        ASSERT_NE(terrain, nullptr);
        terrain->SetShowSize(65, 65);
        // The show centre is given in tiles, so the cell is halved: cell 65 gives 32.5.
        terrain->SetShowCenter(static_cast<float>(centreCellX) / 2.0f, static_cast<float>(centreCellY) / 2.0f);
    }

    // Cell centres in centimetres, as callers pass them.
    bool Find(int fromCellX, int fromCellY, int toCellX, int toCellY, uint8_t* straight = nullptr)
    {
        return g_PathFinder.FindPath(m_scene.get(), nullptr, Cm(fromCellX), Cm(fromCellY), Cm(toCellX),
                                     Cm(toCellY), straight);
    }
    static int Cm(int cell) { return cell * kCellCm + 25; }
    // The point's cell in the map.
    static std::pair<int, int> CellOf(int i)
    {
        const D3DXVECTOR3& p = g_PathFinder.GetPathPoint(i);
        return {static_cast<int>(p.x * 2.0f), static_cast<int>(p.y * 2.0f)};
    }
    // Needs a path with at least one point: after a failed call the count can be 0, and the index
    // would be -1.
    static std::pair<int, int> Last() { return CellOf(g_PathFinder.GetPathCount() - 1); }

    // A 128 x 128 cell map, all blocked but for the cells set free.
    static TextMap Blocked() { return TextMap(128, std::string(128, '#')); }
    static TextMap Open()
    {
        TextMap rows(128, std::string(128, '.'));
        return rows;
    }

    std::unique_ptr<CGameScene> m_scene;
};

} // namespace

TEST_F(CPathFinderTest, SameCellFailsAndAClearLineGivesTheExactStartAndTheTargetCellCentre)
{
    Load(Open(), 64, 64, 64);
    EXPECT_FALSE(g_PathFinder.FindPath(m_scene.get(), nullptr, 3210, 3210, 3240, 3240, nullptr));
    EXPECT_EQ(g_PathFinder.GetPathCount(), 0);

    ASSERT_TRUE(g_PathFinder.FindPath(m_scene.get(), nullptr, 3210, 3220, 3610, 3420, nullptr));
    ASSERT_EQ(g_PathFinder.GetPathCount(), 2);
    EXPECT_FLOAT_EQ(g_PathFinder.GetPathPoint(0).x, 32.1f);
    EXPECT_FLOAT_EQ(g_PathFinder.GetPathPoint(0).y, 32.2f);
    EXPECT_NE(ReadLogText("path_find").find("Self[3210, 3220], Target[3610, 3420], ChaPos[0, 0]"), std::string::npos);
    // The target 3610, 3420 lies in cell (72, 68), whose centre is 3625, 3425. From 3225, 3225
    // that is 400 cm by 200 cm, and the root of 200000 is 447.2, which gives the length 447.
    ASSERT_TRUE(g_PathFinder.FindPath(m_scene.get(), nullptr, 3225, 3225, 3610, 3420, nullptr));
    ASSERT_EQ(g_PathFinder.GetPathCount(), 2);
    EXPECT_FLOAT_EQ(g_PathFinder.GetPathPoint(1).x, 36.25f) << "centre of cell 72";
    EXPECT_FLOAT_EQ(g_PathFinder.GetPathPoint(1).y, 34.25f);
    EXPECT_FLOAT_EQ(g_PathFinder.GetPathPoint(1).z, 0.5f);
    EXPECT_EQ(g_PathFinder.GetLength(), 447) << "(3225, 3225) to (3625, 3425)";
    EXPECT_EQ(g_PathFinder.GetDirectionCount(), 0) << "no grid search";
}

TEST_F(CPathFinderTest, ABlockedTargetMovesAlongTheLineTowardTheStart)
{
    TextMap rows = Open();
    // The wall covers columns 70 to 75, so a target in column 74 steps back over 73, 72, 71 and 70
    // before it finds 69 free.
    for (int y = 60; y < 70; ++y)
        rows[static_cast<size_t>(y)].replace(70, 6, "######");
    Load(rows, 64, 64, 64);
    ASSERT_TRUE(Find(64, 64, 74, 64));
    ASSERT_EQ(g_PathFinder.GetPathCount(), 2);
    EXPECT_EQ(Last(), std::make_pair(69, 64)) << "the first free cell before the wall";

    rows = Blocked();
    rows[64].replace(64, 1, ".");
    Load(rows, 64, 64, 64);
    EXPECT_FALSE(Find(64, 64, 70, 64)) << "no free cell between: the target reaches the centre";
}

TEST_F(CPathFinderTest, StartOrTargetMoreThanFiftyTilesFromTheShowCentreFail)
{
    Load(Open(), 64, 64, 64);
    // With the centre at tile (10, 32), 6000 cm is tile 60, 50 tiles away, while 1000 cm lies on
    // the centre. Swapping the ends makes the start check fail in place of the target check.
    m_scene->GetTerrain()->SetShowCenter(10.0f, 32.0f);
    EXPECT_FALSE(g_PathFinder.FindPath(m_scene.get(), nullptr, 1000, 3200, 6000, 3200, nullptr));
    EXPECT_NE(ReadLogText("path_find").find("input coordinate target is not in range, Self[1000, 3200], "
                                            "Target[6000, 3200]"),
              std::string::npos);
    EXPECT_FALSE(g_PathFinder.FindPath(m_scene.get(), nullptr, 6000, 3200, 1000, 3200, nullptr));
    EXPECT_NE(ReadLogText("path_find").find("input coordinate start is not in range"), std::string::npos);
    // In integer division -5 / 50 is 0, so the cell alone would not show the negative input; it is
    // refused with a message of its own.
    EXPECT_FALSE(g_PathFinder.FindPath(m_scene.get(), nullptr, -5, 3200, 1000, 3200, nullptr));
    EXPECT_NE(ReadLogText("path_find").find("input coordinate less than 0"), std::string::npos);
    EXPECT_EQ(g_PathFinder.GetPathCount(), 0);
}

// The start (64, 64) walks left along row 64 to column 2, turns through
// cell (1, 65) and walks right along row 66: 62 + target column steps.
TEST_F(CPathFinderTest, APathOf127StepsPassesAnd128StepsIsOvermax)
{
    const struct {
        int targetX;
        bool found;
    } kCases[] = {{65, true}, {66, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.targetX);
        TextMap rows = Blocked();
        rows[64].replace(2, 63, std::string(63, '.'));
        rows[65][1] = '.';
        rows[66].replace(2, 65, std::string(65, '.'));
        Load(rows, 64, 64, 64);
        EXPECT_EQ(Find(64, 64, c.targetX, 66), c.found);
        const bool overmax = ReadLogText("debug").find("Path Searth Step = 128 Overmax \n") != std::string::npos;
        EXPECT_EQ(overmax, !c.found);
        if (c.found) {
            EXPECT_EQ(g_PathFinder.GetDirectionCount(), 127);
            // Steps in the same direction share a point, so 127 steps shrink to the places where
            // the direction changes plus both ends.
            ASSERT_EQ(g_PathFinder.GetPathCount(), 5) << "start, row 64's end, the turn cell, row 66, target";
            EXPECT_EQ(CellOf(1), std::make_pair(2, 64));
            EXPECT_EQ(CellOf(2), std::make_pair(1, 65));
            EXPECT_EQ(CellOf(3), std::make_pair(2, 66));
            EXPECT_EQ(Last(), std::make_pair(65, 66));
        }
    }
}

TEST_F(CPathFinderTest, NoPathWalksStraightToTheFirstObstacleAndLaterCallsGoStraight)
{
    // A closed hollow box over columns 80 to 91 and rows 40 to 89. The target in column 85 is free
    // itself, so it is not moved back, but no path can enter the box.
    TextMap rows = Open();
    for (int y = 40; y < 90; ++y)
        rows[static_cast<size_t>(y)].replace(80, 12, y == 40 || y == 89 ? "############" : "#..........#");
    rows[0] = rows[127] = std::string(128, '#');
    Load(rows, 64, 64, 64);
    uint8_t straight = 0;
    ASSERT_TRUE(Find(64, 64, 85, 64, &straight));
    EXPECT_EQ(straight, 1);
    EXPECT_NE(ReadLogText("debug").find("Path Not Found!\n"), std::string::npos);
    ASSERT_EQ(g_PathFinder.GetPathCount(), 2);
    EXPECT_EQ(Last(), std::make_pair(79, 64));

    // The failed search carries over to this call: another target in the box goes straight to the
    // wall without a new search.
    ASSERT_TRUE(Find(64, 64, 85, 70, &straight));
    EXPECT_EQ(Last().first, 79);
    const std::string debug = ReadLogText("debug");
    EXPECT_EQ(debug.find("Path Not Found!"), debug.rfind("Path Not Found!")) << "no second search";
}

TEST_F(CPathFinderTest, CellsBeyondTheTopAndLeftEdgesAreBlockedAndTheWindowKeepsItsPlace)
{
    // A wall across row 3 with its gap at column 6; the map's first cells
    // are the window's cells 62.. of each axis.
    TextMap rows(32, std::string(32, '.'));
    // From column 1 the way round the wall's left end, over column -1, would be shorter than the
    // one through the gap. Cells outside the map have to count as blocked, or the path would leave
    // it.
    rows[3] = "######..########################";
    Load(rows, 16, 2, 2);
    ASSERT_TRUE(Find(1, 1, 1, 6));
    ASSERT_GT(g_PathFinder.GetPathCount(), 2);
    for (int i = 1; i < g_PathFinder.GetPathCount(); ++i) {
        EXPECT_GE(CellOf(i).first, 0);
        EXPECT_GE(CellOf(i).second, 0);
    }
    EXPECT_EQ(Last(), std::make_pair(1, 6));
}

TEST_F(CPathFinderTest, OfflineOnlyTheGridBlocksOnlineTheTileRegionsToo)
{
    TextMap rows = Open();
    for (int y = 50; y < 80; ++y)
        rows[static_cast<size_t>(y)].replace(68, 2, "ss");
    Load(rows, 64, 64, 64);
    ASSERT_TRUE(Find(64, 64, 74, 64));
    EXPECT_EQ(g_PathFinder.GetPathCount(), 2) << "offline the sea strip is no obstacle";

    gixgate::Gate gate{testsupport::SampleGateOptions()};
    NetIF net;
    ASSERT_TRUE(net.GetConnection().Connect("127.0.0.1", gate.Port(), 5000));
    // The link is up only once IsConnected says so, which takes pumping after Connect. Find passes
    // nothing about it: the finder looks up the online state itself.
    ASSERT_TRUE(testsupport::PumpLinkUntil(net, [&] { return net.IsConnected(); }));
    ASSERT_TRUE(Find(64, 64, 74, 64));
    EXPECT_GT(g_PathFinder.GetPathCount(), 2) << "online a land walker goes round the sea";
    for (int i = 0; i < g_PathFinder.GetPathCount(); ++i)
        EXPECT_FALSE(CellOf(i).first >= 68 && CellOf(i).first < 70 && CellOf(i).second >= 50 &&
                     CellOf(i).second < 80);
}

// Down a forced zig-zag (codes 3, 5), across the bottom (3, 2, 1, 0) and up
// another (1, 7): 127 steps that all turn.
TEST_F(CPathFinderTest, AZigZagOf127TurnsFitsThePointList)
{
    std::vector<uint8_t> codes;
    for (int i = 0; i < 30; ++i)
        codes.insert(codes.end(), {3, 5});
    codes.insert(codes.end(), {3, 2, 1, 0});
    // After code 0 comes 1, then 7 and 1 take turns. These 63 steps climb in columns 67 and 68 to
    // (68, 60); column 66 is free only in the bottom row 125, so no short cut joins the two legs.
    while (codes.size() < 127)
        codes.push_back(codes.back() == 1 ? 7 : 1);
    // Code 0 is up and the codes go clockwise in steps of 45 degrees; y grows downwards.
    static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    TextMap rows = Blocked();
    int x = 64;
    int y = 64;
    rows[64][64] = '.';
    for (uint8_t code : codes) {
        x += kDx[code];
        y += kDy[code];
        rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '.';
    }
    Load(rows, 64, 64, 64);
    ASSERT_TRUE(Find(64, 64, x, y));
    ASSERT_EQ(g_PathFinder.GetDirectionCount(), 127);
    EXPECT_EQ(std::vector<uint8_t>(g_PathFinder.GetDirections(), g_PathFinder.GetDirections() + 127), codes);
    EXPECT_EQ(g_PathFinder.GetPathCount(), 128) << "129 built, the exact start replaces the first";
    EXPECT_EQ(Last(), std::make_pair(x, y));
    EXPECT_EQ(ReadLogText("msg").find("repeat"), std::string::npos);
}

TEST_F(CPathFinderTest, ATargetBeyondTheWindowMovesBackToItsLastCellInside)
{
    TextMap rows(192, std::string(192, '.'));
    // The centre, tile 57, sits midway between the ends at tiles 32 and 82, so both pass the range
    // check and only the window limits the target.
    Load(rows, 96, 114, 64);
    ASSERT_TRUE(Find(64, 64, 164, 64));
    EXPECT_EQ(Last(), std::make_pair(127, 64)) << "window column 127";
    m_scene->GetTerrain()->SetShowCenter(25.0f, 37.0f);
    // The window begins 64 cells before the start cell, here at column 100 - 64 = 36. The line
    // moves half a row per column, so the target stops in row 100 - 32 = 68.
    ASSERT_TRUE(Find(100, 100, 0, 50));
    EXPECT_EQ(Last(), std::make_pair(36, 68)) << "64 cells left, half as many up";
}

// The window's right column must not step onto the next row's left column:
// the only way to the target would wrap.
TEST_F(CPathFinderTest, TheSearchNeverWrapsFromTheRightColumnToTheNextRow)
{
    TextMap rows = Open();
    rows[0] = rows[127] = std::string(128, '#');
    // Column 10 and the blocked rows 0 and 127 cut the target off. Numbered row by row, column 127
    // of row 64 is 64 * 128 + 127 = 8319, and 8320 is column 0 of row 65, behind the wall, so a
    // search that ignored the edge would find a way.
    for (int y = 1; y < 127; ++y)
        rows[static_cast<size_t>(y)][10] = '#';
    Load(rows, 64, 64, 64);
    uint8_t straight = 0;
    ASSERT_TRUE(Find(64, 64, 2, 64, &straight));
    EXPECT_EQ(straight, 1) << "no path: straight up to the wall";
    EXPECT_EQ(Last(), std::make_pair(11, 64));
}

TEST_F(CPathFinderTest, RenderPathDrawsTheMarkerBoxOnTheGroundAtEveryPoint)
{
    Load(Open(), 64, 64, 64);
    Vexlor::VLMap* map = m_scene->GetTerrain();
    g_PathFinder.FindPath(m_scene.get(), nullptr, 3200, 3200, 3200, 3200, nullptr);
    EXPECT_EQ(g_PathFinder.RenderPath(map), 0);
    ASSERT_TRUE(Find(64, 64, 70, 70));
    EXPECT_EQ(g_PathFinder.RenderPath(map), 2);
    // RenderPath writes the ground height into the points; after FindPath alone z is 0.5.
    EXPECT_FLOAT_EQ(g_PathFinder.GetPathPoint(1).z, 0.0f) << "the ground height, never below 0";
}
