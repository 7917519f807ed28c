// The selection scene's life, its stage (backdrop, camera, fog, lights),
// the placing of the account's characters and the drawing of the stage.
#include "scene/CSelectChaScene.h"

#include "app/CGameApp.h"
#include "base/FramePacer.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "engine/lwPrimitive.h"
#include "gui/core/CForm.h"
#include "gui/draw/CGuiFont.h"
#include "net/NetChaList.h"
#include "scene/CRenderStateSet.h"
#include "scene/StageView.h"
#include "ui/CDoublePwdMgr.h"
#include "world/CCharacter.h"
#include "world/CSceneObj.h"

#include <algorithm>
#include <cstring>

using Vexlor::g_Render;

namespace {

constexpr int kTextNewChaJob = 385;

// The dimmed colour of the characters that are not selected.
constexpr uint8_t kDimColor[3] = {129, 121, 114};

// The backdrop's animated parts: controller kind, keys and play type.
struct BackdropAnim {
    // An id to be looked up with FindPrimitive, not an index into the backdrop's parts.
    int primitiveId;
    int kind;
    int keys[2];
    int playType;
};
constexpr BackdropAnim kBackdropAnims[] = {
    {0, 1, {-1, -1}, 1}, {1, 1, {-1, -1}, 1}, {2, 1, {-1, -1}, 1},
    {3, 1, {-1, -1}, 1}, {4, 1, {-1, -1}, 1}, {26, 3, {0, 0}, 2},
};
constexpr uint32_t kBackdropPlayMask = 47;
constexpr float kBackdropPlaySpeed = 0.5f;
constexpr int kSlotMarkIds[CSelectChaScene::kSlotCount] = {46, 47, 48};
// The part states every backdrop part starts with cleared.
constexpr int kClearedPartStates[] = {4, 3};
constexpr int kBackdropYaw = 180;

// The reference point lies about 215 units from the eye along -y and only 1.1 lower, so the camera
// looks almost level.
const D3DXVECTOR3 kCameraEye(23.749f, 20.923f, 1.982f);
const D3DXVECTOR3 kCameraRef(20.034f, -194.137f, 0.868f);
constexpr float kCameraFovDegrees = 70.0f;
constexpr float kCameraAspect = 133.0f / 100.0f;
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 2000.0f;
// Leaving the scene, the far plane is set to this.
constexpr float kClearedFarPlane = 1000.0f;

constexpr uint32_t kStageFogColor = 0xFF1CDDF6;
constexpr float kStageFogDensity = 0.0006f;
constexpr uint32_t kBackdropFogColor = 0xFFFF680D;
constexpr float kBackdropFogDensity = 0.0025f;

// The light over the characters.
const D3DXVECTOR3 kChaLightDir(-1.0f, -1.0f, -0.5f);
constexpr float kChaLightColor[3] = {185.0f / 255.0f, 36.0f / 255.0f, 54.0f / 255.0f};

// The name label stands this many pixels over the character's head dummy.
constexpr int kLabelRise = 80;
constexpr int kLabelDummy = 1;

uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

void SetFog(uint32_t colour, float density)
{
    g_Render.SetRenderState(D3DRS_FOGENABLE, 1);
    g_Render.SetRenderState(D3DRS_FOGCOLOR, colour);
    g_Render.SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_EXP2);
    g_Render.SetRenderState(D3DRS_FOGDENSITY, FloatBits(density));
    g_Render.SetRenderState(D3DRS_RANGEFOGENABLE, 1);
}

} // namespace

// The arrays run in parallel: the same index gives a slot's character, place, yaw and used flag.
// Keep them the same length when slots are added.
CSelectChaScene::CSelectChaScene(const SceneDesc& desc)
    : CGameScene(desc),
      m_Slots(kSlotCount),
      m_SlotX{2164, 2410, 2614},
      m_SlotY{1657, 1389, 1579},
      m_SlotYaw{140, 180, 220},
      m_SlotUsed(kSlotCount, 0)
{
    LG("scene memory", "CSelectChaScene Create\n");
}

CSelectChaScene::~CSelectChaScene() { LG("scene memory", "CSelectChaScene Destroy\n"); }

// Null when the current scene is of another class, or when there is none.
CSelectChaScene* CSelectChaScene::GetCurrScene() { return dynamic_cast<CSelectChaScene*>(CGameApp::GetCurScene()); }

bool CSelectChaScene::_Init()
{
    if (!CGameScene::_Init())
        return false;
    // m_btLightOn links this call to RestoreStageLights in _Clear, which gets the same array.
    SwitchOffStageLights(m_btLightOn);
    // The backdrop is made once; a later _Init keeps it. When making it failed, the flag is still
    // 0 and the next _Init tries again.
    if (!m_bBackdropMade)
        _MakeBackdrop();
    _InitCamera();
    SetFog(kStageFogColor, kStageFogDensity);
    g_Render.SetRenderStateForced(D3DRS_LIGHTING, 0);
    g_Render.SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    return InitForms();
}

