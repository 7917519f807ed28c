// Drawing and picking of the map's shown area. Both see a tile the same way:
// two triangles split along the diagonal from its corner (x, y) to
// (x + 1, y + 1), land at the corner heights and sea flat at height 0.
#include "engine/VLMap.h"

#include "engine/VLRender.h"

#include <algorithm>
#include <cmath>

namespace Vexlor {
namespace {

// Corners 0 (x, y), 1 (x + 1, y), 2 (x + 1, y + 1), 3 (x, y + 1); the two
// triangles are 0 1 2 and 0 2 3.
constexpr int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};

// Where the ray meets the triangle, as a distance along the ray
// (Moller-Trumbore); negative when it does not.
float RayHitsTriangle(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, const D3DXVECTOR3& a,
                      const D3DXVECTOR3& b, const D3DXVECTOR3& c)
{
    // Solves origin + t * direction = a + u * ab + v * ac for t, u and v by cross and dot
    // products.
    const D3DXVECTOR3 ab = b - a;
    const D3DXVECTOR3 ac = c - a;
    D3DXVECTOR3 p, q;
    D3DXVec3Cross(&p, &direction, &ac);
    // Close to zero when the ray runs along the triangle's plane or the triangle has no area. The
    // sign is not tested, so a triangle is hit from either side.
    const float det = D3DXVec3Dot(&ab, &p);
    if (std::fabs(det) < 1e-12f)
        return -1.0f;
    const D3DXVECTOR3 toOrigin = origin - a;
    // u and v are the weights of b and c, and a gets the rest: u = v = 0.25 leaves 0.5 for a. The
    // point is inside when no weight is negative.
    const float u = D3DXVec3Dot(&toOrigin, &p) / det;
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    D3DXVec3Cross(&q, &toOrigin, &ab);
    const float v = D3DXVec3Dot(&direction, &q) / det;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    // Measured in lengths of direction. A triangle behind the origin gives a negative value, which
    // the caller takes as a miss.
    return D3DXVec3Dot(&ac, &q) / det;
}

float Channel(uint32_t argb, int shift) { return float((argb >> shift) & 0xff); }

constexpr uint32_t kCenterPointColour = 0xffff0000;

} // namespace

void VLMap::_Corners(int x, int y, bool sea, D3DXVECTOR3 corners[4]) const
{
    // Goes round the tile in the order kTriangles and the grid lookup in _DrawTiles expect;
    // another order would split the tile along the other diagonal or twist it.
    static constexpr int kOffsets[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const int cx = x + kOffsets[i][0];
        const int cy = y + kOffsets[i][1];
        corners[i] = D3DXVECTOR3(float(cx), float(cy), sea ? 0.0f : _CornerHeight(cx, cy));
    }
}

uint32_t VLMap::_TerrainColour(const VLTile& tile, uint32_t vertexColour) const
{
    // Averages the colours of the four corner textures, then tints each channel by vertexColour.
    // Channels 100, 100, 200 and 200 average 150, and a tint of 128 makes that 150 * 128 / 255 =
    // 75.3, stored as 75.
    float sum[3] = {};
    for (int bit = 0; bit < 4; ++bit) {
        const uint32_t corner = m_textureColours[tile.GetCornerTexture(bit)];
        for (int i = 0; i < 3; ++i)
            sum[i] += Channel(corner, 16 - 8 * i);
    }
    uint32_t out = 0xff000000;
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        const float tinted = sum[i] / 4.0f * Channel(vertexColour, shift) / 255.0f;
        out |= uint32_t(tinted + 0.5f) << shift;
    }
    return out;
}

uint32_t VLMap::_TileColour(const VLTile& tile, const D3DXVECTOR3 corners[4]) const
{
    // A light's colour stands in for the tile's own and outshines the sun.
    if (tile.getTempColor() != 0)
        return _TerrainColour(tile, tile.getTempColor());
    // The slope's normal from the tile's two diagonals.
    const D3DXVECTOR3 across = corners[2] - corners[0];
    // With this order of operands the normal of a flat tile points up: (1, 1, 0) cross (-1, 1, 0)
    // is (0, 0, 2).
    const D3DXVECTOR3 along = corners[3] - corners[1];
    D3DXVECTOR3 normal;
    D3DXVec3Cross(&normal, &across, &along);
    D3DXVec3Normalize(&normal, &normal);
    const D3DLIGHT8& light = g_Render.GetDirectLight();
    // The light's direction is the way the light travels, so it is turned round to face the light.
    // Slopes facing away are held at 0 and keep just the ambient part.
    const D3DXVECTOR3 toLight = -D3DXVECTOR3(light.Direction);
    const float facing = std::max(D3DXVec3Dot(&normal, &toLight), 0.0f);
    uint32_t ambient = 0;
    g_Render.GetDevice()->GetRenderState(D3DRS_AMBIENT, &ambient);
    const uint32_t base = _TerrainColour(tile, tile.dwColor);
    const float lightRgb[3] = {light.Diffuse.r, light.Diffuse.g, light.Diffuse.b};
    uint32_t out = 0xff000000;
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        // Ambient and sun together can exceed 1. The clamp on the next line keeps the channel
        // within 8 bits, so that it cannot spill into its neighbour. Base 200 at strength 0.75
        // gives 150.
        const float strength = Channel(ambient, shift) / 255.0f + lightRgb[i] * facing;
        out |= uint32_t(std::clamp(Channel(base, shift) * strength, 0.0f, 255.0f) + 0.5f) << shift;
    }
    return out;
}

