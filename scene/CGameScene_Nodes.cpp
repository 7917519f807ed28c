// Handing out pooled nodes, and what the scene does when a node reports a
// moment of its life: the effects, shades and lights hanging on it are made
// and ended, and the freed node goes back to its stack.
#include "scene/CGameScene.h"

#include "app/CCameraCtrl.h"
#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/SoundManager.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "platform/MessageBox.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CMagicSet.h"
#include "tables/CSceneObjSet.h"
#include "tables/LookRecord.h"
#include "tables/CShadeSet.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CFootprintList.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"
#include "world/CShadeEff.h"

#include <algorithm>
#include <functional>

namespace {

enum : int {
    kTextNoFreeShip = 341,
    kTextNoFreeCha = 342,
    kTextNoSceneObjRecord = 343,
    kTextSceneObjDrawOver = 344,
    kTextEngineDrawOver = 345,
    kTextNoFreeSceneObj = 346,
    kTextNoFreeEffect = 347,
    kTextNoFreeItem = 348,
    kTextKindListTwice = 352,
    kTextKindListMissing = 353,
};

// The resource manager option switched off while a body model loads.
constexpr int kResOptionBodyLoad = 1;
// The message starts at 290 objects but names the limit 299, so it comes before the limit is
// reached.
constexpr int kSceneObjDrawWarn = 290;
constexpr int kSceneObjDrawLimit = 299;
constexpr int kEngineDrawLimit = 9000;
constexpr int kShipEffectWake = 97;
constexpr int kShipEffectSpray = 98;
// Tags of the effects that _OnChaMoving shows on a character on foot while it moves and hides when
// it stops.
constexpr int kMovingTags[] = {452, 453, 459, 468};
constexpr int kHiddenEffectChaTypes[] = {31, 45, 48, 49};
constexpr int kItemShades[] = {3, 5};
constexpr int kSoundObjKind = CSceneObjInfo::TYPE_ENV_SOUND;
constexpr int kLightObjKind = CSceneObjInfo::TYPE_AMBIENT_LIGHT;
// What a light object follows: an effect.
constexpr int kFollowEffect = 3;

void LogText(const char* channel, int id) { LG(channel, "%s\n", Text(id)); }

template <class... Args>
void LogText(const char* channel, int id, Args... args)
{
    LG(channel, "%s\n", FormatMessageText(Text(id), args...).c_str());
}

bool Contains(const int* begin, const int* end, int value) { return std::find(begin, end, value) != end; }

bool IsMovingTag(int tag) { return Contains(std::begin(kMovingTags), std::end(kMovingTags), tag); }

} // namespace

// Loads the model for a type. For body models the resource option is set to 0 during the load and
// put back to its earlier value whether or not the load succeeds, so the change does not reach
// later loads.
bool CGameScene::_LoadChaModel(CCharacter* cha, int typeId, int modelKind)
{
    if (modelKind != CChaRecord::kModelBody)
        return cha->LoadChaByType(typeId);
    Vexlor::VLOptionSet* res = Vexlor::g_Render.GetInterfaceMgr()->GetResourceMgr();
    const int previous = res->GetOption(kResOptionBodyLoad);
    res->SetOption(kResOptionBodyLoad, 0);
    const bool loaded = cha->LoadChaByType(typeId);
    res->SetOption(kResOptionBodyLoad, previous);
    return loaded;
}

// The start shared by characters and ships. The default record must already be set on the node,
// since it is read here without a further lookup.
void CGameScene::_StartCha(CCharacter* cha, int typeId)
{
    const CChaRecord* record = cha->GetDefaultChaInfo();
    cha->SetChaType(record->chType);
    // Handled at once by _OnChaCreated, so the bound effects and the shade are linked before the
    // first pose is played.
    HandleSceneMsg(kMsgChaCreated, cha->GetID(), typeId, 0);
    cha->SetYaw(0);
    cha->TurnTo(0);
    cha->PlayPose(1, 2, -1, 30, false);
    cha->SetMoveSpeed(record->lMoveSpeed);
    // The record holds a percentage: 80 becomes 0.8.
    cha->SetOpaque(static_cast<float>(record->chOpacity) / 100.0f);
    cha->SetSelfDraw(false);
}

