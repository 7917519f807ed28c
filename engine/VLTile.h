#pragma once
// One 1 x 1 metre tile of a map. Tile (x, y) covers x..x+1, y..y+1 metres;
// its height is the ground height at its low corner, the vertex (x, y), so
// the ground over a tile runs between the heights of the tile and of its
// neighbours at x + 1 and y + 1. Each tile is split into four half-metre
// cells: 0 (low x, low y), 1 (high x, low y), 2 (low x, high y) and
// 3 (high x, high y), which can be blocked one by one.
#include <cstdint>

namespace Vexlor {

// What a map file keeps of a tile.
struct VLTileData {
    float height = 0.0f;
    // Region flags: bit n - 1 for region n. Region 1 (0x1) is land; a tile
    // without it is sea and shows as water at height 0.
    uint16_t regions = 0;
    // The terrain kind (VLTerrainSet id) whose colour the tile shows.
    uint8_t texture = 0;
    // The island (area) number; 0 is the open sea.
    uint8_t island = 0;
    // Bit c set: half-metre cell c is blocked.
    uint8_t blocks = 0;
    // A tile that holds no terrain: open sea around and between the islands.
    bool isDefault = true;
};

class VLTile {
public:
    static constexpr uint16_t kLandRegion = 0x1;

    VLTile() = default;
    VLTile(const VLTileData& data, uint32_t colour) : m_data(data), m_colour(colour) {}

    float getHeight() const { return m_data.height; }
    uint16_t getRegionAttr() const { return m_data.regions; }
    bool IsLand() const { return (m_data.regions & kLandRegion) != 0; }
    uint8_t getTexture() const { return m_data.texture; }
    uint8_t getIsland() const { return m_data.island; }
    bool IsDefault() const { return m_data.isDefault; }
    // Cells outside 0..3 read as free.
    bool IsBlock(int cell) const { return cell >= 0 && cell < 4 && (m_data.blocks >> cell & 1) != 0; }
    const VLTileData& GetData() const { return m_data; }

    // The colour of the tile's terrain kind (ARGB).
    uint32_t getColor() const { return m_colour; }
    // A colour that replaces the lit terrain colour while it is not 0; the
    // lights of the scene objects set it every frame and clear it after.
    void setTempColor(uint32_t argb) { m_tempColour = argb; }
    uint32_t getTempColor() const { return m_tempColour; }

private:
    VLTileData m_data;
    uint32_t m_colour = 0xff808080;
    uint32_t m_tempColour = 0;
};

} // namespace Vexlor
