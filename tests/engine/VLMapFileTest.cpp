/*
 * Checks that maps written to bytes or to disk come back unchanged, that damaged input is refused,
 * and that version 1 files still load. The cases start from bytes built in memory: TwoSections()
 * goes through WriteMapBytes, and the result is read back whole, patched at fixed offsets, cut
 * short or flipped bit by bit. Most refusals are checked against Sentinel(), since a refused read
 * must leave the caller's map as it was.
 */
#include "MapSamples.h"
#include "support/LogCapture.h"

#include "engine/VLMapFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace enginetest;
using namespace Vexlor;

namespace {

// Compares field by field with exact float equality, which works because the sample heights are
// multiples of 0.25 or 1.5 and need no rounding. A field added to VLTileData needs a line here, or
// losing it in the file would go unnoticed.
bool SameTile(const VLTileData& a, const VLTileData& b)
{
    bool same = a.height == b.height && a.regions == b.regions && a.texture == b.texture && a.island == b.island &&
                a.blocks == b.blocks && a.isDefault == b.isDefault && a.colour == b.colour;
    for (int i = 0; i < VLTileData::kLayers; ++i)
        same = same && a.layers[i].texture == b.layers[i].texture && a.layers[i].mask == b.layers[i].mask;
    for (int cell = 0; cell < 4; ++cell)
        same = same && a.objHeight[cell] == b.objHeight[cell];
    return same;
}

// 16 x 8 tiles: the left section has every kind of field set, the right
// one is open sea only.
VLMapData TwoSections()
{
    return MakeMap(16, 8, [](int x, int y) {
        if (x >= 8)
            return VLTileData{};
        VLTileData tile = Land(0.25f * float(x) - 0.5f * float(y));
        // The shift binds before the or, so x = 7 gives 0x8001 | 0x70 = 0x8071: the top and bottom
        // bits stay set while the middle changes with x.
        tile.regions = uint16_t(0x8001 | x << 4);
        tile.texture = uint8_t(x + y);
        tile.island = uint8_t(200 - y);
        tile.blocks = uint8_t((x + y) & 0x0f);
        tile.isDefault = x == 7 && y == 7;
        tile.colour = 0xff000000u | uint32_t(x * 0x10203 + y);
        // The mask runs from 1 to 8 here and is not 0: a layer with mask 0 counts as unused, and
        // an unused layer that names a texture is refused.
        if (x < 3)
            tile.layers[0] = VLTexLayer{uint8_t(x + 1), uint8_t(y % 15 + 1)};
        if (x < 2)
            tile.layers[1] = VLTexLayer{9, 6};
        tile.objHeight[y % 4] = 1.5f * float(x);
        return tile;
    });
}

std::vector<uint8_t> ValidSample() { return WriteMapBytes(TwoSections()); }

// 99 is no multiple of the section size 8, so an accepted map cannot have this width, and finding
// it afterwards shows that the read left the map alone.
VLMapData Sentinel()
{
    VLMapData map;
    map.width = 99;
    return map;
}

} // namespace

TEST(VLMapFile, WritesWhatItReadsAndKeepsAnOpenSeaSectionToItsCount)
{
    const VLMapData map = TwoSections();
    const std::vector<uint8_t> bytes = WriteMapBytes(map);
    // Each section starts with a two-byte tile count. The land section stores 64 records after it,
    // the open sea section a count of 0 and nothing more.
    ASSERT_EQ(bytes.size(), sizeof(VLMapFileHeader) + 2 + 64 * sizeof(VLMapTileRecord) + 2);

    VLMapData back;
    ASSERT_TRUE(ReadMapBytes(bytes.data(), bytes.size(), "sample", &back));
    EXPECT_EQ(back.width, 16u);
    EXPECT_EQ(back.height, 8u);
    ASSERT_EQ(back.tiles.size(), map.tiles.size());
    for (size_t i = 0; i < map.tiles.size(); ++i)
        EXPECT_TRUE(SameTile(back.tiles[i], map.tiles[i])) << "tile " << i;
    EXPECT_EQ(WriteMapBytes(back), bytes);

    ASSERT_TRUE(WriteMapFile("sample.map", map));
    VLMapData fromFile;
    ASSERT_TRUE(ReadMapFile("sample.map", &fromFile));
    EXPECT_EQ(WriteMapBytes(fromFile), bytes);
}

TEST(VLMapFile, RefusesDamagedFilesWithALogLineAndLeavesTheMapAlone)
{
    const std::vector<uint8_t> valid = ValidSample();
    // The first record follows the header and the first section's count, so offsets from here
    // address tile (0, 0), which uses layers 0 and 1 and leaves the next one unused.
    const size_t firstTile = sizeof(VLMapFileHeader) + 2;
    auto poke = [](std::vector<uint8_t>& bytes, size_t at, const void* value, size_t size) {
        std::memcpy(bytes.data() + at, value, size);
    };
    const float nan = std::nanf("");
    const float tooHigh = 20000.0f;
    const uint32_t bigSide = kMaxMapSide + 8;
    const uint32_t oddSide = 12;
    const uint16_t badCount = 63;
    const uint16_t version3 = 3;
    const uint16_t section16 = 16;
    // Each row overwrites size bytes at one offset of a fresh copy, so only one field is wrong at
    // a time and the logged text shows which check refused it.
    const struct {
        const char* name;
        size_t at;
        const void* value;
        size_t size;
        const char* logged;
    } kCases[] = {
        {"magic", 0, "VLMQ", 4, "not a map file"},
        {"version", 4, &version3, 2, "not a map file"},
        {"section size", 6, &section16, 2, "section size 16"},
        {"too wide", 8, &bigSide, 4, "out of range"},
        {"not whole sections", 12, &oddSide, 4, "out of range"},
        {"tile count", sizeof(VLMapFileHeader), &badCount, 2, "section count 63"},
        {"height not a number", firstTile, &nan, 4, "no usable height"},
        {"height out of range", firstTile, &tooHigh, 4, "no usable height"},
        {"block bits", firstTile + 8, "\x10", 1, "unknown flags"},
        {"tile flags", firstTile + 9, "\x02", 1, "unknown flags"},
        {"layer mask bits", firstTile + 11, "\x10", 1, "unknown flags"},
        {"unused layer with a texture", firstTile + 14, "\x01", 1, "unknown flags"},
        {"object height not a number", firstTile + 20, &nan, 4, "no usable height"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = valid;
        poke(bytes, c.at, c.value, c.size);
        LogCapture log;
        VLMapData out = Sentinel();
        EXPECT_FALSE(ReadMapBytes(bytes.data(), bytes.size(), "damaged.map", &out));
        EXPECT_EQ(out.width, 99u);
        EXPECT_TRUE(log.Contains("map [damaged.map]: ")) << (log.Lines().empty() ? "" : log.Lines()[0]);
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines()[0]);
    }

    // One byte left over after the last section is an error as well.
    std::vector<uint8_t> longer = valid;
    longer.push_back(0);
    VLMapData out = Sentinel();
    EXPECT_FALSE(ReadMapBytes(longer.data(), longer.size(), "long.map", &out));
    EXPECT_FALSE(ReadMapFile("no/such.map", &out));
    EXPECT_EQ(out.width, 99u);
}

// Every cut is refused; a flipped byte is refused or reads as another whole
// map, and nothing reads outside the bytes (each copy is its own block).
TEST(VLMapFile, CutOrFlippedBytesFailCleanly)
{
    const std::vector<uint8_t> valid = ValidSample();
    LogCapture log;
    for (size_t cut = 0; cut < valid.size(); ++cut) {
        // The first cut is empty, and an empty vector may return a null data(), so the reader has
        // to judge the size before it touches the bytes.
        const std::vector<uint8_t> bytes(valid.begin(), valid.begin() + cut);
        VLMapData out = Sentinel();
        EXPECT_FALSE(ReadMapBytes(bytes.data(), bytes.size(), "cut", &out)) << cut;
        EXPECT_EQ(out.width, 99u);
    }
    // Counts the flips that still read, so that a reader refusing everything would fail the test;
    // the lowest bit of a height, for one, gives another finite height.
    int accepted = 0;
    for (size_t at = 0; at < valid.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<uint8_t> bytes = valid;
            bytes[at] ^= uint8_t(1 << bit);
            VLMapData out = Sentinel();
            if (ReadMapBytes(bytes.data(), bytes.size(), "flipped", &out)) {
                ++accepted;
                EXPECT_EQ(out.tiles.size(), size_t(out.width) * out.height);
            } else {
                EXPECT_EQ(out.width, 99u);
            }
        }
    EXPECT_GT(accepted, 0) << "flips inside heights and fields still make maps";
}

// A map written before tiles had colours, layers and object heights: the
// 12-byte records of version 1.
TEST(VLMapFile, ReadsOlderMapsWithPlainColoursAndNoLayers)
{
    VLMapFileHeader header{};
    std::memcpy(header.magic, kMapMagic, 4);
    header.version = kMapVersionNoLayers;
    header.sectionSize = kMapSectionSize;
    header.width = 8;
    header.height = 8;
    std::vector<uint8_t> bytes(sizeof(header));
    std::memcpy(bytes.data(), &header, sizeof(header));
    const uint16_t count = 64;
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&count), reinterpret_cast<const uint8_t*>(&count) + 2);
    for (int i = 0; i < 64; ++i) {
        const VLMapTileRecordV1 record{0.5f * float(i % 8), 0x0001, uint8_t(i % 5), 3, uint8_t(i % 16), 0, 0};
        const auto* p = reinterpret_cast<const uint8_t*>(&record);
        bytes.insert(bytes.end(), p, p + sizeof(record));
    }
    VLMapData map;
    ASSERT_TRUE(ReadMapBytes(bytes.data(), bytes.size(), "old.map", &map));
    // Index 19 is tile (3, 2): height 0.5 * 3 = 1.5, texture 19 % 5 = 4, blocks 19 % 16 = 3.
    // Colour, layers and object heights are not in the old record, so the reader must fill in
    // their defaults.
    const VLTileData& tile = map.tiles[8 * 2 + 3];
    EXPECT_EQ(tile.height, 1.5f);
    EXPECT_EQ(tile.texture, (8 * 2 + 3) % 5);
    EXPECT_EQ(tile.island, 3);
    EXPECT_EQ(tile.blocks, (8 * 2 + 3) % 16);
    EXPECT_FALSE(tile.isDefault);
    EXPECT_EQ(tile.colour, VLTileData::kPlainColour);
    EXPECT_EQ(tile.layers[0].mask, 0);
    EXPECT_EQ(tile.objHeight[0], 0.0f);

    // Written again it takes the current version and reads back the same.
    const std::vector<uint8_t> current = WriteMapBytes(map);
    VLMapData again;
    ASSERT_TRUE(ReadMapBytes(current.data(), current.size(), "new.map", &again));
    EXPECT_EQ(WriteMapBytes(again), current);
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(ReadMapBytes(bytes.data(), cut, "cut", &again)) << cut;
}
