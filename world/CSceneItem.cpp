/*
 * Runs an item in the scene, from loading its model to letting go of its effects. Each frame the
 * position comes from one source: a running flight, else the carrier's matrix, else the ground
 * under it. Forging adds a glow on the model's second texture stage and effects tracked by their
 * IDs, which is how hiding or ending the item reaches them. Create can be called again on the same
 * object, so it first clears what the last use left behind.
 */
#include "world/CSceneItem.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "gui/controls/ItemForgeInfo.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "scene/CGameScene.h"
#include "tables/CItemRecordSet.h"
#include "tables/CItemRefineEffectSet.h"
#include "tables/CItemRefineSet.h"
#include "world/CEffectObj.h"
#include "world/CEventEntity.h"
#include "world/CTimedMotion.h"
#include "world/ItemLitTable.h"
#include "world/LitTable.h"
#include "world/NodePlacement.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTextNoItemRecord = 349;
constexpr int kTextNoItemModel = 350;
constexpr int kNoticeItemLeft = 13;
constexpr int kLitKindSceneItem = 2;
constexpr float kFadeInStep = 0.03f;
constexpr int kGlowStage = 1;
constexpr int kFirstForgeKind = 1;
constexpr int kLastForgeKind = 4;

// The texture-transform key frames of the glow animation types 1..8; other
// types build nothing.
bool BuildGlowAnimation(int type, Vexlor::lwTexAnimKeys& keys)
{
    constexpr float kPi = 3.1415927f;
    const float kTwoPi = kPi + kPi;
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    // Rotation keys run through a half turn, so the direction between 0 and a full turn is
    // explicit. A shift of 1 is one whole texture, so with a repeating texture the last frame
    // matches the first.
    switch (type) {
    case 1:
        keys.AddRotKey(0, 0.0f), keys.AddRotKey(60, kPi), keys.AddRotKey(119, kTwoPi);
        return true;
    case 2:
        keys.AddPosKey(0, origin), keys.AddPosKey(119, D3DXVECTOR3(1.0f, 1.0f, 0.0f));
        return true;
    case 3:
        keys.AddPosKey(0, origin), keys.AddPosKey(359, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
        return true;
    case 4:
        keys.AddPosKey(0, origin), keys.AddPosKey(359, D3DXVECTOR3(1.0f, 0.0f, 0.0f));
        return true;
    case 5:
        keys.AddPosKey(0, origin), keys.AddPosKey(359, D3DXVECTOR3(1.0f, 1.0f, 0.0f));
        return true;
    case 6:
        keys.AddPosKey(0, origin), keys.AddPosKey(359, D3DXVECTOR3(1.0f, 1.0f, 0.0f));
        keys.AddRotKey(0, 0.0f), keys.AddRotKey(180, kPi), keys.AddRotKey(359, kTwoPi);
        return true;
    // Type 6 with the turn reversed: a full turn at frame 0 falls to 0 at frame 359.
    case 7:
        keys.AddPosKey(0, origin), keys.AddPosKey(359, D3DXVECTOR3(1.0f, 1.0f, 0.0f));
        keys.AddRotKey(359, 0.0f), keys.AddRotKey(180, kPi), keys.AddRotKey(0, kTwoPi);
        return true;
    case 8:
        keys.AddRotKey(0, 0.0f), keys.AddRotKey(360, kPi), keys.AddRotKey(719, kTwoPi);
        return true;
    default:
        return false;
    }
}

} // namespace

CSceneItem::CSceneItem() = default;

CSceneItem::~CSceneItem() = default;

bool CSceneItem::Create(int itemId, int modelColumn)
{
    CItemRecord* record = GetItemRecordInfo(itemId);
    if (!record) {
        LG("error", Text(kTextNoItemRecord), itemId);
        return false;
    }
    // A column outside the record's range falls back to model 0.
    const int column = modelColumn >= 0 && modelColumn < CItemRecord::kModelCount ? modelColumn : 0;
    char file[CItemRecord::kModelSize + 8];
    std::snprintf(file, sizeof(file), "%s.lgo", record->szModel[column]);
    // This clears the record and the name, so both are set only after it succeeds; a failed load
    // leaves the item without them.
    if (!CreateByFile(file)) {
        LG("error", Text(kTextNoItemModel), itemId, record->szName, file);
        return false;
    }
    m_pItemInfo = record;
    m_strName = record->szName;
    SetValid(true);
    _ResetState();
    // The lit texture is optional: without an entry the item keeps its plain look, and only the
    // entry's first texture is used.
    if (const LitEntry* lit = GetLitTable().Find(kLitKindSceneItem, 0, file); lit && lit->nLitNum > 0)
        Vexlor::lwPrimitiveTexLit(GetPrimitive(), lit->szLit[0], ".\\texture\\lit\\", lit->nValueB, lit->nMode);
    m_pFlight.reset();
    ClearGlow();
    m_GroundCheck.Reset();
    return true;
}

