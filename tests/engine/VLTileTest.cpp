/*
 * These tests cover a tile's texture layers and attributes, then the map operations that reach
 * tiles by vertex, by section and through a file. Sample maps are built in memory, written to disk
 * and loaded again, so the map tests also run through the reader. Land tiles start with base
 * texture 1, which the checks use as the sign of an untouched corner. Tile pointers lead into the
 * map's own storage, so edits made through them show up in later lookups and in the written data.
 */
#include "MapSamples.h"

#include "engine/VLMap.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace enginetest;
using namespace Vexlor;

TEST(VLTile, LayersCoverTheirCornersAndAFullMaskReplacesThemAll)
{
    VLTile tile(Land(0.0f));
    ASSERT_EQ(tile.getTexture(), 1);
    // Bit n of the mask stands for corner n: 0x3 covers corners 0 and 1, 0x6 covers 1 and 2.
    // Corner 3 is in neither and still shows the base.
    tile.AddTexLayer(5, 0x3);
    tile.AddTexLayer(6, 0x6);
    EXPECT_EQ(tile.GetCornerTexture(0), 5);
    EXPECT_EQ(tile.GetCornerTexture(1), 6) << "the newer layer takes the shared corner";
    EXPECT_EQ(tile.GetCornerTexture(2), 6);
    EXPECT_EQ(tile.GetCornerTexture(3), 1);
    // The newer layer took corner 1 away from the older one: 0x3 without 0x6 leaves 0x1.
    EXPECT_EQ(tile.GetTexLayers()[0].mask, 0x1);

    // The mask is added to what texture 5 already holds: 0x1 with 0xe makes 0xf, all four corners,
    // so the layer is emptied and 5 moves to the base.
    tile.AddTexLayer(5, 0xe);
    EXPECT_EQ(tile.GetTexLayers()[0].mask, 0);
    EXPECT_EQ(tile.getTexture(), 5) << "a layer that grows to every corner becomes the base";

    for (uint8_t texture : {7, 8, 9, 10})
        tile.AddTexLayer(texture, 0x1);
    EXPECT_EQ(tile.GetCornerTexture(0), 10);
    int used = 0;
    for (int i = 0; i < VLTileData::kLayers; ++i)
        used += tile.GetTexLayers()[i].mask != 0;
    EXPECT_EQ(used, 1) << "each new layer took the corner from the ones below";

    // Texture 0 is accepted with a full mask, and it must also clear the layer that still shows 10
    // at corner 0.
    tile.AddTexLayer(0, VLTile::kFullMask);
    EXPECT_EQ(tile.getTexture(), 0);
    for (int bit = 0; bit < 4; ++bit)
        EXPECT_EQ(tile.GetCornerTexture(bit), 0);
}

TEST(VLTile, RegionsIslandsBlocksAndObjectHeightsStayInRange)
{
    VLTile tile;
    tile.setRegion(16, 1);
    tile.setRegion(3, 1);
    tile.setRegion(0, 1);
    tile.setRegion(17, 1);
    // Regions are numbered from 1, region n being bit n - 1: 16 gives 0x8000 and 3 gives 0x0004.
    // The calls with 0 and 17 change nothing.
    EXPECT_EQ(tile.getRegionAttr(), 0x8004);
    EXPECT_TRUE(tile.IsRegion(16));
    EXPECT_FALSE(tile.IsRegion(0));
    tile.setRegion(3, 0);
    EXPECT_EQ(tile.getRegionAttr(), 0x8000);
    // 200 does not fit a signed byte, so this fails if the island number is ever read as signed.
    tile.setIsland(200);
    EXPECT_EQ(tile.getIsland(), 200);
    tile.setBlock(3, 1);
    // Valid indices are 0 to 3. Neither 4 nor -1 may wrap round to another quarter, which the
    // check of block 0 would show.
    tile.setBlock(4, 1);
    tile.setBlock(-1, 1);
    EXPECT_TRUE(tile.IsBlock(3));
    EXPECT_FALSE(tile.IsBlock(0));
    tile.setObjHeight(2, 1.25f);
    tile.setObjHeight(4, 9.0f);
    EXPECT_EQ(tile.getObjHeight(2), 1.25f);
    EXPECT_EQ(tile.getObjHeight(4), 0.0f);
    tile.setHeight(1.0f);
    tile.AddHeight(-0.25f);
    EXPECT_EQ(tile.fHeight, 0.75f);
}

