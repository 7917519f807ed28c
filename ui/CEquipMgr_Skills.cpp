// The skill window's three lists: the server's skill bag fills them, their
// row buttons raise a skill while the character has points to spend.
#include "ui/CEquipMgr.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CSkillCommand.h"
#include "gui/controls/CSkillList.h"
#include "gui/core/CForm.h"
#include "net/CProCirculate.h"
#include "net/NetChaRecords.h"
#include "net/NetIF.h"
#include "scene/CGameScene.h"
#include "tables/CSkillRecord.h"
#include "ui/CBoatMgr.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace GUI {

namespace {

constexpr const char* kChannel = "protocol";
constexpr int kTextOtherCharacter = 547;
constexpr int kTextUnknownReplaced = 548;
constexpr int kTextUnknownAdded = 549;
constexpr int kTextUnknownRemoved = 550;
constexpr int kTextNotListed = 551;
constexpr int kTextUnknownKind = 552;

// The values of the bag message's chType: replace empties the lists first, add keeps them, and
// remove goes by each entry's level.
constexpr int kBagReplace = 0;
constexpr int kBagAdd = 1;
constexpr int kBagRemove = 2;

constexpr int kAttrJob = 4;
constexpr int kAttrSkillPoint = 7;
constexpr int kAttrLifeSkillPoint = 13;

// The position of each list in m_SkillLists.
constexpr size_t kSkillIndex = 0;
// ui/CEquipMgr_Fast.cpp indexes the first two lists with plain 0 and 1 to choose the shortcut
// type, so these positions cannot be changed here alone.
constexpr size_t kSkillWIndex = 1;
constexpr size_t kSkillSIndex = 2;

// Overwrites the skill's bag data byte for byte, so that data must have the layout of Entry. The
// job check follows the copy so that it runs on the new values.
void CopyEntry(CSkillRecord* skill, const stNetSkillBag::Entry& entry, int job)
{
    std::memcpy(skill->GetSkillBagData(), &entry, sizeof(entry));
    skill->CheckJobLevel(job);
}

} // namespace

// Any kind other than the two named ends in the second list; the result may be null if that list
// was not found.
CSkillList* CEquipMgr::GetSkillList(int listKind) const
{
    switch (listKind) {
    case kListSkill: return m_SkillLists[kSkillIndex];
    case kListSkillS: return m_SkillLists[kSkillSIndex];
    default: return m_SkillLists[kSkillWIndex];
    }
}

void CEquipMgr::UpdateSkillBag(uint32_t worldId, const stNetSkillBag& bag)
{
    CCharacter* human = g_stBoatMgr.GetHuman();
    // The handlers below use GetHuman() without testing it, so this check must stay ahead of them.
    // A bag meant for another character is logged and dropped.
    if (!human || human->GetWorldID() != worldId) {
        LG(kChannel, "%s", FormatMessageText(Text(kTextOtherCharacter), worldId).c_str());
        return;
    }
    switch (bag.chType) {
    case kBagReplace:
        for (CSkillList* list : m_SkillLists)
            if (list)
                list->Clear();
        // Emptied together with the lists, because _ListSkill adds only skills it does not find
        // there.
        m_LearnedSkills.clear();
        _ApplySkillEntries(bag, kTextUnknownReplaced);
        break;
    case kBagAdd: _ApplySkillEntries(bag, kTextUnknownAdded); break;
    case kBagRemove: _RemoveSkillEntries(bag); break;
    // An unknown kind returns before the refresh, as nothing has changed.
    default: LG(kChannel, "%s", FormatMessageText(Text(kTextUnknownKind), bag.chType).c_str()); return;
    }
    for (size_t index : {kSkillSIndex, kSkillIndex, kSkillWIndex})
        if (m_SkillLists[index])
            m_SkillLists[index]->Refresh();
}

// The record is updated for every known skill, but only one with an icon gets a row. An unknown ID
// is logged with the text given by the caller and skipped, and the rest of the bag still applies.
void CEquipMgr::_ApplySkillEntries(const stNetSkillBag& bag, int unknownText)
{
    const int job = g_stBoatMgr.GetHuman()->GetChaAttr().Get(kAttrJob);
    for (const stNetSkillBag::Entry& entry : bag.SBag) {
        CSkillRecord* skill = GetSkillRecordInfo(entry.sID);
        if (!skill) {
            LG(kChannel, "%s", FormatMessageText(Text(unknownText), entry.sID).c_str());
            continue;
        }
        CopyEntry(skill, entry, job);
        if (skill->HasIcon())
            _ListSkill(skill);
    }
}

