/*
 * Applies server updates to characters of the current scene. Attributes and skill states each
 * become a heap-made synchro that is given its character and its data, marked ready and only then
 * passed to ExecIfRefused. The default skill, the skill bag and the team id go straight to their
 * owners without a synchro.
 */
#include "net/NetChaSync.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "net/CChaLogTable.h"
#include "platform/Tick.h"
#include "scene/CGameScene.h"
#include "tables/CSkillRecord.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"
#include "world/ResultKinds.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kNotFoundText = 247;
constexpr int kSkillStateNoChaText = 266;
constexpr int kAttrNoChaText = 279;
constexpr int kDefaultSkillText = 292;
constexpr int kNoSkillRecordText = 293;

// Null when there is no scene or no match. It logs nothing, so each caller decides whether a miss
// is worth a line.
CCharacter* SearchInScene(uint32_t worldId)
{
    CGameScene* scene = CGameApp::GetCurScene();
    return scene ? scene->SearchByID(worldId) : nullptr;
}

} // namespace

// The main character is compared first and the scene is searched only for another id. Without a
// scene the answer is null even for the main character, and nothing is logged; a miss in a scene
// is logged only when a label is given.
CCharacter* FindCharacter(uint32_t worldId, const char* label)
{
    CGameScene* scene = CGameApp::GetCurScene();
    if (!scene)
        return nullptr;
    CCharacter* main = CGameScene::GetMainCha();
    CCharacter* cha = main && main->GetWorldID() == worldId ? main : scene->SearchByID(worldId);
    if (!cha && label)
        LG("protocol", "%s", FormatMessageText(Text(kNotFoundText), worldId, label).c_str());
    return cha;
}

void NetDefaultSkill(uint16_t skillId)
{
    const char* log = g_ChaLogTable.GetMain();
    LG(log, "%s", FormatMessageText(Text(kDefaultSkillText), platform::GetTickCount()).c_str());
    LG(log, "Skill ID: %u\n", skillId);
    LG(log, "\n");
    // The trace is already written here, so an unknown id still shows up in it.
    CSkillRecord* skill = GetSkillRecordInfo(skillId);
    if (!skill) {
        LG("protocol", "%s", FormatMessageText(Text(kNoSkillRecordText), int(skillId)).c_str());
        return;
    }
    CCharacter::SetDefaultSkill(skill);
}

void NetChaAttr(uint32_t worldId, const stNetChaAttr& attr)
{
    CCharacter* cha = SearchInScene(worldId);
    if (!cha) {
        // Only a lost initial list is logged; updates of other types for an absent character are
        // dropped silently.
        if (attr.chType == CAttribSynchro::kKindInitial)
            LG("protocol", "%s", FormatMessageText(Text(kAttrNoChaText), worldId).c_str());
        return;
    }
    auto* update = new CAttribSynchro; // the synchro manager owns it from here
    update->SetCha(cha);
    update->SetType(attr.chType);
    // The count is signed and bounds the reads from SEff: -1 becomes 0, 80 becomes 74.
    const int count = std::clamp<int>(attr.sNum, 0, stNetChaAttr::kMaxAttr);
    std::vector<stNetAttrItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({attr.SEff[i].btAttr, 0, attr.SEff[i].lValue});
    update->GetAttrList().Assign(items.data(), count);
    update->Activate();
    CStateSynchro::ExecIfRefused(update);
}

void NetChaSkillState(uint32_t worldId, const stNetSkillState& state)
{
    CCharacter* cha = SearchInScene(worldId);
    if (!cha) {
        LG("protocol", "%s", FormatMessageText(Text(kSkillStateNoChaText), worldId).c_str());
        return;
    }
    auto* update = new CSkillStateSynchro; // the synchro manager owns it from here
    update->SetCha(cha);
    update->SetServerValue(state.chType);
    update->GetSkillStateList() = state.SState;
    // Marked ready only after the character, value and list are in place.
    update->SetReady();
    CStateSynchro::ExecIfRefused(update);
}

void NetSkillBag(uint32_t worldId, const stNetSkillBag& bag) { g_stEquipMgr.UpdateSkillBag(worldId, bag); }

void NetChaTeamID(uint32_t worldId, uint32_t teamId)
{
    // The null label keeps a miss silent.
    if (CCharacter* cha = FindCharacter(worldId, nullptr))
        cha->SetTeamID(teamId);
}