bool CSceneItem::CreateByFile(const char* file)
{
    _ResetState();
    m_pItemInfo = nullptr;
    m_strName.clear();
    SetTypeID(0);
    SetHeightOff(0);
    SetOverrideHeight(0);
    // Calls the base version on purpose: the override would also go through the linked effects.
    CSceneNode::SetHide(false);
    SetWorldID(0);
    _StoreXY(0, 0);
    GetChaAttr().Clear();
    return Load(file, 0) != -1;
}

void CSceneItem::_ResetState()
{
    m_bHeadItem = false;
    m_bShowName = false;
    m_nAttachChaID = kOnGround;
    m_fGroundHeight = 0.0f;
}

void CSceneItem::FrameMove(uint32_t tick)
{
    // A flight runs even while the item is hidden.
    if (m_pFlight)
        _StepFlight();
    else if (!IsHide())
        _FollowCarrierOrGround(tick);
    // A separate test and not an else, because the flight may have ended just above; fading then
    // starts in the same frame.
    if (!m_pFlight && !IsHide())
        _StepFadeIn();
    VLSceneItem::FrameMove();
}

void CSceneItem::_StepFlight()
{
    m_pFlight->Update();
    // Only the matrix moves during the flight. The stored centimetre position changes on landing.
    GetMatrixCtrl()->SetPos(m_pFlight->GetPos());
    if (!m_pFlight->IsDone())
        return;
    // Copied before the flight object is destroyed, as the position is read from it.
    const D3DXVECTOR3 landing = m_pFlight->GetPos();
    m_pFlight.reset();
    SetPos(static_cast<int>(landing.x * 100.0f), static_cast<int>(landing.y * 100.0f));
}

void CSceneItem::_FollowCarrierOrGround(uint32_t tick)
{
    // A carried item is moved through its matrix, so x and y are read back from the translation
    // row: 12.5 m becomes 1250.
    if (m_nAttachChaID != kOnGround) {
        const D3DXMATRIX* matrix = GetMatrixCtrl()->GetMatrix();
        _StoreXY(static_cast<int>(matrix->_41 * 100.0f), static_cast<int>(matrix->_42 * 100.0f));
        return;
    }
    if (m_GroundCheck.Changed(tick))
        _UpdateXY();
}

void CSceneItem::_StepFadeIn()
{
    if (!m_bFadeIn)
        return;
    // Counted in frames, not time: from 0 it takes 34 steps of 0.03 to reach 1.
    const float opacity = std::min(1.0f, GetOpacity() + kFadeInStep);
    SetOpacity(opacity);
    if (opacity >= 1.0f)
        m_bFadeIn = false;
}

void CSceneItem::Render()
{
    // x and y, not the metres of the last placing: an item in a hand takes
    // them from its matrix every frame.
    Vexlor::VLMap* map = GetScene() ? GetScene()->GetTerrain() : nullptr;
    // Without a scene or terrain there is nothing to test against, and the item is drawn.
    if (map && !map->IsPointVisible(static_cast<float>(GetCurX()) / 100.0f, static_cast<float>(GetCurY()) / 100.0f))
        return;
    VLSceneItem::Render();
}

bool CSceneItem::GetRunTimeMatrix(D3DXMATRIX* out, int dummy) { return GetObjDummyRunTimeMatrix(out, dummy) >= 0; }

void CSceneItem::SetHide(bool hide)
{
    // An unchanged state returns early, leaving effects that were hidden or shown separately as
    // they are.
    if (hide == IsHide())
        return;
    CSceneNode::SetHide(hide);
    CGameScene* scene = GetScene();
    for (int i = 0; scene && i < GetEffectCnt(); ++i) {
        CEffectObj* effect = scene->GetEffect(GetEffectID(i));
        if (effect && effect->IsValid())
            effect->SetHide(hide);
    }
}

