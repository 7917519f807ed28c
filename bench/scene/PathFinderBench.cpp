// The path finder's worst case: an open 128 x 128 cell window with the
// target behind a long wall (the way runs round its end, 126 steps) and show
// width 65, so the node limit is 16384. Against it, in the same run, a plain
// breadth-first search (a queue and a visited array) and a plain A* (the
// Chebyshev distance, a binary heap) over the same window, each reading the
// map's cells as the finder does. Goal: within 1.5x of the plain
// breadth-first search, and no allocation per search (counted).
#include "../engine/AllocationCount.h"

#include "base/LG.h"
#include "engine/VLMapFile.h"
#include "scene/CGameScene.h"
#include "scene/CPathFinder.h"
#include "scene/CScript.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSide = 128;
constexpr int kCells = kSide * kSide;
constexpr int kStart = 64;
// The wall stands in column 70 from row 2 down; rows 0 and 127 and column 0
// are blocked (the finder ends its search at a step out of the window), so
// the only way to the target passes row 1.
constexpr int kWallX = 70;
constexpr int kTargetX = 76;
constexpr int kSteps = 126;

struct Step {
    int dx;
    int dy;
};
constexpr Step kNeighbours[8] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

class PathWorld {
public:
    PathWorld()
        : m_folder(std::filesystem::temp_directory_path() / ("PathFinderBench_" + std::to_string(::getpid())))
    {
        namespace fs = std::filesystem;
        fs::create_directories(m_folder / "map");
        fs::current_path(m_folder);
        LG_Enable(false);
        CScript::InitTable();
        Vexlor::VLMapData map;
        map.width = map.height = kSide / 2;
        Vexlor::VLTileData land;
        land.regions = Vexlor::VLTile::kLandRegion;
        map.tiles.assign(static_cast<size_t>(map.width * map.height), land);
        auto block = [&](int x, int y) {
            map.tiles[static_cast<size_t>((y / 2) * (kSide / 2) + x / 2)].blocks |=
                static_cast<uint8_t>(1 << (x % 2 + 2 * (y % 2)));
        };
        for (int i = 0; i < kSide; ++i) {
            block(i, 0);
            block(i, kSide - 1);
            block(0, i);
        }
        for (int y = 2; y < kSide - 1; ++y)
            block(kWallX, y);
        SceneDesc desc;
        desc.nType = 1;
        desc.strMapName = "walls";
        m_ok = Vexlor::WriteMapFile("map/walls.map", map);
        m_scene = std::make_unique<CGameScene>(desc);
        m_ok = m_ok && m_scene->_InitScene() && m_scene->GetTerrain();
        if (m_ok) {
            m_scene->GetTerrain()->SetShowSize(65, 65);
            m_scene->GetTerrain()->SetShowCenter(32.0f, 32.0f);
        }
    }
    ~PathWorld()
    {
        m_scene.reset();
        CScript::ClearTable();
        LG_Enable(true);
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(m_folder);
    }
    PathWorld(const PathWorld&) = delete;
    PathWorld& operator=(const PathWorld&) = delete;

    bool IsOk() const { return m_ok; }
    CGameScene* GetScene() const { return m_scene.get(); }
    // The map's cells into the grid, as every search reads them.
    void ReadGrid(std::array<uint8_t, kCells>& grid) const
    {
        const Vexlor::VLMap* map = m_scene->GetTerrain();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                grid[static_cast<size_t>(y * kSide + x)] = map->IsGridBlock(x, y) ? 1 : 0;
    }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<CGameScene> m_scene;
    bool m_ok = false;
};

PathWorld* g_pWorld = nullptr;

// Calls visit(next) for each free neighbour of the cell inside the grid
// until it answers true; whether it did.
template <typename Visit>
bool VisitFreeNeighbours(const std::array<uint8_t, kCells>& grid, int cell, Visit visit)
{
    const int x = cell % kSide;
    const int y = cell / kSide;
    for (const Step& step : kNeighbours) {
        const int nx = x + step.dx;
        const int ny = y + step.dy;
        if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide)
            continue;
        const int next = ny * kSide + nx;
        if (!grid[static_cast<size_t>(next)] && visit(next))
            return true;
    }
    return false;
}

int Cm(int cell) { return cell * 50 + 25; }