void VLMap::Render()
{
    _DrawTiles(false);
    if (m_showCenterPoint)
        _DrawCenterPoint();
}

void VLMap::_DrawCenterPoint()
{
    const float ground = GetHeight(m_centerX, m_centerY);
    g_Render.AddLine(VLVector3(m_centerX, m_centerY, ground), VLVector3(m_centerX, m_centerY, ground + 1.0f),
                     kCenterPointColour);
}

void VLMap::RenderSea() { _DrawTiles(true); }

void VLMap::_DrawTiles(bool sea)
{
    Area area = _ShownTiles();
    // The shown area may reach past the map's edge, while m_tiles is indexed directly below. x1
    // and y1 are one past the last tile.
    area.x0 = std::max(area.x0, 0);
    area.y0 = std::max(area.y0, 0);
    area.x1 = std::min(area.x1, m_width);
    area.y1 = std::min(area.y1, m_height);
    if (area.IsEmpty())
        return;
    // The corner points of the area through the view, each worked out once.
    const int columns = area.x1 - area.x0 + 1;
    const D3DXMATRIX& viewProj = g_Render.GetDevice()->GetViewProjection();
    // There is one more corner than tiles each way: 10 x 6 tiles need 11 * 7 = 77 points. The land
    // and sea passes share this buffer, and each refills it.
    m_grid.resize(size_t(columns) * size_t(area.y1 - area.y0 + 1));
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x) {
            const D3DXVECTOR3 point(float(x), float(y), sea ? 0.0f : _CornerHeight(x, y));
            D3DXVECTOR4 clip;
            D3DXVec3Transform(&clip, &point, &viewProj);
            m_grid[size_t(y - area.y0) * columns + (x - area.x0)] = VLClipVertex{clip.x, clip.y, clip.z, clip.w, 0};
        }

    VLDrawRecorder& recorder = g_Render.GetRecorder();
    VLSoftRaster& raster = g_Render.GetRaster();
    const VLRasterState state;
    for (int y = area.y0; y < area.y1; ++y) {
        for (int x = area.x0; x < area.x1; ++x) {
            const VLTile& tile = m_tiles[size_t(y) * m_width + x];
            // Each pass skips the other's tiles: land in the sea pass, sea in the land pass.
            if (tile.IsLand() == sea)
                continue;
            D3DXVECTOR3 corners[4];
            _Corners(x, y, sea, corners);
            const uint32_t colour = _TileColour(tile, corners);
            // Recorded before the wireframe branch, so a tile is recorded in both drawing modes.
            if (recorder.IsEnabled()) {
                VLDrawCall call;
                call.kind = VLDrawKind::Tile;
                call.x1 = x;
                call.y1 = y;
                call.colour = colour;
                recorder.Add(std::move(call));
            }
            const size_t at = size_t(y - area.y0) * columns + (x - area.x0);
            // Same corner order as _Corners. With 11 columns, the tile at column 2, row 1 of the
            // area starts at 13 and uses points 13, 14, 25 and 24. They are copies, so setting the
            // colour does not touch points shared with neighbouring tiles.
            VLClipVertex v[4] = {m_grid[at], m_grid[at + 1], m_grid[at + columns + 1], m_grid[at + columns]};
            for (VLClipVertex& corner : v)
                corner.colour = colour;
            if (m_wireFrame) {
                // The modulo closes the outline from corner 3 back to 0; the diagonal is not
                // drawn.
                for (int i = 0; i < 4; ++i)
                    raster.DrawLine(v[i], v[(i + 1) % 4], state);
                continue;
            }
            for (const auto& t : kTriangles)
                raster.DrawTriangle(v[t[0]], v[t[1]], v[t[2]], state);
        }
    }
}

bool VLMap::GetPickPos(int screenX, int screenY, D3DXVECTOR3* point) const
{
    // Sea tiles are hit at height 0 here, whereas GetPickPosEditor tests them at their corner
    // heights.
    return _Pick(screenX, screenY, true, point);
}

bool VLMap::GetPickPosEditor(int screenX, int screenY, D3DXVECTOR3* point) const
{
    return _Pick(screenX, screenY, false, point);
}

bool VLMap::_Pick(int screenX, int screenY, bool seaFlat, D3DXVECTOR3* point) const
{
    D3DXVECTOR3 origin, direction;
    g_Render.GetPickRayVector(screenX, screenY, &origin, &direction);
    const Area area = _ShownTiles();
    // Negative means nothing hit yet. Every shown tile is tested, since a nearer hill may hide one
    // already found; tiles outside the shown area cannot be picked.
    float nearest = -1.0f;
    for (int y = std::max(area.y0, 0); y < std::min(area.y1, m_height); ++y) {
        for (int x = std::max(area.x0, 0); x < std::min(area.x1, m_width); ++x) {
            D3DXVECTOR3 corners[4];
            _Corners(x, y, seaFlat && !m_tiles[size_t(y) * m_width + x].IsLand(), corners);
            for (const auto& t : kTriangles) {
                const float hit = RayHitsTriangle(origin, direction, corners[t[0]], corners[t[1]], corners[t[2]]);
                if (hit >= 0.0f && (nearest < 0.0f || hit < nearest))
                    nearest = hit;
            }
        }
    }
    if (nearest < 0.0f)
        return false;
    // The distance is in lengths of direction, so this holds even if direction is not a unit
    // vector. On a miss point is left alone, and null is accepted when just the answer matters.
    if (point)
        *point = origin + direction * nearest;
    return true;
}

} // namespace Vexlor