void CSelectChaScene::_MakeBackdrop()
{
    m_pBackdrop = AddSceneObj(kBackdropType);
    if (!m_pBackdrop)
        return;
    m_bBackdropMade = 1;
    m_pBackdrop->SetPos(0, 0);
    m_pBackdrop->SetYaw(kBackdropYaw);
    for (int i = 0; i < m_pBackdrop->GetPrimitiveNum(); ++i)
        for (int state : kClearedPartStates)
            (void)m_pBackdrop->GetPrimitive(i)->SetState(state, 0);
    (void)m_pBackdrop->PlayDefaultAnimation();
    for (const BackdropAnim& anim : kBackdropAnims) {
        Vexlor::lwPrimitive* part = m_pBackdrop->GetPrimitive(m_pBackdrop->FindPrimitive(anim.primitiveId));
        if (!part)
            continue;
        Vexlor::lwAnimCtrlPlay play;
        play.kind = anim.kind;
        play.keys[0] = anim.keys[0];
        play.keys[1] = anim.keys[1];
        play.mask = kBackdropPlayMask;
        play.pose = 0;
        play.playType = anim.playType;
        play.velocity = kBackdropPlaySpeed;
        (void)part->PlayAnimCtrl(play);
    }
    // The marks start hidden, and a missing one stays null; _RenderCharacters shows the one of the
    // selected slot.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        m_pSlotMark[slot] = m_pBackdrop->GetPrimitive(m_pBackdrop->FindPrimitive(kSlotMarkIds[slot]));
        if (m_pSlotMark[slot])
            (void)m_pSlotMark[slot]->SetState(Vexlor::lwPrimitive::kStateVisible, 0);
    }
}

void CSelectChaScene::_InitCamera()
{
    SetStageCamera(StageCamera{kCameraEye, kCameraRef, kCameraFovDegrees, kCameraAspect, kNearPlane, kFarPlane});
}

bool CSelectChaScene::_Clear()
{
    // The form is hidden before the base scene clears, so this happens even when that fails.
    if (m_pSelectForm)
        m_pSelectForm->SetIsShow(false);
    if (!CGameScene::_Clear())
        return false;
    RestoreStageLights(m_btLightOn);
    g_Render.SetClipPlanes(kNearPlane, kClearedFarPlane);
    return true;
}

bool CSelectChaScene::SetChaList(const NetChaListEntry* list, int count)
{
    // A null list counts as empty, and entries past the last slot are ignored.
    const int shown = list ? std::min(count, kSlotCount) : 0;
    for (int i = 0; i < shown; ++i) {
        const NetChaListEntry& entry = list[i];
        CCharacter* cha = AddCharacter(entry.look.sTypeID);
        if (!cha)
            return false;
        cha->SetName(entry.strName.c_str());
        cha->UpdateLook(entry.look);
        const auto slot = static_cast<size_t>(i);
        if (m_SlotUsed[slot] == 0) {
            m_SlotUsed[slot] = 1;
            cha->SetPos(m_SlotX[slot], m_SlotY[slot]);
            cha->SetYaw(m_SlotYaw[slot]);
        }
        // The colour is read before any dimming, because MouseDown uses m_SlotColor to give a
        // picked character its full colour back.
        cha->GetColor(&m_SlotColor[i][0], &m_SlotColor[i][1], &m_SlotColor[i][2]);
        // The first character keeps its colour; the rest begin dimmed.
        if (i > 0)
            cha->SetColor(kDimColor[0], kDimColor[1], kDimColor[2]);
        // The two -1 values mark the label as not yet placed; RenderOverlay then works out its
        // position.
        m_Slots[slot] = stSelectChaSlot{cha, entry.sLevel, entry.strJob, i, -1, -1};
    }
    RefreshButtons();
    return true;
}

