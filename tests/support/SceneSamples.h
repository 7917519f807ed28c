#pragma once
// Small maps, models and scenes built in the scene tests.
#include "scene/CGameScene.h"

#include <memory>
#include <string>

namespace scenetest {

// The test map "map/<name>.map", 16 x 16 land tiles (region 0x1) of terrain
// kind 1 at height 0, with these exceptions: tile (2, 1) is sea (attribute
// 0), tile (3, 1) has attribute 0x3 (land, no monsters), tile (4, 1) has
// attribute 0x8 without land, cell 0 of tile (1, 1) is blocked, tile (5, 1)
// shows terrain kind 9 (no record), tile (6, 1) stands 2 m high.
void WriteTestMap(const std::string& name);

// Model files in "model/": "walker.lab" (a 1 x 1 x 2 m box), "coin.lgo" (a
// 0.4 m cube), "bench.lmo" (a 2 x 2 x 1 m box with a "chair" dummy at
// (0.5, 0, 1) turned 90 degrees), "wall.lmo" (the same with a "wall" dummy).
void WriteModels();

SceneDesc MakeDesc(const std::string& map, int cha, int obj, int item, int eff);

// A scene whose kind lists the test fills, as adding objects will.
class KindListScene : public CGameScene {
public:
    using CGameScene::CGameScene;
    void AddToKindList(int kind, int poolId) { m_SceneObjLists[static_cast<size_t>(kind)].push_back(poolId); }
};

// A scene built and set up as the scene factory does it.
std::unique_ptr<CGameScene> MakeScene(const SceneDesc& desc);

} // namespace scenetest
