/*
 * Applies the map editor's brushes, selections and keys to the current scene and its terrain. The
 * panel sets modes and values on the global g_TerrainEditor; mouse and key events then read them
 * to decide which brush runs, while FrameMove does the work of each frame. Mouse and key handlers
 * do nothing until SetEnable has switched the editor on, which works only in editor mode. Scene
 * and map are fetched anew for each use, because either may be missing.
 */
#include "devtools/CTerrainEditor.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "devtools/CEditor.h"
#include "engine/VLKeys.h"
#include "engine/VLMap.h"
#include "engine/VLSceneObject.h"
#include "platform/Path.h"
#include "scene/CGameScene.h"
#include "world/CCharacter.h"

#include <cmath>

// The one instance that the panel's handlers write to and the mouse and key handlers here read
// from.
CTerrainEditor g_TerrainEditor;

namespace {

enum {
    kTextEditorOn = 198,
    kTextEditorOff = 199,
    kTextGridViewOn = 208,
    kTextGridViewOff = 209,
    kTextLandRegion = 212,
};

constexpr float kSmoothStep = 0.04f;
constexpr float kHeightAmount = 2.2f;
// Below this level the height brush adds instead of setting.
constexpr float kAddMode = -100.0f;

bool EditorMode() { return g_Config.m_bEditor != 0; }

} // namespace

CTerrainEditor::CTerrainEditor() : m_pStatLog(platform::OpenFile(".\\log\\fps.log", "wt")) {}

CTerrainEditor::~CTerrainEditor() = default;

// The hover pointers are cleared before SetEnable(0) at the end, so its clean-up does not touch an
// object left from an earlier scene.
void CTerrainEditor::Init()
{
    m_nObjKind = 0;
    m_bModifyHeight = 0;
    m_nBrushSize = 1;
    m_nTexture = 0;
    m_nCursorX = -1;
    m_nCursorY = -1;
    m_bEnabledAlpha = 1;
    m_bGridView = 0;
    m_bSmooth = false;
    m_nPreviewType = 0;
    m_nBrushValue = 60;
    m_bColorMode = false;
    m_pHoverObj = nullptr;
    m_pHoverCha = nullptr;
    m_dwColor = kDefaultColor;
    m_bHoverLock = 0;
    m_btRegionIndex = 0;
    m_btIslandIndex = kNoIsland;
    m_bEraseAttrib = false;
    SetEnable(0);
}

// Switching on is refused outside editor mode, while switching off works in any mode. The flag and
// the tip change even without a scene or map; only the display changes need both.
void CTerrainEditor::SetEnable(int on)
{
    if (on && !EditorMode())
        return;
    m_bEnable = on;
    if (g_pGameApp)
        g_pGameApp->AddTipText("%s", Text(on ? kTextEditorOn : kTextEditorOff));
    CGameScene* scene = GetScene();
    Vexlor::VLMap* map = GetMap();
    if (!scene || !map)
        return;
    if (!on) {
        // The helper and the bounding box must go off while the pointer is still known, since it
        // is forgotten right after.
        if (m_pHoverObj) {
            m_pHoverObj->ShowHelperObject(0);
            m_pHoverObj->ShowBoundingObject(0);
        }
        m_pHoverObj = nullptr;
        m_bHoverLock = 0;
        scene->SetIsShowSceneObj(0);
    }
    map->ShowCenterPoint(on);
}

CGameScene* CTerrainEditor::GetScene() const { return g_pGameApp ? g_pGameApp->GetCurScene() : nullptr; }

Vexlor::VLMap* CTerrainEditor::GetMap() const
{
    CGameScene* scene = GetScene();
    return scene ? scene->GetTerrain() : nullptr;
}

void CTerrainEditor::SetRegion(int index)
{
    // A number out of range leaves the old region in place. Without the test the cast to eight
    // bits would wrap, and 256 would select region 0.
    if (index >= 0 && index <= kMaxRegion)
        m_btRegionIndex = static_cast<uint8_t>(index);
}

void CTerrainEditor::SetIslandIndex(int index)
{
    // As with regions, a number out of range is ignored and the island stays as it was.
    if (index >= 0 && index <= kMaxIsland)
        m_btIslandIndex = static_cast<uint8_t>(index);
}

void CTerrainEditor::SetWireFrame(int on)
{
    if (Vexlor::VLMap* map = GetMap())
        map->EnableWireFrame(on);
}

// Gives 0 without a scene, which is also a valid coordinate, so callers check for the scene first.
float CTerrainEditor::_PickX() const
{
    CGameScene* scene = GetScene();
    return scene ? scene->GetPickX() : 0.0f;
}

float CTerrainEditor::_PickY() const
{
    CGameScene* scene = GetScene();
    return scene ? scene->GetPickY() : 0.0f;
}

