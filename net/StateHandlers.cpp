/*
 * Applies single server broadcasts to the scene, to one character or event, or to the PK window.
 * The functions look their target up anew on each call and keep no pointer between calls, so a
 * message whose target is gone has no effect. Ground effects are tagged with their cell's number,
 * which lets a later empty list find and end them. Hair results and item effects share one helper
 * for effects that stay with the character, while some item effects are left standing in the scene
 * instead.
 */
#include "net/StateHandlers.h"

#include "app/CGameApp.h"
#include "engine/VLMap.h"
#include "net/NetChaSync.h"
#include "scene/CGameScene.h"
#include "tables/CItemRecordSet.h"
#include "tables/CMapSet.h"
#include "tables/CSkillStateRecord.h"
#include "ui/CHeadSay.h"
#include "ui/CPkDialog.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CEventEntity.h"
#include "world/CEventEntitySet.h"
#include "world/OtherStates.h"

#include <memory>
#include <strings.h>

namespace {

// A map cell is 2 metres wide; its effects stand in its middle.
constexpr int kCellCm = 200;
constexpr int kCellMiddleCm = 50;

constexpr int kHairOkEffect = 334;
constexpr int kHairFailEffect = 335;
constexpr int kHairOkPose = 20;
constexpr int kHairFailPose = 19;
constexpr uint32_t kPosePlayOnce = 1;
constexpr int kPoseFrameRate = 30;
constexpr int kNoDummy = -1;
constexpr int kWholeEffect = -1;
// The effect mode that plays on the character without turning with it.
constexpr int kSpecialMode = 999;

// The arena of the map "garner", in metres, edges included.
constexpr const char* kArenaMap = "garner";
// Both edges count as inside; IsInArena compares whole metres with them.
constexpr int kArenaLeft = 2194;
constexpr int kArenaRight = 2239;
constexpr int kArenaTop = 2872;
constexpr int kArenaBottom = 2902;

// Item effects in these ranges stay where they started.
bool IsPlacedEffect(int effectId)
{
    return (effectId >= 361 && effectId <= 369) || (effectId >= 3354 && effectId <= 3359);
}

// A dummy of -1 names no attachment point.
void PlayOnSelf(CCharacter& cha, int effectId, int dummy)
{
    cha.SelfEffect(effectId, dummy, false, kWholeEffect, kSpecialMode);
}

// A free effect of the scene left at the character's dummy (or its feet).
void PlaceEffect(CGameScene& scene, CCharacter& cha, int effectId, int dummy)
{
    // Without a free effect, or when the effect can't be created, nothing is shown and the
    // character stays untouched.
    CEffectObj* effect = scene.GetFreeEffect();
    if (!effect || !effect->CreateEffect(effectId))
        return;
    D3DXVECTOR3 from = cha.GetPos();
    D3DXMATRIX matrix;
    // The fourth row of a Direct3D matrix holds its translation, here the dummy's place. With a
    // negative dummy, or one that yields no matrix, the character's own position remains.
    if (dummy >= 0 && cha.GetRunTimeMatrix(&matrix, dummy))
        from = D3DXVECTOR3(matrix._41, matrix._42, matrix._43);
    effect->Emission(-1, &from, nullptr);
    effect->SetValid(true);
}

bool IsInArena(const CCharacter& main)
{
    // Positions are in centimetres and the division drops the rest, so the last metre counts in
    // full: x = 223999 gives 2239 and is inside, 224000 gives 2240 and is outside.
    const int x = main.GetCurX() / 100;
    const int y = main.GetCurY() / 100;
    return x >= kArenaLeft && x <= kArenaRight && y >= kArenaTop && y <= kArenaBottom;
}

bool IsOnArenaMap(const CGameScene& scene)
{
    // Without map information the answer is false, and the arena rule doesn't apply.
    const CMapInfo* map = scene.GetCurMapInfo();
    return map && strcasecmp(map->szDataName, kArenaMap) == 0;
}

} // namespace

