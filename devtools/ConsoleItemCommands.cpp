/*
 * Carries out console commands on the main character, reading their arguments straight from the
 * words of the line. The refine look is the shared core: refining sets it on a held item, and
 * copying rebuilds it on each new character from the refine value stored on the original's item.
 * That value packs record id and level as id * 10 + level, and both sides must keep to this.
 * Effects go through one order: take a free node, create, attach, emit, set valid, then record the
 * id on the owner. The pose commands build a state and hand its ownership to an actor.
 */
#include "devtools/ConsoleItemCommands.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "devtools/ConsoleLine.h"
#include "gui/controls/ItemForgeInfo.h"
#include "platform/Random.h"
#include "platform/Tick.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CItemRefineEffectSet.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

enum ConsoleItemText {
    kTextNoRefineForType = 126,
    kTextNoRefineRecord = 127,
    kTextEffectChannel = 128,
};

constexpr int kPlayableTypes = CItemRefineEffectInfo::kChaTypes;
// The effect scale of a copy's hand items, by character type 1 to 4.
constexpr float kLeftHandScale[kPlayableTypes] = {1.0f, 1.2f, 1.0f, 0.7f};
// Read by type minus 1, as TypeIndex gives it: type 2 scales by 1.2 and type 4 by 0.7.
constexpr float kRightHandScale[kPlayableTypes] = {1.0f, 1.2f, 1.0f, 0.7f};
constexpr int kCopySpread = 500;

// How a refine look's effects are sized: "refine" gives a scale and the
// glow alpha of the level, "copy" only the hand's scale.
struct LookScale {
    float scale = 1.0f;
    bool withAlpha = false;
};

int HandSlot(const std::string& word)
{
    if (word == "left")
        return kConsoleLeftHand;
    if (word == "right")
        return kConsoleRightHand;
    return -1;
}

// Null stands for three cases: no main character, a hand word other than "left" or "right", and no
// item in the slot. An item therefore proves that there is a main character, which ConsoleRefine
// and ConsoleForge rely on.
CSceneItem* MainHandItem(const ConsoleLine& line)
{
    CCharacter* main = CGameScene::GetMainCha();
    const int slot = HandSlot(line.Word(1));
    return main && slot >= 0 ? main->GetSlotItem(slot) : nullptr;
}

// Types count from 1 and the tables from 0. Other types give an index outside the tables, so
// IsPlayableIndex must pass before the index is used.
int TypeIndex(const CCharacter& cha) { return cha.GetTypeID() - 1; }

bool IsPlayableIndex(int typeIndex) { return typeIndex >= 0 && typeIndex < kPlayableTypes; }

void LogEffectFailure(int effectId) { LG("ERROR", "msgcreate cha`s effect fail,ID %d", effectId); }

// The effects stay in the item's list: only they are taken out of use.
void HideItemEffects(CSceneItem& item)
{
    CGameScene* scene = CGameApp::GetCurScene();
    for (int i = 0; scene && i < item.GetEffectCnt(); ++i)
        if (CEffectObj* effect = scene->GetEffect(item.GetEffectID(i)))
            effect->SetValid(false);
}

// False when an effect could not be created: the command then stops.
bool ShowRefineLook(CSceneItem& item, const CItemRefineEffectInfo& record, int level, int typeIndex,
                    const LookScale& size)
{
    // A base effect of 0 means that the record has no glow, so one left by an earlier look is
    // cleared.
    if (record.nBaseEffect != 0)
        item.ApplyGlow(record.nBaseEffect, level);
    else
        item.ClearGlow();
    // The old effects must go before the loop, which adds new ids to the same list; hiding
    // afterwards would take the new effects out as well.
    HideItemEffects(item);
    CGameScene* scene = CGameApp::GetCurScene();
    for (int i = 0; scene && i < record.GetEffectNum(typeIndex); ++i) {
        // The last digit carries the level: base id 120 at level 3 gives effect 1203. The base id
        // depends on the character type, the dummy below only on the position i.
        const int effectId = record.sEffectID[typeIndex][i] * 10 + level;
        CEffectObj* effect = scene->GetFreeEffect();
        // A full pool costs only this effect, whereas a failed creation below ends the look and
        // leaves the effects already shown in place.
        if (!effect)
            continue;
        if (!effect->CreateEffect(effectId)) {
            LogEffectFailure(effectId);
            return false;
        }
        effect->AttachCha(&item, CEffectObj::kAttachItem, record.btSlotDummy[i]);
        effect->ApplyScale(size.scale, size.scale, size.scale);
        if (size.withAlpha)
            effect->SetAlpha(GUI::GetForgeEffectAlpha(level));
        effect->Emission(-1, nullptr, nullptr);
        effect->SetValid(true);
        // Recording the id on the item lets the next HideItemEffects find this effect.
        item.AddEffectID(effect->GetID());
        LG(Text(kTextEffectChannel), "ID:%d, Dummy:%d\n", effectId, static_cast<int>(record.btSlotDummy[i]));
    }
    return true;
}

