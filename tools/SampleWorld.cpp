#include "tools/SampleWorld.h"

#include "base/GameConfig.h"
#include "tools/SampleModels.h"
#include "world/CSceneObjFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace gixtools {
namespace {

using Vexlor::VLTileData;

// Region 2: the harbour's peaceful ground, where the client greets a player
// as inside the region and keeps weapons on the back until a fight. It covers
// the whole town, from the hill to the water's edge where Marco's booth and
// the sea serpent stand, so a walk about the town never leaves it.
constexpr uint16_t kHarbourRegion = 0x2;
constexpr int kHarbourX = 196;
constexpr int kHarbourY = 180;
constexpr double kHarbourTownRadius = 30.0;
// Region flags without a rule of the game attached (regions 5 and 6).
constexpr uint16_t kGateSquareRegion = 0x10;
constexpr uint16_t kHillFootRegion = 0x20;

// Heights go to whole centimetres, so the files do not depend on the last
// bit of a calculation.
float Centimetres(double metres) { return float(std::lround(metres * 100.0)) / 100.0f; }

double Distance(int x, int y, int cx, int cy) { return std::sqrt(double((x - cx) * (x - cx) + (y - cy) * (y - cy))); }

VLTileData Tile(double height, uint8_t texture, uint8_t island)
{
    VLTileData tile;
    tile.height = Centimetres(height);
    tile.regions = tile.height > 0.0f ? Vexlor::VLTile::kLandRegion : 0;
    tile.texture = texture;
    tile.island = island;
    tile.isDefault = false;
    return tile;
}

Vexlor::VLMapData Make(uint32_t side, const std::function<VLTileData(int x, int y)>& tileAt)
{
    Vexlor::VLMapData map;
    map.width = map.height = side;
    map.tiles.reserve(size_t(side) * side);
    for (int y = 0; y < int(side); ++y)
        for (int x = 0; x < int(side); ++x)
            map.tiles.push_back(tileAt(x, y));
    return map;
}

// Shallow water from the water's edge (at `from` metres from the centre,
// -0.2 m deep) down to -3.2 m at `to`.
VLTileData ShallowSea(double d, double from, double to, uint8_t island)
{
    return Tile(-0.2 - 3.0 * (d - from) / (to - from), kShallow, island);
}

VLTileData HarborGround(int x, int y)
{
    constexpr int kIsland = 1;
    const double d = Distance(x, y, kHarbourX, kHarbourY);
    if (d > 40.0)
        return VLTileData{};
    if (d > 28.0)
        return ShallowSea(d, 28.0, 40.0, 0);
    if (x >= 214 && x <= 215 && y >= 185 && y <= 186) {
        VLTileData rock = Tile(2.5, kRock, kIsland);
        rock.blocks = 0x0f;
        return rock;
    }
    const double hillDistance = Distance(x, y, 210, 170);
    if (hillDistance < 9.0) {
        const double height = 1.0 + 0.6 * (9.0 - hillDistance);
        return Tile(height, height > 4.0 ? kRock : kGrass, kIsland);
    }
    if (d > 25.0)
        return Tile(1.0 - 1.2 * (d - 25.0) / 3.0, kSand, kIsland);
    VLTileData grass = Tile(1.0, kGrass, kIsland);
    // Two areas for the editor's region views: the square before the gate
    // and the grass between it and the hill.
    if (Distance(x, y, 218, 180) < 6.0)
        grass.regions |= kGateSquareRegion;
    else if (hillDistance < 14.0)
        grass.regions |= kHillFootRegion;
    return grass;
}

VLTileData Harbor(int x, int y)
{
    VLTileData tile = HarborGround(x, y);
    if (Distance(x, y, kHarbourX, kHarbourY) < kHarbourTownRadius)
        tile.regions |= kHarbourRegion;
    return tile;
}

VLTileData Reef(int x, int y)
{
    constexpr int kIsland = 2;
    static constexpr int kRocks[5][2] = {{116, 100}, {100, 116}, {84, 100}, {100, 84}, {111, 111}};
    for (const auto& r : kRocks) {
        const double rd = Distance(x, y, r[0], r[1]);
        if (rd < 2.5) {
            VLTileData rock = Tile(1.5 - 0.5 * rd, kRock, kIsland);
            rock.blocks = rd < 1.0 ? 0x0f : 0;
            return rock;
        }
    }
    const double d = Distance(x, y, 100, 100);
    if (d < 4.0)
        return Tile(0.6 - 0.2 * d, kSand, kIsland);
    if (d < 12.0)
        return Tile(-2.0, kShallow, kIsland);
    if (d < 20.0)
        return Tile(-0.5 - std::fabs(d - 16.0) / 4.0, kShallow, kIsland);
    if (d < 30.0)
        return ShallowSea(d, 20.0, 30.0, kIsland);
    return VLTileData{};
}

// The sample objects' records in sceneobjinfo.txt and the mist's in
// sceneffectinfo.txt.
enum SampleObject : int { kPalm = 1, kRock = 2, kLamp = 3, kGlow = 4 };
constexpr int kMist = 3;

// A record of the sample objects: kind, type id, position in centimetres,
// height offset and yaw.
SceneObjInfo Placed(int kind, int typeId, int x, int y, int heightOff, int yaw)
{
    SceneObjInfo record;
    record.sTypeID = static_cast<int16_t>(typeId | kind << 14);
    record.nX = x;
    record.nY = y;
    record.sHeightOff = static_cast<int16_t>(heightOff);
    record.sYawAngle = static_cast<int16_t>(yaw);
    return record;
}

// The harbour town's palms, rocks and lamps and the mist over its square;
// the other maps have none.
std::vector<SceneObjInfo> SampleObjects(const std::string& map)
{
    if (map != "harbor")
        return {};
    constexpr int kObj = SceneObjInfo::kSceneObj;
    return {Placed(kObj, kPalm, 21700, 17900, 0, 0),  Placed(kObj, kPalm, 20400, 18600, 0, 45),
            Placed(kObj, kRock, 20600, 17400, 0, 30), Placed(kObj, kLamp, 21200, 17700, 0, 0),
            Placed(kObj, kLamp, 22300, 18300, 0, 0),  Placed(kObj, kGlow, 19800, 18000, 0, 0),
            Placed(SceneObjInfo::kEffect, kMist, 21800, 18000, 50, 0)};
}

// The palms and the rock stand on the ground as boxes; the lamps and the
// glow are lights, which the town does not draw.
bool StandsOnTheGround(const SceneObjInfo& record)
{
    return record.GetKind() == SceneObjInfo::kSceneObj &&
           (record.GetTypeID() == kPalm || record.GetTypeID() == kRock);
}

// Blocks the half-metre cell (gx, gy) of a tile that holds terrain.
void BlockCell(Vexlor::VLMapData& map, int gx, int gy)
{
    const int x = gx / 2;
    const int y = gy / 2;
    if (gx < 0 || gy < 0 || x >= int(map.width) || y >= int(map.height))
        return;
    VLTileData& tile = map.tiles[size_t(y) * map.width + size_t(x)];
    if (!tile.isDefault)
        tile.blocks |= uint8_t(1u << (gx % 2 + 2 * (gy % 2)));
}

// Blocks every half-metre cell whose centre lies under a standing object's box,
// turned by its yaw, as the editor's sampling of a block surface over the
// box would: nobody walks into the town's buildings or onto their roofs.
void BlockUnderObjects(Vexlor::VLMapData& map, const std::vector<SceneObjInfo>& objects)
{
    constexpr int kCellCm = 50;
    constexpr double kHalfSideCm = kSceneObjectSide * 100.0 / 2.0;
    const int reach = int(std::ceil(kHalfSideCm * std::sqrt(2.0) / kCellCm));
    for (const SceneObjInfo& record : objects) {
        if (!StandsOnTheGround(record))
            continue;
        const double yaw = record.sYawAngle * std::numbers::pi / 180.0;
        const int cx = record.nX / kCellCm;
        const int cy = record.nY / kCellCm;
        for (int gy = cy - reach; gy <= cy + reach; ++gy)
            for (int gx = cx - reach; gx <= cx + reach; ++gx) {
                const double dx = (gx + 0.5) * kCellCm - record.nX;
                const double dy = (gy + 0.5) * kCellCm - record.nY;
                const double alongX = dx * std::cos(yaw) + dy * std::sin(yaw);
                const double alongY = dy * std::cos(yaw) - dx * std::sin(yaw);
                if (std::fabs(alongX) < kHalfSideCm && std::fabs(alongY) < kHalfSideCm)
                    BlockCell(map, gx, gy);
            }
    }
}

// Writes "<folder>/<name>.obj" with one section per 8 m of the map, as the
// editors store objects.
bool WriteSampleObjects(const std::string& folder, const SampleMap& map)
{
    constexpr int kSectionMetres = 8;
    constexpr int kSectionCm = kSectionMetres * 100;
    const std::string path = folder + "/" + map.name + ".obj";
    const int sections = int(map.data.width) / kSectionMetres;
    const int savedEditor = g_Config.m_bEditor;
    g_Config.m_bEditor = 1;
    std::remove(path.c_str());
    CSceneObjFile file;
    bool ok = CSceneObjFile::CreateFile(path.c_str(), sections, sections, kSectionMetres, kSectionMetres,
                                        CSceneObjFile::kMaxSectionObjs) &&
              file.Open(path.c_str(), true);
    std::vector<std::vector<SceneObjInfo>> bySection(size_t(sections) * size_t(sections));
    for (const SceneObjInfo& record : SampleObjects(map.name))
        bySection[size_t(record.nX / kSectionCm + record.nY / kSectionCm * sections)].push_back(record);
    for (size_t n = 0; ok && n < bySection.size(); ++n)
        if (!bySection[n].empty())
            ok = file.WriteSection(int(n), bySection[n].data(), int(bySection[n].size()));
    file.Close();
    g_Config.m_bEditor = savedEditor;
    if (!ok)
        std::fprintf(stderr, "sample world: %s cannot be written\n", path.c_str());
    return ok;
}

} // namespace

std::vector<SampleMap> MakeSampleMaps()
{
    std::vector<SampleMap> maps;
    maps.push_back(SampleMap{"harbor", Make(256, &Harbor)});
    BlockUnderObjects(maps.back().data, SampleObjects("harbor"));
    maps.push_back(SampleMap{"reef", Make(128, &Reef)});
    maps.push_back(SampleMap{"testsea", Make(64, [](int, int) { return VLTileData{}; })});
    return maps;
}

bool WriteSampleMaps(const std::string& folder)
{
    for (const SampleMap& map : MakeSampleMaps()) {
        const std::string path = folder + "/" + map.name + ".map";
        if (!Vexlor::WriteMapFile(path.c_str(), map.data)) {
            std::fprintf(stderr, "sample world: %s cannot be written\n", path.c_str());
            return false;
        }
        if (!WriteSampleObjects(folder, map))
            return false;
    }
    return true;
}

} // namespace gixtools