int CTerrainEditor::OnMouseDown(int button)
{
    CGameScene* scene = GetScene();
    if (!m_bEnable || !scene || !g_pGameApp)
        return 0;
    const bool shift = g_pGameApp->IsShiftPress();
    if (button == 0) {
        // The order decides when several apply: a chosen texture wins over smoothing, smoothing
        // over Shift, and plain attributes come last.
        if (m_nTexture != 0)
            PaintTexture();
        else if (m_bSmooth)
            Smooth(static_cast<int>(_PickX()), static_cast<int>(_PickY()), m_nBrushSize, m_nBrushSize, kSmoothStep);
        else if (shift)
            SetBlock(1);
        else
            PaintTileAttrib();
    } else if (shift) {
        SetBlock(0);
    } else if (m_nPreviewType == 0) {
        // The character under the mouse is refreshed first, so the click picks the one there now.
        scene->UpdateMouseCha();
        if (CCharacter* cha = scene->GetMouseCha())
            scene->SetMainCha(cha->GetID());
    }
    if (button != 0)
        return 0;
    // Reached by button 0 only, after its brush above has run. With a preview chosen the result of
    // _PlaceCopy is returned; the other paths return 0.
    if (m_nPreviewType != 0)
        return _PlaceCopy();
    if (m_bColorMode && m_bSoftColor)
        PaintSoftColor();
    return 0;
}

int CTerrainEditor::OnMouseUp(int) { return 0; }

// Paints while button 0 is held and the mouse moves. Attributes are painted first on each move,
// then height and smoothing if they are on, and last at most one of texture, soft colour or plain
// colour.
void CTerrainEditor::OnMouseMove(int, int)
{
    CGameScene* scene = GetScene();
    Vexlor::VLMap* map = GetMap();
    if (!m_bEnable || !scene || !map || !g_pGameApp || !g_pGameApp->IsMouseButtonPress(0))
        return;
    if (g_pGameApp->IsCtrlPress() && m_bColorMode) {
        // The colour picker: the cursor tile's colour becomes the brush's
        // and the panel's colour button shows it.
        if (const Vexlor::VLTile* tile = map->GetTile(m_nCursorX, m_nCursorY)) {
            m_dwColor = tile->dwColor;
            g_stEditor.ShowBrushColor(m_dwColor);
        }
        // Leaves even when there is no tile under the cursor, so Ctrl in colour mode never paints.
        return;
    }
    PaintTileAttrib();
    if (m_bModifyHeight && !g_pGameApp->IsShiftPress()) {
        const float amount = g_pGameApp->IsCtrlPress() ? -kHeightAmount : kHeightAmount;
        // With B held, a brush value of 60 gives level 0.6. Without B the level is kAddMode, and
        // the brush adds 2.2, or takes 2.2 away with Ctrl.
        const float level =
            g_pGameApp->IsKeyContinue(Vexlor::DIK_B) ? static_cast<float>(m_nBrushValue) / 100.0f : kAddMode;
        ModifyHeight(amount, level);
    }
    if (m_bSmooth)
        Smooth(static_cast<int>(_PickX()), static_cast<int>(_PickY()), m_nBrushSize, m_nBrushSize, kSmoothStep);
    if (m_nTexture != 0)
        PaintTexture();
    else if (m_bColorMode && m_bSoftColor)
        PaintSoftColor();
    else if (m_bColorMode)
        PaintColor();
}

void CTerrainEditor::OnKeyDown()
{
    if (!m_bEnable || !g_pGameApp)
        return;
    CGameApp& app = *g_pGameApp;
    if (app.IsKeyDown(Vexlor::DIK_F2)) {
        if (Vexlor::VLMap* map = GetMap())
            map->SetSectionTileData(static_cast<int>(map->GetShowCenterX()), static_cast<int>(map->GetShowCenterY()),
                                    static_cast<uint8_t>(m_nTexture));
        return;
    }
    // Object keys come before the ones below: once _OnObjectKey reports a key as used, grid view,
    // land region and build are not tried.
    if (_OnObjectKey())
        return;
    if (app.IsKeyDown(Vexlor::DIK_F5)) {
        // Flips between 0 and 1, so the flag may hold no other value.
        m_bGridView = 1 - m_bGridView;
        app.AddTipText("%s", Text(m_bGridView ? kTextGridViewOn : kTextGridViewOff));
    } else if (app.IsKeyDown(Vexlor::DIK_Q)) {
        app.AddTipText("%s", Text(kTextLandRegion));
        MarkLandRegion();
    } else if (app.IsKeyDown(Vexlor::DIK_F9)) {
        _OnBuildKey();
    }
}

// Does not test m_bEnable itself, so these four steps are called every time, even while the editor
// is off.
void CTerrainEditor::FrameMove(uint32_t tick)
{
    UpdateStatistics(tick);
    HandleHeldKeys();
    UpdateCensus();
    _FrameMoveObjects();
}