// A skill sent again updates its row and stays one learned skill: the row
// already shows the record the entry was copied into.
void CEquipMgr::_ListSkill(CSkillRecord* skill)
{
    // The row and the learned entry are tested separately: a skill whose list is missing still
    // counts as learned.
    CSkillList* list = GetSkillList(skill->chKind);
    if (list && !list->FindCommand(skill->sID))
        list->AddCommand(new CSkillCommand(skill));
    if (std::find(m_LearnedSkills.begin(), m_LearnedSkills.end(), skill) == m_LearnedSkills.end())
        m_LearnedSkills.push_back(skill);
}

// The removal follows the entry's level: a skill brought down to level 0
// leaves its list, one still above it only changes its record.
void CEquipMgr::_RemoveSkillEntries(const stNetSkillBag& bag)
{
    const int job = g_stBoatMgr.GetHuman()->GetChaAttr().Get(kAttrJob);
    for (const stNetSkillBag::Entry& entry : bag.SBag) {
        CSkillRecord* skill = GetSkillRecordInfo(entry.sID);
        if (!skill) {
            LG(kChannel, "%s", FormatMessageText(Text(kTextUnknownRemoved), entry.sID).c_str());
            continue;
        }
        // The record is updated before the level is looked at. An entry with level 2 stops at the
        // next test and keeps its row; one with level 0 goes on to lose it.
        CopyEntry(skill, entry, job);
        if (!skill->HasIcon() || entry.chLv != 0)
            continue;
        CSkillList* list = GetSkillList(skill->chKind);
        CSkillCommand* row = list ? list->FindCommand(skill->sID) : nullptr;
        // A missing list and a missing row are logged alike, and the loop goes on with the next
        // entry.
        if (!row) {
            LG(kChannel, "%s", FormatMessageText(Text(kTextNotListed), entry.sID).c_str());
            continue;
        }
        // The list hands the row over; deleting it empties the fast slots
        // that linked it.
        std::unique_ptr<CSkillCommand> removed(row);
        // The pointer is released from the list while the row is still alive; the row is deleted
        // afterwards, when removed goes out of scope at the end of this pass.
        list->DelSkill(skill->sID);
    }
}

// Does nothing while the skill window is hidden, so it has to be called again once the window is
// shown. The two lists draw on separate points: with 0 skill points and 3 life skill points, only
// the second list's buttons are enabled.
void CEquipMgr::RefreshSkillPoints()
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!m_pSkillForm || !m_pSkillForm->GetIsShow() || !main)
        return;
    const SChaAttr& attr = main->GetChaAttr();
    if (CSkillList* list = m_SkillLists[kSkillIndex])
        list->SetButtonEnabled(attr.Get(kAttrSkillPoint) > 0);
    if (CSkillList* list = m_SkillLists[kSkillWIndex])
        list->SetButtonEnabled(attr.Get(kAttrLifeSkillPoint) > 0);
    const int job = attr.Get(kAttrJob);
    _CheckListJobLevels(m_SkillLists[kSkillWIndex], job);
    _CheckListJobLevels(m_SkillLists[kSkillIndex], job);
}

// Checks all three lists against the main character's job, whether or not the window is open.
void CEquipMgr::LoadingCall()
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main)
        return;
    const int job = main->GetChaAttr().Get(kAttrJob);
    for (size_t index : {kSkillWIndex, kSkillIndex, kSkillSIndex})
        _CheckListJobLevels(m_SkillLists[index], job);
}

// Accepts a null list so that callers can pass m_SkillLists entries directly. Rows without a
// record are skipped.
void CEquipMgr::_CheckListJobLevels(CSkillList* list, int job)
{
    if (!list)
        return;
    for (int row = 0; row < list->GetRowCount(); ++row)
        if (CSkillRecord* skill = list->GetCommand(row)->GetSkillRecord())
            skill->CheckJobLevel(job);
}

// Asks the server for one level more and changes nothing locally; the row follows when a skill bag
// arrives through UpdateSkillBag.
void CEquipMgr::_evtSkillUpgrade(CSkillList*, CSkillCommand* pCommand)
{
    if (!pCommand || !g_pNetIF)
        return;
    if (CProCirculate* sender = g_pNetIF->GetCurSender())
        sender->SkillUpgrade(static_cast<int16_t>(pCommand->GetSkillID()), 1);
}

} // namespace GUI
