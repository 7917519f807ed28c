// The terrain editor's brushes. Each works on the current scene's map in
// place and skips what the map does not have; at the map's edge a brush that
// looks at the four tiles of a vertex skips those missing there.
#include "devtools/CTerrainEditor.h"

#include "engine/VLMap.h"
#include "scene/CGameScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Paints texture layers, colours, heights, region and island marks and block flags into the tiles
// around the mouse. UpdateCursor turns the picked point into the cursor vertex, so it has to run
// before the brushes that read m_nCursorX and m_nCursorY; the soft colour and block brushes read
// the picked point themselves. Texture and attribute painting share the square walk of
// _ForBrushTiles, while colour and height choose their own tiles by brush size. Smoothing works in
// two passes that hand over their area and target height through members.
constexpr float kHeightCap = 8.0f;

// Rises from 0 at x = 0 to 1 at x = 1 along half a sine wave.
float SmoothFalloff(float x)
{
    // The clamp keeps the sine argument between minus and plus a quarter turn, where it only
    // rises; past that the curve would come back down. An x of 0.5 gives 0.5.
    const float clamped = std::clamp(x, 0.0f, 1.0f);
    return (std::sin((clamped - 0.5f) * std::numbers::pi_v<float>) + 1.0f) / 2.0f;
}

float Distance(float x0, float y0, float x1, float y1) { return std::hypot(x1 - x0, y1 - y0); }

float ColourChannel(uint32_t argb, int shift) { return static_cast<float>(argb >> shift & 0xff) / 255.0f; }

// From a (t = 0) to b (t = 1), channel by channel as floats, back to ARGB
// clamped, scaled and rounded.
uint32_t LerpColour(uint32_t a, uint32_t b, float t)
{
    // The alpha byte is blended like the three colours. A channel going from 0x00 to 0xff at t =
    // 0.5 gives 127.5, which is rounded to 128.
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float from = ColourChannel(a, shift);
        const float value = std::clamp(from + (ColourChannel(b, shift) - from) * t, 0.0f, 1.0f);
        out |= static_cast<uint32_t>(std::lround(value * 255.0f)) << shift;
    }
    return out;
}

// The neighbours that share corners with a painted tile, and which of their
// corners they share, in the order they are painted.
constexpr struct {
    // The mask follows from the side the neighbour lies on: bit 1 is its corner at high x and high
    // y, 2 at low x and high y, 4 at high x and low y, 8 at low x and low y. The neighbour at (-1,
    // 0) touches with its high x side, hence 1 + 4 = 5.
    int dx;
    int dy;
    uint8_t mask;
} kAlphaEdges[8] = {{-1, -1, 1}, {0, -1, 3}, {1, -1, 2}, {-1, 0, 5}, {1, 0, 10}, {-1, 1, 4}, {0, 1, 12}, {1, 1, 8}};

} // namespace

void CTerrainEditor::UpdateCursor()
{
    const float px = _PickX();
    const float py = _PickY();
    // Rounding is for the brushes that work around a vertex, so that they centre on the nearest
    // one; the others keep the tile that holds the point. With px = 10.7 a rounding brush gets 11
    // and the others 10, while exactly 10.5 stays at 10.
    const bool rounds = (m_bModifyHeight && m_nBrushSize == 1) || (!m_bModifyHeight && m_nBrushSize == 2) ||
                        m_nBrushSize == 3;
    m_nCursorX = static_cast<int>(px);
    m_nCursorY = static_cast<int>(py);
    if (!rounds)
        return;
    if (px - static_cast<float>(m_nCursorX) > 0.5f)
        ++m_nCursorX;
    if (py - static_cast<float>(m_nCursorY) > 0.5f)
        ++m_nCursorY;
}

// Calls step row by row with each tile that exists and its coordinates. With stopAtMissing,
// brushes 2 and 3 end at the first missing tile, and the tiles already stepped keep their change;
// without it a gap is skipped and the walk goes on.
template <typename Step>
void CTerrainEditor::_ForBrushTiles(Step step, bool stopAtMissing)
{
    Vexlor::VLMap* map = GetMap();
    if (!map)
        return;
    const int x = m_nCursorX;
    const int y = m_nCursorY;
    int first = 0;
    int last = 0;
    if (m_nBrushSize == 2)
        first = -1;
    else if (m_nBrushSize == 3)
        first = -2, last = 1;
    for (int ty = y + first; ty <= y + last; ++ty) {
        for (int tx = x + first; tx <= x + last; ++tx) {
            Vexlor::VLTile* tile = map->GetTile(tx, ty);
            if (!tile && stopAtMissing && m_nBrushSize != 1)
                return;
            if (tile)
                step(*tile, tx, ty);
        }
    }
}

