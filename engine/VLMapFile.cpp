/*
 * Turns the bytes of a map file into a VLMapData and back. A read gathers the whole file in
 * memory, checks the header, then walks the sections in file order and unpacks each stored tile
 * record after testing its fields. Both record versions go through the same section loop, with
 * templates and overloads picking the layout, while writing produces the current version. The
 * result is built in a local map and moved to the caller after the last check, so a refused file
 * leaves the caller's map as it was.
 */
#include "engine/VLMapFile.h"

#include "platform/LogSink.h"
#include "platform/Path.h"

#include <algorithm>
#include <iterator>
#include <bit>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Vexlor {
namespace {

static_assert(std::endian::native == std::endian::little, "map records are read in place as little-endian");

constexpr uint32_t kSectionTiles = uint32_t(kMapSectionSize) * kMapSectionSize;
constexpr uint8_t kDefaultFlag = 0x01;
constexpr uint32_t kMaxSections = (kMaxMapSide / kMapSectionSize) * (kMaxMapSide / kMapSectionSize);
// The largest file a valid map can make, with every section stored in the bigger current record:
// 16 + 65536 * (2 + 64 * 36) = 151126032 bytes. ReadMapFile stops reading beyond it.
constexpr size_t kMaxFileBytes =
    sizeof(VLMapFileHeader) + size_t(kMaxSections) * (sizeof(uint16_t) + kSectionTiles * sizeof(VLMapTileRecord));

// The attribute lets the compiler check the arguments against the format string. It sits on a
// separate declaration because GCC does not accept it there on a definition.
bool Refuse(const char* source, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool Refuse(const char* source, const char* format, ...)
{
    // A longer message is cut to 159 characters and still ends in a null. The result is always
    // false, so a caller can log and fail in one return statement.
    char what[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(what, sizeof(what), format, args);
    va_end(args);
    platform::LogLine("engine", "map [%s]: %s; the map is not loaded\n", source, what);
    return false;
}

bool ValidSize(uint32_t width, uint32_t height)
{
    // Zero needs its own test because 0 % 8 is 0 and would pass as a multiple. A side of 2044 is
    // in range but refused, as 2044 % 8 is 4.
    return width > 0 && height > 0 && width <= kMaxMapSide && height <= kMaxMapSide &&
           width % kMapSectionSize == 0 && height % kMapSectionSize == 0;
}

// The tile index of cell (col, row) of section (sx, sy).
size_t TileIndex(const VLMapData& map, uint32_t sx, uint32_t sy, uint32_t col, uint32_t row)
{
    // For a map 16 tiles wide, cell (2, 3) of section (1, 1) is tile (10, 11), at 11 * 16 + 10 =
    // 186.
    return size_t(sy * kMapSectionSize + row) * map.width + sx * kMapSectionSize + col;
}

bool UsableHeight(float height) { return std::isfinite(height) && std::fabs(height) <= kMaxMapHeight; }

// The fields both versions share; false for a flag the format does not know.
template <typename Record>
bool CommonFromRecord(const Record& r, VLTileData* tile)
{
    // Everything is tested before the first assignment, so a refusal here leaves the tile
    // unchanged. Bits outside the known ones are refused, not masked away: blocks of 0x10 fails.
    if (!UsableHeight(r.height) || (r.blocks & ~0x0fu) != 0 || (r.flags & ~kDefaultFlag) != 0)
        return false;
    tile->height = r.height;
    tile->regions = r.regions;
    tile->texture = r.texture;
    tile->island = r.island;
    tile->blocks = r.blocks;
    tile->isDefault = (r.flags & kDefaultFlag) != 0;
    return true;
}

bool TileFromRecord(const VLMapTileRecordV1& r, VLTileData* tile)
{
    // This record has no layers, colour or object heights, so those members keep the values
    // ReadMapBytes gave the tile beforehand.
    return r.reserved == 0 && CommonFromRecord(r, tile);
}

bool TileFromRecord(const VLMapTileRecord& r, VLTileData* tile)
{
    if (!CommonFromRecord(r, tile))
        return false;
    // Set once an empty layer has been seen; a mask of 0 followed by a mask of 5 is therefore
    // refused.
    bool ended = false;
    for (int i = 0; i < VLTileData::kLayers; ++i) {
        const uint8_t mask = r.layers[i][1];
        // Used layers come first, and an unused one is all zero, so that
        // every tile has one way of being written.
        if ((mask & ~0x0fu) != 0 || (ended && mask != 0) || (mask == 0 && r.layers[i][0] != 0))
            return false;
        ended = mask == 0;
        tile->layers[i] = VLTexLayer{r.layers[i][0], mask};
    }
    tile->colour = r.colour;
    for (int cell = 0; cell < 4; ++cell) {
        // A refusal here comes after part of the tile is written. That does no harm, since
        // ReadMapBytes then drops its whole local map.
        if (!UsableHeight(r.objHeight[cell]))
            return false;
        tile->objHeight[cell] = r.objHeight[cell];
    }
    return true;
}

VLMapTileRecord RecordFromTile(const VLTileData& tile)
{
    // Zeroing matters: slots not filled below must be zero in both bytes for TileFromRecord to
    // accept them, and IsDefaultTile compares the records byte by byte.
    VLMapTileRecord r{};
    r.height = tile.height;
    r.regions = tile.regions;
    r.texture = tile.texture;
    r.island = tile.island;
    r.blocks = tile.blocks & 0x0f;
    r.flags = tile.isDefault ? kDefaultFlag : 0;
    // Counts the slots filled so far, which closes gaps: if the first layer has mask 0 and the
    // second mask 5, the second is written to slot 0. This keeps the reader's rule that used
    // layers come first.
    int used = 0;
    for (const VLTexLayer& layer : tile.layers) {
        if ((layer.mask & 0x0f) == 0)
            continue;
        r.layers[used][0] = layer.texture;
        r.layers[used][1] = layer.mask & 0x0f;
        ++used;
    }
    r.colour = tile.colour;
    std::copy(std::begin(tile.objHeight), std::end(tile.objHeight), r.objHeight);
    return r;
}

// The tiles of one section from their records, or false at the first
// damaged one (its byte offset in *at).
template <typename Record>
bool ReadSectionTiles(const uint8_t* bytes, size_t* at, VLMapData* map, uint32_t sx, uint32_t sy)
{
    // The caller must have checked that 64 records remain. The offset moves on only after a good
    // record, so on failure it still marks the damaged one. Index 19 is column 3, row 2 of the
    // section.
    for (uint32_t i = 0; i < kSectionTiles; ++i, *at += sizeof(Record)) {
        Record record;
        // Copied rather than cast, as records need not be aligned: the first one can start at byte
        // 18, after the header and a count.
        std::memcpy(&record, bytes + *at, sizeof(record));
        if (!TileFromRecord(record, &map->tiles[TileIndex(*map, sx, sy, i % kMapSectionSize, i / kMapSectionSize)]))
            return false;
    }
    return true;
}

bool IsDefaultTile(const VLTileData& tile)
{
    // Tiles are compared in their stored form, so differences the file cannot hold, such as the
    // texture of a layer with an empty mask, do not count.
    const VLMapTileRecord plain = RecordFromTile(VLTileData{});
    const VLMapTileRecord record = RecordFromTile(tile);
    return std::memcmp(&plain, &record, sizeof(record)) == 0;
}

} // namespace

bool ReadMapBytes(const uint8_t* bytes, size_t size, const char* source, VLMapData* out)
{
    const char* name = source ? source : "";
    VLMapFileHeader header;
    if (!bytes || size < sizeof(header))
        return Refuse(name, "%zu bytes, a header needs %zu", size, sizeof(header));
    std::memcpy(&header, bytes, sizeof(header));
    const bool current = header.version == kMapVersion;
    if (std::memcmp(header.magic, kMapMagic, sizeof(kMapMagic)) != 0 ||
        (!current && header.version != kMapVersionNoLayers))
        return Refuse(name, "not a map file of version %u or %u (version field %u)", unsigned(kMapVersionNoLayers),
                      unsigned(kMapVersion), unsigned(header.version));
    // The version fixes the record size for the whole file; it must match the reader chosen in the
    // section loop.
    const size_t recordSize = current ? sizeof(VLMapTileRecord) : sizeof(VLMapTileRecordV1);
    if (header.sectionSize != kMapSectionSize)
        return Refuse(name, "section size %u, only %u is known", unsigned(header.sectionSize),
                      unsigned(kMapSectionSize));
    if (!ValidSize(header.width, header.height))
        return Refuse(name, "size %u x %u tiles is out of range", header.width, header.height);

    VLMapData map;
    map.width = header.width;
    map.height = header.height;
    const uint32_t sectionsX = map.width / kMapSectionSize;
    const uint32_t sectionsY = map.height / kMapSectionSize;
    // Every section takes at least its count: a short file is refused before
    // the tiles are made.
    if (size - sizeof(header) < size_t(sectionsX) * sectionsY * sizeof(uint16_t))
        return Refuse(name, "%zu bytes cannot hold %zu sections", size, size_t(sectionsX) * sectionsY);
    // Sections with count 0 are skipped below, so the default tiles made here are their final
    // content.
    map.tiles.assign(size_t(map.width) * map.height, VLTileData{});

    // From here on, at never exceeds size, because each advance is checked first. That keeps the
    // unsigned size - at from wrapping.
    size_t at = sizeof(header);
    for (uint32_t sy = 0; sy < sectionsY; ++sy) {
        for (uint32_t sx = 0; sx < sectionsX; ++sx) {
            uint16_t count;
            if (size - at < sizeof(count))
                return Refuse(name, "ends at byte %zu inside section %u", at, sy * sectionsX + sx);
            std::memcpy(&count, bytes + at, sizeof(count));
            at += sizeof(count);
            if (count == 0)
                continue;
            if (count != kSectionTiles)
                return Refuse(name, "section count %u at byte %zu", unsigned(count), at - sizeof(count));
            // This one check covers all 64 records, 2304 bytes in the current version or 768 in
            // the older one, so ReadSectionTiles needs no bounds test.
            if (size - at < size_t(count) * recordSize)
                return Refuse(name, "the tiles of the section at byte %zu run past the end (%zu bytes)",
                              at - sizeof(count), size);
            const bool read = current ? ReadSectionTiles<VLMapTileRecord>(bytes, &at, &map, sx, sy)
                                      : ReadSectionTiles<VLMapTileRecordV1>(bytes, &at, &map, sx, sy);
            if (!read)
                return Refuse(name, "tile at byte %zu has no usable height or unknown flags", at);
        }
    }
    if (at != size)
        return Refuse(name, "%zu bytes follow the last section at byte %zu", size - at, at);
    *out = std::move(map);
    return true;
}

std::vector<uint8_t> WriteMapBytes(const VLMapData& map)
{
    // An empty result means failure. It cannot be mistaken for a map, since even the smallest one
    // has a header and a count.
    if (!ValidSize(map.width, map.height) || map.tiles.size() != size_t(map.width) * map.height) {
        platform::LogLine("engine", "map of %u x %u tiles (%zu given) cannot be written\n", map.width, map.height,
                          map.tiles.size());
        return {};
    }
    VLMapFileHeader header{};
    std::memcpy(header.magic, kMapMagic, sizeof(kMapMagic));
    header.version = kMapVersion;
    header.sectionSize = kMapSectionSize;
    header.width = map.width;
    header.height = map.height;
    std::vector<uint8_t> bytes(sizeof(header));
    std::memcpy(bytes.data(), &header, sizeof(header));
    auto append = [&bytes](const void* data, size_t length) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + length);
    };
    for (uint32_t sy = 0; sy < map.height / kMapSectionSize; ++sy) {
        for (uint32_t sx = 0; sx < map.width / kMapSectionSize; ++sx) {
            bool plain = true;
            for (uint32_t i = 0; i < kSectionTiles && plain; ++i)
                plain = IsDefaultTile(map.tiles[TileIndex(map, sx, sy, i % kMapSectionSize, i / kMapSectionSize)]);
            // A 16 x 8 map with one plain section and one other takes 16 + 2 + 2 + 2304 = 2324
            // bytes.
            const uint16_t count = plain ? 0 : uint16_t(kSectionTiles);
            append(&count, sizeof(count));
            for (uint32_t i = 0; i < count; ++i) {
                const VLMapTileRecord record =
                    RecordFromTile(map.tiles[TileIndex(map, sx, sy, i % kMapSectionSize, i / kMapSectionSize)]);
                append(&record, sizeof(record));
            }
        }
    }
    return bytes;
}

bool ReadMapFile(const char* path, VLMapData* out)
{
    const char* name = path ? path : "";
    std::unique_ptr<FILE, int (*)(FILE*)> file(platform::OpenFile(name, "rb"), &std::fclose);
    if (!file) {
        platform::LogLine("engine", "map [%s] cannot be opened; the map is not loaded\n", name);
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    // A read error ends the loop just as the end of the file does; a valid file cut short that way
    // is then refused by ReadMapBytes.
    while ((got = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > kMaxFileBytes)
            return Refuse(name, "longer than %zu bytes (%zu read)", kMaxFileBytes, bytes.size());
    }
    return ReadMapBytes(bytes.data(), bytes.size(), name, out);
}

bool WriteMapFile(const char* path, const VLMapData& map)
{
    const char* name = path ? path : "";
    // The bytes are made before the file is opened, because "wb" empties an existing file. A map
    // that cannot be written thus leaves the old file alone.
    const std::vector<uint8_t> bytes = WriteMapBytes(map);
    if (bytes.empty())
        return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(platform::OpenFile(name, "wb"), &std::fclose);
    // The file is closed by hand to see the result, since buffered data may fail to reach the disk
    // only then. The release stops the unique_ptr from closing it again; if fwrite fails first,
    // the unique_ptr still does the closing.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fclose(file.release()) != 0) {
        platform::LogLine("engine", "map [%s] cannot be written\n", name);
        return false;
    }
    return true;
}

} // namespace Vexlor
