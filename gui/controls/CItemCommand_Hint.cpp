// The item tooltip: what the shared hint box shows while the mouse rests on
// an item command.
#include "gui/controls/CItemCommand.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "base/Utils.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/ItemAttrInfo.h"
#include "gui/controls/ItemForgeInfo.h"
#include "gui/core/CForm.h"
#include "gui/draw/CHintBox.h"
#include "scene/CGameScript.h"
#include "tables/CChaRecordSet.h"
#include "tables/CElfSkillSet.h"
#include "tables/CItemPreSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CSkillRecord.h"
#include "tables/CStoneSet.h"
#include "tables/LookRecord.h"
#include "tables/GameRules.h"
#include "tables/xShipSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"
#include "world/SChaAttr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace GUI {

// AddHint fills this once per tooltip and hands it down by const reference. It returns early when
// there is no human, so the steps below it use human and attr without a null test.
struct CItemCommand::HintContext {
    CCharacter* human = nullptr;
    const SChaAttr* attr = nullptr;
    // The record a linked item reads its values from; null for an item that
    // is not linked or whose linked record is missing.
    CItemRecord* linked = nullptr;
    // Stays true when the linked record is missing. Steps that need only the instance, such as the
    // level in the title, test isLinked; steps that read the other record must test linked.
    bool isLinked = false;

    int HumanLevel() const { return attr->Get(SChaAttr::kLevel); }
};