// The record is looked up before a node is taken, so an unknown type costs no pool slot. After
// that, a failed load must hand the node back itself.
CCharacter* CGameScene::AddCharacter(int typeId)
{
    CChaRecord* record = GetChaRecordInfo(typeId);
    if (!record) {
        LG("error", "msgCGameScene::AddCharacter() - GetChaRecordInfo(%d) return NULL\n", typeId);
        return nullptr;
    }
    CCharacter* cha = GetFreeCha();
    if (!cha) {
        LogText("error", kTextNoFreeCha);
        return nullptr;
    }
    // A node from the stack may have served another character, so it is torn down before the new
    // type and record are set.
    cha->Destroy();
    cha->SetTypeID(typeId);
    cha->SetDefaultChaInfo(record);
    if (!_LoadChaModel(cha, typeId, record->chType)) {
        // The node has not become valid yet, so it is returned directly and not through
        // _OnChaEnded.
        m_ChaStack.Push(cha);
        return nullptr;
    }
    cha->SetValid(true);
    _StartCha(cha, typeId);
    cha->Reset();
    return cha;
}

// Follows AddCharacter, but the look supplies both the type and the parts for LoadShip, and the
// resource option is left alone.
CCharacter* CGameScene::AddShip(const stNetChangeChaPart& look)
{
    CChaRecord* record = GetChaRecordInfo(look.sTypeID);
    if (!record)
        return nullptr;
    CCharacter* cha = GetFreeCha();
    if (!cha) {
        LogText("error", kTextNoFreeShip);
        return nullptr;
    }
    cha->Destroy();
    cha->SetTypeID(look.sTypeID);
    cha->SetDefaultChaInfo(record);
    if (!cha->LoadShip(look)) {
        m_ChaStack.Push(cha);
        return nullptr;
    }
    _StartCha(cha, look.sTypeID);
    cha->SetValid(true);
    cha->Reset();
    return cha;
}

CSceneObj* CGameScene::AddSceneObj(int typeId)
{
    const CSceneObjInfo* info = GetSceneObjInfo(typeId);
    if (!info) {
        LogText("error", kTextNoSceneObjRecord, typeId);
        return nullptr;
    }
    // These checks write to the log and refuse nothing; the object is still made when a limit is
    // passed.
    if (g_Config.m_bCheckOvermax) {
        if (m_nSceneObjDrawCnt >= kSceneObjDrawWarn)
            LogText("sceneobj", kTextSceneObjDrawOver, kSceneObjDrawLimit);
        if (m_nEngineDrawCnt >= kEngineDrawLimit)
            LogText("sceneobj", kTextEngineDrawOver, kEngineDrawLimit);
    }
    // The pool may offer an object that already has this type. isNew is then 0 and the creation
    // step is skipped, which saves building the same model again; kind, light and valid flag are
    // set in both cases.
    int isNew = 0;
    CSceneObj* obj = GetFreeSceneObj(typeId, isNew);
    if (!obj) {
        LogText("sceneobj", kTextNoFreeSceneObj, m_nSceneObjCnt);
        return nullptr;
    }
    if (isNew) {
        obj->Vexlor::VLSceneObject::Destroy();
        if (!obj->InitCreate(typeId, info->nType, this))
            return nullptr;
    } else {
        LG("recreate", "Found Same Type Object [%d]\n", typeId);
    }
    obj->SetKind(info->nType);
    obj->InitLight(typeId);
    obj->SetValid(true);
    HandleSceneMsg(kMsgSceneObjCreated, obj->GetID(), typeId, 0);
    return obj;
}

CEffectObj* CGameScene::AddEffect(int effectId)
{
    CEffectObj* effect = GetFreeEffect();
    if (!effect) {
        LogText("effect", kTextNoFreeEffect);
        return nullptr;
    }
    if (!effect->CreateEffect(effectId)) {
        m_EffStack.Push(effect);
        return nullptr;
    }
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    // The effect starts at the origin, so the caller has to place it or attach it.
    effect->Emission(0, &origin, nullptr);
    effect->SetValid(true);
    return effect;
}