// The shortest step count, or -1.
int PlainBfs(const PathWorld& world)
{
    static std::array<uint8_t, kCells> grid;
    static std::array<int16_t, kCells> distance;
    static std::array<int16_t, kCells> queue;
    world.ReadGrid(grid);
    distance.fill(-1);
    int head = 0;
    int tail = 0;
    const int start = kStart * kSide + kStart;
    const int target = kStart * kSide + kTargetX;
    queue[static_cast<size_t>(tail++)] = static_cast<int16_t>(start);
    distance[static_cast<size_t>(start)] = 0;
    while (head < tail) {
        const int cell = queue[static_cast<size_t>(head++)];
        const bool found = VisitFreeNeighbours(grid, cell, [&](int next) {
            if (distance[static_cast<size_t>(next)] >= 0)
                return false;
            distance[static_cast<size_t>(next)] = static_cast<int16_t>(distance[static_cast<size_t>(cell)] + 1);
            queue[static_cast<size_t>(tail++)] = static_cast<int16_t>(next);
            return next == target;
        });
        if (found)
            return distance[static_cast<size_t>(target)];
    }
    return -1;
}

// The shortest step count, or -1: A* with the Chebyshev distance as the
// estimate (every step, straight or diagonal, costs 1, so it never
// overestimates).
int PlainAStar(const PathWorld& world)
{
    struct Open {
        int f;
        int cell;
        bool operator<(const Open& other) const { return f > other.f; }
    };
    static std::array<uint8_t, kCells> grid;
    static std::array<int16_t, kCells> cost;
    static std::vector<Open> heap = [] {
        std::vector<Open> reserved;
        reserved.reserve(8 * kCells);
        return reserved;
    }();
    world.ReadGrid(grid);
    cost.fill(-1);
    heap.clear();
    const int start = kStart * kSide + kStart;
    const int target = kStart * kSide + kTargetX;
    auto estimate = [](int cell) {
        return std::max(std::abs(cell % kSide - kTargetX), std::abs(cell / kSide - kStart));
    };
    cost[static_cast<size_t>(start)] = 0;
    heap.push_back({estimate(start), start});
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        const Open open = heap.back();
        heap.pop_back();
        const int cell = open.cell;
        const int g = cost[static_cast<size_t>(cell)];
        if (cell == target)
            return g;
        if (open.f > g + estimate(cell))
            continue;
        VisitFreeNeighbours(grid, cell, [&](int next) {
            const int16_t known = cost[static_cast<size_t>(next)];
            if (known >= 0 && known <= g + 1)
                return false;
            cost[static_cast<size_t>(next)] = static_cast<int16_t>(g + 1);
            heap.push_back({g + 1 + estimate(next), next});
            std::push_heap(heap.begin(), heap.end());
            return false;
        });
    }
    return -1;
}

// Runs the search in the timed loop, then checks one more run's result and
// reports its allocations.
void RunSearches(benchmark::State& state, const std::function<int()>& search)
{
    if (!g_pWorld->IsOk()) {
        state.SkipWithError("the walled map did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(search());
    const long before = benchsupport::AllocationCount();
    const int steps = search();
    state.counters["allocs_per_search"] = static_cast<double>(benchsupport::AllocationCount() - before);
    if (steps != kSteps)
        state.SkipWithError(("the search found " + std::to_string(steps) + " steps").c_str());
}

void FindPath(benchmark::State& state)
{
    RunSearches(state, [] {
        if (!g_PathFinder.FindPath(g_pWorld->GetScene(), nullptr, Cm(kStart), Cm(kStart), Cm(kTargetX), Cm(kStart),
                                   nullptr))
            return -1;
        return g_PathFinder.GetDirectionCount();
    });
}
BENCHMARK(FindPath)->Unit(benchmark::kMicrosecond);

void PlainBreadthFirst(benchmark::State& state)
{
    RunSearches(state, [] { return PlainBfs(*g_pWorld); });
}
BENCHMARK(PlainBreadthFirst)->Unit(benchmark::kMicrosecond);

void PlainAStarSearch(benchmark::State& state)
{
    RunSearches(state, [] { return PlainAStar(*g_pWorld); });
}
BENCHMARK(PlainAStarSearch)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    PathWorld world;
    g_pWorld = &world;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return world.IsOk() ? 0 : 1;
}