void CTerrainEditor::PaintTexture()
{
    if (m_nCursorX < 0 || m_nCursorY < 0)
        return;
    // Texture 1 acts as the eraser: instead of adding itself it lays layer 0 over the whole tile.
    if (m_nTexture == 1)
        DelTexture();
    else
        AddTexture(static_cast<uint8_t>(m_nTexture));
}

void CTerrainEditor::DelTexture()
{
    _ForBrushTiles([](Vexlor::VLTile& tile, int, int) { tile.AddTexLayer(0, Vexlor::VLTile::kFullMask); }, true);
}

void CTerrainEditor::AddTexture(uint8_t texture)
{
    Vexlor::VLMap* map = GetMap();
    if (!map)
        return;
    if (m_nBrushSize == 1) {
        // The smallest brush paints one vertex, not one tile: each tile around it gets the texture
        // on a single corner, with mask 1, 2, 4 or 8 for i = 0 to 3. The alpha switch plays no
        // part here.
        for (int i = 0; i < 4; ++i) {
            const int tx = m_nCursorX + Vexlor::VLTile::Offset[i][0];
            const int ty = m_nCursorY + Vexlor::VLTile::Offset[i][1];
            if (Vexlor::VLTile* tile = map->GetTile(tx, ty))
                tile->AddTexLayer(texture, static_cast<uint8_t>(1u << i));
        }
        return;
    }
    _ForBrushTiles(
        [&](Vexlor::VLTile& tile, int tx, int ty) {
            tile.AddTexLayer(texture, Vexlor::VLTile::kFullMask);
            if (!m_bEnabledAlpha)
                return;
            // The touching corners of the eight neighbours get the texture too, so that it runs
            // out across them and does not end at the tile's border.
            for (const auto& edge : kAlphaEdges)
                if (Vexlor::VLTile* neighbour = map->GetTile(tx + edge.dx, ty + edge.dy))
                    neighbour->AddTexLayer(texture, edge.mask);
        },
        true);
}

void CTerrainEditor::PaintColor()
{
    Vexlor::VLMap* map = GetMap();
    if (!map || m_nCursorX == -1 || m_nCursorY == -1)
        return;
    const int x = m_nCursorX;
    const int y = m_nCursorY;
    if (m_nBrushSize == 1 || m_nBrushSize == 2) {
        // Brush 1 colours only the last tile of the group (n = 3), brush 2 all four.
        for (int n = m_nBrushSize == 1 ? 3 : 0; n < 4; ++n)
            if (Vexlor::VLTile* tile = map->GetGroupTile(x, y, n))
                tile->dwColor = m_dwColor;
        return;
    }
    // The loop covers five by five tiles around (x + 1, y + 1), but the distance must be below 2,
    // so only the three by three block from x to x + 2 is coloured: a tile two steps straight away
    // has distance 2 and fails.
    for (int ty = y - 1; ty <= y + 3; ++ty)
        for (int tx = x - 1; tx <= x + 3; ++tx)
            if (Vexlor::VLTile* tile = map->GetTile(tx, ty))
                if (Distance(static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(x + 1),
                             static_cast<float>(y + 1)) < 2.0f)
                    tile->dwColor = m_dwColor;
}

