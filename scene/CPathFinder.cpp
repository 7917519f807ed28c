/*
 * Finds a walking route over the scene's terrain and keeps it as a list of points in metres.
 * FindPath drives the work: _Search checks the input, copies the terrain around the start into a
 * window of blocked flags, tries the straight line, then a breadth-first grid search, and last the
 * straight line up to the first obstacle. Input comes in centimetres, while the search runs in 50
 * cm cells local to the window, with the start at its centre. The window, node queue, direction
 * codes and points are members reused from search to search, so one object holds one path at a
 * time.
 */
#include "scene/CPathFinder.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLMap.h"
#include "net/NetIF.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/GameRules.h"
#include "world/CCharacter.h"
#include "world/CHelperBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

CPathFinder g_PathFinder;

namespace {

constexpr int kCentre = CPathFinder::kWindow / 2;
constexpr int kCellCm = 50;
constexpr int kTileCm = 100;
constexpr int kShowRange = 50;
constexpr float kWalkStep = 0.05f;
// Serves two units: the line walks use it as a quarter of a cell, _CellCentre as 0.25 m, which is
// half of a 0.5 m cell. Changing it moves both.
constexpr float kCellOffset = 0.25f;
constexpr float kPathZ = 0.5f;
constexpr int kTextStartBlocked = 61;
constexpr uint32_t kPathBoxColour = 0xff00ffff;

struct Step {
    int dx;
    int dy;
};

// Step of each direction code, clockwise from "y - 1".
constexpr Step kSteps[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// The search tries the neighbours in this order; ties between equally short
// paths go to the first.
constexpr int kNeighbourCodes[8] = {0, 4, 6, 2, 1, 3, 5, 7};

// Only the signs of the differences count, not the angle: (0,0) to (10,1) gives 3, the same as a
// true diagonal. Two equal cells give 6.
int DirectionCode(int x0, int y0, int x1, int y1)
{
    if (y1 < y0)
        return x1 == x0 ? 0 : (x1 > x0 ? 1 : 7);
    if (y1 == y0)
        return x1 > x0 ? 2 : 6;
    return x1 == x0 ? 4 : (x1 > x0 ? 3 : 5);
}

// The walk along a line in steps of 0.05 cells: the unit direction and
// the number of steps (the length / 0.05 cut).
struct LineWalk {
    float ux = 0.0f;
    float uy = 0.0f;
    int steps = 0;
};

// From (0,0) to (3,4) the length is 5, the direction (0.6, 0.8) and the walk about 100 steps.
// Equal cells leave steps at 0, which avoids the division by zero and makes the callers' loops run
// no step at all.
LineWalk MakeWalk(int x0, int y0, int x1, int y1)
{
    const float dx = static_cast<float>(x1 - x0);
    const float dy = static_cast<float>(y1 - y0);
    const float length = std::sqrt(dx * dx + dy * dy);
    LineWalk walk;
    if (length <= 0.0f)
        return walk;
    walk.ux = dx / length;
    walk.uy = dy / length;
    walk.steps = static_cast<int>(length / kWalkStep);
    return walk;
}

// The target's local cell, start and target being up to 200 cells apart:
// one outside the window moves back along the line from the centre to the
// last cell inside, before any cell of the window is read.
CPathFinder::Cell ClampIntoWindow(int dx, int dy)
{
    // Both axes share the smaller scale so that the direction is kept. In a window of 128 cells,
    // dx = 126 and dy = 20 give 63 / 126 = 0.5 and the local cell (127, 74). The positive side has
    // one cell less than the negative one, because the centre is kWindow / 2.
    double scale = 1.0;
    auto limit = [&scale](int delta) {
        if (delta > CPathFinder::kWindow - 1 - kCentre)
            scale = std::min(scale, static_cast<double>(CPathFinder::kWindow - 1 - kCentre) / delta);
        else if (delta < -kCentre)
            scale = std::min(scale, static_cast<double>(kCentre) / -delta);
    };
    limit(dx);
    limit(dy);
    if (scale < 1.0)
        return {kCentre + static_cast<int>(dx * scale), kCentre + static_cast<int>(dy * scale)};
    return {kCentre + dx, kCentre + dy};
}

} // namespace

// The index counts from the first point not yet popped, so after a PopFront index 0 names the next
// point.
const D3DXVECTOR3* CPathFinder::PointList::Get(int i) const
{
    if (i < 0 || i >= GetCount())
        return nullptr;
    return &m_Points[static_cast<size_t>(m_nRead + i)];
}

D3DXVECTOR3* CPathFinder::PointList::Get(int i)
{
    return const_cast<D3DXVECTOR3*>(static_cast<const PointList*>(this)->Get(i));
}

// Writes at m_nWrite, which PopFront does not move back: popped slots are not refilled, and a list
// that was partly popped can be full with fewer than kMaxPoints points left.
bool CPathFinder::PointList::Push(const D3DXVECTOR3& point)
{
    if (m_nWrite >= kMaxPoints)
        return false;
    m_Points[static_cast<size_t>(m_nWrite++)] = point;
    return true;
}

void CPathFinder::PointList::PopFront()
{
    if (m_nRead < m_nWrite)
        ++m_nRead;
    if (m_nRead == m_nWrite)
        Clear();
}

// Every cell starts out blocked, so nothing counts as walkable before _FillBlockWindow has read
// the terrain.
CPathFinder::CPathFinder() { m_btBlock.fill(1); }

const D3DXVECTOR3& CPathFinder::GetPathPoint(int index) const
{
    // Static, so the returned reference stays valid when the index is out of range.
    static const D3DXVECTOR3 kNone{};
    const D3DXVECTOR3* point = m_Points.Get(index);
    return point ? *point : kNone;
}

// Returns true when the list holds a path. A nonzero *straight on entry skips the grid search; on
// return it is set to 1 if the grid search failed and a straight walk was used instead. Null turns
// off both.
bool CPathFinder::FindPath(CGameScene* scene, CCharacter* cha, int startX, int startY, int targetX, int targetY,
                           uint8_t* straight)
{
    // m_bBusy works as a gate: _CheckInput and _SearchGrid refuse to run while it is set. It is
    // open only during _Search, so each way out of here has to set it again.
    m_bBusy = false;
    if (!_Search(scene, cha, startX, startY, targetX, targetY, straight)) {
        m_bBusy = true;
        return false;
    }
    // Summed in centimetres before the first point is dropped, so the short leg from the exact
    // start to the centre of its cell is part of the length.
    m_nLength = 0;
    for (int i = 0; i + 1 < m_Points.GetCount(); ++i) {
        const D3DXVECTOR3& p = *m_Points.Get(i);
        const D3DXVECTOR3& q = *m_Points.Get(i + 1);
        m_nLength += GetDistance(static_cast<int>(p.x * 100.0f), static_cast<int>(p.y * 100.0f),
                                 static_cast<int>(q.x * 100.0f), static_cast<int>(q.y * 100.0f));
    }
    if (m_Points.GetCount() > 0) {
        const D3DXVECTOR3& first = *m_Points.Get(0);
        // The coordinates went from int to metres as float, and multiplying by 100 need not give
        // the same value back, hence the tolerance.
        if (std::fabs(first.x * 100.0f - static_cast<float>(startX)) <= 0.05f &&
            std::fabs(first.y * 100.0f - static_cast<float>(startY)) <= 0.05f)
            m_Points.PopFront();
        else
            LG("msg", "msgok\n");
    }
    m_bBusy = true;
    for (int i = 0; i + 1 < m_Points.GetCount(); ++i) {
        const D3DXVECTOR3& p = *m_Points.Get(i);
        const D3DXVECTOR3& q = *m_Points.Get(i + 1);
        if (p.x == q.x && p.y == q.y) {
            LG("msg", "msgfind path repeat!\n");
            return true;
        }
    }
    // With the exact start popped, the first point is the centre of the start cell. Overwriting it
    // lets the character leave from where it stands, without first stepping to the middle of its
    // cell.
    if (D3DXVECTOR3* first = m_Points.Get(0)) {
        first->x = static_cast<float>(startX) / 100.0f;
        first->y = static_cast<float>(startY) / 100.0f;
    }
    return m_nLength > 0;
}

bool CPathFinder::_Search(CGameScene* scene, CCharacter* cha, int a, int b, int c, int d, uint8_t* straight)
{
    Vexlor::VLMap* map = _CheckInput(scene, cha, a, b, c, d);
    if (!map)
        return false;
    // The start cell must be set before _CellCentre is called, since that method turns local cells
    // into map positions relative to it.
    m_nStartCellX = a / kCellCm;
    m_nStartCellY = b / kCellCm;
    const int targetCellX = c / kCellCm;
    const int targetCellY = d / kCellCm;
    if (m_nStartCellX == targetCellX && m_nStartCellY == targetCellY)
        return false;
    m_nStartTileX = a / kTileCm;
    m_nStartTileY = b / kTileCm;
    const Cell centre{kCentre, kCentre};
    m_vStartCentre = _CellCentre(centre);

    _FillBlockWindow(map, cha, m_nStartCellX, m_nStartCellY);
    Cell target = ClampIntoWindow(targetCellX - m_nStartCellX, targetCellY - m_nStartCellY);
    if (_IsBlocked(centre.x, centre.y)) {
        LG("path_find", "%s",
           FormatMessageText(Text(kTextStartBlocked), a, b, c / kCellCm, d / kCellCm, cha ? cha->GetCurX() : 0,
                             cha ? cha->GetCurY() : 0)
               .c_str());
    }
    // A blocked target is replaced by the nearest free cell on the line back to the start. The
    // search fails if that line offers only the start cell or no free cell.
    if (_IsBlocked(target.x, target.y)) {
        target = _WalkFromTarget(centre, target);
        if ((target.x == centre.x && target.y == centre.y) || _IsBlocked(target.x, target.y))
            return false;
    }
    m_nTargetX = target.x;
    m_nTargetY = target.y;
    const D3DXVECTOR3 targetPoint = _CellCentre(target);
    const D3DXVECTOR3 exactStart(static_cast<float>(a) / 100.0f, static_cast<float>(b) / 100.0f, kPathZ);

    // A free line needs no grid search. It is also free when both cells are the same, so that case
    // is refused separately.
    if (_IsLineFree(centre, target)) {
        if (target.x == centre.x && target.y == centre.y)
            return false;
        m_Points.Push(exactStart);
        m_Points.Push(m_vStartCentre);
        m_Points.Push(targetPoint);
        return true;
    }
    if (straight && *straight)
        return _StraightList(exactStart, centre, _WalkFromCentre(centre, target));

    // The search area follows the shown terrain: a show width of 20 gives a range of 40 and at
    // most 39 * 39 = 1521 visited cells, capped by kMaxNodes.
    const int range = 2 * map->GetShowWidth();
    const int steps = _SearchGrid(range, centre.y * kWindow + centre.x, target.y * kWindow + target.x);
    if (steps == 0) {
        LG("debug", "Path Not Found!\n");
        // _SearchGrid marks visited cells as blocked in the same window. Without the refill,
        // _WalkFromCentre would stop at those marks instead of at real obstacles.
        _FillBlockWindow(map, cha, m_nStartCellX, m_nStartCellY);
        if (!_StraightList(exactStart, centre, _WalkFromCentre(centre, target)))
            return false;
        if (straight)
            *straight = 1;
        return true;
    }
    return _BuildList(steps, exactStart, targetPoint);
}

// Returns the terrain to search, or null when the request is refused. Negative coordinates and a
// missing terrain are refused before the list is cleared, so the previous points survive them;
// later refusals leave the list empty.
Vexlor::VLMap* CPathFinder::_CheckInput(CGameScene* scene, CCharacter* cha, int a, int b, int c, int d)
{
    const unsigned chaX = cha ? static_cast<unsigned>(cha->GetCurX()) : 0u;
    const unsigned chaY = cha ? static_cast<unsigned>(cha->GetCurY()) : 0u;
    const unsigned ua = static_cast<unsigned>(a), ub = static_cast<unsigned>(b);
    const unsigned uc = static_cast<unsigned>(c), ud = static_cast<unsigned>(d);
    LG("path_find", "Self[%u, %u], Target[%u, %u], ChaPos[%u, %u]\n", ua, ub, uc, ud, chaX, chaY);
    if (a < 0 || b < 0 || c < 0 || d < 0) {
        LG("path_find", "msginput coordinate less than 0, Self[%u, %u], Target[%u, %u], ChaPos[%u, %u]\n", ua, ub,
           uc, ud, chaX, chaY);
        return nullptr;
    }
    Vexlor::VLMap* map = scene ? scene->GetTerrain() : nullptr;
    if (!map)
        return nullptr;
    m_Points.Clear();
    if (m_bBusy)
        return nullptr;
    // Only _BuildList sets the count again, so straight paths carry no direction codes.
    m_nDirCount = 0;

    const int centreX = static_cast<int>(map->GetShowCenterX());
    const int centreY = static_cast<int>(map->GetShowCenterY());
    // Compares whole tiles, with the limit itself excluded: around a centre tile of 100, tiles 51
    // to 149 pass.
    auto inRange = [&](int x, int y) {
        return std::abs(x / kTileCm - centreX) < kShowRange && std::abs(y / kTileCm - centreY) < kShowRange;
    };
    if (!inRange(a, b)) {
        LG("path_find", "input coordinate start is not in range, Self[%u, %u], Target[%u, %u], ChaPos[%u, %u]\n", ua,
           ub, uc, ud, chaX, chaY);
        return nullptr;
    }
    if (!inRange(c, d)) {
        LG("path_find", "input coordinate target is not in range, Self[%u, %u], Target[%u, %u], ChaPos[%u, %u]\n", ua,
           ub, uc, ud, chaX, chaY);
        return nullptr;
    }
    return map;
}

void CPathFinder::_FillBlockWindow(Vexlor::VLMap* map, CCharacter* cha, int startCellX, int startCellY)
{
    // Cells with negative map coordinates are skipped below and keep this 1, so the map's low
    // edges act as walls.
    m_btBlock.fill(1);
    const bool online = g_pNetIF && g_pNetIF->IsConnected();
    const CChaRecord* record = cha ? cha->GetDefaultChaInfo() : nullptr;
    const int ctrlType = cha ? cha->GetChaCtrlType() : 0;
    const int seaKind = record ? record->chSeaKind : 0;
    for (int i = 0; i < kWindow; ++i) {
        const int gy = startCellY + i - kCentre;
        if (gy < 0)
            continue;
        uint8_t* row = &m_btBlock[static_cast<size_t>(i * kWindow)];
        for (int j = 0; j < kWindow; ++j) {
            const int gx = startCellX + j - kCentre;
            if (gx < 0)
                continue;
            uint8_t blocked = map->IsGridBlock(gx, gy) ? 1 : 0;
            // The area rule applies only while connected; offline, the terrain's own blocking
            // decides alone. Region attributes are stored per tile of two by two cells, so cell 7
            // reads tile 7 * 50 / 100 = 3.
            if (!blocked && online &&
                !IsAreaPassable(ctrlType, seaKind,
                                map->GetTileRegionAttr(gx * kCellCm / kTileCm, gy * kCellCm / kTileCm)))
                blocked = 1;
            row[j] = blocked;
        }
    }
}

// Cells outside the window count as blocked, so callers can test neighbours without checking
// bounds.
bool CPathFinder::_IsBlocked(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kWindow || y >= kWindow)
        return true;
    return m_btBlock[static_cast<size_t>(y * kWindow + x)] != 0;
}

