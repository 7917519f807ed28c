#pragma once
// A map of the world: a grid of 1-metre tiles (VLTile) read from
// "map/<name>.map" (VLMapFile.h).
//
// The shown area: show width x show height tiles around the show centre,
// from tile floor(centre) - size / 2 on each axis (33 x 33 around the centre
// tile by default). It is what Render and RenderSea draw, what GetPickPos
// looks at and what IsPointVisible answers for.
//
// Sections: the map is cut into sections of 8 x 8 tiles. DynamicLoading
// hands the section callback action 0 for each section that came into the
// shown area since the last call and action 1 for each that left it (those
// first), so the scene can make and end the objects standing there.
//
// Heights: GetHeight is the ground at a point, bilinear between the heights
// of the four tile corners around it; GetGridHeight the ground at the low
// corner of a half-metre cell (cell (gx, gy) covers gx / 2 .. gx / 2 + 0.5
// metres), so a tile's first cell has exactly the tile's height. Both are 0
// outside the map. Sea tiles keep their sea-bed height; they show
// as water at height 0.
//
// Drawing: tiles with the land region (0x1) draw in Render at their heights;
// the others draw in RenderSea as water at height 0. A tile shows its
// terrain colour lit by the renderer's directional light on the tile's slope
// over the device's ambient colour. The terrain colour is the mean of the
// colours of the textures its four corners show (base and layers,
// VLTile.h), tinted by the tile's vertex colour; while a temporary colour is
// set, that colour tints it instead and no other light falls on it. Each tile drawn is recorded (VLDrawKind::Tile). In
// wireframe the tiles draw as their outlines; the centre point is a red
// line one metre up from the ground at the show centre.
//
// Editing (editor mode): the tiles are changed in place through GetTile and
// GetGroupTile; nothing writes them back to the map's file. GetData gives
// them as a map file holds them.
//
// Main thread only.
#include "engine/VLMapFile.h"
#include "engine/VLMath.h"
#include "engine/VLSoftRaster.h"
#include "engine/VLTile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vexlor {

class VLMap;

// action 0: the section was loaded; 1: it is being unloaded. value is 0.
using VLMapProcFN = int (*)(int action, int sectionX, int sectionY, uint32_t value, VLMap* map);

class VLMap {
public:
    static constexpr int kSectionLoaded = 0;
    static constexpr int kSectionUnloading = 1;
    static constexpr int kDefaultShowSize = 33;
    static constexpr int kMaxShowSize = 256;

    VLMap() = default;
    VLMap(const VLMap&) = delete;
    VLMap& operator=(const VLMap&) = delete;

    // editable: the map may be changed and its objects saved (editor mode).
    // False, with a log line, for a missing or damaged file; the map is then
    // empty. The section callback is not told about the old map's sections.
    bool Load(const char* path, int editable);
    bool CanEdit() const { return m_editable; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Null outside the map.
    VLTile* GetTile(int x, int y);
    const VLTile* GetTile(int x, int y) const;
    // Tile n (0..3) of the four that meet at vertex (x, y): tile
    // (x - 1, y - 1) + VLTile::Offset[n]. Null outside the map or for
    // another n.
    VLTile* GetGroupTile(int x, int y, int n);
    // Every tile of the section holding tile (x, y) gets texture over its
    // whole area; nothing outside the map.
    void SetSectionTileData(int x, int y, uint8_t texture);
    // The colour of a terrain kind; grey for a kind without a record.
    uint32_t GetTextureColor(uint8_t texture) const { return m_textureColours[texture]; }
    VLMapData GetData() const;
    // The tile's region flags, 0 outside the map.
    uint16_t GetTileRegionAttr(int x, int y) const;

    float GetHeight(float x, float y) const;
    float GetGridHeight(int gx, int gy) const;
    // Cells outside the map count as blocked.
    bool IsGridBlock(int gx, int gy) const;

    // Each side is kept within 1..kMaxShowSize.
    void SetShowSize(int width, int height);
    int GetShowWidth() const { return m_showWidth; }
    int GetShowHeight() const { return m_showHeight; }
    // A centre that is not a number is refused with a log line.
    void SetShowCenter(float x, float y);
    float GetShowCenterX() const { return m_centerX; }
    float GetShowCenterY() const { return m_centerY; }
    bool IsPointVisible(float x, float y) const;

    int GetSectionCntX() const { return m_width / kSectionSize; }
    int GetSectionCntY() const { return m_height / kSectionSize; }
    void SetMapProcFN(VLMapProcFN proc) { m_proc = proc; }
    // Sections change at once; the tick is accepted as callers pass it.
    void DynamicLoading(uint32_t tick);

    // The ground or water point of the shown area under a screen pixel,
    // through the renderer's current view; false when the pick ray meets
    // none.
    bool GetPickPos(int screenX, int screenY, D3DXVECTOR3* point) const;
    // The same, but every tile at its own height, sea tiles on their sea
    // bed: the ground the editor changes.
    bool GetPickPosEditor(int screenX, int screenY, D3DXVECTOR3* point) const;

    void ShowCenterPoint(int on) { m_showCenterPoint = on != 0; }
    bool IsShowCenterPoint() const { return m_showCenterPoint; }
    void EnableWireFrame(int on) { m_wireFrame = on != 0; }
    bool IsWireFrame() const { return m_wireFrame; }

    // The map has no animated tiles or sea: nothing on it moves by itself,
    // so the frame's tick changes nothing.
    void FrameMove(uint32_t) {}
    void Render();
    void RenderSea();
    // Tiles are shaded by their own slope with or without this switch; it is
    // accepted as callers pass it.
    void EnableNormalLight(int) {}
    // Colours are worked out as each frame draws, so there is nothing to
    // bring up to date.
    void UpdateRender(int) {}

private:
    static constexpr int kSectionSize = 8;

    struct Area {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;  // exclusive
        int y1 = 0;
        bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
        bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    };

    Area _ShownTiles() const;
    Area _ShownSections() const;
    float _CornerHeight(int x, int y) const;
    void _Corners(int x, int y, bool sea, D3DXVECTOR3 corners[4]) const;
    uint32_t _TileColour(const VLTile& tile, const D3DXVECTOR3 corners[4]) const;
    uint32_t _TerrainColour(const VLTile& tile, uint32_t vertexColour) const;
    void _DrawTiles(bool sea);
    void _DrawCenterPoint();
    bool _Pick(int screenX, int screenY, bool seaFlat, D3DXVECTOR3* point) const;
    void _CallProc(int action, int sx, int sy);

    std::vector<VLTile> m_tiles;
    int m_width = 0;
    int m_height = 0;
    bool m_editable = false;
    int m_showWidth = kDefaultShowSize;
    int m_showHeight = kDefaultShowSize;
    float m_centerX = 0.0f;
    float m_centerY = 0.0f;
    VLMapProcFN m_proc = nullptr;
    bool m_showCenterPoint = false;
    bool m_wireFrame = false;
    uint32_t m_textureColours[256] = {};
    Area m_loadedSections;
    // The shown area's corner points through the view, reused by each draw.
    std::vector<VLClipVertex> m_grid;
};

} // namespace Vexlor