// Makes an effect at a fixed place, with the loop flag chosen by the caller. Unlike AddEffect it
// sets the position before the emission and returns null without a log line when no effect is
// free.
CEffectObj* CGameScene::CreateEffectAt(int effectId, int x, int y, bool loop)
{
    CEffectObj* effect = GetFreeEffect();
    if (!effect)
        return nullptr;
    if (!effect->CreateEffect(effectId)) {
        m_EffStack.Push(effect);
        return nullptr;
    }
    effect->SetLoop(loop);
    effect->SetFollowGround(true);
    effect->SetPos(x, y);
    effect->Emission(-1, &effect->GetPos(), nullptr);
    effect->SetValid(true);
    return effect;
}

// The mode travels with the created message and decides in _OnItemCreated what is linked: shades
// for mode 0, the record's effects for other modes.
CSceneItem* CGameScene::AddSceneItem(int itemId, int mode)
{
    CSceneItem* item = GetFreeSceneItem();
    if (!item) {
        LogText("sceneitem", kTextNoFreeItem);
        return nullptr;
    }
    item->Vexlor::VLSceneItem::Destroy();
    if (!item->InitCreate(itemId, mode, this)) {
        m_ItemStack.Push(item);
        return nullptr;
    }
    item->SetValid(true);
    HandleSceneMsg(kMsgItemCreated, item->GetID(), mode, 0);
    return item;
}

// Sends no created message, so _OnItemCreated does not run and the item gets neither shades nor
// effects from it.
CSceneItem* CGameScene::AddSceneItemByFile(const char* file)
{
    CSceneItem* item = GetFreeSceneItem();
    if (!item) {
        LogText("sceneitem", kTextNoFreeItem);
        return nullptr;
    }
    item->Vexlor::VLSceneItem::Destroy();
    item->SetScene(this);
    if (!file || !item->CreateByFile(file)) {
        m_ItemStack.Push(item);
        return nullptr;
    }
    item->SetValid(true);
    return item;
}

void CGameScene::AddListedEffect(CEffectObj* effect)
{
    if (effect)
        m_ListedEffects.push_back(effect);
}

// A tag of 0 matches every tag, so the type alone then decides.
bool CGameScene::RemoveEffectByType(int type, int tag)
{
    return _RemoveListedEffects(
        [type, tag](const CEffectObj& effect) { return effect.GetTypeID() == type && (tag == 0 || effect.GetTag() == tag); });
}

bool CGameScene::RemoveEffectByTag(int tag)
{
    return _RemoveListedEffects([tag](const CEffectObj& effect) { return effect.GetTag() == tag; });
}

// Ends every listed effect that matches and takes it off the list. The result is true once one
// entry matched, even if that effect had already ended by itself.
bool CGameScene::_RemoveListedEffects(const std::function<bool(const CEffectObj&)>& match)
{
    int found = 0;
    for (CEffectObj*& effect : m_ListedEffects) {
        if (!effect || !match(*effect))
            continue;
        CEffectObj* ending = effect;
        // The slot is emptied before the effect is ended, so the list no longer points at it while
        // its end is handled.
        effect = nullptr;
        if (ending->IsValid())
            ending->SetValid(false);
        ++found;
    }
    if (found == 0)
        return false;
    // Removing entries waits until here, because erasing inside the loop would invalidate its
    // iterators.
    std::erase(m_ListedEffects, nullptr);
    return true;
}

// The parameters change meaning with the code. The pool id is in p1 for created and ended
// characters and items, but in p2 for moving, stopped and effect messages; a kind list message
// adds when p1 is 1 and removes otherwise.
void CGameScene::HandleSceneMsg(int code, int p1, int p2, int p3)
{
    switch (code) {
    case kMsgChaCreated: _OnChaCreated(p1, p2); break;
    case kMsgChaEnded: _OnChaEnded(p1); break;
    case kMsgChaMoving: _OnChaMoving(p2, true); break;
    case kMsgChaStopped: _OnChaMoving(p2, false); break;
    case kMsgSceneObjEnded: _OnSceneObjEnded(p1); break;
    case kMsgEffectEnded: _OnEffectEnded(p2); break;
    case kMsgEffectLight: _OnEffectLight(p1, p2); break;
    case kMsgItemCreated: _OnItemCreated(p1, p2); break;
    case kMsgItemEnded: _OnItemEnded(p1); break;
    case kMsgKindList: _OnKindList(p1 == 1, p2, p3); break;
    default: break;
    }
}