void CTerrainEditor::PaintSoftColor()
{
    Vexlor::VLMap* map = GetMap();
    if (!map || m_nCursorX == -1 || m_nCursorY == -1)
        return;
    const float radius = m_nBrushSize == 1 ? 1.0f : m_nBrushSize == 2 ? 5.0f : 15.0f;
    const float px = _PickX();
    const float py = _PickY();
    const int lastY = static_cast<int>(py + radius + 1.0f);
    const int lastX = static_cast<int>(px + radius + 1.0f);
    // The + 1 before the cast picks the whole tiles inside the radius. With px = 10.3 and radius 1
    // the loop runs from 10 to below 12, so it takes 10 and 11. Near the map's origin the start
    // can be negative, which the test on tx and ty catches.
    for (int ty = static_cast<int>(py - radius + 1.0f); ty < lastY; ++ty) {
        for (int tx = static_cast<int>(px - radius + 1.0f); tx < lastX; ++tx) {
            Vexlor::VLTile* tile = tx >= 0 && ty >= 0 ? map->GetTile(tx, ty) : nullptr;
            if (!tile)
                continue;
            const float t =
                std::min(Distance(static_cast<float>(tx), static_cast<float>(ty), px, py) / radius, 1.0f);
            // Full brush colour at the picked point, fading to the tile's own colour at the radius
            // and beyond; 2.5 metres out with radius 5 mixes them half and half. Each pass starts
            // from the colour now in the tile, so repeated strokes build up.
            tile->dwColor = LerpColour(m_dwColor, tile->dwColor, t);
        }
    }
}

void CTerrainEditor::ModifyHeight(float amount, float level)
{
    Vexlor::VLMap* map = GetMap();
    if (!map || m_nCursorX == -1 || m_nCursorY == -1)
        return;
    // A level above -10 is an absolute height and makes every touched tile flat at it, ignoring
    // amount and falloff. Callers that want to raise or lower by amount must pass -10 or less.
    const bool set = level > -10.0f;
    const auto change = [&](Vexlor::VLTile& tile, float delta) {
        if (set)
            tile.setHeight(level);
        else
            tile.AddHeight(delta);
    };
    const int x = m_nCursorX;
    const int y = m_nCursorY;
    if (m_nBrushSize == 1) {
        if (Vexlor::VLTile* tile = map->GetGroupTile(x - 1, y - 1, 3))
            change(*tile, amount * SmoothFalloff(1.0f) * 0.01f);
        return;
    }
    if (m_nBrushSize == 2) {
        // Tiles that already stand at the cap or higher are left alone; the test looks at the
        // height before the change.
        for (int n = 0; n < 4; ++n)
            if (Vexlor::VLTile* tile = map->GetGroupTile(x, y, n); tile && tile->getHeight() < kHeightCap)
                change(*tile, amount * SmoothFalloff(1.0f) * 0.01f);
        return;
    }
    const int cx = x - 1;
    const int cy = y - 1;
    for (int ty = cy - 1; ty <= cy + 3; ++ty) {
        for (int tx = cx - 1; tx <= cx + 3; ++tx) {
            Vexlor::VLTile* tile = map->GetTile(tx, ty);
            if (!tile || tile->getHeight() >= kHeightCap)
                continue;
            const float d =
                Distance(static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(x), static_cast<float>(y));
            // The hill is steepest in its gain at the centre: for amount 60, d = 0 adds about
            // 1.15, d = 1 about 0.83. Tiles at distance 2 or more are not touched, which leaves
            // the three by three block around the vertex.
            if (d < 2.0f)
                change(*tile, amount * SmoothFalloff((3.5f - d) / 4.0f) * 0.02f);
        }
    }
}

bool CTerrainEditor::CalcSmoothArea(int x, int y, int rx, int ry)
{
    Vexlor::VLMap* map = GetMap();
    if (!map)
        return false;
    m_nSmoothRect[0] = std::max(x - rx, 0);
    m_nSmoothRect[1] = std::max(y - ry, 0);
    // The rectangle includes its last column and row. Its upper bounds may equal the map's size,
    // so both loops over it must cope with a null tile.
    m_nSmoothRect[2] = std::min(x + rx, map->GetWidth());
    m_nSmoothRect[3] = std::min(y + ry, map->GetHeight());
    bool found = false;
    float lowest = 0.0f;
    float highest = 0.0f;
    for (int ty = m_nSmoothRect[1]; ty <= m_nSmoothRect[3]; ++ty) {
        for (int tx = m_nSmoothRect[0]; tx <= m_nSmoothRect[2]; ++tx) {
            const Vexlor::VLTile* tile = map->GetTile(tx, ty);
            if (!tile || tile->IsDefault())
                continue;
            // The first real tile seeds both extremes. Starting from 0 would pull the target down
            // on ground that lies wholly above 0.
            lowest = found ? std::min(lowest, tile->getHeight()) : tile->getHeight();
            highest = found ? std::max(highest, tile->getHeight()) : tile->getHeight();
            found = true;
        }
    }
    if (found)
        m_fSmoothTarget = (lowest + highest) / 2.0f;
    return found;
}