bool CSelectChaScene::AddNewCha(const char* name, int, const stNetChangeChaPart& look)
{
    if (_IsSlotSelected())
        if (CCharacter* old = m_Slots[static_cast<size_t>(m_nSelectSlot)].pCha)
            old->SetColor(kDimColor[0], kDimColor[1], kDimColor[2]);
    CCharacter* cha = AddCharacter(look.sTypeID);
    if (!cha)
        return false;
    cha->SetName(name ? name : "");
    cha->UpdateLook(look);
    // The lowest free slot is taken: when slot 1 of three is deleted, the next new character goes
    // there.
    const auto free = std::find(m_SlotUsed.begin(), m_SlotUsed.end(), 0);
    if (free == m_SlotUsed.end()) {
        LG("select", "AddNewCha: no free slot for %s\n", cha->GetName());
        // The character has already been added to the scene by now, so it is made invalid rather
        // than left without a slot.
        cha->SetValid(false);
        return false;
    }
    const int slot = static_cast<int>(free - m_SlotUsed.begin());
    const auto index = static_cast<size_t>(slot);
    cha->SetPos(m_SlotX[index], m_SlotY[index]);
    cha->SetYaw(m_SlotYaw[index]);
    m_SlotUsed[index] = 1;
    cha->GetColor(&m_SlotColor[slot][0], &m_SlotColor[slot][1], &m_SlotColor[slot][2]);
    m_nSelectSlot = slot;
    m_Slots[index] = stSelectChaSlot{cha, 1, g_StringSet.GetString(kTextNewChaJob), slot, -1, -1};
    m_bNewCha = 1;
    RefreshButtons();
    return true;
}

void CSelectChaScene::OnChaDeleted()
{
    if (!_IsSlotSelected())
        return;
    stSelectChaSlot& slot = m_Slots[static_cast<size_t>(m_nSelectSlot)];
    if (slot.pCha)
        slot.pCha->SetValid(false);
    // With the pointer null, the drawing loops skip this slot; the cleared flag frees it for
    // AddNewCha. Its yaw in m_SlotYaw stays as last turned.
    slot.pCha = nullptr;
    m_SlotUsed[static_cast<size_t>(m_nSelectSlot)] = 0;
    m_nSelectSlot = -1;
    RefreshButtons();
}

int CSelectChaScene::GetChaCount() const
{
    return static_cast<int>(std::count(m_SlotUsed.begin(), m_SlotUsed.end(), 1));
}

// Pass no null: it would match the first empty slot. MouseDown tests its pick first.
int CSelectChaScene::_FindSlot(const CCharacter* cha) const
{
    for (int i = 0; i < kSlotCount; ++i)
        if (m_Slots[static_cast<size_t>(i)].pCha == cha)
            return i;
    return -1;
}

void CSelectChaScene::_PlaySelectPose(CCharacter* cha, int pose)
{
    (void)cha->PlayPose(pose, 2, -1, GetFramePacer().GetFPS(), true);
}

// True only when a slot's character was picked; MouseDoubleClick starts play on that answer.
bool CSelectChaScene::MouseDown(int)
{
    if (g_stDoublePwdMgr.IsPwdFormShown() || !g_pGameApp)
        return false;
    CCharacter* cha = PickCha(g_pGameApp->GetMouseX(), g_pGameApp->GetMouseY());
    if (!cha)
        return false;
    const int slot = _FindSlot(cha);
    if (slot < 0)
        return false;
    // Picking the selected character again dims nothing and just replays its pose.
    if (_IsSlotSelected() && m_nSelectSlot != slot) {
        if (CCharacter* old = m_Slots[static_cast<size_t>(m_nSelectSlot)].pCha) {
            _PlaySelectPose(old, 1);
            old->SetColor(kDimColor[0], kDimColor[1], kDimColor[2]);
        }
    }
    m_nSelectSlot = slot;
    _PlaySelectPose(cha, 2);
    cha->SetColor(m_SlotColor[slot][0], m_SlotColor[slot][1], m_SlotColor[slot][2]);
    RefreshButtons();
    return true;
}

bool CSelectChaScene::MouseDoubleClick(int button)
{
    // MouseDown returns true only with g_pGameApp present, so the pointer needs no test here. The
    // click selects the character before the play request goes out.
    if (MouseDown(button)) {
        SendBeginPlay();
        g_pGameApp->ShowConnecting(true);
    }
    return true;
}

void CSelectChaScene::OnKeyDown(int key)
{
    constexpr int kLeftArrow = 37;
    constexpr int kRightArrow = 39;
    constexpr int kTurnStep = 15;
    if (!_IsSlotSelected())
        return;
    // A reference, so the turn is written into m_SlotYaw; the next _RenderCharacters applies it.
    // Adding 360 keeps the remainder from going negative: from 0, a right step gives 345.
    int& yaw = m_SlotYaw[static_cast<size_t>(m_nSelectSlot)];
    if (key == kLeftArrow)
        yaw = (yaw + kTurnStep + 360) % 360;
    else if (key == kRightArrow)
        yaw = (yaw - kTurnStep + 360) % 360;
}