// Makes an effect, attaches it to the node and records its id so that _EndLinks can end it later.
// False means that no effect could be made, and the callers then stop linking. True also covers a
// node whose list is full.
bool CGameScene::_LinkNewEffect(CSceneNode* node, int effectId, int kind, int dummy, bool hidden)
{
    CEffectObj* effect = GetFreeEffect();
    if (!effect || !effect->CreateEffect(effectId)) {
        // An effect that was taken but could not be created goes back to its stack; with no free
        // effect there is nothing to return.
        if (effect)
            m_EffStack.Push(effect);
        LG("ERROR", "create cha`s effect fail,ID %d\n", effectId);
        return false;
    }
    effect->AttachCha(node, kind, dummy);
    effect->SetHide(hidden);
    effect->Emission(-1, nullptr, nullptr);
    effect->SetValid(true);
    // An effect missing from the node's list would outlive it, since _EndLinks finds effects by
    // these ids. One that does not fit is therefore ended at once.
    if (node->GetEffectCnt() >= CSceneNode::kMaxLinkedIDs) {
        LG("ERROR", "node %d links no more effects, effect %d ended\n", node->GetID(), effectId);
        effect->SetValid(false);
        return true;
    }
    node->AddEffectID(effect->GetID());
    return true;
}

void CGameScene::_LinkNewShade(CSceneNode* node, int shadeId, bool hidden)
{
    CShadeEff* shade = GetFreeShadeEff();
    if (!shade || !shade->CreateShade(shadeId))
        return;
    shade->SetFollowID(node->GetID());
    shade->PlayAt(0, &node->GetPos());
    shade->SetValid(true);
    shade->SetHide(hidden);
    // The same rule as for effects: a shade that cannot be listed is ended, because nothing would
    // end it together with the node.
    if (node->GetShadeCnt() >= CSceneNode::kMaxLinkedIDs) {
        LG("ERROR", "node %d links no more shades, shade %d ended\n", node->GetID(), shadeId);
        shade->SetValid(false);
        return;
    }
    node->AddShadeID(shade->GetID());
}

// Gives a new character the effects and the shade of its record. The links are made in the
// record's order, and _OnChaMoving relies on that order for ships.
void CGameScene::_OnChaCreated(int poolId, int typeId)
{
    CCharacter* cha = GetCha(poolId);
    const CChaRecord* record = GetChaRecordInfo(typeId);
    if (!cha || !record)
        return;
    // These types still get their effects, but hidden from the start.
    const bool hideAll =
        Contains(std::begin(kHiddenEffectChaTypes), std::end(kHiddenEffectChaTypes), typeId);
    // The count comes from the record and is held to the size of the effect array, so a larger or
    // negative number cannot lead outside it.
    const int count = std::clamp<int>(record->sBindEffectNum, 0, CChaRecord::kBindEffectCount);
    for (int e = 0; e < count; ++e) {
        const int effectId = record->sBindEffect[e];
        const CMagicInfo* magic = GetMagicInfo(effectId);
        if (!magic)
            continue;
        const int dummies = std::clamp(magic->nDummyNum, 0, CMagicInfo::kMaxDummies);
        const bool shipEffect = cha->IsBoat() && (effectId == kShipEffectWake || effectId == kShipEffectSpray);
        // One effect is made for each dummy: an entry with three dummies takes three effects from
        // the pool and three places in the node's list, and one with none makes nothing.
        for (int d = 0; d < dummies; ++d) {
            const int dummy = shipEffect ? -1 : magic->nDummy[d];
            // On a ship, effect 98 starts hidden and is first shown by _OnChaMoving when the ship
            // sets off.
            const bool hidden = hideAll || (cha->IsBoat() && effectId == kShipEffectSpray);
            if (!_LinkNewEffect(cha, effectId, CEffectObj::kAttachCha, dummy, hidden))
                return;
        }
    }
    if (record->sShadeID > 0) {
        _LinkNewShade(cha, record->sShadeID, false);
        // The shadow follows the player's option from the start.
        cha->RefreshShadow();
    }
}

