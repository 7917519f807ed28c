// The editor's object work: a preview of the type chosen in the panel
// follows the picked point and clicks place copies of it; the scene object
// and the character under the mouse are tracked every frame and moved,
// turned, raised, hidden or dropped by keys. Positions are centimetres, the
// picked point metres, turns whole degrees.
#include "devtools/CTerrainEditor.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLKeys.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "engine/VLSceneObject.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CSceneObjSet.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneObj.h"

#include <iterator>

namespace {

// Creates a preview node for the chosen type, keeps it under the mouse, and stamps copies that
// take over its turn. The preview is held as a kind, a type and an index, not as a pointer, and is
// looked up again at each use; type 0 means there is none. The per-frame step moves the preview
// and then refreshes the hovered object and character, on which the key handlers act. Beside this,
// the main character can be made to play poses and change its part models.
enum {
    kTextUnhideObjects = 207,
    kTextHoverLocked = 210,
    kTextHoverUnlocked = 211,
    kTextBuildObjHeight = 213,
    kTextObjectHidden = 214,
    kTextTypeLists = 215,
    kTextNoEffect = 217,
};

constexpr int kPreviewChaYaw = 145;
// Types from this one on are only drawn by the scene's kind-list pass.
constexpr int kFirstListedType = 230;
constexpr int kWheelNotch = 120;
constexpr int kDegreesPerNotch = 15;
constexpr int kObjectRaster = 10;
constexpr int kTurnStep = 5;
constexpr int kMoveStep = 10;
constexpr int kTurnRaster = 45;

// Cuts towards zero to a multiple of 10 cm: 1237 becomes 1230.
int Raster(int cm) { return cm / kObjectRaster * kObjectRaster; }

} // namespace

// The index only has meaning together with m_nObjKind, since each kind has its own array in the
// scene; the two must be changed together.
CSceneNode* CTerrainEditor::_GetPreviewNode() const
{
    CGameScene* scene = GetScene();
    if (!scene)
        return nullptr;
    switch (m_nObjKind) {
    case kKindCha: return scene->GetCha(m_nPreviewIndex);
    case kKindEffect: return scene->GetEffect(m_nPreviewIndex);
    default: return scene->GetSceneObj(m_nPreviewIndex);
    }
}

void CTerrainEditor::_SelectObject(bool select, int typeId, int kind)
{
    // The old preview has to go before m_nObjKind is overwritten below, as the lookup would
    // otherwise search the new kind's array with the old index.
    if (m_nPreviewType != 0)
        if (CSceneNode* old = _GetPreviewNode())
            old->SetValid(false);
    // Choosing or releasing a type also resets the texture brush, even when there is no scene.
    m_nTexture = 0;
    m_nObjKind = kind;
    CGameScene* scene = GetScene();
    if (!scene)
        return;
    if (!select) {
        m_nPreviewType = 0;
        return;
    }
    m_nPreviewType = typeId;
    if (kind == kKindCha) {
        if (CCharacter* cha = scene->AddCharacter(typeId)) {
            m_nPreviewIndex = cha->GetID();
            cha->SetYaw(kPreviewChaYaw);
        }
    } else if (kind == kKindEffect) {
        CEffectObj* effect = scene->AddEffect(typeId);
        if (!effect) {
            LG("error", "%s\n", Text(kTextNoEffect));
            return;
        }
        m_nPreviewIndex = effect->GetID();
    } else if (CSceneObj* obj = scene->AddSceneObj(typeId)) {
        m_nPreviewIndex = obj->GetID();
        obj->SetHeightOff(0);
        // Listed types would stay invisible while that pass is off, so it is switched on and the
        // user is told. Letting the preview go does not switch it off again.
        if (typeId >= kFirstListedType && !scene->IsShowTypeLists()) {
            scene->SetIsShowSceneObj(1);
            if (g_pGameApp)
                g_pGameApp->AddTipText("%s", Text(kTextTypeLists));
        }
    }
}

void CTerrainEditor::SelectCha(bool select, int typeId) { _SelectObject(select, typeId, kKindCha); }

void CTerrainEditor::SelectSceneObj(bool select, int typeId) { _SelectObject(select, typeId, kKindSceneObj); }

void CTerrainEditor::SelectEffect(bool select, int effectId) { _SelectObject(select, effectId, kKindEffect); }

// True tells the caller that the wheel was used for turning; with the editor off or no preview it
// gets false.
bool CTerrainEditor::OnMouseWheel(int delta)
{
    if (!m_bEnable || m_nPreviewType == 0)
        return false;
    CSceneNode* preview = _GetPreviewNode();
    if (!preview)
        return false;
    // The integer division comes first, so only whole notches count: a delta of 240 turns by 30
    // degrees, a delta of 60 not at all.
    preview->SetYaw(delta / kWheelNotch * kDegreesPerNotch + preview->GetYaw());
    return true;
}

