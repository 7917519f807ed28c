/*
 * Decides whether a character may use a skill, and on whom, and keeps the reason for a refusal.
 * IsUse runs CheckSkill first and, unless the skill aims at an area, CheckTarget after it. Both
 * remember the skill in m_pSkill, from which GetError puts the name into its message.
 */
#include "scene/CIsSkillUse.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CItemCommand.h"
#include "scene/CGameScene.h"
#include "tables/CSkillRecord.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"

#include <iterator>

namespace {

constexpr int kPermitDefaultSkill = 2;
constexpr int16_t kAttrSp = 2;
constexpr int kTextNoAttack = 151;
constexpr int kTextNoSkill = 152;

// Target kinds with rules of their own; every other value is an ordinary
// skill.
constexpr int kTargetSelf = 1;
constexpr int kTargetTeam = 2;
constexpr int kTargetDeadPlayer = 6;

// Target kinds that ask for one control type of the target.
constexpr struct {
    // A row reads: for a skill of target kind 18 the target must have control type 6, otherwise
    // the error is 5.
    int kind;
    int ctrlType;
    int error;
} kCtrlTypeTargets[] = {{17, 17, 8}, {18, 6, 5}, {19, 7, 6}, {28, 8, 2}, {29, 9, 3}};

// Pairs an error number with its text number: error 12 gives text 165.
constexpr struct {
    int kind;
    int text;
} kErrorTexts[] = {{1, 154},  {2, 155},  {3, 156},  {4, 159},  {5, 157},  {6, 158},
                   {7, 160},  {8, 167},  {9, 163},  {10, 164}, {11, 162}, {12, 165},
                   {13, 161}, {14, 166}, {15, 149}, {16, 150}, {19, 153}};

bool IsTeamMate(const CCharacter& a, const CCharacter& b)
{
    // Leader 0 means no team; without the first test two characters without a team would count as
    // mates.
    return a.GetTeamLeaderID() != 0 && a.GetTeamLeaderID() == b.GetTeamLeaderID();
}

// Adds up sEnergy[0] of the items in the needed slots, up to the first negative slot number. An
// empty slot adds nothing but still sets anySlot, so the energy test is made.
int EquipEnergy(const CSkillRecord& skill, bool* anySlot)
{
    int sum = 0;
    *anySlot = false;
    for (const auto& need : skill.sNeedEquip) {
        if (need[0] < 0)
            break;
        *anySlot = true;
        if (const GUI::CItemCommand* item = g_stEquipMgr.GetEquipItem(need[0]))
            sum += item->GetData().sEnergy[0];
    }
    return sum;
}

} // namespace

bool CIsSkillUse::IsUse(CSkillRecord* skill, CCharacter* self, CCharacter* target)
{
    if (!CheckSkill(skill, self))
        return false;
    if (skill->IsTargetArea())
        return true;
    if (target)
        return CheckTarget(skill, self, target);
    return _Fail(kErrorNoTarget);
}

bool CIsSkillUse::CheckSkill(CSkillRecord* skill, CCharacter* self)
{
    // Stored before the tests, so that GetError can name the skill after a refusal.
    m_pSkill = skill;
    if (!skill || !g_stEquipMgr.FindLearnedSkill(skill->sID))
        return _Fail(kErrorNotLearned);
    bool anySlot = false;
    const int energy = EquipEnergy(*skill, &anySlot);
    if (anySlot && energy < skill->GetBagThirdValue())
        return _Fail(kErrorEnergy);
    if (self) {
        const bool isDefault = skill == CCharacter::GetDefaultSkill();
        const int permit = isDefault ? kPermitDefaultSkill : CCharacter::kPermitUseSkill;
        if (self->GetPermission().IsClear(permit))
            return _Fail(isDefault ? kErrorNoAttack : kErrorNoSkill);
    }
    // The cost is compared with the attributes of GetHuman, not of self. Without a human 0 counts,
    // so a skill that costs anything is refused.
    const CCharacter* human = g_stBoatMgr.GetHuman();
    if (skill->GetBagSp() > (human ? human->GetChaAttr().Get(kAttrSp) : 0))
        return _Fail(kErrorSp);
    return true;
}

bool CIsSkillUse::CheckTarget(CSkillRecord* skill, CCharacter* self, CCharacter* target)
{
    m_pSkill = skill;
    if (!skill || !self || !target)
        return _Fail(kErrorNoTarget);
    const int error = _TargetError(*skill, *self, *target);
    return error == 0 || _Fail(error);
}

int CIsSkillUse::_TargetError(const CSkillRecord& skill, const CCharacter& self, const CCharacter& target) const
{
    const int kind = skill.GetTargetKind();
    const bool dead = !target.IsActorLive();
    // Comes before the general test for dead targets, which would refuse the very targets this
    // kind needs.
    if (kind == kTargetDeadPlayer)
        return target.IsPlayer() && dead ? 0 : 7;
    if (dead)
        return 12;
    if (kind == kTargetSelf)
        return &target == &self ? 0 : 1;
    if (kind == kTargetTeam)
        return &target == &self || IsTeamMate(self, target) ? 0 : 4;
    for (const auto& rule : kCtrlTypeTargets)
        if (rule.kind == kind)
            return target.GetChaCtrlType() == rule.ctrlType ? 0 : rule.error;
    return _OrdinaryTargetError(skill, self, target);
}

int CIsSkillUse::_OrdinaryTargetError(const CSkillRecord& skill, const CCharacter& self,
                                      const CCharacter& target) const
{
    // Stands before the friendly test, so friendly skills are refused on these targets too.
    if (target.IsCtrlType6To9())
        return 13;
    if (skill.IsFriendly())
        return target.IsMonster() ? 11 : 0;
    if (&target == CGameScene::GetMainCha())
        return 9;
    if (IsTeamMate(self, target))
        return 10;
    if (self.GetGuildID() != 0 && self.GetGuildID() == target.GetGuildID())
        return 10;
    // In PK the target may be a player; outside it only others pass, and a player gives 14.
    return self.IsInPK() || !target.IsPlayer() ? 0 : 14;
}

// The pointer can lead into m_strError, so it holds only until the next call or the end of this
// object.
const char* CIsSkillUse::GetError()
{
    if (m_nError == kErrorNoAttack)
        return Text(kTextNoAttack);
    if (m_nError == kErrorNoSkill)
        return Text(kTextNoSkill);
    m_strError = "CIsSkillUse ???";
    for (const auto& entry : kErrorTexts)
        if (entry.kind == m_nError)
            m_strError = FormatMessageText(Text(entry.text), m_pSkill ? m_pSkill->szName : "");
    return m_strError.c_str();
}