// Ends what hangs on a node and empties both id lists, so that a node used again does not start
// with the links of its last life. Linked effects and shades that have already ended are passed
// over.
void CGameScene::_EndLinks(CSceneNode* node)
{
    for (int i = 0; i < node->GetEffectCnt(); ++i)
        if (CEffectObj* effect = GetEffect(node->GetEffectID(i)); effect && effect->IsValid())
            effect->SetValid(false);
    node->ClearEffectID();
    for (int i = 0; i < node->GetShadeCnt(); ++i)
        if (CShadeEff* shade = GetShadeEff(node->GetShadeID(i)); shade && shade->IsValid())
            shade->SetValid(false);
    node->ClearShadeID();
}

void CGameScene::_OnChaEnded(int poolId)
{
    CCharacter* cha = GetCha(poolId);
    if (!cha)
        return;
    m_TargetMark.HideIfCha(cha);
    _EndLinks(cha);
    // Items attached to the character are found by searching the pool, as the character's effect
    // and shade lists do not name them.
    for (int i = 0; i < m_nSceneItemCnt; ++i) {
        CSceneItem& item = m_pSceneItemArray[i];
        if (item.IsValid() && item.GetAttachChaID() == poolId)
            item.SetValid(false);
    }
    // Returned last, after everything that refers to the character has been undone.
    m_ChaStack.Push(cha);
}

// Called with true when a character sets off and with false when it stops. Footprints react to the
// main character alone, and the camera to whichever character it follows; the effects are handled
// differently on foot and on a ship.
void CGameScene::_OnChaMoving(int poolId, bool moving)
{
    CCharacter* cha = GetCha(poolId);
    if (!cha)
        return;
    if (cha->IsMainCha() && m_pFootprints) {
        if (moving)
            m_pFootprints->Enable();
        else
            m_pFootprints->Disable();
    }
    CCameraCtrl* camera = g_pGameApp ? g_pGameApp->GetMainCam() : nullptr;
    if (camera && camera->GetFollowID() == poolId) {
        if (moving)
            camera->BeginFollow();
        else
            camera->EndFollow();
    }
    if (!cha->IsBoat()) {
        for (int i = 0; i < cha->GetEffectCnt(); ++i)
            if (CEffectObj* effect = GetEffect(cha->GetEffectID(i)); effect && IsMovingTag(effect->GetTag()))
                effect->SetHide(!moving);
        return;
    }
    // A ship's first two links are expected to be effects 97 and 98, in that order. The tags are
    // compared before use, so a ship with other effects is left alone.
    CEffectObj* wake = cha->GetEffectCnt() > 0 ? GetEffect(cha->GetEffectID(0)) : nullptr;
    CEffectObj* spray = cha->GetEffectCnt() > 1 ? GetEffect(cha->GetEffectID(1)) : nullptr;
    if (wake && wake->GetTag() == kShipEffectWake) {
        // The two ship effects take turns: 97 ends when the ship moves and is emitted when it
        // stops, while 98 does the reverse.
        if (moving)
            wake->EndPart();
        else
            wake->Emission(-1, &cha->GetPos(), nullptr);
    }
    if (spray && spray->GetTag() == kShipEffectSpray) {
        if (moving) {
            // The effect was linked hidden, so emitting it alone would show nothing.
            spray->SetHide(false);
            spray->Emission(-1, &cha->GetPos(), nullptr);
        } else {
            spray->EndPart();
        }
    }
}

void CGameScene::_OnSceneObjEnded(int poolId)
{
    CSceneObj* obj = GetSceneObj(poolId);
    if (!obj)
        return;
    // Silences the sound and gives up the slot, as PlayEnvSound does when the listener leaves the
    // range; otherwise it would play on without an object to turn it down.
    if (obj->GetKind() == kSoundObjKind && obj->GetEnvSoundSlot() >= 0) {
        env_snd_vol(obj->GetEnvSoundSlot(), 0);
        obj->SetEnvSoundSlot(-1);
    }
    _EndLinks(obj);
}