void CTerrainEditor::Smooth(int x, int y, int rx, int ry, float step)
{
    if (!CalcSmoothArea(x, y, rx, ry))
        return;
    Vexlor::VLMap* map = GetMap();
    const float s = std::sin(step);
    const float target = m_fSmoothTarget;
    for (int ty = m_nSmoothRect[1]; ty <= m_nSmoothRect[3]; ++ty) {
        for (int tx = m_nSmoothRect[0]; tx <= m_nSmoothRect[2]; ++tx) {
            Vexlor::VLTile* tile = map->GetTile(tx, ty);
            if (!tile || tile->IsDefault())
                continue;
            const float h = tile->getHeight();
            if (h > target) {
                // A tile closer to the target than one step is set right onto it; otherwise it
                // would swing from one side to the other on each call. With target 2 and s = 0.5,
                // height 3 becomes 2.5 and height 2.3 becomes 2.
                if (h - s > target)
                    tile->AddHeight(-s);
                else
                    tile->setHeight(target);
            } else if (h < target) {
                if (h + s < target)
                    tile->AddHeight(s);
                else
                    tile->setHeight(target);
            }
        }
    }
}

void CTerrainEditor::PaintTileAttrib()
{
    // A chosen region takes precedence over an island, and the erase switch affects regions only.
    // Island 201 means none and fails the range test below.
    if (m_btRegionIndex != 0) {
        const int on = m_bEraseAttrib ? 0 : 1;
        const int region = m_btRegionIndex;
        _ForBrushTiles([&](Vexlor::VLTile& tile, int, int) { tile.setRegion(region, on); }, false);
    } else if (m_btIslandIndex <= kMaxIsland) {
        const uint8_t island = m_btIslandIndex;
        _ForBrushTiles([&](Vexlor::VLTile& tile, int, int) { tile.setIsland(island); }, false);
    }
}

void CTerrainEditor::SetBlock(int flag)
{
    Vexlor::VLMap* map = GetMap();
    if (!map)
        return;
    const int cx = static_cast<int>(_PickX() * 100.0f);
    const int cy = static_cast<int>(_PickY() * 100.0f);
    // Cells are 50 cm wide, two by two in a tile. A pick at x = 10.75, y = 3.25 gives cell (21,
    // 6), so tile (10, 3) and flag index 1 + 2 * 0 = 1.
    const int hx = cx / 50;
    const int hy = cy / 50;
    Vexlor::VLTile* tile = map->GetTile(hx / 2, hy / 2);
    if (!tile || tile->IsDefault())
        return;
    tile->setBlock(hx % 2 + 2 * (hy % 2), flag);
}

void CTerrainEditor::MarkLandRegion()
{
    Vexlor::VLMap* map = GetMap();
    if (!map)
        return;
    constexpr float kLandAbove = -0.3f;
    const int width = map->GetShowWidth();
    const int height = map->GetShowHeight();
    const float cx = map->GetShowCenterX();
    const float cy = map->GetShowCenterY();
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            const int tx = static_cast<int16_t>(static_cast<int>(cx - static_cast<float>(width) / 2.0f) + j);
            const int ty = static_cast<int16_t>(static_cast<int>(cy - static_cast<float>(height) / 2.0f) + i);
            Vexlor::VLTile* tile = map->GetTile(tx, ty);
            if (!tile)
                continue;
            // One of the group's four heights above the limit is enough, so shore tiles count as
            // land. Region 1 is cleared on the rest, which overwrites marks painted by hand in the
            // shown area.
            bool land = tile->getHeight() > kLandAbove;
            for (int n = 1; n < 4 && !land; ++n) {
                const Vexlor::VLTile* group = map->GetGroupTile(tx, ty, n);
                land = group && group->getHeight() > kLandAbove;
            }
            tile->setRegion(1, land ? 1 : 0);
        }
    }
}
