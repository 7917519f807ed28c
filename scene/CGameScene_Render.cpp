// The scene's drawing: terrain, lit scene objects, characters, items,
// shades, sea, transparent objects and effects in a fixed order, each pass
// with the device states it needs.
#include "scene/CGameScene.h"

#include "app/CGameApp.h"
#include "base/CStopWatch.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "devtools/CTerrainEditor.h"
#include "engine/CVLResManger.h"
#include "engine/VLRender.h"
#include "platform/MessageBox.h"
#include "scene/CLightAnim.h"
#include "scene/CPathFinder.h"
#include "scene/CRenderStateSet.h"
#include "scene/CWorldScene.h"
#include "tables/CAreaSet.h"
#include "tables/CSceneObjSet.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CFootprintList.h"
#include "world/CNavArrow.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"
#include "world/CShadeEff.h"


namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr float kFadeRayHeight = 100.0f;
// Slot 0 holds the area's directional light; slots 1 and 2 hold the two point lights
// ApplyNearLights finds.
constexpr int kDeviceLights = 3;

IDirect3DDevice8* Device() { return Vexlor::g_Render.GetDevice(); }

void SetState(uint32_t state, uint32_t value) { Device()->SetRenderState(state, value); }

uint32_t GetState(uint32_t state)
{
    uint32_t value = 0;
    Device()->GetRenderState(state, &value);
    return value;
}

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

// a x b / 255 per channel.
uint32_t Modulate(uint32_t a, uint32_t b)
{
    // Each product is divided by 255 and rounded down, so 0x80 with 0x80 gives 128 x 128 / 255 =
    // 64, or 0x40. White leaves the other colour unchanged, which is why it serves as the neutral
    // factor.
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (Channel(a, shift) * Channel(b, shift) / 255) << shift;
    return out;
}

D3DCOLORVALUE ColourOf(uint32_t argb)
{
    // The alpha byte is ignored; the result's alpha is fixed at 1.
    return {Channel(argb, 16) / 255.0f, Channel(argb, 8) / 255.0f, Channel(argb, 0) / 255.0f, 1.0f};
}

// Light 0 from an area record: its direction normalised, its light colour
// as diffuse.
D3DLIGHT8 AreaLight(const CAreaInfo& area)
{
    D3DLIGHT8 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    D3DXVECTOR3 dir(area.fLightDir[0], area.fLightDir[1], area.fLightDir[2]);
    D3DXVec3Normalize(&dir, &dir);
    light.Direction = {dir.x, dir.y, dir.z};
    light.Diffuse = ColourOf(area.dwLightColor);
    return light;
}

D3DLIGHT8 PointLight(const SceneLight& source)
{
    D3DLIGHT8 light;
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = source.dif;
    light.Ambient = source.amb;
    light.Specular = {0.0f, 0.0f, 0.0f, 0.0f};
    light.Position = {source.pos.x, source.pos.y, source.pos.z};
    light.Range = source.range;
    light.Falloff = 0.0f;
    light.Attenuation0 = source.attenuation0;
    light.Attenuation1 = source.attenuation1;
    light.Attenuation2 = source.attenuation2;
    return light;
}

const CAreaInfo* AreaAt(const Vexlor::VLMap* map, float x, float y, int* island = nullptr)
{
    const Vexlor::VLTile* tile = map ? map->GetTile(static_cast<int>(x), static_cast<int>(y)) : nullptr;
    if (!tile)
        return nullptr;
    // The island is stored even if no area record exists for it, and left untouched when there is
    // no tile. Callers therefore have to test the returned pointer before they use the island.
    if (island)
        *island = tile->getIsland();
    return GetAreaInfo(tile->getIsland());
}

uint32_t TileColourAt(const Vexlor::VLMap* map, float x, float y)
{
    const Vexlor::VLTile* tile = map ? map->GetTile(static_cast<int>(x), static_cast<int>(y)) : nullptr;
    return tile ? tile->getColor() : kWhite;
}