const char* TypeName(const CCharacter& cha)
{
    const CChaRecord* record = cha.GetDefaultChaInfo();
    return record ? record->szName : "";
}

// Gives the copy the main character's item in that hand, with its refine
// look; false when an effect could not be created.
bool CopyHandItem(const CCharacter& main, CCharacter& copy, int slot, const float (&scales)[kPlayableTypes])
{
    // An empty hand is no failure: the caller stops only when an effect cannot be created.
    CSceneItem* held = main.GetSlotItem(slot);
    if (!held)
        return true;
    // The part is changed before the copy's slot is read, so that the refine value and look go to
    // the new item.
    if (held->GetItemInfo())
        copy.ChangePart(held->GetItemInfo()->lID, slot);
    CSceneItem* item = copy.GetSlotItem(slot);
    if (!item)
        return true;
    const int value = held->GetRefineValue();
    item->SetRefineValue(value);
    // Undoes the packing done by ConsoleRefine: 57 is record 5 at level 7.
    const CItemRefineEffectInfo* record = GetItemRefineEffectInfo(value / 10);
    // The main character's type serves for the copy too, since ConsoleCopy creates it with the
    // same type.
    const int typeIndex = TypeIndex(main);
    if (!record || !IsPlayableIndex(typeIndex))
        return true;
    return ShowRefineLook(*item, *record, value % 10, typeIndex, {scales[typeIndex], false});
}

} // namespace

void ConsoleRefine(const ConsoleLine& line)
{
    CCharacter* main = CGameScene::GetMainCha();
    CSceneItem* item = MainHandItem(line);
    if (!item)
        return;
    const int refineId = line.Int(2);
    const int level = line.Int(3);
    // Id 0 strips the look but leaves the stored refine value alone. It comes before the type
    // check, so it works for a character of any type.
    if (refineId == 0) {
        item->ClearGlow();
        HideItemEffects(*item);
        return;
    }
    const int typeIndex = TypeIndex(*main);
    if (!IsPlayableIndex(typeIndex)) {
        LG("error", "%s\n", FormatMessageText(Text(kTextNoRefineForType), TypeName(*main), refineId).c_str());
        return;
    }
    const CItemRefineEffectInfo* record = GetItemRefineEffectInfo(refineId);
    if (!record) {
        LG("error", "%s\n", FormatMessageText(Text(kTextNoRefineRecord), refineId).c_str());
        return;
    }
    // Stored before the look is built, so the value stays set even if an effect fails. ConsoleCopy
    // reads it later: id 5 at level 7 is stored as 57.
    item->SetRefineValue(refineId * 10 + level);
    ShowRefineLook(*item, *record, level, typeIndex, {line.Float(4), true});
}

void ConsoleForge(const ConsoleLine& line)
{
    CCharacter* main = CGameScene::GetMainCha();
    // MainHandItem gives null without a main character, so main needs no test of its own.
    if (CSceneItem* item = MainHandItem(line))
        item->SetForgeEffect(line.Int(2), main->GetTypeID());
}

void ConsoleTake(const ConsoleLine& line)
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main)
        return;
    const int slot = HandSlot(line.Word(1));
    // An unknown hand word changes no part, but the pose is refreshed all the same.
    if (slot >= 0)
        main->ChangePart(line.Int(2), slot);
    main->RefreshFightPose(true);
}

void ConsoleCopy(const ConsoleLine& line)
{
    CCharacter* main = CGameScene::GetMainCha();
    CGameScene* scene = CGameApp::GetCurScene();
    if (!main || !scene)
        return;
    // A missing, zero or negative count still makes one copy.
    const int count = std::max(line.Int(1), 1);
    for (int n = 0; n < count; ++n) {
        // The remainder runs from 0 to 999, so a copy lands from 500 below to 499 above the main
        // character's x; y is treated alike.
        const int x = main->GetCurX() + platform::Rand() % (2 * kCopySpread) - kCopySpread;
        const int y = main->GetCurY() + platform::Rand() % (2 * kCopySpread) - kCopySpread;
        CCharacter* copy = scene->AddCharacter(main->GetTypeID());
        if (!copy)
            continue;
        // A failed effect ends the whole command, not just this copy; copies finished earlier
        // stay.
        if (!CopyHandItem(*main, *copy, kConsoleLeftHand, kLeftHandScale) ||
            !CopyHandItem(*main, *copy, kConsoleRightHand, kRightHandScale))
            return;
        copy->SetYaw(platform::Rand());
        copy->SetPos(x, y);
        copy->RefreshFightPose(true);
    }
}

