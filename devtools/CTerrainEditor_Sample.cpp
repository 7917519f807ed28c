// Object block and height sampling (F9): the hovered scene object's helper
// meshes "block" and "terrain" are sampled straight down on a half-metre
// raster over the object's footprint, written to "height.txt" for a look,
// and stored into the map's cells, keeping the higher surface where objects
// overlap.
#include "devtools/CTerrainEditor.h"

#include "base/CStopWatch.h"
#include "base/LG.h"
#include "engine/VLMap.h"
#include "engine/VLSceneObject.h"
#include "platform/Path.h"

#include <algorithm>
#include <cmath>

namespace {

// Height at which every sampling ray begins. The rays go straight down, so a surface above 100 is
// not met.
constexpr float kRayStart = 100.0f;
// Edge of one cell in world units; two cells span a tile side, four fill a tile.
constexpr float kCell = 0.5f;

struct SurfaceSample {
    uint8_t kind = CTerrainEditor::kSurfaceNone;
    float height = 0.0f;
};

// The highest sample of the kind wins; a later equal height does not
// replace an earlier one.
void KeepHighest(SurfaceSample* best, uint8_t kind, float height)
{
    // A best of another kind, such as a fresh kSurfaceNone, is replaced whatever its height.
    // Without that test a first sample below 0 would lose to the default height of 0.
    if (best->kind != kind || height > best->height)
        *best = SurfaceSample{kind, height};
}

} // namespace

// Casts the same ray against both helper meshes and returns the kind of the higher surface. The
// hit point is written only when something was hit, so callers must look at the returned kind
// before they use it.
int PickObjSurface(Vexlor::VLSceneObject& obj, const D3DXVECTOR3& from, D3DXVECTOR3* hit)
{
    const D3DXVECTOR3 down(0.0f, 0.0f, -1.0f);
    Vexlor::lwPickInfo block, terrain;
    const bool blockHit = obj.HitTestHelperMesh(from, down, &block, "block") >= 0;
    const bool terrainHit = obj.HitTestHelperMesh(from, down, &terrain, "terrain") >= 0;
    // Terrain has to be strictly higher to win; at equal heights the block is reported.
    if (terrainHit && (!blockHit || terrain.pos.z > block.pos.z)) {
        *hit = terrain.pos;
        return CTerrainEditor::kSurfaceTerrain;
    }
    if (blockHit) {
        *hit = block.pos;
        return CTerrainEditor::kSurfaceBlock;
    }
    return CTerrainEditor::kSurfaceNone;
}

// Finds the rectangle of whole tiles under the object from the first bounding box of its helper,
// and returns false when there is no such box. The four corners are taken to world space in x and
// y, and their lowest and highest values give the rectangle, so a turned object gets the upright
// rectangle around it.
bool CTerrainEditor::_SampleFootprint(Vexlor::VLSceneObject& obj)
{
    Vexlor::lwIHelperObject* helper = obj.GetHelperObject();
    const Vexlor::lwBoundingBox* box =
        helper && helper->GetBoundingBoxNum() > 0 ? helper->GetBoundingBox(0) : nullptr;
    if (!box)
        return false;
    D3DXMATRIX world;
    // With Direct3D's row vectors the left matrix applies first: box to object, then object to
    // world.
    D3DXMatrixMultiply(&world, &box->matrix, obj.GetMatrixCtrl()->GetMatrix());
    const float cx = box->centre.x - box->half.x;
    const float cy = box->centre.y - box->half.y;
    const float ex = 2.0f * box->half.x;
    const float ey = 2.0f * box->half.y;
    const float corners[4][2] = {{cx, cy}, {cx + ex, cy}, {cx, cy + ey}, {cx + ex, cy + ey}};
    float lowX = 0.0f, lowY = 0.0f, highX = 0.0f, highY = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0] * world._11 + corners[i][1] * world._21 + world._41;
        const float y = corners[i][0] * world._12 + corners[i][1] * world._22 + world._42;
        // The first corner replaces the starting zeros. Otherwise an object far from the origin
        // would get a footprint stretched back to 0.
        lowX = i == 0 ? x : std::min(lowX, x);
        lowY = i == 0 ? y : std::min(lowY, y);
        highX = i == 0 ? x : std::max(highX, x);
        highY = i == 0 ? y : std::max(highY, y);
    }
    m_Footprint.x0 = static_cast<int>(lowX);
    m_Footprint.y0 = static_cast<int>(lowY);
    // Up to the tile of the highest point, so that a span of 10.9 to 12.1
    // still covers tile 12.
    m_Footprint.w = static_cast<int>(highX) - m_Footprint.x0 + 1;
    m_Footprint.h = static_cast<int>(highY) - m_Footprint.y0 + 1;
    return true;
}