int NetAreaState(int cellX, int cellY, const std::vector<stNetAreaState>& states)
{
    CGameScene* scene = CGameApp::GetCurScene();
    if (!scene || !scene->GetTerrain())
        return 0;
    // Numbers the cells row by row: on a terrain 100 wide, cell (5, 2) becomes 2 * 100 + 5 = 205.
    // Starting and removing must use the same formula, or the effects would never be found again.
    const int cell = cellX + scene->GetTerrain()->GetWidth() * cellY;
    if (states.empty()) {
        scene->RemoveEffectByTag(cell);
        return 0;
    }
    int started = 0;
    for (const stNetAreaState& state : states) {
        const CSkillStateRecord* record = GetSkillStateRecordInfo(state.chStateID);
        // A state without a record or without a ground effect has nothing to show here. It is
        // skipped and not counted, so the result can be smaller than the list.
        if (!record || record->sGroundEffect <= 0)
            continue;
        CEffectObj* effect = scene->CreateEffectAt(record->sGroundEffect, cellX * kCellCm + kCellMiddleCm,
                                                   cellY * kCellCm + kCellMiddleCm, true);
        if (!effect)
            continue;
        // The tag is what RemoveEffectByTag looks for when the cell's list comes back empty.
        effect->SetTag(cell);
        scene->AddListedEffect(effect);
        ++started;
    }
    return started;
}

// The face is set only on a character whose actor is live; for others the expression is dropped.
void NetChaEmotion(uint32_t worldId, int expression)
{
    CCharacter* cha = FindCharacter(worldId, "NetChaEmotion");
    if (cha && cha->GetActor() && cha->GetActor()->IsLive())
        cha->GetHeadSay()->SetFaceID(expression);
}

void NetHairResult(uint32_t worldId, const char* result)
{
    CCharacter* cha = FindCharacter(worldId, "stNetUpdateHairRes");
    if (!cha)
        return;
    // A null result is turned into an empty text, because strcasecmp needs a valid string.
    const char* text = result ? result : "";
    const bool ok = strcasecmp(text, "ok") == 0;
    if (!ok && strcasecmp(text, "fail") != 0) {
        // The server's text is an argument, not the format, so a percent sign in it is shown as it
        // is. The character must have been found even for this box.
        CGameApp::MsgBox("%s", text);
        return;
    }
    PlayOnSelf(*cha, ok ? kHairOkEffect : kHairFailEffect, kNoDummy);
    cha->PlayPose(ok ? kHairOkPose : kHairFailPose, kPosePlayOnce, kWholeEffect, kPoseFrameRate, false);
}

// The name is dropped when there is no scene, no event set or no event with this id.
void NetEventName(uint32_t entityId, const char* name)
{
    CGameScene* scene = CGameApp::GetCurScene();
    CEventEntitySet* events = scene ? scene->GetEventSet() : nullptr;
    if (CEventEntity* entity = events ? events->FindByWorldID(entityId) : nullptr)
        entity->SetName(name);
}

void NetChaSideInfo(uint32_t worldId, int side)
{
    if (CCharacter* cha = FindCharacter(worldId, "NetChaSideInfo"))
        cha->SetSideID(side);
}

void NetTeamPKInvite(const GUI::stTeamPKInfo& info)
{
    CGameScene* scene = CGameApp::GetCurScene();
    CCharacter* main = CGameScene::GetMainCha();
    // Only a player known to be on the arena map and outside the arena is refused. On other maps,
    // or while scene or main character is missing, the window opens.
    if (scene && main && IsOnArenaMap(*scene) && !IsInArena(*main))
        return;
    // The form gets its data before it is shown.
    g_stPkDialog.SetPKResult(info);
    g_stPkDialog.ShowForm(true);
}

void NetItemEffect(uint32_t worldId, int itemId)
{
    const CItemRecord* record = GetItemRecordInfo(itemId);
    if (!record || record->sMsgEffect[0] <= 0)
        return;
    CCharacter* cha = FindCharacter(worldId, nullptr);
    CGameScene* scene = CGameApp::GetCurScene();
    if (!cha || !scene)
        return;
    // The item record holds a pair: the effect first, then the dummy at which it plays.
    const int effectId = record->sMsgEffect[0];
    const int dummy = record->sMsgEffect[1];
    if (IsPlacedEffect(effectId))
        PlaceEffect(*scene, *cha, effectId, dummy);
    else
        PlayOnSelf(*cha, effectId, dummy);
}

void NetBeginRepair()
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main || !main->GetActor())
        return;
    main->GetActor()->SwitchState(std::make_unique<CRepairState>(main->GetActor()));
}
