// The scene's terrain: loading it, and the questions the world code asks
// of it; the scene-object switches.
#include "scene/CGameScene.h"

#include "app/CGameApp.h"
#include "app/MapSectionObjects.h"
#include "base/LG.h"
#include "base/GameConfig.h"
#include "engine/VLTableSets.h"
#include "gui/core/CCursor.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "tables/CChaRecordSet.h"
#include "tables/CMapSet.h"
#include "tables/GameRules.h"
#include "world/CCharacter.h"
#include "world/CSceneObj.h"
#include "world/CSceneObjFile.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

// A tile is two cells wide, so the same coordinate has two numbers: 149 cm lies in cell 2 and in
// tile 1. Block flags are asked by cell, region attributes by tile.
constexpr int kCellCm = 50;
constexpr int kTileCm = 100;

// Ambient colours of the maps that are darker than the default.
const struct {
    const char* name;
    float ambient[4];
} kMapAmbients[] = {
    {"garner", {0.6f, 0.6f, 0.6f, 1.0f}},
    {"eastgoaf", {0.6f, 0.6f, 0.6f, 1.0f}},
    {"magicsea", {0.6f, 0.6f, 0.6f, 1.0f}},
};

// Cell and tile numbers of a centimetre coordinate, rounding toward zero.
int CellOf(int cm) { return cm / kCellCm; }
int TileOf(int cm) { return cm / kTileCm; }

// A map file that is there but cannot be read leaves the player on an empty
// sea where he cannot move: he is told once a run per map. A map the game
// folder does not hold at all is only logged, by the map reader.
void ReportDamagedMap(const std::string& path)
{
    static std::set<std::string> s_reported;
    // The path is tested before it is entered in the set, so a missing map is not marked as
    // reported. The insert yields false for a path already there, which keeps the message box from
    // coming up again.
    if (!platform::PathExists(path.c_str()) || !s_reported.insert(path).second)
        return;
    const std::string text = "The map " + path +
                             " is damaged: its ground cannot be shown and the character cannot move there.\n"
                             "Install the game folder again to mend it.";
    LG("scene", "%s\n", text.c_str());
    platform::MessageBox(text.c_str(), "Damaged game data", platform::MB_OK | platform::MB_ICONWARNING);
}

} // namespace

// Fails for an empty name alone. A map that cannot be loaded still leaves a terrain object in
// place and returns true, so callers must not take the result as proof that the ground is there.
bool CGameScene::_LoadMap(const std::string& name)
{
    if (name.empty())
        return false;
    m_pCurMapInfo = GetMapInfoByName(name.c_str());
    m_pTerrain = std::make_unique<Vexlor::VLMap>();
    m_pTerrain->SetMapProcFN(&OnMapSectionObjects);
    const std::string path = "map/" + name + ".map";
    if (!m_pTerrain->Load(path.c_str(), g_Config.m_bEditor ? 1 : 0))
        ReportDamagedMap(path);
    g_ObjFile.Open(("map/" + name + ".obj").c_str(), false);
    m_pTerrain->SetShowSize(Vexlor::VLMap::kDefaultShowSize, Vexlor::VLMap::kDefaultShowSize);
    // A map without an entry leaves m_fAmbient as it was before the call.
    for (const auto& entry : kMapAmbients)
        if (name == entry.name)
            std::copy(std::begin(entry.ambient), std::end(entry.ambient), m_fAmbient);
    return true;
}

// The id is looked up before anything is torn down, so an unknown map returns false and leaves the
// current scene whole.
bool CGameScene::SwitchMap(int mapId)
{
    const GUI::CWaitCursor wait;
    const CMapInfo* info = GetMapInfo(mapId);
    if (!info) {
        LG("switchmap", "msgCGameScene::SwitchMap - GetMapInfo(%d) return NULL\n", mapId);
        return false;
    }
    m_nMapID = mapId;
    // Posted when a terrain is already there, so the first map of a scene sends no message.
    if (m_pTerrain && g_pGameApp)
        g_pGameApp->PostAppMessage(APP_MSG_MAP_SWITCHED, static_cast<platform::WPARAM>(mapId), 0);
    // The order matters: the old content goes first, then the new map name is written, and the
    // init steps come last so that they find it.
    _Clear();
    _ClearScene();
    m_SceneDesc.strMapName = info->szDataName;
    _InitScene();
    _Init();
    return true;
}

int CGameScene::GetPickPos(int x, int y, D3DXVECTOR3* point) const
{
    return m_pTerrain && point && m_pTerrain->GetPickPos(x, y, point) ? 1 : 0;
}

bool CGameScene::IsPointVisible(float x, float y) const
{
    // Without a terrain every point counts as visible, whereas IsBlock below counts every point as
    // blocked.
    return !m_pTerrain || m_pTerrain->IsPointVisible(x, y);
}

uint16_t CGameScene::GetTileAttr(int tileX, int tileY) const
{
    return m_pTerrain ? m_pTerrain->GetTileRegionAttr(tileX, tileY) : 0;
}

// Two tests in turn: the block flag of the cell, then whether this character may enter the tile's
// region. For x = 149 and y = 260 these are cell (2, 5) and tile (1, 2). Without a character the
// cell flag alone decides; without a record the sea kind is taken as 0.
bool CGameScene::IsBlock(const CCharacter* cha, int x, int y) const
{
    if (!m_pTerrain)
        return true;
    if (m_pTerrain->IsGridBlock(CellOf(x), CellOf(y)))
        return true;
    if (!cha)
        return false;
    const CChaRecord* record = cha->GetDefaultChaInfo();
    const int seaKind = record ? record->chSeaKind : 0;
    return !IsAreaPassable(cha->GetChaCtrlType(), seaKind, GetTileAttr(TileOf(x), TileOf(y)));
}

int CGameScene::GetTerrainKind(int tileX, int tileY) const
{
    const Vexlor::VLTile* tile = m_pTerrain ? m_pTerrain->GetTile(tileX, tileY) : nullptr;
    // Grid coordinates are twice the tile's. When the grid at the tile's first corner is higher
    // than the tile itself, the ground texture does not count and the kind is 0, the same answer
    // as for a missing tile.
    if (!tile || tile->getHeight() < m_pTerrain->GetGridHeight(2 * tileX, 2 * tileY))
        return 0;
    const Vexlor::VLTerrainSet* set = Vexlor::VLTerrainSet::I();
    const Vexlor::VLTerrainInfo* info = set ? set->GetInfo(tile->getTexture()) : nullptr;
    return info ? info->btKind : 0;
}

float CGameScene::GetHeightAt(float x, float y) const
{
    // Heights below zero are raised to 0, so -1.5 gives 0; GetGridHeight returns such values
    // unchanged.
    return m_pTerrain ? std::max(m_pTerrain->GetHeight(x, y), 0.0f) : 0.0f;
}

float CGameScene::GetGridHeight(float x, float y) const
{
    if (!m_pTerrain)
        return 0.0f;
    // Two grid steps per unit: 10.7 gives floor(21.4) = 21. Floor is needed on the negative side,
    // where -0.3 must give -1 and a bare cast would give 0.
    return m_pTerrain->GetGridHeight(static_cast<int>(std::floor(x * 2.0f)), static_cast<int>(std::floor(y * 2.0f)));
}

void CGameScene::ShowSceneObjHelper(bool show)
{
    m_nShowHelperMesh = show ? 1 : 0;
    // Reaches every slot of the pool, valid or not, unlike ShowAllSceneObj, which touches valid
    // objects alone.
    for (int i = 0; m_pSceneObjArray && i < m_nSceneObjCnt; ++i)
        m_pSceneObjArray[i].ShowHelperMesh(show);
}

void CGameScene::ShowAllSceneObj()
{
    for (int i = 0; m_pSceneObjArray && i < m_nSceneObjCnt; ++i)
        if (m_pSceneObjArray[i].IsValid())
            m_pSceneObjArray[i].SetHide(false);
}