// Asks the scene for its own mouse character; m_pHoverCha and the hover lock are not consulted.
CCharacter* CTerrainEditor::GetHoverCha() const
{
    CGameScene* scene = GetScene();
    return scene ? scene->GetMouseCha() : nullptr;
}

void CTerrainEditor::_PickedCentimetres(int* x, int* y) const
{
    *x = static_cast<int>(_PickX() * 100.0f);
    *y = static_cast<int>(_PickY() * 100.0f);
}

void CTerrainEditor::_UpdatePreview()
{
    CSceneNode* preview = m_nPreviewType != 0 ? _GetPreviewNode() : nullptr;
    if (!preview)
        return;
    int x = 0, y = 0;
    _PickedCentimetres(&x, &y);
    if (m_nObjKind == kKindCha) {
        // The cast relies on the kind: with kKindCha the node came from GetCha.
        static_cast<CCharacter*>(preview)->SetPos(x, y);
        Vexlor::g_Render.Print(0, 200, Vexlor::g_Render.GetScrHeight() - 100, "Sel Angle = %d\n",
                               NormalizeAngle(preview->GetYaw()));
    } else if (m_nObjKind == kKindEffect) {
        preview->SetPos(x, y);
    } else {
        // Scene objects sit on the 10 cm raster, characters and effects at the exact centimetre.
        // _PlaceCopy uses the same rule, so a copy lands where the preview stands.
        preview->SetPos(Raster(x), Raster(y));
    }
}

void CTerrainEditor::_UpdateHover()
{
    CGameScene* scene = GetScene();
    if (!g_pGameApp || !scene)
        return;
    const int mx = g_pGameApp->GetMouseX();
    const int my = g_pGameApp->GetMouseY();
    // The lock holds only something that was found. If it is switched on over empty ground,
    // picking goes on until an object turns up, which is then kept; the character below is held
    // separately in the same way.
    if (!(m_bHoverLock && m_pHoverObj)) {
        // The box of the old object is switched off before the pointer is replaced, or it would
        // stay visible after the mouse has moved on.
        if (m_pHoverObj)
            m_pHoverObj->ShowBoundingObject(0);
        m_pHoverObj = scene->PickSceneObj(mx, my);
        if (m_pHoverObj)
            m_pHoverObj->ShowBoundingObject(1);
    }
    if (!(m_bHoverLock && m_pHoverCha))
        m_pHoverCha = scene->PickCha(mx, my);
}

void CTerrainEditor::_FrameMoveObjects()
{
    Vexlor::VLMap* map = GetMap();
    if (!m_bEnable || !map)
        return;
    map->UpdateRender(1);
    _UpdatePreview();
    _UpdateHover();
}

// The result is 1 even when nothing could be made, so the click still counts as used. A missing
// preview is no obstacle: the copy then just keeps its own turn and height.
int CTerrainEditor::_PlaceCopy()
{
    CGameScene* scene = GetScene();
    if (!scene)
        return 1;
    CSceneNode* preview = _GetPreviewNode();
    int x = 0, y = 0;
    _PickedCentimetres(&x, &y);
    if (m_nObjKind == kKindCha) {
        CCharacter* cha = scene->AddCharacter(m_nPreviewType);
        if (!cha)
            return 1;
        cha->SetPos(x, y);
        if (preview)
            cha->SetYaw(preview->GetYaw());
        // Only a record with a pose number above 0 makes the new character play an appearance
        // pose.
        if (const CChaRecord* record = cha->GetDefaultChaInfo(); record && record->sAppearPose > 0)
            cha->PlayPose(record->sAppearPose, 1, -1, 30, false);
        return 1;
    }
    CSceneNode* copy = nullptr;
    if (m_nObjKind == kKindEffect)
        copy = scene->AddEffect(m_nPreviewType);
    else
        copy = scene->AddSceneObj(m_nPreviewType);
    if (!copy)
        return 1;
    // The preview's height offset is passed on to objects and effects; the character branch above
    // takes only the turn.
    if (preview)
        copy->SetHeightOff(preview->GetHeightOff());
    if (m_nObjKind == kKindEffect)
        copy->SetPos(x, y);
    else
        copy->SetPos(Raster(x), Raster(y));
    if (preview)
        copy->SetYaw(preview->GetYaw());
    return 1;
}

// Null both when nothing is hovered and when the hovered object is of another class, so callers
// need just one test.
CSceneObj* CTerrainEditor::_HoverSceneObj() const { return dynamic_cast<CSceneObj*>(m_pHoverObj); }

// A hovered scene object wins over a hovered character; the two are not moved together.
void CTerrainEditor::_MoveHovered(int dx, int dy)
{
    if (CSceneObj* obj = _HoverSceneObj())
        obj->SetPos(obj->GetCurX() + dx, obj->GetCurY() + dy);
    else if (m_pHoverCha)
        m_pHoverCha->SetPos(m_pHoverCha->GetCurX() + dx, m_pHoverCha->GetCurY() + dy);
}