// The buffers grow but never shrink, so sampling one object after another rarely allocates. They
// can therefore be larger than the current footprint, and code must index them by Columns() and
// Rows(), not by their size. With 6 columns and 4 rows there are 24 cells and 8 * 6 = 48 corners.
void CTerrainEditor::_SizeSampleBuffers()
{
    const size_t cells = size_t(m_Footprint.Columns()) * size_t(m_Footprint.Rows());
    const size_t corners = size_t(m_Footprint.Columns() + 2) * size_t(m_Footprint.Rows() + 2);
    if (cells > m_CellKinds.size()) {
        m_CellKinds.resize(cells);
        m_CellHeights.resize(cells);
    }
    if (corners > m_CornerKinds.size()) {
        m_CornerKinds.resize(corners);
        m_CornerHeights.resize(corners);
    }
    // The whole buffers are cleared because results of the previous object are still in them.
    std::fill(m_CellKinds.begin(), m_CellKinds.end(), uint8_t(0));
    std::fill(m_CellHeights.begin(), m_CellHeights.end(), 0.0f);
    std::fill(m_CornerKinds.begin(), m_CornerKinds.end(), uint8_t(0));
    std::fill(m_CornerHeights.begin(), m_CornerHeights.end(), 0.0f);
}

// Works in two passes: first one ray per raster corner, then one ray per cell centre. Neighbouring
// cells share corners, so storing them first saves casting the same ray up to four times. The
// results stay in the member buffers, where _WriteHeightFile and _StoreSamples pick them up.
bool CTerrainEditor::SampleObjSurface(Vexlor::VLSceneObject& obj)
{
    if (!_SampleFootprint(obj))
        return false;
    _SizeSampleBuffers();
    const int columns = m_Footprint.Columns();
    const int rows = m_Footprint.Rows();
    const int cornerColumns = columns + 2;
    const float x0 = static_cast<float>(m_Footprint.x0);
    const float y0 = static_cast<float>(m_Footprint.y0);
    for (int r = 0; r < rows + 2; ++r)
        for (int c = 0; c < cornerColumns; ++c) {
            D3DXVECTOR3 hit;
            const size_t at = size_t(r * cornerColumns + c);
            m_CornerKinds[at] = static_cast<uint8_t>(
                PickObjSurface(obj, D3DXVECTOR3(x0 + c * kCell, y0 + r * kCell, kRayStart), &hit));
            // The hit point is not set on a miss; the corner then keeps the 0 from
            // _SizeSampleBuffers.
            if (m_CornerKinds[at] != kSurfaceNone)
                m_CornerHeights[at] = hit.z;
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // The cell's centre comes first, then its four corners. With x0 = 10, column 3 has its
            // centre at 11.75 and its corners at 11.5 and 12.0.
            SurfaceSample samples[5];
            D3DXVECTOR3 hit;
            samples[0].kind = static_cast<uint8_t>(PickObjSurface(
                obj, D3DXVECTOR3(x0 + c * kCell + kCell / 2, y0 + r * kCell + kCell / 2, kRayStart), &hit));
            samples[0].height = hit.z;
            const int around[4][2] = {{r, c}, {r, c + 1}, {r + 1, c}, {r + 1, c + 1}};
            for (int i = 0; i < 4; ++i) {
                const size_t at = size_t(around[i][0] * cornerColumns + around[i][1]);
                samples[i + 1] = SurfaceSample{m_CornerKinds[at], m_CornerHeights[at]};
            }
            SurfaceSample block, terrain;
            for (const SurfaceSample& sample : samples)
                if (sample.kind == kSurfaceBlock)
                    KeepHighest(&block, kSurfaceBlock, sample.height);
                else if (sample.kind == kSurfaceTerrain)
                    KeepHighest(&terrain, kSurfaceTerrain, sample.height);
            // A single block sample makes the whole cell a block, even below a higher terrain
            // sample: block at 1.0 and terrain at 3.0 gives a block cell of height 1.0. Terrain
            // counts only where none of the five samples is a block.
            const SurfaceSample& cell = block.kind != kSurfaceNone ? block : terrain;
            m_CellKinds[size_t(r * columns + c)] = cell.kind;
            m_CellHeights[size_t(r * columns + c)] = cell.kind != kSurfaceNone ? cell.height : 0.0f;
        }
    return true;
}