void CGameScene::_OnEffectEnded(int poolId)
{
    CEffectObj* effect = GetEffect(poolId);
    if (!effect)
        return;
    m_EffStack.Push(effect);
    // On an effect, the list of effect ids holds scene object ids: the lights that _OnEffectLight
    // added. They must be looked up with GetSceneObj, not GetEffect. Each light is ended and told
    // to follow nothing.
    for (int i = 0; i < effect->GetEffectCnt(); ++i) {
        CSceneObj* light = GetSceneObj(effect->GetEffectID(i));
        if (light && light->IsValid()) {
            light->SetValid(false);
            light->Follow(-1, -1);
        }
    }
    effect->ClearEffectID();
}

// The tag is used as the key of the effect's record, and that record names the scene object to use
// as a light. An id below 1 means the effect has none.
void CGameScene::_OnEffectLight(int tag, int poolId)
{
    CEffectObj* effect = GetEffect(poolId);
    if (!effect)
        return;
    const CMagicInfo* magic = GetMagicInfo(tag);
    const int lightId = magic ? magic->nSceneObjID : 0;
    if (lightId < 1)
        return;
    CSceneObj* light = AddSceneObj(lightId);
    if (!light)
        return;
    light->Follow(kFollowEffect, poolId);
    // Stored so that _OnEffectEnded can end the light together with its effect.
    effect->AddEffectID(light->GetID());
}

void CGameScene::_OnItemCreated(int poolId, int mode)
{
    CSceneItem* item = GetSceneItem(poolId);
    if (!item)
        return;
    // Mode 0 links shades 3 and 5, both hidden at first, and leaves the record's effects out.
    if (mode == 0) {
        for (int shadeId : kItemShades)
            _LinkNewShade(item, shadeId, true);
        return;
    }
    // The item's own record: loading its model clears the node's type id.
    const CItemRecord* record = item->GetItemInfo();
    if (!record)
        return;
    const int count = std::clamp<int>(record->sEffectNum, 0, CItemRecord::kEffectListSize);
    for (int e = 0; e < count; ++e) {
        const int effectId = record->sEffectList[e][0];
        // Each entry is a pair of effect id and dummy. An id of 0 or less is an empty entry and is
        // passed over, while a failed creation ends the loop.
        if (effectId > 0 && !_LinkNewEffect(item, effectId, CEffectObj::kAttachItem, record->sEffectList[e][1], false))
            return;
    }
}

void CGameScene::_OnItemEnded(int poolId)
{
    CSceneItem* item = GetSceneItem(poolId);
    if (!item)
        return;
    m_ItemStack.Push(item);
    _EndLinks(item);
}

// Keeps one list of pool indices for each object kind, so that users such as PlayEnvSound need not
// search the whole pool.
void CGameScene::_OnKindList(bool add, int kind, int index)
{
    // The kind is used as an index into the array of lists, so a value outside it is refused here.
    if (kind < 0 || kind >= kSceneObjKinds) {
        LG("error", "scene object kind %d has no list\n", kind);
        return;
    }
    std::vector<int>& list = m_SceneObjLists[static_cast<size_t>(kind)];
    const bool listed = std::find(list.begin(), list.end(), index) != list.end();
    if (!add) {
        // Removing an index that is not listed is logged and otherwise harmless, as the erase then
        // finds nothing.
        if (!listed)
            LogText("error", kTextKindListMissing, kind, index);
        std::erase(list, index);
        // The mark goes with the light, so another object that later gets the same index does not
        // inherit it.
        if (kind == kLightObjListKind)
            m_ReportedLights.erase(index);
        return;
    }
    // A second entry is refused, since code that walks the list would handle the object twice.
    if (listed) {
        LogText("error", kTextKindListTwice, kind, index);
        return;
    }
    list.push_back(index);
    const CSceneObj* obj = GetSceneObj(index);
    if (kind == kLightObjKind && obj && obj->type != 0)
        platform::MessageBox("y", "y", 0);
}

void CGameScene::ShowMinimap(int show)
{
    // The value is kept even if the form is not found; the form itself gets just on or off, with
    // any number but 0 as on.
    m_nShowMinimap = show;
    if (GUI::CForm* form = GUI::CFormMgr::I().Find("frmMinimap"))
        form->SetIsShow(show != 0);
}
