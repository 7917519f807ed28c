#pragma once
// One 1 x 1 metre tile of a map. Tile (x, y) covers x..x+1, y..y+1 metres;
// its height is the ground height at its low corner, the vertex (x, y), so
// the ground over a tile runs between the heights of the tile and of its
// neighbours at x + 1 and y + 1. Each tile is split into four half-metre
// cells: 0 (low x, low y), 1 (high x, low y), 2 (low x, high y) and
// 3 (high x, high y), which can be blocked one by one and carry the height
// of an object standing on them.
//
// Corners: Offset lists the four corners of a tile in the order that draws
// it as one triangle strip: (0, 0), (1, 0), (0, 1), (1, 1). The tiles that
// meet at a vertex are numbered the same way (VLMap::GetGroupTile): tile n
// of vertex (x, y) is tile (x - 1, y - 1) + Offset[n]. A texture layer's
// corner mask uses that numbering from the vertex's side: bit n stands for
// the corner at which tile n of a vertex touches that vertex, that is the
// tile's corner (1, 1) - Offset[n]; so bit 0 is the high corner (1, 1) and
// bit 3 the low corner (0, 0), and mask 15 covers the whole tile.
#include <cstdint>

namespace Vexlor {

// A texture laid over part of a tile: the terrain kind and the corners it
// covers (mask 0: no layer).
struct VLTexLayer {
    uint8_t texture = 0;
    uint8_t mask = 0;
};

// What a map file keeps of a tile.
struct VLTileData {
    static constexpr int kLayers = 3;
    static constexpr uint32_t kPlainColour = 0xffffffff;

    float height = 0.0f;
    // Region flags: bit n - 1 for region n. Region 1 (0x1) is land; a tile
    // without it is sea and shows as water at height 0.
    uint16_t regions = 0;
    // The terrain kind (VLTerrainSet id) under the layers.
    uint8_t texture = 0;
    // The island (area) number; 0 is the open sea.
    uint8_t island = 0;
    // Bit c set: half-metre cell c is blocked.
    uint8_t blocks = 0;
    // A tile that holds no terrain: open sea around and between the islands.
    bool isDefault = true;
    // The tile's vertex colour (ARGB), which tints its terrain colour;
    // white leaves it as it is.
    uint32_t colour = kPlainColour;
    // Partial textures over the base one, the last on top.
    VLTexLayer layers[kLayers];
    // Per cell: the height (metres) of the object surface standing there.
    float objHeight[4] = {};
};

class VLTile {
public:
    static constexpr uint16_t kLandRegion = 0x1;
    static constexpr int kRegions = 16;
    static constexpr uint8_t kFullMask = 0x0f;
    static const int Offset[4][2];

    VLTile() = default;
    explicit VLTile(const VLTileData& data);
    VLTileData GetData() const;

    // Read and written directly by the terrain editor.
    uint32_t dwColor = VLTileData::kPlainColour;
    float fHeight = 0.0f;

    float getHeight() const { return fHeight; }
    void setHeight(float z) { fHeight = z; }
    void AddHeight(float dz) { fHeight += dz; }
    uint32_t getColor() const { return dwColor; }

    uint16_t getRegionAttr() const { return m_regions; }
    bool IsLand() const { return (m_regions & kLandRegion) != 0; }
    // Regions 1..16; others read as off and are not set.
    bool IsRegion(int index) const { return index >= 1 && index <= kRegions && (m_regions >> (index - 1) & 1) != 0; }
    void setRegion(int index, int on);
    uint8_t getIsland() const { return m_island; }
    void setIsland(uint8_t index) { m_island = index; }
    bool IsDefault() const { return m_isDefault; }
    // Cells outside 0..3 read as free and are not set.
    bool IsBlock(int cell) const { return cell >= 0 && cell < 4 && (m_blocks >> cell & 1) != 0; }
    void setBlock(int cell, int flag);
    float getObjHeight(int cell) const { return cell >= 0 && cell < 4 ? m_objHeight[cell] : 0.0f; }
    void setObjHeight(int cell, float height);

    // The terrain kind under the layers.
    uint8_t getTexture() const { return m_texture; }
    const VLTexLayer* GetTexLayers() const { return m_layers; }
    // Lays texture over the corners in mask. A full mask makes it the tile's
    // only texture; a texture already laid gains the corners; a new partial
    // texture goes on top, pushing out the lowest layer when all are taken.
    // Corners a layer no longer shows are dropped from the layers below.
    void AddTexLayer(uint8_t texture, uint8_t mask);
    // The texture shown at corner bit c: the top layer covering it, else
    // the base.
    uint8_t GetCornerTexture(int bit) const;

    // A colour that takes the place of the vertex colour and of the sun
    // while it is not 0; the lights of the scene objects set it every frame
    // and clear it after.
    void setTempColor(uint32_t argb) { m_tempColour = argb; }
    uint32_t getTempColor() const { return m_tempColour; }

private:
    void _DropEmptyLayers();

    uint16_t m_regions = 0;
    uint8_t m_texture = 0;
    uint8_t m_island = 0;
    uint8_t m_blocks = 0;
    bool m_isDefault = true;
    VLTexLayer m_layers[VLTileData::kLayers];
    float m_objHeight[4] = {};
    uint32_t m_tempColour = 0;
};

} // namespace Vexlor