CRenderStateSet* RenderStates() { return g_pGameApp ? g_pGameApp->GetRenderStateSet() : nullptr; }

void SetFrameStat(int stat, uint32_t value)
{
    if (g_pGameApp)
        g_pGameApp->SetFrameStat(stat, value);
}

// The scenes' passes bracket their drawing with a render-state group; a
// missing set (no device yet) leaves the device as it is.
template <void (CRenderStateSet::*Step)()>
void Group()
{
    // The step is a member function pointer given as a template argument, so each Begin and End
    // call names its step at compile time.
    if (CRenderStateSet* set = RenderStates())
        (set->*Step)();
}

} // namespace

void CGameScene::Render()
{
    // This frame has drawn nothing yet, so the count shown is that of the frame before.
    m_nEngineDrawCnt = static_cast<int>(Vexlor::g_Render.GetLastFrameDrawCount());
    Group<&CRenderStateSet::BeginAlpha>();
    if (g_Config.m_bEditor)
        _RenderEditorLines();
    _RenderLightObjects(true);
    _RenderTerrain();
    _RenderLightObjects(false);

    Vexlor::g_Render.EnableZBuffer(true);
    SetState(D3DRS_LIGHTING, 1);
    SetState(D3DRS_SHADEMODE, 2);
    Vexlor::g_Render.LightEnable(0, true);
    // The object pass changes the ambient by area and by tinted object, so the value from before
    // it is kept and put back once the pass is done.
    const uint32_t savedAmbient = GetState(D3DRS_AMBIENT);
    // Packs three factors into an opaque ARGB colour, each cut to a whole number: 0.5, 0.25 and
    // 1.0 give 127, 63 and 255, or 0xFF7F3FFF. The factors must lie between 0 and 1, as a larger
    // one would spill into the neighbouring channel.
    SetState(D3DRS_AMBIENT, 0xFF000000u | static_cast<uint32_t>(m_fAmbient[0] * 255.0f) << 16 |
                                static_cast<uint32_t>(m_fAmbient[1] * 255.0f) << 8 |
                                static_cast<uint32_t>(m_fAmbient[2] * 255.0f));
    // The records are refilled from the start by _RenderSceneObjects and read in
    // _RenderTransparent further down. Nothing may reset or reuse them between those two calls,
    // because the engine is handed pointers into the array.
    m_nTransCount = 0;
    // Runs ahead of the object pass because ApplyNearLights copies the lights' values to the
    // device as it finds them.
    UpdateLitObjects();

    CStopWatch watch;
    watch.Begin();
    m_nSceneObjDrawCnt = 0;
    if (m_nShowSceneObj) {
        _RenderSceneObjects();
        if (m_nShowTypeLists)
            _RenderKindLists();
    }
    // What follows moves or blends from frame to frame; the terrain and the
    // opaque objects drawn so far are kept while they stay the same.
    Vexlor::g_Render.EndKeptLayers();
    SetFrameStat(CGameApp::kStatSceneObj, watch.End());
    SetState(D3DRS_AMBIENT, savedAmbient);

    watch.Begin();
    _RenderCharacters();
    SetFrameStat(CGameApp::kStatCha, watch.End());
    SetFrameStat(CGameApp::kStatChaCount, static_cast<uint32_t>(m_nChaDrawCnt));

    _RenderItems();
    _RenderShades();

    SetState(D3DRS_TEXTUREFACTOR, kWhite);
    Vexlor::g_Render.SetRenderStateForced(D3DRS_TEXTUREFACTOR, kWhite);
    if (m_pTerrain) {
        // The sea mostly stays as it was over the kept layers.
        Vexlor::g_Render.BeginKeptOverlay();
        m_pTerrain->RenderSea();
        Vexlor::g_Render.EndKeptOverlay();
    }

    watch.Begin();
    _RenderTransparent();
    SetFrameStat(CGameApp::kStatTransparent, watch.End());

    watch.Begin();
    _RenderEffects();
    SetFrameStat(CGameApp::kStatEffect, watch.End());

    SetState(D3DRS_FOGENABLE, 0);
    // These are the decals _RenderShades held back, drawn here so that they come after the sea.
    // The list holds indices into the shade array and is emptied afterwards, or the next frame
    // would draw them again.
    for (int index : m_DeferredShades)
        m_pShadeArray[index].Render();
    m_DeferredShades.clear();
    Group<&CRenderStateSet::EndAlpha>();

    if (s_bShowPath && m_pTerrain)
        g_PathFinder.RenderPath(m_pTerrain.get());
    g_NavArrow.Render();
}