void CTerrainEditor::HandleHeldKeys()
{
    if (!g_pGameApp)
        return;
    const CGameApp& app = *g_pGameApp;
    const auto held = [&app](uint8_t key) { return app.IsKeyContinue(key); };
    CSceneObj* obj = _HoverSceneObj();
    // The same precedence as in _MoveHovered. With neither, the turn and height keys are passed
    // over but the brush value keys still work.
    CSceneNode* node = obj ? static_cast<CSceneNode*>(obj) : m_pHoverCha;
    if (node) {
        if (held(Vexlor::DIK_A))
            node->SetHeightOff(node->GetHeightOff() + 1);
        else if (held(Vexlor::DIK_Z))
            node->SetHeightOff(node->GetHeightOff() - 1);
        if (held(Vexlor::DIK_EQUALS))
            node->SetYaw(node->GetYaw() + kTurnStep);
        else if (held(Vexlor::DIK_MINUS))
            node->SetYaw(node->GetYaw() - kTurnStep);
        else if (held(Vexlor::DIK_BACKSLASH) && obj)
            obj->SetYaw(0);
        else if (held(Vexlor::DIK_0) && obj)
            obj->SetYaw(obj->GetYaw() / kTurnRaster * kTurnRaster);
    }
    // J and L are tested separately, so holding both cancels out. The step equals the object
    // raster, so an object on the raster stays on it.
    if (held(Vexlor::DIK_J))
        _MoveHovered(-kMoveStep, 0);
    if (held(Vexlor::DIK_L))
        _MoveHovered(kMoveStep, 0);
    if (held(Vexlor::DIK_I))
        _MoveHovered(0, -kMoveStep);
    else if (held(Vexlor::DIK_K))
        _MoveHovered(0, kMoveStep);
    else if (held(Vexlor::DIK_N))
        ++m_nBrushValue;
    else if (held(Vexlor::DIK_M))
        --m_nBrushValue;
}

// Needs g_pGameApp to be set, as it is used unchecked. True means that the key belongs to this
// group, even if there was nothing to act on.
bool CTerrainEditor::_OnObjectKey()
{
    CGameApp& app = *g_pGameApp;
    CGameScene* scene = GetScene();
    if (app.IsKeyDown(Vexlor::DIK_DELETE)) {
        // Characters go first here, the reverse of moving: the tracked one, then the scene's mouse
        // character, and only then the object. One press drops at most one node.
        CSceneNode* victim = m_pHoverCha;
        if (!victim && scene)
            victim = scene->GetMouseCha();
        if (!victim)
            victim = _HoverSceneObj();
        if (victim)
            victim->SetValid(false);
    } else if (app.IsKeyDown(Vexlor::DIK_H)) {
        if (CSceneObj* obj = _HoverSceneObj()) {
            // The record is needed just for the tip; an object without one is hidden all the same.
            if (const CSceneObjInfo* info = GetSceneObjInfo(obj->GetTypeID()))
                app.AddTipText("%s", FormatMessageText(Text(kTextObjectHidden), static_cast<const char*>(info->szDisplayName)).c_str());
            obj->SetHide(true);
        }
    } else if (app.IsKeyDown(Vexlor::DIK_U)) {
        app.AddTipText("%s", Text(kTextUnhideObjects));
        if (scene)
            scene->ShowAllSceneObj();
    } else if (app.IsKeyDown(Vexlor::DIK_G)) {
        // Flips between 0 and 1, so the field must hold no other value.
        m_bHoverLock = 1 - m_bHoverLock;
        app.AddTipText("%s", Text(m_bHoverLock ? kTextHoverLocked : kTextHoverUnlocked));
    } else {
        return false;
    }
    return true;
}

void CTerrainEditor::_OnBuildKey()
{
    g_pGameApp->AddTipText("%s", Text(kTextBuildObjHeight));
    BuildObjHeight(m_pHoverObj);
}

void CTerrainEditor::PlayPose(int pose)
{
    if (CCharacter* cha = CGameScene::GetMainCha())
        cha->PlayPose(pose, 2, -1, 30, false);
}

int CTerrainEditor::ChangePart(int slot)
{
    struct PartRange {
        int first;
        int last;
    };
    // First and last model of each slot, both included.
    static constexpr PartRange kRanges[] = {{193, 252}, {255, 258}, {289, 392}, {465, 568}, {641, 744}};
    // Each counter starts one below its range, so the first call gives the range's first model.
    static int s_nLastModel[std::size(kRanges)] = {192, 254, 288, 464, 640};
    CCharacter* cha = CGameScene::GetMainCha();
    // The slot is checked before it indexes the tables, and a refused call leaves the counter as
    // it was.
    if (slot < 0 || slot >= static_cast<int>(std::size(kRanges)) || !cha || cha->IsBoat())
        return 0;
    const PartRange& range = kRanges[slot];
    int& model = s_nLastModel[slot];
    // Wraps after the last model: slot 1 runs 255, 256, 257, 258 and then 255 again.
    model = model >= range.last ? range.first : model + 1;
    cha->LoadPart(slot, model);
    return model;
}