namespace {

// Message texts of the tooltip.
constexpr int kTextSecondTitle = 624;
constexpr int kTextAttack = 625;
constexpr int kTextDurability = 626;
constexpr int kTextLinkLevel = 627;
constexpr int kTextNeedLevel = 628;
constexpr int kTextDefence = 629;
constexpr int kTextResist = 630;
constexpr int kTextHitRate = 631;
constexpr int kTextDodge = 632;
constexpr int kTextCount = 633;
constexpr int kTextLevel = 634;
constexpr int kTextShipExp = 635;
constexpr int kTextShipHp = 636;
constexpr int kTextShipSp = 637;
constexpr int kTextShipAttack = 638;
constexpr int kTextShipDefence = 639;
constexpr int kTextShipSpeed = 640;
constexpr int kTextShipShootSpeed = 641;
constexpr int kTextShipCargo = 642;
constexpr int kTextShipPrice = 643;
constexpr int kTextEnergy = 644;
constexpr int kTextCharge = 645;
constexpr int kTextSkillJobs = 646;
constexpr int kTextSkillJobBreak = 647;
constexpr int kTextSkillLevel = 648;
constexpr int kTextSkillNeeded = 649;
// First of five consecutive texts, 650 to 654, picked by adding the stat's index.
constexpr int kTextStatNames = 650;
constexpr int kTextStatGrowth = 655;
// First of five consecutive texts, 657 to 661, in the order of kShownStats in _AddPetLines, which
// is not the order of the attribute ids.
constexpr int kTextPetStats = 657;
constexpr int kTextPetStamina = 662;
constexpr int kTextPetGrowth = 663;
// First of four consecutive texts, 664 to 667, in the order of kFoodStats in _AddPetFoodLines.
constexpr int kTextFoodLeft = 664;
// First of four consecutive texts: 668 to 670 for the limits 1 to 3, and 671 for every other
// value.
constexpr int kTextFoodLimits = 668;
constexpr int kTextFoodEnergy = 672;
constexpr int kTextHoles = 673;
constexpr int kTextPrice = 674;
constexpr int kTextJob = 679;
constexpr int kTextBody = 680;
// First of a run of texts, one per body type: type 1 reads 681, type 2 reads 682 and so on up to
// kCharTypeCount.
constexpr int kTextBodyTypes = 681;

// Attribute ids the tooltip reads by name.
constexpr int kAttrMinAttack = 34;
constexpr int kAttrMaxAttack = 35;
constexpr int kAttrDefence = 36;
constexpr int kAttrDodge = 39;
constexpr int kAttrHitRate = 40;
constexpr int kAttrResist = 47;
// The five stats a pet and its food and kind 46 speak of: 26 to 30.
constexpr int kAttrFirstStat = 26;
constexpr int kStatCount = 5;
// The same id as the last of the five stats. Pet food reads it as a selector for a limit text, not
// as a stat value.
constexpr int kAttrFoodLimit = 30;
// Ids up to here hold tenths of a percent; higher ids hold plain numbers. AddAttrBonus formats by
// this border.
constexpr int kLastPercentAttr = 22;
constexpr int kLastAttr = 47;

// The item kinds with lines of their own.
constexpr int kKindSecondTitle = 2;
constexpr int kLastWeaponKind = 10;
constexpr int kKindEnergy = 29;
constexpr int kKindSkillBook = 34;
constexpr int kKindNamed = 42;
constexpr int kKindShipLicence = 43;
constexpr int kKindCharged = 45;
constexpr int kKindStatFruit = 46;
constexpr int kKindGem = 49;
constexpr int kKindLevelled = 50;
constexpr int kKindPet = 59;
constexpr int kKindPetFood = 65;
constexpr int kLastQualityKind = 27;
constexpr int kPetFoodStatBase = 5;

// Records 5000 to 5999 link another item record through parameter 1.
constexpr int kFirstLinkingID = 5000;
constexpr int kLastLinkingID = 5999;
// Kinds 18 and 19 show durability only for these records.
constexpr int kDurableRecords[] = {3908, 3108};

constexpr int kElfSkillPairs = 3;
constexpr float kFullCharge = 30.0f;

// Indexed by the quality digit, so it needs an entry for each of 0 to 9.
constexpr uint32_t kQualityColors[] = {0xffc1c1c1, 0xffffffff, 0xffffffff, 0xffa2e13e, 0xffa2e13e,
                                       0xffd68aff, 0xffd68aff, 0xffff6440, 0xffff6440, 0xffffcc12};
// The forms where an item sells back for half its price.
constexpr const char* kHalfPriceForms[] = {"frmPlayertrade", "frmItem", "frmNPCstorage"};

// Id 0 is refused, so the loops that start at 0 and run to kLastAttr add nothing for it.
bool IsAttrId(int id) { return id >= 1 && id <= kLastAttr; }

bool IsLinkingRecord(int id) { return id >= kFirstLinkingID && id <= kLastLinkingID; }

// The arguments must fit the placeholders of the message text in number, order and type; the text
// is looked up at run time, so the compiler cannot check them.
template <typename... Args>
void AddText(int textId, uint32_t color, const Args&... args)
{
    CCommandObj::AddHintLine(FormatMessageText(Text(textId), args...).c_str(), color);
}

// The room the tooltip leaves between groups of lines.
void AddSpace() { CCommandObj::AddHintSpace(6); }

// The level in parameter 1 of a linked item, a signed byte.
int LinkedLevel(const stItemInstance& item) { return static_cast<int8_t>(item.GetParamByte()); }

uint32_t RedUnless(bool met) { return met ? CCommandObj::kHintWhite : CItemCommand::kHintRed; }

// The required-job line over a list that ends at its first negative job.
template <typename Job>
void AddJobList(const Job* jobs, int count, const SChaAttr& attr)
{
    const int own = attr.Get(SChaAttr::kJob);
    int listed = 0;
    bool allowed = false;
    // The whole list decides the colour, but the line names only its first job: with jobs 4, 9, -1
    // and a character of job 9 the line shows job 4 in white. The element type must be signed, or
    // the negative end mark would never be seen.
    while (listed < count && jobs[listed] >= 0) {
        allowed = allowed || jobs[listed] == own;
        ++listed;
    }
    // A list that starts with a negative job has no requirement and gets no line.
    if (listed > 0)
        AddText(kTextJob, RedUnless(allowed), GetJobName(jobs[0]));
}

// The skill's (job, level) list admits the job: a first job of -1 admits
// every job, -2 ends the list.
bool SkillAdmitsJob(const CSkillRecord& skill, int job)
{
    // Tested before the loop because only a first entry of this value opens the skill to everyone.
    // A list that fills the array without an end mark is also handled: the loop runs out and the
    // job is refused.
    if (skill.chJobLevel[0][0] == CSkillRecord::kAnyJob)
        return true;
    for (const auto& pair : skill.chJobLevel) {
        if (pair[0] == CSkillRecord::kEndOfList)
            return false;
        if (pair[0] == job)
            return true;
    }
    return false;
}

// The charge of kind 45 from its energy maximum, from 0 to 30. An energy
// maximum at or below 0 counts as a full charge: a root of a negative
// number has no value to show.
double ChargeValue(int energyMax)
{
    if (energyMax <= 0)
        return kFullCharge;
    const float x = static_cast<float>(energyMax);
    // The charge falls as the maximum grows: 1 gives 1 + 29 = 30, 100 gives 0.1 + 20 = 20.1, and
    // 2500 gives 0.02. Without the floor at 0 a root above 30 would turn this term negative and
    // wipe out the small remainder.
    const float a = std::max(0.0f, kFullCharge - std::sqrt(x));
    return std::clamp(1.0f / std::sqrt(x) + a, 0.0f, kFullCharge);
}

} // namespace

const char* CItemCommand::GetAttrText(int attrId)
{
    // Many bonuses have two ids 25 apart, a percent form and a plain form, under one name: 8 and
    // 33, for example. The result is never null, so callers can format it directly.
    switch (attrId) {
    case 1: case 26: return "Strength Bonus";
    case 2: case 27: return "Agility Bonus";
    case 3: case 28: return "Accuracy Bonus";
    case 4: case 29: return "Constitution Bonus";
    case 5: case 30: return "Spirit Bonus";
    case 6: case 31: return "Luck Bonus";
    case 7: return "Attack Speed Bonus";
    case 8: case 33: return "Attack Range Bonus";
    case 9: case 34: return "Min Attack Bonus";
    case 10: case 35: return "Max Attack Bonus";
    case 11: case 36: return "Defense Bonus";
    case 12: case 37: return "Max HP Bonus";
    case 13: case 38: return "Max SP Bonus";
    case 14: case 39: return "Dodge Bonus";
    case 15: case 32: case 40: return "Hit Rate Bonus";
    case 16: case 41: return "Critical Rate Bonus";
    case 17: case 42: return "Treasure Drop Bonus";
    case 18: case 43: return "HP Recovery Rate Bonus";
    case 19: case 44: return "SP Recovery Rate Bonus";
    case 20: case 45: return "Movement Speed Bonus";
    case 21: case 46: return "Gathering Rate Bonus";
    case 47: return "Physical Resist Bonus";
    case 51: return "Max Durability";
    case 53: return "Max Energy";
    default: return "Unknown item attribute";
    }
}

void CItemCommand::AddAttrValue(const char* format, int attrId, stItemAttrInfo& info, uint32_t color)
{
    // An attribute at 0 is either absent or already shown by an earlier line; both are skipped.
    if (!IsAttrId(attrId) || info.Get(attrId) == 0)
        return;
    AddHintValue(format, info.Get(attrId), color);
    // Clearing the value keeps the later bonus loop, which lists what is left in the summary, from
    // showing it a second time.
    info.Set(attrId, 0);
}

void CItemCommand::AddAttrBonus(int attrId, stItemAttrInfo& info, uint32_t color)
{
    if (!IsAttrId(attrId) || info.Get(attrId) == 0)
        return;
    const int v = info.Get(attrId);
    const char* name = GetAttrText(attrId);
    std::string line;
    // Id 26 with 5 gives "Strength Bonus:+5". Id 1 holds tenths, so 125 gives "+12.5%" and 120
    // gives "+12%"; the decimal appears only when there is a remainder. Negative values keep their
    // sign, also in the remainder test.
    if (attrId > kLastPercentAttr)
        line = FormatMessageText("%s:%+d", name, v);
    else if (v % 10 != 0)
        line = FormatMessageText("%s:%+.1f%%", name, static_cast<double>(static_cast<float>(v) / 10.0f));
    else
        line = FormatMessageText("%s:%+d%%", name, v / 10);
    AddHintLine(line.c_str(), color);
    info.Set(attrId, 0);
}

int CItemCommand::TakeAttr(int attrId, stItemAttrInfo& info)
{
    // Unlike AddAttrValue this reports a missing value to the caller, which then decides what to
    // print. A stored -1 looks the same as a missing one.
    if (!IsAttrId(attrId) || info.Get(attrId) == 0)
        return -1;
    const int v = info.Get(attrId);
    info.Set(attrId, 0);
    return v;
}

void CItemCommand::AddJobLine(const CItemRecord& record, const SChaAttr& attr)
{
    AddJobList(record.chJob, CItemRecord::kJobCount, attr);
}

void CItemCommand::AddJobLine2(const CItemRecord& a, const CItemRecord& b, const SChaAttr& attr)
{
    // The greater first job wins whichever way round the records are passed, and a record without
    // a requirement (first job negative) loses to one that has it. The order of the arguments
    // matters only on a tie, where b's list is used.
    AddJobLine(a.chJob[0] > b.chJob[0] ? a : b, attr);
}

void CItemCommand::AddShipJobLine(const xShipInfo& ship, const SChaAttr& attr)
{
    // The 16-bit list ends at 0xffff, which reads as -1.
    AddJobList(ship.sJob, xShipInfo::kListSize, attr);
}

void CItemCommand::AddBodyLine()
{
    CCharacter* human = g_stBoatMgr.GetHuman();
    // Fetches and checks the human itself instead of relying on HintContext, since this method is
    // public and can be called outside AddHint.
    if (!m_pItem || m_pItem->IsAllCharType() || !human || !human->GetDefaultChaInfo())
        return;
    std::string line = Text(kTextBody);
    for (int type = 1; type <= CItemRecord::kCharTypeCount; ++type)
        if (m_pItem->IsCharTypeAllowed(type))
            line += Text(kTextBodyTypes + type - 1);
    // The id of the human's default character record serves as the body type, on the same
    // numbering from 1 as the loop above.
    AddHintLine(line.c_str(), RedUnless(m_pItem->IsCharTypeAllowed(human->GetDefaultChaInfo()->lID)));
}

void CItemCommand::AddBodyLine2(const CItemRecord& other)
{
    CCharacter* human = g_stBoatMgr.GetHuman();
    // One restricted record is enough to bring up the line; it is dropped only when neither
    // restricts the body type.
    if (!m_pItem || (m_pItem->IsAllCharType() && other.IsAllCharType()) || !human || !human->GetDefaultChaInfo())
        return;
    std::string line = Text(kTextBody);
    for (int type = 1; type <= CItemRecord::kCharTypeCount; ++type)
        if (m_pItem->IsCharTypeAllowed(type) && other.IsCharTypeAllowed(type))
            line += Text(kTextBodyTypes + type - 1);
    AddHintLine(line.c_str(), RedUnless(m_pItem->IsCharTypeAllowed(human->GetDefaultChaInfo()->lID)));
}

// Needs m_pItem to be set; AddHint checks that first. A record in the linking range whose instance
// names no other item counts as a plain item and reads its values from its own record.
bool CItemCommand::_IsLinked() const { return IsLinkingRecord(m_pItem->lID) && m_stData.GetRefItemID() > 0; }

void CItemCommand::AddHint(int, int)
{
    HintContext c;
    c.human = g_stBoatMgr.GetHuman();
    if (!m_pItem || !c.human)
        return;
    c.attr = &c.human->GetChaAttr();
    SetHintCenter(true);
    stItemAttrInfo& info = GetItemAttrInfo();
    // The summary is one shared object that the steps fetch again through GetItemAttrInfo. It must
    // be cleared before filling, because a linked item with a missing record fills nothing and
    // would otherwise show the values of the item hovered before.
    info.Clear();
    c.isLinked = _IsLinked();
    if (c.isLinked) {
        c.linked = GetItemRecordInfo(m_stData.GetRefItemID());
        if (c.linked)
            info.Fill(m_stData, *c.linked);
    } else {
        info.Fill(m_stData, *m_pItem);
    }
    // Order matters here: the kind's lines consume the attributes they show, and the tail then
    // lists the rest as bonuses. Ship licences, pets and pet food return false and so get no
    // quality colour, forge lines or price.
    if (_AddKindLines(c))
        _AddTail();
}

void CItemCommand::_AddTitle(const HintContext& c)
{
    std::string title = GetName();
    if (c.isLinked)
        title = FormatMessageText("Lv%d %s", LinkedLevel(m_stData), GetName());
    AddHintLine(title.c_str(), kHintWhite, kHintSpacing, kHintTitleFont);
}

void CItemCommand::_AddRecordName(uint32_t color) { AddHintLine(m_pItem->szName, color, kHintSpacing, kHintTitleFont); }

void CItemCommand::_AddLevelLine(const HintContext& c, bool ownRecordOnly)
{
    int need = m_pItem->sNeedLv;
    // The stricter of the two records counts: needs of 30 and 45 show 45, in red for a human of
    // level 40. The line appears even when the need is 0.
    if (!ownRecordOnly && c.linked)
        need = std::max<int>(need, c.linked->sNeedLv);
    AddHintValue(Text(kTextNeedLevel), need, RedUnless(c.HumanLevel() >= need));
}

void CItemCommand::_AddLinkLine(const HintContext& c)
{
    // Derived from the level byte alone, so it is shown even when the linked record is missing:
    // level 10 gives 10 * 2 + 80 = 100.
    if (c.isLinked)
        AddText(kTextLinkLevel, kHintWhite, LinkedLevel(m_stData) * 2 + 80);
}

void CItemCommand::_AddDurabilityLine()
{
    const stItemAttrInfo& info = GetItemAttrInfo();
    AddText(kTextDurability, kHintWhite, info.sDurability, info.sDurabilityMax);
}

void CItemCommand::_AddBodyAndJob(const HintContext& c, bool linkedFirst)
{
    if (!c.isLinked) {
        AddBodyLine();
        AddJobLine(*m_pItem, *c.attr);
        return;
    }
    // Without its linked record a linked item has no body or job to show.
    if (!c.linked)
        return;
    AddBodyLine2(*c.linked);
    // linkedFirst only settles ties between the first jobs: AddJobLine2 then takes the list of its
    // second argument.
    if (linkedFirst)
        AddJobLine2(*c.linked, *m_pItem, *c.attr);
    else
        AddJobLine2(*m_pItem, *c.linked, *c.attr);
}

bool CItemCommand::_AddKindLines(const HintContext& c)
{
    stItemAttrInfo& info = GetItemAttrInfo();
    const int kind = _Kind();
    // Kinds 1 to 10 share one layout and are taken out before the switch, which needs no cases for
    // them.
    if (kind >= 1 && kind <= kLastWeaponKind) {
        _AddWeaponLines(c);
        return true;
    }
    switch (kind) {
    case 11:
    case 22:
    case 27: _AddArmourLines(c, kTextResist, kAttrResist); return true;
    case 23: _AddArmourLines(c, kTextHitRate, kAttrHitRate); return true;
    case 24: _AddArmourLines(c, kTextDodge, kAttrDodge); return true;
    // The zeros mean that this kind has no value line of its own beyond defence; any other
    // attribute it carries ends up among the bonuses.
    case 20: _AddArmourLines(c, 0, 0); return true;
    case 25:
    case 26:
        _AddTitle(c);
        _AddLevelLine(c, false);
        _AddBodyAndJob(c, false);
        return true;
    case 31:
    case 32:
    case 33: _AddStackLines(); return true;
    case kKindNamed:
        _AddRecordName(kHintTitleBlue);
        SetHintCenter(false);
        AddDescription();
        return true;
    case 18:
    case 19: _AddToolLines(c); return true;
    case kKindShipLicence:
        _AddRecordName();
        _AddShipLines(c);
        AddDescription();
        return false;
    case kKindEnergy:
        _AddRecordName();
        _AddLevelLine(c, true);
        AddJobLine(*m_pItem, *c.attr);
        AddText(kTextEnergy, kHintWhite, info.sEnergy, info.sEnergyMax);
        AddDescription();
        return true;
    case kKindCharged:
        _AddRecordName();
        AddHintValue(Text(kTextLevel), info.sEnergy, kHintWhite);
        AddText(kTextCharge, kHintWhite, ChargeValue(info.sEnergyMax));
        return true;
    case kKindSkillBook:
        _AddRecordName();
        _AddSkillBookLines(c);
        return true;
    case kKindStatFruit: _AddStatFruitLines(); return true;
    case kKindGem:
    case kKindLevelled: _AddLevelledLines(); return true;
    case kKindPet: _AddPetLines(); return false;
    case kKindPetFood: _AddPetFoodLines(); return false;
    default:
        _AddRecordName();
        SetHintCenter(false);
        AddDescription();
        return true;
    }
}

void CItemCommand::_AddStackLines()
{
    const stItemAttrInfo& info = GetItemAttrInfo();
    SetHintCenter(false);
    _AddRecordName();
    if (info.sNum > 0) {
        AddSpace();
        AddText(kTextCount, kHintWhite, info.sNum);
    }
    AddDescription();
}

void CItemCommand::_AddToolLines(const HintContext& c)
{
    _AddRecordName();
    // For other records of these kinds the durability is left out. The level line further down
    // uses the item's own record even when the item is linked.
    if (std::find(std::begin(kDurableRecords), std::end(kDurableRecords), m_pItem->lID) != std::end(kDurableRecords))
        _AddDurabilityLine();
    _AddLinkLine(c);
    _AddLevelLine(c, true);
    AddDescription();
}

// Every stat is shown, also at 0, and consumed.
void CItemCommand::_AddStatFruitLines()
{
    stItemAttrInfo& info = GetItemAttrInfo();
    _AddRecordName();
    // Printed directly instead of through AddAttrValue, which would drop a stat of 0. Clearing
    // each stat afterwards keeps the tail from repeating it as a bonus.
    for (int i = 0; i < kStatCount; ++i) {
        const int id = kAttrFirstStat + i;
        AddHintLine(FormatMessageText("%s:%d", Text(kTextStatNames + i), info.Get(id)).c_str(), kHintWhite);
        info.Set(id, 0);
    }
    // Read from the raw instance, not from the summary the lines above use.
    AddText(kTextStatGrowth, kHintWhite, m_stData.sEndure[1]);
    AddDescription();
}

// Gems and kind 50 carry their level in the energy maximum.
void CItemCommand::_AddLevelledLines()
{
    const std::string title = FormatMessageText("Lv%d %s", GetItemAttrInfo().sEnergyMax, m_pItem->szName);
    AddHintLine(title.c_str(), kHintWhite, kHintSpacing, kHintTitleFont);
    // The string is declared here so that it outlives the call that fills it. Selector 1 asks for
    // the effect at level 1, not at the level named in the title.
    if (_Kind() == kKindGem) {
        std::string text;
        AddHintLine(GetStoneText(text, 1), kHintWhite);
    }
    AddDescription();
}

void CItemCommand::_AddWeaponLines(const HintContext& c)
{
    stItemAttrInfo& info = GetItemAttrInfo();
    _AddTitle(c);
    if (_Kind() == kKindSecondTitle)
        AddHintLine(Text(kTextSecondTitle), kHintWhite, kHintSpacing, kHintTitleFont);
    AddSpace();
    // Both values leave the summary here, so a weapon with 34 at 120 and 35 at 150 shows them in
    // the attack line and not again as Min and Max Attack bonuses.
    const int minAttack = TakeAttr(kAttrMinAttack, info);
    const int maxAttack = TakeAttr(kAttrMaxAttack, info);
    AddText(kTextAttack, kHintWhite, minAttack, maxAttack);
    _AddDurabilityLine();
    _AddLinkLine(c);
    AddSpace();
    _AddLevelLine(c, false);
    _AddBodyAndJob(c, false);
}

void CItemCommand::_AddArmourLines(const HintContext& c, int valueText, int valueAttr)
{
    stItemAttrInfo& info = GetItemAttrInfo();
    _AddTitle(c);
    AddSpace();
    AddAttrValue(Text(kTextDefence), kAttrDefence, info, kHintWhite);
    _AddDurabilityLine();
    // A text id of 0 marks a kind without this line, so Text is not called for it.
    if (valueText != 0)
        AddAttrValue(Text(valueText), valueAttr, info, kHintWhite);
    _AddLinkLine(c);
    AddSpace();
    _AddLevelLine(c, false);
    _AddBodyAndJob(c, _Kind() == 20);
}

void CItemCommand::_AddShipLines(const HintContext& c)
{
    // A block sent with the item wins. Without one the boat is looked up among the ship rooms of
    // g_stBoatMgr.
    if (m_pShipData)
        _AddShipBlockLines(c);
    else
        _AddShipRoomLines(c);
}

void CItemCommand::_AddShipBlockLines(const HintContext& c)
{
    const stItemShipData& d = *m_pShipData;
    AddHintLine(d.GetName().c_str(), kHintWhite);
    // An unknown ship type gives null. Only the level and job lines depend on the record, so the
    // rest of the block is still shown.
    const xShipInfo* ship = GetShipInfo(d.sShipType);
    if (ship && ship->sLvLimit > 0)
        AddText(kTextNeedLevel, RedUnless(c.HumanLevel() >= ship->sLvLimit), ship->sLvLimit);
    AddText(kTextLevel, kHintWhite, d.sLevel);
    AddText(kTextShipExp, kHintWhite, d.dwExp);
    AddSpace();
    AddText(kTextShipHp, kHintWhite, d.dwHp, d.dwMaxHp);
    if (ship)
        AddShipJobLine(*ship, *c.attr);
    AddText(kTextShipSp, kHintWhite, d.dwSp, d.dwMaxSp);
    AddText(kTextShipAttack, kHintWhite, d.dwMinAttack, d.dwMaxAttack);
    AddText(kTextShipDefence, kHintWhite, d.dwDefence);
    AddText(kTextShipSpeed, kHintWhite, d.dwSpeed);
    AddText(kTextShipShootSpeed, kHintWhite, d.dwShootSpeed);
    AddText(kTextShipCargo, kHintWhite, d.btCargoUsed, d.btCargoCells);
    // The halving is done on the unsigned value before the cast, so a price too large for an int
    // still fits: 3000000000 becomes 1500000000.
    AddText(kTextShipPrice, kHintWhite, GroupedAmount(static_cast<int>(d.dwPrice >> 1)));
}

void CItemCommand::_AddShipRoomLines(const HintContext& c)
{
    CShipRoom* room = g_stBoatMgr.FindShipRoom(static_cast<uint32_t>(m_stData.GetParam(1)));
    CCharacter* boat = room ? room->GetBoat() : nullptr;
    // Without a room or a boat the tooltip keeps just the record's name and the description, which
    // _AddKindLines adds around this call.
    if (!boat)
        return;
    AddHintLine(boat->GetName(), kHintWhite);
    const xShipInfo* ship = boat->GetShipRecord();
    if (ship && ship->sLvLimit > 0)
        AddText(kTextNeedLevel, RedUnless(c.HumanLevel() >= ship->sLvLimit), ship->sLvLimit);
    const SChaAttr& a = boat->GetChaAttr();
    // The attribute ids from here on feed the same texts in the same order as _AddShipBlockLines,
    // so a licence looks alike from either source. A line changed in one method has to change in
    // the other.
    AddText(kTextLevel, kHintWhite, a.Get(0));
    AddText(kTextShipExp, kHintWhite, a.Get(15));
    AddSpace();
    AddText(kTextShipHp, kHintWhite, a.Get(1), a.Get(31));
    if (ship)
        AddShipJobLine(*ship, *c.attr);
    AddText(kTextShipSp, kHintWhite, a.Get(2), a.Get(32));
    AddText(kTextShipAttack, kHintWhite, a.Get(58), a.Get(59));
    AddText(kTextShipDefence, kHintWhite, a.Get(60));
    AddText(kTextShipSpeed, kHintWhite, a.Get(69));
    AddText(kTextShipShootSpeed, kHintWhite, a.Get(67));
    if (const CGoodsGrid* grid = room->GetGoodsGrid())
        AddText(kTextShipCargo, kHintWhite, grid->GetUsedNum(), grid->GetMaxNum());
    AddText(kTextShipPrice, kHintWhite, GroupedAmount(a.Get(49) / 2));
}

void CItemCommand::_AddSkillBookLines(const HintContext& c)
{
    // The book is tied to its skill by name alone: the item record must carry the name of the
    // skill record, or only the description appears.
    const CSkillRecord* skill = GetSkillRecordInfoByName(m_pItem->szName);
    if (!skill) {
        AddDescription();
        return;
    }
    if (skill->chJobLevel[0][0] >= 0) {
        std::string line = Text(kTextSkillJobs);
        for (int i = 0; i < CSkillRecord::kJobLevels && skill->chJobLevel[i][0] >= 0; ++i) {
            // Puts the break text before the third, fifth and later odd jobs, which gives two
            // names to a row.
            if (i > 0 && i % 2 == 0)
                line += Text(kTextSkillJobBreak);
            line += GetJobName(skill->chJobLevel[i][0]);
            line += " ";
        }
        AddHintLine(line.c_str(), RedUnless(SkillAdmitsJob(*skill, c.attr->Get(SChaAttr::kJob))));
    }
    // A value of -1 means the skill asks for no level.
    if (skill->sCol11 != -1)
        AddText(kTextSkillLevel, RedUnless(c.HumanLevel() >= skill->sCol11), skill->sCol11);
    for (const auto& needed : skill->sCol12) {
        if (needed[0] < 0)
            break;
        const CSkillRecord* s = GetSkillRecordInfo(needed[0]);
        // A required skill without a record is passed over and the loop goes on, while a negative
        // id ends the list.
        if (!s)
            continue;
        const CSkillRecord* learned = g_stEquipMgr.FindLearnedSkill(s->sID);
        // White needs the skill to be learned and at the required level or above; a skill not
        // learned at all is red too.
        AddText(kTextSkillNeeded, RedUnless(learned && learned->GetBagLevel() >= needed[1]), s->szName, needed[1]);
    }
}

void CItemCommand::_AddPetLines()
{
    stItemAttrInfo& info = GetItemAttrInfo();
    int level = 0;
    // A pet's level is not stored but summed from its five stats: 3, 2, 1, 0 and 4 give level 10.
    // The sum has to be taken before the stats are cleared below.
    for (int i = 0; i < kStatCount; ++i)
        level += info.Get(kAttrFirstStat + i);
    AddHintLine(FormatMessageText("Lv%d %s", level, GetName()).c_str(), kHintWhite, kHintSpacing, kHintTitleFont);
    AddSpace();
    // Strength, agility, constitution, accuracy, spirit.
    constexpr int kShownStats[kStatCount] = {26, 27, 29, 28, 30};
    for (int i = 0; i < kStatCount; ++i)
        AddHintValue(Text(kTextPetStats + i), info.Get(kShownStats[i]), kHintWhite);
    // Cleared only after both the level and the stat lines have read them, so that the bonus loop
    // below skips them.
    for (int i = 0; i < kStatCount; ++i)
        info.Set(kAttrFirstStat + i, 0);
    AddSpace();
    AddText(kTextPetStamina, kHintWhite, info.sDurability, info.sDurabilityMax);
    AddText(kTextPetGrowth, kHintWhite, info.sEnergy, info.sEnergyMax);
    AddSpace();
    AddSpace();
    // Pets end without the tail, so their remaining attributes are listed here instead.
    for (int id = 0; id <= kLastAttr; ++id)
        AddAttrBonus(id, info, kHintBonus);
    // Three pairs that together name a skill for GetElfSkillInfo. The six pointers must match the
    // six result letters in the call's format string, and the single value before them its one
    // argument letter.
    int pairs[kElfSkillPairs * 2] = {};
    // A failed call may have stored some of its results; none of them counts.
    if (g_pGameApp && g_pGameApp->GetLuaCaller()->CallFunc("GetElfSkill", "u-dddddd",
                                                           static_cast<uint32_t>(m_stData.GetParam(0)), &pairs[0],
                                                           &pairs[1], &pairs[2], &pairs[3], &pairs[4], &pairs[5])) {
        for (int i = 0; i < kElfSkillPairs; ++i)
            if (const CElfSkillInfo* skill = GetElfSkillInfo(pairs[2 * i], pairs[2 * i + 1]))
                AddHintLine(skill->szDataName, kHintWhite);
    }
    AddDescription();
}

void CItemCommand::_AddPetFoodLines()
{
    const stItemAttrInfo& info = GetItemAttrInfo();
    SetHintCenter(true);
    _AddRecordName();
    AddSpace();
    // Agility, strength, accuracy, constitution.
    constexpr int kFoodStats[] = {27, 26, 28, 29};
    // Shows what is left of 5: an attribute of 2 reads 3. The array order must follow the four
    // texts from kTextFoodLeft.
    for (int i = 0; i < static_cast<int>(std::size(kFoodStats)); ++i)
        AddText(kTextFoodLeft + i, kHintWhite, kPetFoodStatBase - info.Get(kFoodStats[i]));
    AddSpace();
    const int limit = info.Get(kAttrFoodLimit);
    AddHintLine(Text(kTextFoodLimits + (limit >= 1 && limit <= 3 ? limit - 1 : 3)), kHintRed);
    AddSpace();
    AddText(kTextFoodEnergy, kHintWhite, info.sEnergy);
}

void CItemCommand::_AddTail()
{
    stItemAttrInfo& info = GetItemAttrInfo();
    AddSpace();
    for (int id = 0; id <= kLastAttr; ++id)
        AddAttrBonus(id, info, kHintBonus);
    _ApplyQualityAndPrefix();
    _AddForgeLines();
    _AddPriceLines();
}

void CItemCommand::_ApplyQualityAndPrefix()
{
    CHintBox& box = GetHintBox();
    const int kind = _Kind();
    if (box.IsEmpty() || kind > kLastQualityKind || kind == 18 || kind == 19 || kind == 21)
        return;
    // The energy maximum carries the quality and the prefix as its digits
    // ...QPP of the value in tenths.
    const std::string digits = FormatMessageText("%09d", GetItemAttrInfo().sEnergyMax / 10);
    // An energy maximum of 4120 becomes 412 and then "000000412": index 6 is the quality 4 and the
    // last two digits are prefix 12. The padding to nine places keeps the quality at a fixed index
    // for small values.
    const int quality = digits[6] - '0';
    const int prefixId = Str2Int(digits.substr(digits.size() - 2));
    const CItemPreInfo* prefix = GetItemPreInfo(prefixId);
    // A prefix record whose name is "0" stands for no prefix, just like a missing record; the
    // title then changes only its colour.
    if (prefix && std::strcmp(prefix->szDataName, "0") != 0) {
        // The title of a linked item already begins with its level, so it is built anew to put the
        // prefix between level and name. Other titles simply get the prefix in front.
        if (IsLinkingRecord(m_pItem->lID))
            box.SetLineText(0, FormatMessageText("Lv%d %s %s", LinkedLevel(m_stData), prefix->szDataName,
                                                 GetName()));
        else
            box.SetLineText(0, std::string(prefix->szDataName) + " " + box.GetLine(0).text);
    }
    box.SetLineColor(0, quality >= 0 && quality <= 9 ? kQualityColors[quality] : kHintWhite);
}

void CItemCommand::_AddForgeLines()
{
    CHintBox& box = GetHintBox();
    const stItemForgeInfo& forge = GetItemForgeInfo(this);
    if (box.IsEmpty() || !forge.bValid)
        return;
    if (forge.nHoleNum > 0)
        AddText(kTextHoles, kHintBonus, forge.nHoleNum);
    // Empty entries are skipped here. The effect texts follow as a block of their own after all
    // the stone names.
    for (int i = 0; i < forge.nStoneNum; ++i)
        if (const CStoneInfo* stone = forge.pStoneInfo[i])
            AddHintLine(FormatMessageText("Lv%d %s", forge.nStoneLevel[i], stone->szDataName).c_str(), kHintBonus);
    if (forge.nStoneNum > 0) {
        AddSpace();
        for (int i = 0; i < forge.nStoneNum; ++i)
            AddHintLine(forge.szStoneHint[i], kHintBonus);
    }
    // Appends to whatever the title has become by now, so prefix and level prefix are kept: a
    // title "Lv5 X" with forge level 3 turns into "Lv5 X +3".
    if (forge.nLevel > 0)
        box.SetLineText(0, FormatMessageText("%s +%d", box.GetLine(0).text, forge.nLevel));
}

void CItemCommand::_AddPriceLines()
{
    const int price = GetPrice();
    if (price == 0)
        return;
    AddSpace();
    bool half = false;
    // An item without a holder, or whose holder has no form, shows the full price.
    if (CCompent* holder = GetParent())
        if (CForm* form = holder->GetForm())
            for (const char* name : kHalfPriceForms)
                half = half || form->GetName() == name;
    // Integer division drops the odd unit, so 15 shows as 7. The words below are made from the
    // same amount as the figure.
    const int shown = half ? price / 2 : price;
    AddText(kTextPrice, kHintWhite, GroupedAmount(shown));
    const std::string words = ConvertNumToText(shown);
    if (!words.empty())
        AddHintLine(words.c_str(), kHintWhite);
}

} // namespace GUI