// Samples the line about 20 times per cell length and tests a cell only when the sample enters a
// new one. The start cell itself is not tested, so a character standing on a blocked cell can
// still walk out.
bool CPathFinder::_IsLineFree(Cell from, Cell to) const
{
    const int code = DirectionCode(from.x, from.y, to.x, to.y);
    const LineWalk walk = MakeWalk(from.x, from.y, to.x, to.y);
    const float x0 = static_cast<float>(from.x) + kCellOffset;
    const float y0 = static_cast<float>(from.y) + kCellOffset;
    int lastX = from.x;
    int lastY = from.y;
    for (int k = 1; k < walk.steps; ++k) {
        const int x = static_cast<int>(x0 + walk.ux * kWalkStep * static_cast<float>(k));
        const int y = static_cast<int>(y0 + walk.uy * kWalkStep * static_cast<float>(k));
        if (x == lastX && y == lastY)
            continue;
        lastX = x;
        lastY = y;
        if (_IsBlocked(x, y))
            return false;
        // A diagonal line must not squeeze between two blocked corners.
        switch (code) {
        case 1:
            // Entering (5,4) from (4,5) tests (4,4) and (5,5), the two cells beside the step;
            // either one blocked is enough to refuse the line.
            if (_IsBlocked(x - 1, y) || _IsBlocked(x, y + 1))
                return false;
            break;
        case 3:
            if (_IsBlocked(x, y - 1) || _IsBlocked(x - 1, y))
                return false;
            break;
        case 5:
            if (_IsBlocked(x, y - 1) || _IsBlocked(x + 1, y))
                return false;
            break;
        case 7:
            if (_IsBlocked(x + 1, y) || _IsBlocked(x, y - 1))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

CPathFinder::Cell CPathFinder::_WalkFromTarget(Cell centre, Cell target) const
{
    const LineWalk walk = MakeWalk(target.x, target.y, centre.x, centre.y);
    const float x0 = static_cast<float>(target.x) + kCellOffset;
    const float y0 = static_cast<float>(target.y) + kCellOffset;
    for (int k = 0; k < walk.steps; ++k) {
        const int x = static_cast<int>(x0 + walk.ux * kWalkStep * static_cast<float>(k));
        const int y = static_cast<int>(y0 + walk.uy * kWalkStep * static_cast<float>(k));
        if (!_IsBlocked(x, y))
            return Cell{x, y};
    }
    // No free cell was met; the caller sees that by testing the returned cell again.
    return target;
}

// From a free start cell, returns the last free cell before the first obstacle. If the very first
// cell entered is blocked, that is the centre, which _StraightList refuses.
CPathFinder::Cell CPathFinder::_WalkFromCentre(Cell centre, Cell target) const
{
    const LineWalk walk = MakeWalk(centre.x, centre.y, target.x, target.y);
    const float x0 = static_cast<float>(centre.x) + kCellOffset;
    const float y0 = static_cast<float>(centre.y) + kCellOffset;
    Cell reached = target;
    for (int k = 0; k < walk.steps; ++k) {
        const int x = static_cast<int>(x0 + walk.ux * kWalkStep * static_cast<float>(k));
        const int y = static_cast<int>(y0 + walk.uy * kWalkStep * static_cast<float>(k));
        if (_IsBlocked(x, y))
            break;
        reached = Cell{x, y};
    }
    return reached;
}

// Breadth-first search in which a diagonal costs the same as a straight step, so the path found
// has the fewest steps, not the least distance. Returns the number of steps, with the codes in
// m_btResult, or 0 for no path.
int CPathFinder::_SearchGrid(int range, int start, int target)
{
    if (m_bBusy)
        return 0;
    constexpr int w = kWindow;
    static_assert((w & (w - 1)) == 0, "the column is the low bits of the cell");
    // Must keep the order of kNeighbourCodes and columnSteps: the queue stores only the index n,
    // and _TracePath turns it into a direction code.
    constexpr int offsets[8] = {-w, w, -1, 1, 1 - w, w + 1, w - 1, -(w + 1)};
    // The column step of each neighbour: a step never wraps from one edge of
    // the window onto the next row.
    constexpr int columnSteps[8] = {0, 0, -1, 1, 1, 1, -1, -1};
    const int limit = std::min((range - 1) * (range - 1), kMaxNodes);
    int head = 0;
    int tail = 0;
    int pushed = 0;
    m_Queue[static_cast<size_t>(tail++)] = Node{static_cast<int16_t>(start), -1, -1};
    while (pushed < limit && head < tail) {
        const int cell = m_Queue[static_cast<size_t>(head)].nCell;
        const int column = cell & (w - 1);
        // Unrolled, each neighbour's offset and column step become constants.
#pragma GCC unroll 8
        for (int n = 0; n < 8; ++n) {
            const int next = cell + offsets[n];
            // A step off the top or bottom row ends the whole search, while one off the left or
            // right side is merely skipped.
            if (next < 0 || next >= kWindowCells)
                return 0;
            const int nextColumn = column + columnSteps[n];
            if (nextColumn < 0 || nextColumn >= w)
                continue;
            uint8_t& mark = m_btBlock[static_cast<size_t>(next)];
            if (mark != 0)
                continue;
            // Marked when queued, not when taken out, so no cell enters the queue twice.
            mark = 1;
            m_Queue[static_cast<size_t>(tail)] =
                Node{static_cast<int16_t>(next), static_cast<int8_t>(n), static_cast<int16_t>(head)};
            ++tail;
            ++pushed;
            if (next == target)
                return _TracePath(tail - 1);
            if (pushed >= limit)
                return 0;
        }
        ++head;
    }
    return 0;
}

// Parents lead from the target back to the start, whose parent is -1. The first pass counts the
// steps; the second fills the codes from the end, so they read from start to target.
int CPathFinder::_TracePath(int entry)
{
    int steps = 0;
    for (int e = entry; m_Queue[static_cast<size_t>(e)].nParent >= 0; e = m_Queue[static_cast<size_t>(e)].nParent)
        ++steps;
    int i = steps;
    for (int e = entry; m_Queue[static_cast<size_t>(e)].nParent >= 0; e = m_Queue[static_cast<size_t>(e)].nParent)
        m_btResult[static_cast<size_t>(--i)] =
            static_cast<uint8_t>(kNeighbourCodes[m_Queue[static_cast<size_t>(e)].chNeighbour]);
    return steps;
}

bool CPathFinder::_BuildList(int steps, const D3DXVECTOR3& exactStart, const D3DXVECTOR3& target)
{
    if (steps >= kMaxSteps) {
        LG("debug", "Path Searth Step = %d Overmax \n", kMaxSteps);
        return false;
    }
    m_nDirCount = steps;
    std::copy_n(m_btResult.begin(), steps, m_btDirA.begin());
    std::copy_n(m_btResult.begin(), steps, m_btDirB.begin());
    m_Points.Push(exactStart);
    m_Points.Push(m_vStartCentre);
    D3DXVECTOR3 position = m_vStartCentre;
    for (int k = 0; k < steps; ++k) {
        const Step& step = kSteps[m_btDirA[static_cast<size_t>(k)]];
        position.x += 0.5f * static_cast<float>(step.dx);
        position.y += 0.5f * static_cast<float>(step.dy);
        // A point is stored only where the direction changes. Codes 2, 2, 3 give one turn, 1 m in
        // x from the start centre; the end of the last step is left to the target point pushed
        // below.
        if (k + 1 < steps && m_btDirA[static_cast<size_t>(k)] != m_btDirA[static_cast<size_t>(k + 1)])
            m_Points.Push(position);
    }
    m_Points.Push(target);
    return true;
}

bool CPathFinder::_StraightList(const D3DXVECTOR3& exactStart, Cell centre, Cell reached)
{
    if (reached.x == centre.x && reached.y == centre.y)
        return false;
    m_Points.Push(exactStart);
    m_Points.Push(m_vStartCentre);
    m_Points.Push(_CellCentre(reached));
    return true;
}

// Map cell 10 becomes 10 * 0.5 + 0.25 = 5.25 m.
D3DXVECTOR3 CPathFinder::_CellCentre(Cell local) const
{
    const int mapX = m_nStartCellX + local.x - kCentre;
    const int mapY = m_nStartCellY + local.y - kCentre;
    return D3DXVECTOR3(static_cast<float>(mapX) * 0.5f + kCellOffset, static_cast<float>(mapY) * 0.5f + kCellOffset,
                       kPathZ);
}

// Returns the number of boxes drawn. It also writes the terrain height, at least 0, into z of the
// stored points, replacing the fixed height they were built with.
int CPathFinder::RenderPath(Vexlor::VLMap* map)
{
    const int count = m_Points.GetCount();
    if (count == 0 || !map)
        return 0;
    g_MarkerBox.SetIsShow(true);
    g_MarkerBox.SetIsWireframe(1);
    g_MarkerBox.SetShowLine(true);
    g_MarkerBox.SetShowFace(true);
    g_MarkerBox.SetColor(kPathBoxColour);
    g_MarkerBox.SetScale(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        D3DXVECTOR3* point = m_Points.Get(i);
        point->z = std::max(map->GetHeight(point->x, point->y), 0.0f);
        g_MarkerBox.SetPos(point->x, point->y, point->z);
        g_MarkerBox.Render();
    }
    return count;
}