// Writes one text line per row of cells, with an empty line between rows. A file that cannot be
// opened is logged and does not stop the storing that follows.
void CTerrainEditor::_WriteHeightFile() const
{
    platform::FilePtr file(platform::OpenFile("height.txt", "wt"));
    if (!file) {
        LG("hmap", "height.txt cannot be written; the map is changed all the same\n");
        return;
    }
    const int columns = m_Footprint.Columns();
    for (int r = 0; r < m_Footprint.Rows(); ++r) {
        for (int c = 0; c < columns; ++c)
            std::fprintf(file.get(), "%5.2f ", m_CellHeights[size_t(r * columns + c)]);
        std::fprintf(file.get(), "\n\n");
    }
}

// Copies the cells into the map's tiles, four to a tile. Tiles outside the map are passed over, so
// an object may hang over the edge.
void CTerrainEditor::_StoreSamples(Vexlor::VLMap& map)
{
    const int columns = m_Footprint.Columns();
    for (int i = 0; i < m_Footprint.h; ++i)
        for (int j = 0; j < m_Footprint.w; ++j) {
            Vexlor::VLTile* tile = map.GetTile(m_Footprint.x0 + j, m_Footprint.y0 + i);
            if (!tile)
                continue;
            for (int cell = 0; cell < 4; ++cell) {
                // Bit 1 of the cell number picks the row within the tile and bit 0 the column. For
                // i = 1, j = 2, cell 3 and 6 columns this is (2 + 1) * 6 + 4 + 1 = 23.
                const size_t at = size_t((2 * i + cell / 2) * columns + 2 * j + cell % 2);
                const uint8_t kind = m_CellKinds[at];
                const float height = m_CellHeights[at];
                // A cell where nothing was hit leaves the map as it is, and so does one lower than
                // the stored object height. At an equal height the new object's block flag
                // replaces the old one.
                if (kind == kSurfaceNone || height < tile->getObjHeight(cell))
                    continue;
                tile->setBlock(cell, kind - 1);
                tile->setObjHeight(cell, height);
            }
        }
}

// Returns 1 once the samples are stored, and 0 without an object, a map or a bounding box, in
// which case the map is not touched. Sampling must come first, since the two steps after it read
// the buffers it fills.
int CTerrainEditor::BuildObjHeight(Vexlor::VLSceneObject* obj)
{
    Vexlor::VLMap* map = GetMap();
    if (!obj || !map)
        return 0;
    CStopWatch watch;
    watch.Begin();
    if (!SampleObjSurface(*obj))
        return 0;
    _WriteHeightFile();
    _StoreSamples(*map);
    LG("hmap", "time = %d\n", static_cast<int>(watch.End()));
    return 1;
}
