/*
 * Writes a small map and text-form models below the current folder, and builds scenes from a
 * filled-in description. The writers use relative paths, so the test's own folder must be current
 * before they run. MakeDesc takes the same bare map name as WriteTestMap, and MakeScene turns the
 * description into an initialised scene.
 */
#include "support/SceneSamples.h"

#include "base/GameConfig.h"
#include "engine/VLMapFile.h"
#include "support/SavedValue.h"
#include "support/ScopedWorkDir.h"
#include "world/CSceneObjFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace scenetest {

namespace {

Vexlor::VLTileData LandTile()
{
    Vexlor::VLTileData tile;
    tile.regions = Vexlor::VLTile::kLandRegion;
    tile.texture = 1;
    tile.island = 1;
    tile.isDefault = false;
    return tile;
}

} // namespace

void WriteTestMap(const std::string& name)
{
    constexpr uint32_t kSide = 16;
    Vexlor::VLMapData map;
    map.width = map.height = kSide;
    map.tiles.assign(kSide * kSide, LandTile());
    // Tiles lie row by row, so tile (2, 1) is index 1 * 16 + 2 = 18.
    auto at = [&](int x, int y) -> Vexlor::VLTileData& { return map.tiles[static_cast<size_t>(y * kSide + x)]; };
    at(1, 1).blocks = 0x1;
    at(2, 1).regions = 0;
    at(3, 1).regions = 0x3;
    at(4, 1).regions = 0x8;
    at(5, 1).texture = 9;
    at(6, 1).height = 2.0f;
    std::filesystem::create_directories("map");
    // A failed assertion returns from this function only; the caller carries on unless it checks
    // for the failure itself.
    ASSERT_TRUE(Vexlor::WriteMapFile(("map/" + name + ".map").c_str(), map));
    // An empty object file beside it, as the map editor leaves one: the game
    // only reads object files, and a map without one is reported to the player.
    constexpr int kSections = kSide / 8;
    // The editor switch is on until the function returns, early return included. The cast gives
    // the 1 the setting's exact type, since both arguments must deduce the same T.
    const testsupport::SavedValue editor(g_Config.m_bEditor, decltype(g_Config.m_bEditor)(1));
    ASSERT_TRUE(CSceneObjFile::CreateFile(("map/" + name + ".obj").c_str(), kSections, kSections, 8, 8,
                                          CSceneObjFile::kMaxSectionObjs));
}

void WriteModels()
{
    testsupport::WriteFile("model/walker.lab", "lab 1\nname Walker\nframes 10\nbox 1 1 2\nend\n");
    testsupport::WriteFile("model/coin.lgo", "lgo 1\nshape box\nsize 0.4 0.4 0.4\ncolour ffe0c040\nend\n");
    testsupport::WriteFile("model/bench.lmo",
                           "lmo 1\npart 0 2 2 1 0 0 0.5 ff806040\nhelper chair 0.5 0 1 90\nend\n");
    testsupport::WriteFile("model/wall.lmo", "lmo 1\npart 0 2 2 1 0 0 0.5 ff806040\nhelper wall 0 1 0.5 45\nend\n");
}

SceneDesc MakeDesc(const std::string& map, int cha, int obj, int item, int eff)
{
    SceneDesc desc;
    desc.strName = "test scene";
    desc.nType = 1;
    desc.strMapName = map;
    desc.nMaxCha = cha;
    desc.nMaxObj = obj;
    desc.nMaxItem = item;
    desc.nMaxEff = eff;
    return desc;
}

std::unique_ptr<CGameScene> MakeScene(const SceneDesc& desc)
{
    auto scene = std::make_unique<CGameScene>(desc);
    // An ASSERT cannot stand in a function that returns a value, so a failed setup is recorded and
    // the scene is still handed back.
    EXPECT_TRUE(scene->_InitScene());
    return scene;
}

} // namespace scenetest
