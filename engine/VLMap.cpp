#include "engine/VLMap.h"

#include "engine/VLMapFile.h"
#include "engine/VLTableSets.h"
#include "platform/LogSink.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vexlor {
namespace {

constexpr uint32_t kUnknownTerrainColour = 0xff808080;

int FloorToInt(float v) { return int(std::floor(v)); }

} // namespace

bool VLMap::Load(const char* path, int editable)
{
    static_assert(kSectionSize == kMapSectionSize);
    const char* name = path ? path : "";
    m_editable = editable != 0;
    m_tiles.clear();
    m_width = m_height = 0;
    m_loadedSections = Area{};
    VLMapData data;
    if (!ReadMapFile(name, &data))
        return false;

    // Colours of the terrain kinds, looked up once per kind.
    bool known[256] = {};
    const VLTerrainSet* terrain = VLTerrainSet::I();
    for (int id = 0; id < 256; ++id) {
        const VLTerrainInfo* info = terrain ? terrain->GetInfo(id) : nullptr;
        m_textureColours[id] = info ? info->dwColor : kUnknownTerrainColour;
        known[id] = info != nullptr;
    }
    m_tiles.reserve(data.tiles.size());
    int unknownKind = -1;
    for (const VLTileData& tile : data.tiles) {
        m_tiles.emplace_back(tile);
        if (!known[tile.texture])
            unknownKind = tile.texture;
    }
    if (!terrain)
        platform::LogLine("engine", "map [%s]: no terrain kinds are loaded; every tile shows grey\n", name);
    else if (unknownKind >= 0)
        platform::LogLine("engine", "map [%s]: terrain kind %d (and maybe others) has no colour; it shows grey\n",
                          name, unknownKind);
    m_width = int(data.width);
    m_height = int(data.height);
    return true;
}

const VLTile* VLMap::GetTile(int x, int y) const
{
    return x >= 0 && y >= 0 && x < m_width && y < m_height ? &m_tiles[size_t(y) * m_width + x] : nullptr;
}

VLTile* VLMap::GetTile(int x, int y) { return const_cast<VLTile*>(std::as_const(*this).GetTile(x, y)); }

VLTile* VLMap::GetGroupTile(int x, int y, int n)
{
    if (n < 0 || n > 3)
        return nullptr;
    return GetTile(x - 1 + VLTile::Offset[n][0], y - 1 + VLTile::Offset[n][1]);
}

void VLMap::SetSectionTileData(int x, int y, uint8_t texture)
{
    if (!GetTile(x, y))
        return;
    const int x0 = x / kSectionSize * kSectionSize;
    const int y0 = y / kSectionSize * kSectionSize;
    for (int ty = y0; ty < y0 + kSectionSize; ++ty)
        for (int tx = x0; tx < x0 + kSectionSize; ++tx)
            if (VLTile* tile = GetTile(tx, ty))
                tile->AddTexLayer(texture, VLTile::kFullMask);
}

VLMapData VLMap::GetData() const
{
    VLMapData data;
    data.width = uint32_t(m_width);
    data.height = uint32_t(m_height);
    data.tiles.reserve(m_tiles.size());
    for (const VLTile& tile : m_tiles)
        data.tiles.push_back(tile.GetData());
    return data;
}

uint16_t VLMap::GetTileRegionAttr(int x, int y) const
{
    const VLTile* tile = GetTile(x, y);
    return tile ? tile->getRegionAttr() : 0;
}

// The height at vertex (x, y); the far edges take the last tiles' heights.
float VLMap::_CornerHeight(int x, int y) const
{
    const VLTile* tile = GetTile(std::min(x, m_width - 1), std::min(y, m_height - 1));
    return tile ? tile->getHeight() : 0.0f;
}

float VLMap::GetHeight(float x, float y) const
{
    if (!(x >= 0.0f && y >= 0.0f && x < float(m_width) && y < float(m_height)))
        return 0.0f;
    const int tx = FloorToInt(x);
    const int ty = FloorToInt(y);
    const float fx = x - float(tx);
    const float fy = y - float(ty);
    const float low = _CornerHeight(tx, ty) * (1.0f - fx) + _CornerHeight(tx + 1, ty) * fx;
    const float high = _CornerHeight(tx, ty + 1) * (1.0f - fx) + _CornerHeight(tx + 1, ty + 1) * fx;
    return low * (1.0f - fy) + high * fy;
}

float VLMap::GetGridHeight(int gx, int gy) const { return GetHeight(float(gx) * 0.5f, float(gy) * 0.5f); }

bool VLMap::IsGridBlock(int gx, int gy) const
{
    if (gx < 0 || gy < 0)
        return true;
    const VLTile* tile = GetTile(gx / 2, gy / 2);
    return !tile || tile->IsBlock(gx % 2 + 2 * (gy % 2));
}

void VLMap::SetShowSize(int width, int height)
{
    m_showWidth = std::clamp(width, 1, kMaxShowSize);
    m_showHeight = std::clamp(height, 1, kMaxShowSize);
}

void VLMap::SetShowCenter(float x, float y)
{
    // Far beyond any map the centre is only pinned, so that the shown area's
    // tile numbers stay within int.
    constexpr float kLimit = 1e6f;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        platform::LogLine("engine", "SetShowCenter: the centre is not a number; it stays (%.1f, %.1f)\n", m_centerX,
                          m_centerY);
        return;
    }
    m_centerX = std::clamp(x, -kLimit, kLimit);
    m_centerY = std::clamp(y, -kLimit, kLimit);
}

VLMap::Area VLMap::_ShownTiles() const
{
    Area area;
    area.x0 = FloorToInt(m_centerX) - m_showWidth / 2;
    area.y0 = FloorToInt(m_centerY) - m_showHeight / 2;
    area.x1 = area.x0 + m_showWidth;
    area.y1 = area.y0 + m_showHeight;
    return area;
}

bool VLMap::IsPointVisible(float x, float y) const
{
    const Area area = _ShownTiles();
    return x >= float(area.x0) && x < float(area.x1) && y >= float(area.y0) && y < float(area.y1);
}

// The sections the shown area touches, within the map.
VLMap::Area VLMap::_ShownSections() const
{
    const Area tiles = _ShownTiles();
    Area area;
    area.x0 = std::max(tiles.x0, 0) / kSectionSize;
    area.y0 = std::max(tiles.y0, 0) / kSectionSize;
    area.x1 = (std::min(tiles.x1, m_width) + kSectionSize - 1) / kSectionSize;
    area.y1 = (std::min(tiles.y1, m_height) + kSectionSize - 1) / kSectionSize;
    if (tiles.x1 <= 0 || tiles.y1 <= 0 || tiles.x0 >= m_width || tiles.y0 >= m_height)
        return Area{};
    return area;
}

void VLMap::DynamicLoading(uint32_t)
{
    const Area before = m_loadedSections;
    const Area now = _ShownSections();
    m_loadedSections = now;
    for (int sy = before.y0; sy < before.y1; ++sy)
        for (int sx = before.x0; sx < before.x1; ++sx)
            if (!now.Contains(sx, sy))
                _CallProc(kSectionUnloading, sx, sy);
    for (int sy = now.y0; sy < now.y1; ++sy)
        for (int sx = now.x0; sx < now.x1; ++sx)
            if (!before.Contains(sx, sy))
                _CallProc(kSectionLoaded, sx, sy);
}

void VLMap::_CallProc(int action, int sx, int sy)
{
    if (m_proc)
        m_proc(action, sx, sy, 0, this);
}

} // namespace Vexlor
