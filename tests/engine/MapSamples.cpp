/*
 * Builds small maps in memory: MakeMap asks a fill function for each tile, and Land and Sea make
 * tiles for it to return.
 */
#include "MapSamples.h"

namespace enginetest {

Vexlor::VLMapData MakeMap(uint32_t width, uint32_t height,
                          const std::function<Vexlor::VLTileData(int x, int y)>& fill)
{
    // Tiles go in row by row, so (x, y) lands at y * width + x: (3, 2) of a map 16 wide is tile
    // 35.
    Vexlor::VLMapData map;
    map.width = width;
    map.height = height;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            map.tiles.push_back(fill(int(x), int(y)));
    return map;
}

Vexlor::VLTileData Land(float height)
{
    Vexlor::VLTileData tile;
    tile.height = height;
    tile.regions = Vexlor::VLTile::kLandRegion;
    tile.texture = 1;
    tile.island = 1;
    tile.isDefault = false;
    return tile;
}

Vexlor::VLTileData Sea(float height)
{
    Vexlor::VLTileData tile;
    tile.height = height;
    tile.isDefault = false;
    return tile;
}

} // namespace enginetest