void CSceneItem::FadeIn()
{
    SetOpacity(0.0f);
    m_bFadeIn = true;
}

void CSceneItem::FlyTo(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float angularSpeed, float radius)
{
    // The flight object is reused, so a second call restarts a flight already in progress.
    if (!m_pFlight)
        m_pFlight = std::make_unique<CTimedMotion>();
    m_pFlight->Start(from, to, angularSpeed, radius);
}

void CSceneItem::ShowName(bool show)
{
    m_bShowName = show;
    // Measured once here; the drawing and the hit test use the stored size, so a changed name
    // needs another call.
    if (show)
        GUI::CGuiFont::I().GetSize(m_strName.c_str(), m_nNameWidth, m_nNameHeight);
}

// Shared by RenderName and IsNameHit, so the area that reacts matches the one drawn. A name 80
// wide at screen x 400 starts at 360. False when the name is off or the position does not project
// to the screen.
bool CSceneItem::_NameBox(int& left, int& top) const
{
    if (!m_bShowName || !Vexlor::g_Render.WorldToScreen(m_vPos.x, m_vPos.y, m_vPos.z, &left, &top))
        return false;
    left -= m_nNameWidth / 2;
    return true;
}

bool CSceneItem::IsNameHit(int x, int y) const
{
    int left = 0;
    int top = 0;
    if (!_NameBox(left, top))
        return false;
    return x >= left && x <= left + m_nNameWidth && y >= top && y <= top + m_nNameHeight;
}

void CSceneItem::RenderName()
{
    constexpr uint32_t kNameBackground = 0x90000000;
    constexpr uint32_t kNameColour = 0xFFFFFFFF;
    int left = 0;
    int top = 0;
    if (!_NameBox(left, top))
        return;
    GUI::CGuiRender::I().FillFrame(left, top, left + m_nNameWidth, top + m_nNameHeight, kNameBackground);
    GUI::CGuiFont::I().Render(m_strName.c_str(), left, top, kNameColour);
}

bool CSceneItem::IsPickable() const
{
    // An item made by CreateByFile alone has no record and therefore cannot be picked up.
    return !m_bHeadItem && m_pItemInfo && m_pItemInfo->chFlag[CItemRecord::kFlagPickable] != 0 &&
           m_nAttachChaID == kOnGround;
}

bool CSceneItem::GetObjHeight(float* height)
{
    const Vexlor::lwPrimitive* primitive = GetPrimitive();
    if (!primitive || !height)
        return false;
    *height = Vexlor::lwPrimitiveGetObjHeight(primitive);
    return true;
}

void CSceneItem::SetForgeEffect(int forgeValue, int itemKind)
{
    // An unchanged value returns at once, so running effects are not restarted.
    if (forgeValue == m_nForgeValue)
        return;
    m_nForgeValue = forgeValue;
    if (itemKind < kFirstForgeKind || itemKind > kLastForgeKind)
        return;
    const GUI::stItemForgeInfo& info = GUI::GetForgeInfo(forgeValue, m_pItemInfo ? m_pItemInfo->lID : 0);
    if (!info.bValid || !info.pEffectInfo) {
        ClearGlow();
        _EndLinkedEffects();
        return;
    }
    const CItemRefineEffectInfo& record = *info.pEffectInfo;
    if (record.nBaseEffect != 0)
        ApplyGlow(record.nBaseEffect, info.nEffectLevel);
    else
        ClearGlow();
    // Must come before the new effects start, because it clears the whole ID list.
    _EndLinkedEffects();
    // Kinds 1 to 4 map to columns 0 to 3; without refine data the effects keep scale 1.
    const float scale = info.pRefineInfo ? info.pRefineInfo->fChaEffectScale[itemKind - 1] : 1.0f;
    _StartForgeEffects(record, itemKind, info.nEffectLevel, scale, GUI::GetForgeEffectAlpha(info.nLevel));
}