// The four tiles of a vertex, the corners of a tile and the corner masks all
// number the same way: tile n of vertex (x, y) touches it with mask bit n,
// and the corners in Offset order make a strip that covers the tile.
TEST(VLMap, GroupTilesCornersAndMasksAgree)
{
    ASSERT_TRUE(WriteMapFile("group.map", MakeMap(8, 8, [](int, int) { return Land(0.0f); })));
    VLMap map;
    ASSERT_TRUE(map.Load("group.map", 1));
    std::set<std::pair<int, int>> tiles;
    for (int n = 0; n < 4; ++n) {
        VLTile* tile = map.GetGroupTile(3, 5, n);
        ASSERT_NE(tile, nullptr);
        // Tiles lie row by row in one array, so the distance from tile (0, 0) gives the position:
        // in this map of width 8, index 34 is (2, 4).
        const int index = int(tile - map.GetTile(0, 0));
        tiles.insert({index % 8, index / 8});
        // Tile 0 of a vertex lies one step back on both axes, here (2, 4), and Offset adds 0 or 1
        // to each.
        EXPECT_EQ(tile, map.GetTile(2 + VLTile::Offset[n][0], 4 + VLTile::Offset[n][1]));
        tile->AddTexLayer(7, uint8_t(1 << n));
    }
    EXPECT_EQ(tiles, (std::set<std::pair<int, int>>{{2, 4}, {3, 4}, {2, 5}, {3, 5}}));
    // Tile 0 of vertex (0, 0) would be (-1, -1), outside the map; tile number 4 below is past the
    // last of the four.
    EXPECT_EQ(map.GetGroupTile(0, 0, 0), nullptr);
    EXPECT_EQ(map.GetGroupTile(3, 5, 4), nullptr);
    // Each tile now shows texture 7 at the corner on the vertex (3, 5) only.
    EXPECT_EQ(map.GetTile(2, 4)->GetCornerTexture(0), 7);
    EXPECT_EQ(map.GetTile(3, 5)->GetCornerTexture(3), 7);
    EXPECT_EQ(map.GetTile(3, 5)->GetCornerTexture(0), 1);

    // Strip order: triangles 0 1 2 and 1 2 3 share the diagonal 1-2.
    const auto& o = VLTile::Offset;
    // Offsets are 0 or 1, so a sum of 1 on both axes means that the two corners are opposite: 0
    // faces 3 and 1 faces 2.
    EXPECT_EQ(o[0][0] + o[3][0], 1);
    EXPECT_EQ(o[1][0] + o[2][0], 1);
    EXPECT_EQ(o[1][1] + o[2][1], 1);
    EXPECT_EQ(o[0][1] + o[3][1], 1);
}

TEST(VLMap, SectionFillCoversExactlyTheSectionOfThePoint)
{
    ASSERT_TRUE(WriteMapFile("fill.map", MakeMap(16, 16, [](int, int) { return Land(0.0f); })));
    VLMap map;
    ASSERT_TRUE(map.Load("fill.map", 1));
    // This layer lies inside the section filled next, so the fill has to clear layers as well as
    // set the base.
    map.GetTile(9, 2)->AddTexLayer(4, 0x1);
    // Sections are 8 tiles wide and high, so the point (12, 3) selects x 8 to 15 and y 0 to 7.
    map.SetSectionTileData(12, 3, 6);
    // The point is off the map and must be ignored. Integer division would turn -1 / 8 into 0 and
    // fill the first section with 9.
    map.SetSectionTileData(-1, 3, 9);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const VLTile* tile = map.GetTile(x, y);
            const bool inside = x >= 8 && y < 8;
            EXPECT_EQ(tile->getTexture(), inside ? 6 : 1) << x << ", " << y;
            EXPECT_EQ(tile->GetTexLayers()[0].mask, 0) << x << ", " << y;
        }
}

// Everything the editor changes is written; an edited map written, read and
// written again gives the same bytes.
TEST(VLMap, AnEditedMapWritesReadsAndWritesTheSameBytes)
{
    ASSERT_TRUE(WriteMapFile("edit.map", MakeMap(16, 8, [](int x, int) { return x < 8 ? Land(0.5f) : VLTileData{}; })));
    VLMap map;
    ASSERT_TRUE(map.Load("edit.map", 1));
    VLTile& tile = *map.GetTile(3, 3);
    tile.AddTexLayer(5, 0x9);
    tile.dwColor = 0xff59a89e;
    // No check below reads this height back by value; only the byte comparison covers it.
    tile.AddHeight(0.022f);
    tile.setRegion(7, 1);
    tile.setIsland(42);
    tile.setBlock(2, 1);
    tile.setObjHeight(1, 3.5f);
    map.GetTile(12, 4)->setHeight(-2.0f);  // a default tile in the open sea

    const std::vector<uint8_t> first = WriteMapBytes(map.GetData());
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(WriteMapFile("edited.map", map.GetData()));
    VLMap again;
    ASSERT_TRUE(again.Load("edited.map", 1));
    // Equal bytes show that reading kept everything the first write stored, including fields not
    // checked one by one below.
    EXPECT_EQ(WriteMapBytes(again.GetData()), first);
    const VLTile& back = *again.GetTile(3, 3);
    EXPECT_EQ(back.GetCornerTexture(0), 5);
    EXPECT_EQ(back.GetCornerTexture(1), 1);
    EXPECT_EQ(back.dwColor, 0xff59a89eu);
    EXPECT_TRUE(back.IsRegion(7));
    EXPECT_EQ(back.getIsland(), 42);
    EXPECT_TRUE(back.IsBlock(2));
    EXPECT_EQ(back.getObjHeight(1), 3.5f);
    EXPECT_EQ(again.GetTile(12, 4)->getHeight(), -2.0f);
    // A height alone leaves a tile default, so a writer that left out such tiles without looking
    // at their heights would lose the -2.
    EXPECT_TRUE(again.GetTile(12, 4)->IsDefault());
}