void ConsoleChaEffect(const ConsoleLine& line)
{
    CCharacter* main = CGameScene::GetMainCha();
    const int effectId = line.Int(1);
    // The effect node comes from the main character's own scene, not from the application's
    // current one as in the other commands.
    CGameScene* scene = main ? main->GetScene() : nullptr;
    if (!scene || effectId <= 0)
        return;
    CEffectObj* effect = scene->GetFreeEffect();
    if (!effect)
        return;
    if (!effect->CreateEffect(effectId)) {
        LogEffectFailure(effectId);
        return;
    }
    effect->AttachCha(main, CEffectObj::kAttachCha, line.Int(2));
    effect->SetLoop(true);
    effect->Emission(-1, nullptr, nullptr);
    effect->SetValid(true);
    main->AddEffectID(effect->GetID());
}

void ConsolePlayPose(const ConsoleLine& line)
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main)
        return;
    // The pose ids are words 2 to count + 1: a count is held to the words
    // the line has and to the list's room.
    const int wordsLeft = static_cast<int>(line.Count()) - 2;
    // The inner clamp is needed because wordsLeft is -1 for a bare command, and std::clamp wants a
    // lower bound no greater than the upper. With six words, a count of 3 and poses 10, 11 and 12,
    // wordsLeft is 4 and the count stays 3.
    const int count = std::clamp(line.Int(1), 0, std::clamp(wordsLeft, 0, CHitAttackState::kMaxPoses));
    std::vector<int> poses;
    for (int i = 0; i < count; ++i)
        poses.push_back(line.Int(static_cast<size_t>(i) + 2));
    auto state = std::make_unique<CHitAttackState>(main->GetActor());
    state->SetPoses(poses.data(), count);
    // The velocity is the word after the last pose: word 5 for three poses.
    state->SetVelocity(line.Float(static_cast<size_t>(count) + 2));
    main->GetActor()->AddState(std::move(state));
}

void ConsolePlayAllPose(const ConsoleLine& line)
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main)
        return;
    const int first = line.Int(1);
    const int end = line.Int(2);
    // Without both bounds the state goes to the main character's own actor, with a range from type
    // 1 to the last id plus one, or an end of 0 without the type table.
    if (first == 0 || end == 0) {
        auto state = std::make_unique<CAllPoseState>(main->GetActor());
        const CChaRecordSet* types = CChaRecordSet::I();
        state->SetChaRange(1, types ? types->GetLastID() + 1 : 0);
        main->GetActor()->AddState(std::move(state));
        return;
    }
    CGameScene* scene = main->GetScene();
    // Created before the main character is hidden, so a failure leaves it visible and falls back
    // to a state without a range.
    CCharacter* shown = scene ? scene->AddCharacter(first) : nullptr;
    if (!shown) {
        main->GetActor()->AddState(std::make_unique<CAllPoseState>(main->GetActor()));
        return;
    }
    shown->SetPos(main->GetCurX(), main->GetCurY());
    main->SetValid(false);
    // The state goes to the new character's actor, as the main character is now out of use.
    auto state = std::make_unique<CAllPoseState>(shown->GetActor());
    state->SetChaRange(first, end);
    shown->GetActor()->AddState(std::move(state));
}

void ConsoleCreateCha(const ConsoleLine& line)
{
    const uint32_t start = platform::GetTickCount();
    CCharacter* main = CGameScene::GetMainCha();
    const int x = main ? main->GetCurX() - 300 : 0;
    int y = main ? main->GetCurY() : 0;
    CGameScene* scene = CGameApp::GetCurScene();
    // The second word is an exclusive end: 5 and 8 create types 5, 6 and 7. Without a scene the
    // loop does not run, yet the time is still reported.
    for (int type = line.Int(1); scene && type < line.Int(2); ++type) {
        if (CCharacter* cha = scene->AddCharacter(type)) {
            cha->SetPos(x, y);
            // y moves only after a success, so a type that fails leaves no gap. With the main
            // character at 5000, 4000 the first three stand at x 4700 and y 4000, 3900 and 3800.
            y -= 100;
        }
    }
    // The unsigned subtraction stays right even if the tick count wraps between the two readings.
    if (g_pGameApp)
        g_pGameApp->SysInfo("Time:%d", static_cast<int>(platform::GetTickCount() - start));
}