void CGameScene::_RenderEditorLines()
{
    // A picked x of 0 or less counts as no picked point.
    if (m_vPickPos.x > 0.0f && g_TerrainEditor.IsEnable()) {
        const D3DXVECTOR3 top(m_vPickPos.x, m_vPickPos.y, m_vPickPos.z + 4.0f);
        Vexlor::g_Render.AddLine(m_vPickPos, top, kRed);
    }
    for (int i = 0; i < m_nChaCnt; ++i) {
        const CCharacter& cha = m_pChaArray[i];
        // A mark x of 0 or less means the character has no mark. Marks are in hundredths of a
        // scene unit, so 1250 is drawn at 12.5.
        if (!cha.IsValid() || cha.GetMarkX() <= 0)
            continue;
        const D3DXVECTOR3 mark(cha.GetMarkX() / 100.0f, cha.GetMarkY() / 100.0f, 2.0f);
        const D3DXVECTOR3 at(cha.GetPos().x, cha.GetPos().y, 2.0f);
        Vexlor::g_Render.AddLine(mark, at, kWhite);
        // The red line ends slightly beside the white one, so the pair opens from the mark toward
        // the character.
        Vexlor::g_Render.AddLine(mark, D3DXVECTOR3(at.x + 0.1f, at.y + 0.2f, at.z), kRed);
    }
}

// Light objects follow their nodes before the terrain takes their tile
// colours, and give the colours back after it.
void CGameScene::_RenderLightObjects(bool updatePos)
{
    for (int index : m_SceneObjLists[kLightObjListKind]) {
        CSceneObj* obj = GetSceneObj(index);
        if (!obj || !obj->IsValid() || obj->IsHide())
            continue;
        if (updatePos)
            obj->UpdateLightPos();
        else
            obj->ClearTileColor();
    }
}

void CGameScene::_RenderTerrain()
{
    if (!m_bRenderTerrain || !m_pTerrain)
        return;
    m_pTerrain->EnableNormalLight(0);
    m_pTerrain->Render();
}

void CGameScene::UpdateLitObjects()
{
    const float elapsedMs = Vexlor::ResMgr.GetDailTime() * 1000.0f;
    for (int index : m_SceneObjLists[kLightObjListKind]) {
        CSceneObj* obj = GetSceneObj(index);
        if (!obj || !obj->pAnim || obj->type != SceneLight::SL_LIGHT)
            continue;
        obj->pAnim->Apply(obj, elapsedMs);
        if (m_pTerrain)
            m_pTerrain->UpdateRender(0);
    }
}

// One pass over the light list keeps the two nearest lights and puts them in device slots 1 and 2.
// With only one light found, slot 2 is not touched, so the caller has to follow the drawing with
// ClearNearLights to keep lights from carrying over to the next object. The return value is 1 in
// every case.
int CGameScene::ApplyNearLights(CSceneObj* obj, bool useNear)
{
    if (!useNear || !obj)
        return 1;
    const SceneLight* nearest = nullptr;
    const SceneLight* second = nullptr;
    int64_t nearestDist = 0;
    int64_t secondDist = 0;
    const D3DXVECTOR3& at = obj->GetPos();
    for (int index : m_SceneObjLists[kLightObjListKind]) {
        CSceneObj* light = GetSceneObj(index);
        if (!light)
            continue;
        // The stored position is refreshed first, since both the distance below and the later
        // PointLight copy read it.
        light->pos = light->GetLightPos();
        if (light->type != SceneLight::SL_LIGHT)
            _ReportNotAPointLight(index, light->type);
        // Coordinates are cut to whole units before the subtraction, so 5.9 and 5.1 count as no
        // distance apart. Squaring in 64 bits keeps large distances from overflowing, and no root
        // is needed just to compare them.
        const int64_t dx = static_cast<int64_t>(light->pos.x) - static_cast<int64_t>(at.x);
        const int64_t dy = static_cast<int64_t>(light->pos.y) - static_cast<int64_t>(at.y);
        const int64_t dz = static_cast<int64_t>(light->pos.z) - static_cast<int64_t>(at.z);
        const int64_t dist = dx * dx + dy * dy + dz * dz;
        // A new nearest light pushes the old one down to second place. Squared distances 9, 4 and
        // 6 give 9 alone, then 4 with 9, then 4 with 6. On a tie the light earlier in the list
        // keeps its place.
        if (!nearest || dist < nearestDist) {
            second = nearest;
            secondDist = nearestDist;
            nearest = light;
            nearestDist = dist;
        } else if (!second || dist < secondDist) {
            second = light;
            secondDist = dist;
        }
    }
    if (!nearest)
        return 1;
    if (m_pTerrain)
        m_pTerrain->UpdateRender(0);
    const D3DLIGHT8 first = PointLight(*nearest);
    Device()->SetLight(1, &first);
    Device()->LightEnable(1, true);
    if (second) {
        const D3DLIGHT8 next = PointLight(*second);
        Device()->SetLight(2, &next);
        Device()->LightEnable(2, true);
    }
    return 1;
}

// The lights are applied for every lit model of every frame: a box each
// time would never let the player go on.
void CGameScene::_ReportNotAPointLight(int index, int lightKind)
{
    // The insert reports false for an index already in the set, so the log line and the box appear
    // once per object index.
    if (!m_ReportedLights.insert(index).second)
        return;
    LG("scene", "scene object %d in the light list has light kind %d, not a point light; it still counts\n", index,
       lightKind);
    platform::MessageBox("SceneLight::SL_LIGHT error", "x", 0);
}

// Switches both slots off whether or not they were used; the object argument is not needed for
// that.
int CGameScene::ClearNearLights(CSceneObj*)
{
    Device()->LightEnable(1, false);
    Device()->LightEnable(2, false);
    return 1;
}

void CGameScene::_RenderSceneObjects()
{
    D3DXVECTOR3 rayOrigin(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 rayDir(0.0f, 0.0f, 0.0f);
    // The ray points straight down at the main character from 100 units above and is handed to
    // each object's UpdateTransparent. Without a main character both vectors stay zero.
    if (s_pMainCha) {
        rayOrigin = s_pMainCha->GetPos();
        rayOrigin.z += kFadeRayHeight;
        rayDir = D3DXVECTOR3(0.0f, 0.0f, -1.0f);
    }
    Group<&CRenderStateSet::BeginLitObjects>();
    // Until an object stands in a known area, the ambient the pass began with serves as the
    // area's. The -1 marks that no area has been applied yet.
    uint32_t areaAmbient = GetState(D3DRS_AMBIENT);
    int lastArea = -1;
    for (int index : m_SceneObjLists[0]) {
        CSceneObj* obj = GetSceneObj(index);
        if (obj && obj->IsValid() && !obj->IsHide() && obj->IsLoaded())
            _RenderSceneObj(obj, rayOrigin, rayDir, lastArea, areaAmbient);
    }
    Group<&CRenderStateSet::EndLitObjects>();
}

void CGameScene::_RenderSceneObj(CSceneObj* obj, const D3DXVECTOR3& rayOrigin, const D3DXVECTOR3& rayDir,
                                 int& lastArea, uint32_t& areaAmbient)
{
    const CSceneObjInfo* info = GetSceneObjInfo(obj->GetTypeID());
    // An object without a type record gets all three flags false and is drawn with lighting off.
    const bool pointLit = info && info->nLightMode;
    const bool sunLit = info && info->bMainLight;
    const bool tinted = info && info->bTint;
    const bool lighting = pointLit || sunLit || tinted;
    SetState(D3DRS_LIGHTING, lighting);
    Device()->LightEnable(0, sunLit);

    int island = -1;
    const D3DXVECTOR3 lightPos = obj->GetLightPos();
    const CAreaInfo* area = AreaAt(m_pTerrain.get(), lightPos.x, lightPos.y, &island);
    // The ambient and light 0 are set only when the island changes, so neighbours in the list on
    // one island share them. The caller keeps lastArea and areaAmbient across the whole loop for
    // this; an object with no area leaves the last one in force.
    if (area && island != lastArea) {
        lastArea = island;
        areaAmbient = area->dwEnvColor;
        const D3DLIGHT8 light = AreaLight(*area);
        SetState(D3DRS_AMBIENT, areaAmbient);
        Device()->SetLight(0, &light);
    }
    // A tinted object has a type record, so info can be read here. Its tile colour is multiplied
    // by the area's ambient, or by white, which keeps the tile colour as it is.
    if (tinted)
        SetState(D3DRS_AMBIENT, Modulate(obj->GetTileColor(), info->bAreaAmbient ? areaAmbient : kWhite));
    if (lighting)
        ApplyNearLights(obj, pointLit);
    // Comes before the transparent flag is read, so the choice below follows this frame's update.
    obj->UpdateTransparent(&rayOrigin, &rayDir);

    // A see-through object is queued now but drawn later, when the device states belong to
    // something else. The record keeps the ambient, lighting and lights as they are at this point,
    // and _TransparentProc brings them back.
    if (obj->GetTransparentFlag() && m_pTransRecords && m_nTransCount < m_nTransCapacity) {
        TransparentRecord& record = m_pTransRecords[m_nTransCount++];
        record.dwAmbient = GetState(D3DRS_AMBIENT);
        record.dwLighting = GetState(D3DRS_LIGHTING);
        for (int i = 0; i < kDeviceLights; ++i) {
            bool on = false;
            Device()->GetLightEnable(static_cast<uint32_t>(i), &on);
            record.nLightOn[i] = on;
            // Settings are copied only for lights that are on. For the others the record may still
            // hold an earlier frame's values, and _TransparentProc does not read those.
            if (on)
                Device()->GetLight(static_cast<uint32_t>(i), &record.Lights[i]);
        }
        // The procedure and record are in force only during this Render call. Clearing them
        // afterwards keeps the next objects from being queued with this object's record.
        Vexlor::ResMgr.SetTransparentProc(&CGameScene::_TransparentProc, &record);
        obj->Render();
        Vexlor::ResMgr.SetTransparentProc(nullptr, nullptr);
    } else {
        // Beyond the frame's records a see-through object is queued with
        // the states as they are when the pass draws it.
        obj->Render();
    }

    if (lighting)
        ClearNearLights(obj);
    // Undoes the tint, because the next object on the same island does not set the ambient again.
    if (tinted)
        SetState(D3DRS_AMBIENT, areaAmbient);
    ++m_nSceneObjDrawCnt;
}

void CGameScene::_RenderKindLists()
{
    // Starts at 1 because _RenderSceneObjects has already drawn kind 0.
    for (int kind = 1; kind < kSceneObjKinds; ++kind) {
        for (int index : m_SceneObjLists[kind]) {
            CSceneObj* obj = GetSceneObj(index);
            if (obj && obj->IsValid() && !obj->IsHide())
                obj->Render();
        }
    }
}

// Called by the engine in the transparent pass with the record of the
// object the primitive belongs to: the primitive draws with the object's
// states, and every state changed is put back.
void CGameScene::_TransparentProc(const Vexlor::lwTransparentItem& item, void* param)
{
    const TransparentRecord& record = *static_cast<const TransparentRecord*>(param);
    Group<&CRenderStateSet::BeginLitObjects>();
    // Read after the group has begun, so the values put back before EndLitObjects are the ones in
    // force inside the group.
    const uint32_t lighting = GetState(D3DRS_LIGHTING);
    const uint32_t ambient = GetState(D3DRS_AMBIENT);
    if (lighting != record.dwLighting)
        SetState(D3DRS_LIGHTING, record.dwLighting);
    if (ambient != record.dwAmbient)
        SetState(D3DRS_AMBIENT, record.dwAmbient);
    bool wasOn[kDeviceLights] = {};
    D3DLIGHT8 saved[kDeviceLights];
    for (int i = 0; i < kDeviceLights; ++i) {
        const uint32_t index = static_cast<uint32_t>(i);
        Device()->GetLightEnable(index, &wasOn[i]);
        if (wasOn[i] == (record.nLightOn[i] != 0))
            continue;
        // The old settings must be read before SetLight overwrites them, as they are needed again
        // after the item is drawn.
        Device()->GetLight(index, &saved[i]);
        Device()->LightEnable(index, record.nLightOn[i] != 0);
        if (record.nLightOn[i])
            Device()->SetLight(index, &record.Lights[i]);
    }
    Vexlor::lwRenderTransparentItem(item);
    for (int i = 0; i < kDeviceLights; ++i) {
        // Neither side of this test has changed since the first loop, so exactly the lights
        // switched there are switched back.
        if (wasOn[i] == (record.nLightOn[i] != 0))
            continue;
        const uint32_t index = static_cast<uint32_t>(i);
        Device()->LightEnable(index, wasOn[i]);
        if (record.nLightOn[i])
            Device()->SetLight(index, &saved[i]);
    }
    if (lighting != record.dwLighting)
        SetState(D3DRS_LIGHTING, lighting);
    if (ambient != record.dwAmbient)
        SetState(D3DRS_AMBIENT, ambient);
    Group<&CRenderStateSet::EndLitObjects>();
}

bool CGameScene::_IsChaShown(CCharacter* cha) const
{
    if (!cha->IsValid() || cha->IsSelfDraw() || cha->IsHide())
        return false;
    // Hiding other players does not affect characters that are not players, nor the main
    // character.
    if (CWorldScene::IsShowOtherPlayers() || !cha->IsPlayer() || cha == s_pMainCha)
        return true;
    // A leader id of 0 means no team. Without the test for it, a main character outside a team
    // would match every other teamless player, 0 with 0, and they would all be shown.
    const uint32_t leader = s_pMainCha ? s_pMainCha->GetTeamLeaderID() : 0;
    return leader > 0 && cha->GetTeamLeaderID() == leader;
}

void CGameScene::_RenderCharacters()
{
    SetState(D3DRS_TEXTUREFACTOR, kWhite);
    Group<&CRenderStateSet::BeginCharacters>();
    D3DLIGHT8 savedLight;
    // Light 0 and the ambient are overwritten for the characters, so both are kept here and put
    // back after the loop.
    Device()->GetLight(0, &savedLight);
    const uint32_t savedAmbient = GetState(D3DRS_AMBIENT);
    SetState(D3DRS_AMBIENT, g_Config.m_dwLgtBkColor);
    const float f = g_Config.m_fLgtFactor;

    m_nChaDrawCnt = 0;
    for (int i = 0; i < m_nChaCnt; ++i) {
        CCharacter* cha = &m_pChaArray[i];
        if (!_IsChaShown(cha))
            continue;
        const bool lit = cha->GetDefaultChaInfo() && !cha->IsUnlit();
        SetState(D3DRS_LIGHTING, lit);
        const D3DXVECTOR3& at = cha->GetPos();
        const uint32_t tileColour = TileColourAt(m_pTerrain.get(), at.x, at.y);
        if (lit) {
            if (const CAreaInfo* area = AreaAt(m_pTerrain.get(), at.x, at.y)) {
                D3DLIGHT8 light = AreaLight(*area);
                const D3DCOLORVALUE tile = ColourOf(tileColour);
                // Mixes the area's light with the tile's colour by f: 0 leaves the area alone, 1
                // the tile alone. With f at 0.25, an area value of 0.8 and a tile value of 0.4
                // give 0.6 + 0.1 = 0.7.
                light.Diffuse.r = (1.0f - f) * light.Diffuse.r + f * tile.r;
                light.Diffuse.g = (1.0f - f) * light.Diffuse.g + f * tile.g;
                light.Diffuse.b = (1.0f - f) * light.Diffuse.b + f * tile.b;
                Device()->SetLight(0, &light);
            }
        }
        cha->UpdateTerrainColor();
        cha->Render();
        ++m_nChaDrawCnt;
    }

    Device()->SetLight(0, &savedLight);
    SetState(D3DRS_AMBIENT, savedAmbient);
    Group<&CRenderStateSet::EndCharacters>();
    SetState(D3DRS_LIGHTING, 0);
    SetState(D3DRS_TEXTUREFACTOR, kWhite);
    Vexlor::g_Render.SetRenderStateForced(D3DRS_TEXTUREFACTOR, kWhite);
}

void CGameScene::_RenderItems()
{
    if (m_nShowSceneItem) {
        for (int i = 0; i < m_nSceneItemCnt; ++i)
            if (m_pSceneItemArray[i].IsValid() && !m_pSceneItemArray[i].IsHide())
                m_pSceneItemArray[i].Render();
    }
    // Set outside the test above, so the passes that follow find the same states whether or not
    // items are shown.
    SetState(D3DRS_LIGHTING, 0);
    Vexlor::g_Render.EnableZBuffer(true);
}

void CGameScene::_RenderShades()
{
    for (int i = 0; i < m_nShadeCnt; ++i) {
        // A decal marked IsUpSea is only noted by index here, and Render draws it after the sea
        // and the effects. The others are drawn at once, beneath the sea pass.
        CShadeEff& shade = m_pShadeArray[i];
        if (!shade.IsValid())
            continue;
        // Beyond the list's room a deferred decal draws at once.
        if (shade.IsUpSea() && static_cast<int>(m_DeferredShades.size()) < kDeferredShadeCapacity)
            m_DeferredShades.push_back(i);
        else
            shade.Render();
    }
    if (m_pFootprints)
        m_pFootprints->Render();
    Vexlor::ResMgr.RestoreEffect();
}

void CGameScene::_RenderTransparent()
{
    Device()->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    Device()->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Device()->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Group<&CRenderStateSet::BeginTransparent>();
    // Draws what the object pass queued; primitives queued with a record go through
    // _TransparentProc. The pass therefore has to come after _RenderSceneObjects in both Render
    // and RenderMapShot.
    Vexlor::lwUpdateSceneTransparentObject();
    Group<&CRenderStateSet::EndTransparent>();
}

void CGameScene::_RenderEffects()
{
    Vexlor::ResMgr.Render();
    // The engine's own effects are drawn first, then the scene's valid ones in index order.
    for (int i = 0; i < m_nEffCnt; ++i)
        if (m_pEffArray[i].IsValid())
            m_pEffArray[i].Render();
    Vexlor::ResMgr.RestoreEffect();
}
