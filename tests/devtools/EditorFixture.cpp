/*
 * Builds a small map on disk, opens it as a scene and feeds the editor picked points and input
 * without a window. The map file has to be written before _InitScene reads it, and the scene
 * entered before the editor's Init. Input changes are followed by BeginFrame, so the editor sees
 * them as a new frame's state.
 */
#include "EditorFixture.h"
#include "support/SceneRoad.h"

#include "engine/VLMapFile.h"

#include <filesystem>

namespace {

void WriteEditorMap()
{
    Vexlor::VLMapData map;
    map.width = map.height = EditorTest::kSide;
    // Tiles are pushed row by row, x running fastest, so tile (12, 12) is entry 12 * 16 + 12 =
    // 204.
    for (int y = 0; y < EditorTest::kSide; ++y)
        for (int x = 0; x < EditorTest::kSide; ++x) {
            Vexlor::VLTileData tile;
            tile.regions = Vexlor::VLTile::kLandRegion;
            tile.texture = 1;
            tile.island = 1;
            tile.isDefault = x >= 12 && x <= 14 && y >= 12 && y <= 14;
            map.tiles.push_back(tile);
        }
    std::filesystem::create_directories("map");
    ASSERT_TRUE(Vexlor::WriteMapFile("map/editor.map", map));
}

} // namespace

void EditorTest::SetUp()
{
    WriteEditorMap();
    g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str());
    SceneDesc desc;
    desc.strName = "editor scene";
    desc.nType = 1;
    desc.strMapName = "editor";
    desc.nMaxCha = 8;
    desc.nMaxObj = 4;
    desc.nMaxItem = 1;
    desc.nMaxEff = 1;
    auto scene = std::make_unique<CGameScene>(desc);
    ASSERT_TRUE(scene->_InitScene());
    ASSERT_NE(scene->GetTerrain(), nullptr);
    apptest::EnterScene(std::move(scene));
    m_app.SetInputActive(true);
    g_Config.m_bEditor = 1;
    m_editor.Init();
}

void EditorTest::TearDown()
{
    HoldKeys({});
    apptest::LeaveScene();
}

void EditorTest::Enable()
{
    m_editor.SetEnable(1);
    ASSERT_TRUE(m_editor.IsEnable());
}

void EditorTest::PickAt(float x, float y)
{
    Scene().SetPickPos(D3DXVECTOR3(x, y, 0.0f));
    m_editor.UpdateCursor();
}

void EditorTest::HoldKeys(std::initializer_list<uint8_t> keys)
{
    Vexlor::VLInput& input = m_app.GetInput();
    // Releasing all 256 keys first makes the list the complete held state; an empty list lets go
    // of everything, as TearDown does.
    for (int key = 0; key < 256; ++key)
        input.OnKey(static_cast<uint8_t>(key), false);
    for (uint8_t key : keys)
        input.OnKey(key, true);
    input.BeginFrame();
}

void EditorTest::HoldLeftButton()
{
    m_app.GetInput().OnButton(0, true, false, 10, 10);
    m_app.GetInput().BeginFrame();
}

void EditorTest::PressKey(uint8_t key)
{
    // The second BeginFrame takes the release in, so the key does not stay down for the next call.
    // Keys set earlier by HoldKeys remain held, which allows combinations.
    Vexlor::VLInput& input = m_app.GetInput();
    input.OnKey(key, true);
    input.BeginFrame();
    m_editor.OnKeyDown();
    input.OnKey(key, false);
    input.BeginFrame();
}
