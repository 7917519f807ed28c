/*
 * Writes small maps to disk, loads them and checks what VLMap answers about tiles, heights,
 * blocked cells and the shown area. The height and block tests share one map from SpikeMap(). The
 * section test hangs RecordSection on the map, moves the shown area step by step and compares the
 * reports with a fixed list; the callback is a plain function, so its records go through the
 * static Events() list and g_calledMap.
 */
#include "MapSamples.h"
#include "support/LogCapture.h"

#include "engine/VLMap.h"
#include "engine/VLTableSets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

using namespace enginetest;
using namespace Vexlor;

namespace {

// Flat land at 0 except tile (3, 3), a spike 4 metres high; tile (2, 1)
// has cells 1 and 2 blocked; tile (0, 0) is open sea.
VLMap& SpikeMap()
{
    // Both statics outlive the test that first asks for them. If writing or loading fails, loaded
    // stays false and the next caller tries again.
    static VLMap map;
    static bool loaded = false;
    if (!loaded) {
        const VLMapData data = MakeMap(8, 8, [](int x, int y) {
            if (x == 0 && y == 0)
                return VLTileData{};
            VLTileData tile = Land(x == 3 && y == 3 ? 4.0f : 0.0f);
            tile.blocks = x == 2 && y == 1 ? 0x6 : 0;
            return tile;
        });
        loaded = WriteMapFile("spike.map", data) && map.Load("spike.map", 0);
    }
    return map;
}

// Action 0 reports a section entering the shown area and 1 a section leaving it; x and y count
// sections, not tiles. The comparison operator lets EXPECT_EQ compare whole vectors, order
// included.
struct SectionEvent {
    int action;
    int x;
    int y;
    bool operator==(const SectionEvent& o) const { return std::tie(action, x, y) == std::tie(o.action, o.x, o.y); }
};

std::vector<SectionEvent>& Events()
{
    static std::vector<SectionEvent> events;
    return events;
}

// Only the address is compared: the map it points to lives no longer than the test that set it.
VLMap* g_calledMap = nullptr;

int RecordSection(int action, int sx, int sy, uint32_t value, VLMap* map)
{
    EXPECT_EQ(value, 0u);
    g_calledMap = map;
    Events().push_back(SectionEvent{action, sx, sy});
    return 1;
}

} // namespace

TEST(VLMap, LoadsTilesWithTheirTerrainColours)
{
    FILE* f = std::fopen("Terrain.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("0\tsea\tsea.bmp\t16,64,160\n1\tsand\tsand.bmp\t220,200,140\n", f);
    std::fclose(f);
    // The map is not handed this set, yet the colours expected below are its records: 220,200,140
    // is 0xdcc88c, with full alpha in front.
    VLTerrainSet terrain;
    ASSERT_TRUE(terrain.Load("Terrain"));
    VLMapData data = MakeMap(8, 16, [](int x, int y) { return y < 8 ? Land(float(x)) : VLTileData{}; });
    // Index 5 is tile (5, 0). Terrain.txt has records only for kinds 0 and 1, so 9 tests the
    // fallback colour and the log line.
    data.tiles[5].texture = 9;
    ASSERT_TRUE(WriteMapFile("colours.map", data));

    VLMap map;
    LogCapture log;
    ASSERT_TRUE(map.Load("colours.map", 1));
    EXPECT_TRUE(map.CanEdit());
    EXPECT_EQ(map.GetWidth(), 8);
    EXPECT_EQ(map.GetHeight(), 16);
    EXPECT_EQ(map.GetSectionCntX(), 1);
    EXPECT_EQ(map.GetSectionCntY(), 2);
    ASSERT_NE(map.GetTile(3, 2), nullptr);
    EXPECT_EQ(map.GetTile(3, 2)->getHeight(), 3.0f);
    EXPECT_TRUE(map.GetTile(3, 2)->IsLand());
    EXPECT_FALSE(map.GetTile(3, 2)->IsDefault());
    EXPECT_EQ(map.GetTile(3, 2)->getIsland(), 1);
    EXPECT_EQ(map.GetTextureColor(map.GetTile(3, 2)->getTexture()), 0xffdcc88cu);
    EXPECT_EQ(map.GetTileRegionAttr(3, 2), VLTile::kLandRegion);
    EXPECT_TRUE(map.GetTile(3, 12)->IsDefault());
    EXPECT_EQ(map.GetTextureColor(map.GetTile(3, 12)->getTexture()), 0xff1040a0u);
    EXPECT_EQ(map.GetTextureColor(map.GetTile(5, 0)->getTexture()), 0xff808080u) << "a kind without a record shows grey";
    EXPECT_EQ(map.GetTile(3, 2)->getColor(), 0xffffffffu) << "an older map's tiles take the plain colour";
    EXPECT_TRUE(log.Contains("terrain kind 9"));
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {8, 0}, {0, 16}}) {
        EXPECT_EQ(map.GetTile(x, y), nullptr);
        EXPECT_EQ(map.GetTileRegionAttr(x, y), 0);
    }

    map.GetTile(1, 1)->setTempColor(0xff123456);
    EXPECT_EQ(map.GetTile(1, 1)->getTempColor(), 0xff123456u);
}

