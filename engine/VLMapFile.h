#pragma once
// The map file "map/<name>.map": the tiles of one map, section by section.
//
// Layout, all numbers little-endian:
//   header, 16 bytes (VLMapFileHeader):
//     magic "VLMP", uint16 version (2; 1 is still read), uint16 section
//     size in tiles (8),
//     uint32 width and uint32 height in tiles: each a multiple of the
//     section size, at most kMaxMapSide;
//   then one entry per section, row by row (x first):
//     uint16 tile count: 0 for a section of default tiles (open sea, height
//     0, no flags), else the section's 64 tiles, row by row, each a 12-byte
//     VLMapTileRecord;
//   nothing after the last section.
//
// The reader refuses a damaged file as a whole: short, trailing bytes, a
// size or a count out of range, a height (ground or object) that is not a
// number or beyond kMaxMapHeight metres, or a flag or mask the format does
// not know. It logs what it
// found where, and the map it was given stays as it was.
#include "engine/VLTile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vexlor {

constexpr char kMapMagic[4] = {'V', 'L', 'M', 'P'};
constexpr uint16_t kMapVersion = 2;
constexpr uint16_t kMapVersionNoLayers = 1;
constexpr uint16_t kMapSectionSize = 8;
constexpr uint32_t kMaxMapSide = 2048;
constexpr float kMaxMapHeight = 10000.0f;

struct VLMapFileHeader {
    char magic[4];
    uint16_t version;
    uint16_t sectionSize;
    uint32_t width;
    uint32_t height;
};
static_assert(sizeof(VLMapFileHeader) == 16);

struct VLMapTileRecordV1 {
    float height;
    uint16_t regions;
    uint8_t texture;
    uint8_t island;
    uint8_t blocks;  // bits 0..3
    uint8_t flags;   // bit 0: a default tile
    uint16_t reserved;
};
static_assert(sizeof(VLMapTileRecordV1) == 12);

struct VLMapTileRecord {
    float height;
    uint16_t regions;
    uint8_t texture;
    uint8_t island;
    uint8_t blocks;  // bits 0..3
    uint8_t flags;   // bit 0: a default tile
    // Texture and corner mask (bits 0..3) of each layer, bottom first; the
    // used layers come first.
    uint8_t layers[VLTileData::kLayers][2];
    uint32_t colour;
    float objHeight[4];
};
static_assert(sizeof(VLMapTileRecord) == 36);

// Tiles row by row: tile (x, y) at y * width + x.
struct VLMapData {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<VLTileData> tiles;
};

// False for damaged bytes (one log line naming source); out is left alone.
bool ReadMapBytes(const uint8_t* bytes, size_t size, const char* source, VLMapData* out);
// A section of default tiles only is written as count 0. The map's sizes
// must be valid ones (multiples of the section size, at most kMaxMapSide).
std::vector<uint8_t> WriteMapBytes(const VLMapData& map);

bool ReadMapFile(const char* path, VLMapData* out);
bool WriteMapFile(const char* path, const VLMapData& map);

} // namespace Vexlor