void CSelectChaScene::Render()
{
    if (!m_pBackdrop)
        return;
    // Without a render-state set (no device yet) the groups leave the
    // device as it is.
    CRenderStateSet* states = g_pGameApp ? g_pGameApp->GetRenderStateSet() : nullptr;
    // The groups are crossed with their names: the characters are drawn in the lit-object group
    // and the backdrop in the character group. The first must end before the second begins, as
    // both save and replace light 0 and would otherwise restore the wrong one.
    if (states) {
        states->BeginAlpha();
        states->BeginLitObjects();
    }
    _RenderCharacters();
    if (states) {
        states->EndLitObjects();
        states->BeginCharacters();
    }
    _RenderBackdrop();
    EndStageRender(states);
    // _RenderBackdrop switched fog on; it goes off here so that what is drawn after the stage is
    // not fogged.
    g_Render.SetRenderState(D3DRS_FOGENABLE, 0);
}

void CSelectChaScene::_RenderCharacters()
{
    IDirect3DDevice8* device = g_Render.GetDevice();
    D3DLIGHT8 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    D3DXVECTOR3 direction = kChaLightDir;
    D3DXVec3Normalize(&direction, &direction);
    light.Direction = direction;
    light.Diffuse = D3DCOLORVALUE{kChaLightColor[0], kChaLightColor[1], kChaLightColor[2], 1.0f};
    D3DLIGHT8 savedLight;
    // This light replaces whatever is in light 0, for the loop below only; the old light and the
    // lighting state are put back at the end.
    device->GetLight(0, &savedLight);
    device->SetLight(0, &light);
    uint32_t savedLighting = 0;
    device->GetRenderState(D3DRS_LIGHTING, &savedLighting);
    // The marks are parts of the backdrop, which Render draws after this method, so the visibility
    // set here shows in the same frame. All are hidden first, so a former selection leaves no mark
    // behind.
    for (Vexlor::lwPrimitive* mark : m_pSlotMark)
        if (mark)
            (void)mark->SetState(Vexlor::lwPrimitive::kStateVisible, 0);
    for (int i = 0; i < kSlotCount; ++i) {
        CCharacter* cha = m_Slots[static_cast<size_t>(i)].pCha;
        if (!cha)
            continue;
        // Only the selected character is lit and takes its yaw from m_SlotYaw; the others are
        // drawn unlit and keep the yaw they last had.
        g_Render.SetRenderState(D3DRS_LIGHTING, 0);
        if (i == m_nSelectSlot) {
            g_Render.SetRenderState(D3DRS_LIGHTING, 1);
            if (m_pSlotMark[i])
                (void)m_pSlotMark[i]->SetState(Vexlor::lwPrimitive::kStateVisible, 1);
            cha->SetYaw(m_SlotYaw[static_cast<size_t>(i)]);
        }
        cha->Render();
    }
    g_Render.SetRenderState(D3DRS_LIGHTING, savedLighting);
    device->SetLight(0, &savedLight);
}

void CSelectChaScene::_RenderBackdrop()
{
    // The frame step has already moved the backdrop with the scene's other
    // objects; its matrix is current.
    g_Render.SetRenderState(D3DRS_LIGHTING, 0);
    // Replaces the stage fog from _Init with a denser one for the backdrop: 0.0025 against 0.0006.
    SetFog(kBackdropFogColor, kBackdropFogDensity);
    m_pBackdrop->Render();
}

void CSelectChaScene::RenderOverlay()
{
    for (stSelectChaSlot& slot : m_Slots) {
        if (!slot.pCha)
            continue;
        // Placed once and then kept, so the label does not follow a character that moves later.
        if (slot.nLabelX == -1 && slot.nLabelY == -1)
            _PlaceLabel(slot);
        std::string first = slot.pCha->GetName();
        std::string second = "Lv" + std::to_string(slot.nLevel) + " " + slot.strJob;
        // The shorter line is padded on the left with half the difference, so both look centred:
        // "Ann" (3) over "Lv12 Knight" (11) gets 4 spaces. Lines of equal length get none.
        std::string& shorter = first.size() < second.size() ? first : second;
        const size_t difference = std::max(first.size(), second.size()) - shorter.size();
        shorter.insert(0, difference / 2, ' ');
        GUI::CGuiFont::I().RenderCenterTip((first + "\n" + second).c_str(), slot.nLabelX, slot.nLabelY);
    }
}

void CSelectChaScene::_PlaceLabel(stSelectChaSlot& slot)
{
    D3DXMATRIX matrix;
    D3DXVECTOR3 at;
    if (slot.pCha->GetRunTimeMatrix(&matrix, kLabelDummy)) {
        at = D3DXVECTOR3(matrix._41, matrix._42, matrix._43);
    } else {
        LG("select", "%s has no head dummy; its label stands over its feet\n", slot.pCha->GetName());
        at = slot.pCha->GetPos();
    }
    int x = 0, y = 0;
    (void)g_Render.WorldToScreen(at.x, at.y, at.z, &x, &y);
    slot.nLabelX = x;
    // Screen y grows downwards, so subtracting lifts the label: 300 becomes 220.
    slot.nLabelY = y - kLabelRise;
}