TEST(VLMap, ADamagedFileLeavesTheMapEmpty)
{
    ASSERT_TRUE(WriteMapFile("good.map", MakeMap(8, 8, [](int, int) { return Land(1.0f); })));
    FILE* f = std::fopen("bad.map", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("VLMP", f);
    std::fclose(f);

    VLMap map;
    // A good map is loaded first so that the failing load has something to clear. Unlike
    // ReadMapBytes, which leaves its output alone, Load drops the old map and answers with width
    // 0, no tile and height 0.
    ASSERT_TRUE(map.Load("good.map", 0));
    LogCapture log;
    EXPECT_FALSE(map.Load("bad.map", 0));
    EXPECT_TRUE(log.Contains("map [bad.map]"));
    EXPECT_EQ(map.GetWidth(), 0);
    EXPECT_EQ(map.GetTile(0, 0), nullptr);
    EXPECT_EQ(map.GetHeight(1.0f, 1.0f), 0.0f);
    EXPECT_FALSE(map.Load("missing.map", 0));
}

TEST(VLMap, HeightsAreBilinearBetweenTileCornersAndZeroOutside)
{
    const VLMap& map = SpikeMap();
    ASSERT_EQ(map.GetWidth(), 8);
    // The spike fades to 0 over one tile on each side: (3.25, 3) gives 4 * 0.75 = 3 and (3.5, 3.5)
    // gives 4 * 0.5 * 0.5 = 1. x = 8 already lies outside, as the tiles end at 7.
    const struct {
        float x, y, height;
    } kPoints[] = {
        {3.0f, 3.0f, 4.0f},  {4.0f, 3.0f, 0.0f},   {3.5f, 3.0f, 2.0f},  {3.0f, 2.5f, 2.0f},
        {3.5f, 3.5f, 1.0f},  {2.5f, 2.5f, 1.0f},   {3.25f, 3.0f, 3.0f}, {2.0f, 2.0f, 0.0f},
        {-0.01f, 3.0f, 0.0f}, {3.0f, -5.0f, 0.0f}, {8.0f, 3.0f, 0.0f},  {3.0f, 8.5f, 0.0f},
    };
    for (const auto& p : kPoints)
        EXPECT_FLOAT_EQ(map.GetHeight(p.x, p.y), p.height) << p.x << ", " << p.y;

    const struct {
        int gx, gy;
        float height;
    } kCells[] = {
        {6, 6, 4.0f},  // corner (3, 3): the spike tile's own height
        {5, 5, 1.0f},  // corner (2.5, 2.5)
        {7, 6, 2.0f},  // corner (3.5, 3)
        {8, 8, 0.0f},  {-1, 4, 0.0f}, {16, 4, 0.0f},
    };
    for (const auto& c : kCells)
        EXPECT_FLOAT_EQ(map.GetGridHeight(c.gx, c.gy), c.height) << c.gx << ", " << c.gy;
}

TEST(VLMap, GridBlocksFollowTheTileCellsAndTheOutsideIsBlocked)
{
    const VLMap& map = SpikeMap();
    // A tile is two grid cells wide, and its cell number is gx % 2 + 2 * (gy % 2). Tile (2, 1)
    // covers gx 4..5 and gy 2..3, so (5, 2) is cell 1 and (4, 3) is cell 2, the two bits set in
    // 0x6.
    const struct {
        int gx, gy;
        bool blocked;
    } kCells[] = {
        {4, 2, false}, {5, 2, true}, {4, 3, true}, {5, 3, false}, {6, 2, false},
        {-1, 0, true}, {0, -1, true}, {16, 0, true}, {0, 16, true},
    };
    for (const auto& c : kCells)
        EXPECT_EQ(map.IsGridBlock(c.gx, c.gy), c.blocked) << c.gx << ", " << c.gy;
    EXPECT_TRUE(map.GetTile(2, 1)->IsBlock(1));
    // Cells run from 0 to 3; the number after them reads as free, whereas a grid position off the
    // map reads as blocked.
    EXPECT_FALSE(map.GetTile(2, 1)->IsBlock(4));
}

TEST(VLMap, VisiblePointsAreThoseOfTheShownArea)
{
    // No map is loaded, as the shown area does not depend on one. Its upper edges are open, so
    // 12.99 is inside and 13 is not.
    VLMap map;
    map.SetShowSize(5, 4);
    map.SetShowCenter(10.7f, 20.2f);
    // Tiles 8..12 across (floor 10 - 5 / 2) and 18..21 down (floor 20 - 4 / 2).
    const struct {
        float x, y;
        bool visible;
    } kPoints[] = {
        {10.7f, 20.2f, true}, {8.0f, 18.0f, true},  {12.99f, 21.99f, true}, {7.99f, 20.0f, false},
        {13.0f, 20.0f, false}, {10.0f, 17.9f, false}, {10.0f, 22.0f, false},
    };
    for (const auto& p : kPoints)
        EXPECT_EQ(map.IsPointVisible(p.x, p.y), p.visible) << p.x << ", " << p.y;

    LogCapture log;
    // A centre that is not a number is refused and the old one kept, while sizes are pulled into
    // 1..kMaxShowSize.
    map.SetShowCenter(std::nanf(""), 3.0f);
    EXPECT_FLOAT_EQ(map.GetShowCenterX(), 10.7f);
    EXPECT_TRUE(log.Contains("not a number"));
    map.SetShowSize(0, 1000);
    EXPECT_EQ(map.GetShowWidth(), 1);
    EXPECT_EQ(map.GetShowHeight(), VLMap::kMaxShowSize);
}

TEST(VLMap, DynamicLoadingReportsSectionsEnteringAndLeavingTheShownArea)
{
    ASSERT_TRUE(WriteMapFile("sections.map", MakeMap(32, 32, [](int, int) { return Land(0.0f); })));
    VLMap map;
    ASSERT_TRUE(map.Load("sections.map", 0));
    map.SetMapProcFN(&RecordSection);
    map.SetShowSize(8, 8);
    // The steps build on one another, since only changes are reported. Going from tiles 12..19 by
    // 8..15 to 20..27 both ways leaves sections 1 and 2 of row 1 and enters 2 and 3 of rows 2 and
    // 3. Leaving sections come before entering ones, each group row by row.
    const struct {
        const char* step;
        float cx, cy;
        int size;
        std::vector<SectionEvent> events;
    } kSteps[] = {
        {"first look: tiles 8..15", 12.0f, 12.0f, 8, {{0, 1, 1}}},
        {"no change", 12.9f, 12.1f, 8, {}},
        {"half a section right: tiles 12..19", 16.0f, 12.0f, 8, {{0, 2, 1}}},
        {"down and right: tiles 20..27", 24.0f, 24.0f, 8, {{1, 1, 1}, {1, 2, 1}, {0, 2, 2}, {0, 3, 2}, {0, 2, 3}, {0, 3, 3}}},
        {"grown: tiles 16..31 and beyond the edge", 24.0f, 24.0f, 20, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 1, 2}, {0, 1, 3}}},
        {"off the map", -100.0f, -100.0f, 20,
         {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {1, 1, 2}, {1, 2, 2}, {1, 3, 2}, {1, 1, 3}, {1, 2, 3}, {1, 3, 3}}},
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.step);
        Events().clear();
        map.SetShowSize(s.size, s.size);
        map.SetShowCenter(s.cx, s.cy);
        map.DynamicLoading(1000);
        EXPECT_EQ(Events(), s.events);
    }
    EXPECT_EQ(g_calledMap, &map);
}