void CSceneItem::_StartForgeEffects(const CItemRefineEffectInfo& record, int itemKind, int effectBase, float scale,
                                    float alpha)
{
    CGameScene* scene = GetScene();
    const int row = itemKind - 1;
    for (int i = 0; i < record.GetEffectNum(row); ++i) {
        // The base is added to ten times the table value: 25 with base 3 gives effect 253.
        const int effectId = record.sEffectID[row][i] * 10 + effectBase;
        // One effect that cannot be made is logged and skipped; the others still start.
        CEffectObj* effect = scene ? scene->GetFreeEffect() : nullptr;
        if (!effect) {
            LG("ERROR", "msgSceneItem SetForgeEffect effect fail,ID[%d]", effectId);
            continue;
        }
        if (!effect->CreateEffect(effectId)) {
            LG("ERROR", "msgSceneItem SetForgeEffect effect fail,ID %d", effectId);
            continue;
        }
        effect->AttachCha(this, CEffectObj::kAttachItem, record.btSlotDummy[i]);
        effect->ApplyScale(scale, scale, scale);
        effect->SetAlpha(alpha);
        effect->Emission(-1, nullptr, nullptr);
        effect->SetValid(true);
        // Recorded last, so only effects that really started are later hidden or ended with the
        // item.
        AddEffectID(effect->GetID());
    }
}

void CSceneItem::_EndLinkedEffects()
{
    CGameScene* scene = GetScene();
    for (int i = 0; scene && i < GetEffectCnt(); ++i)
        if (CEffectObj* effect = scene->GetEffect(GetEffectID(i)); effect && effect->IsValid())
            effect->SetValid(false);
    // The IDs are forgotten even without a scene, so they cannot later point at effects that have
    // been reused.
    ClearEffectID();
}

int CSceneItem::ApplyGlow(int infoIndex, int layerIndex)
{
    const ItemLitInfo* info = nullptr;
    if (GetItemLitTable().Find(infoIndex, &info) != 0)
        return -1;
    const auto layer = info->FindLayer(layerIndex);
    Vexlor::lwPrimitive* primitive = GetPrimitive();
    // Models without a second texture stage cannot carry a glow and are left untouched.
    if (layer == info->Layers.end() || !primitive || !primitive->HasSecondStage())
        return -1;
    primitive->EnableStage(kGlowStage, true);
    primitive->SetStageValue(kGlowStage, 1, layer->nStageValue2);
    primitive->SetStageValue(kGlowStage, 0, layer->nStageValue1);
    if (layer->szFile[0] != '\0' && primitive->LoadStageTexture(kGlowStage, layer->szFile) < 0)
        return -1;
    Vexlor::lwTexAnimKeys keys;
    if (layer->nAnimType > 0 && BuildGlowAnimation(layer->nAnimType, keys)) {
        // An existing animation controller is reused; one is created only for the first animated
        // glow.
        Vexlor::lwAnimCtrl* anim = primitive->GetAnimCtrl() ? primitive->GetAnimCtrl() : primitive->CreateAnimCtrl();
        anim->PlayTexAnim(kGlowStage, keys);
    }
    return 0;
}

int CSceneItem::ClearGlow()
{
    Vexlor::lwPrimitive* primitive = GetPrimitive();
    if (!primitive)
        return -1;
    primitive->EnableStage(kGlowStage, false);
    return 0;
}

void CSceneItem::_SetValid(bool valid)
{
    if (valid)
        return;
    // Kind 1 serves only to pass the range check in SetForgeEffect; a kind outside 1 to 4 would
    // return before the effects are dealt with.
    SetForgeEffect(0, 1);
    // The event lets go of this node before the pointer to it is dropped.
    if (m_pEvent)
        m_pEvent->ReleaseNode();
    m_pEvent = nullptr;
    if (CGameScene* scene = GetScene())
        scene->HandleSceneMsg(kNoticeItemLeft, GetID(), 0, 0);
}

void CSceneItem::_UpdatePos() { _UpdateXY(); }

void CSceneItem::_UpdateXY()
{
    m_vPos.x = static_cast<float>(GetCurX()) / 100.0f;
    m_vPos.y = static_cast<float>(GetCurY()) / 100.0f;
    const float ground = GetScene() ? GetScene()->GetGridHeight(m_vPos.x, m_vPos.y) : 0.0f;
    // Ground below 0 counts as 0: at ground -1.5 with a height offset of 50 cm the item sits at z
    // = 0.5.
    m_fGroundHeight = std::max(ground, 0.0f);
    m_vPos.z = static_cast<float>(GetHeightOff()) / 100.0f + m_fGroundHeight;
    GetMatrixCtrl()->SetPos(m_vPos);
}

// The three angle hooks make the same call, which receives the whole node and not just the angle
// that changed.
void CSceneItem::_UpdateYaw() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneItem::_UpdatePitch() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneItem::_UpdateRoll() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }
