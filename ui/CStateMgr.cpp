/*
 * Shows the human's attributes in the state window and sends requests to spend free points. Init
 * binds the controls of frmState, and Refresh rewrites them when the window is shown and then on a
 * timer while it stays open. A click on an attribute button only sends a request: the local
 * attributes are not changed here, so the window shows a new value at the first refresh after they
 * change elsewhere. End drops every control pointer, after which FrameMove and Refresh do nothing.
 */
#include "ui/CStateMgr.h"

#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "net/CProCirculate.h"
#include "net/NetIF.h"
#include "net/stAttrChange.h"
#include "tables/GameRules.h"
#include "ui/CStartMgr.h"
#include "ui/CBoatMgr.h"
#include "ui/CFrameTimer.h"
#include "ui/social/GuildData.h"
#include "world/CCharacter.h"
#include "world/SChaAttr.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace GUI {

namespace {

constexpr const char* kFormName = "frmState";
constexpr int kTextNoControl = 45;
constexpr int kFreePoints = 6;
constexpr int kFreeSkillPoints = 7;
constexpr uint32_t kRefreshMs = 100;
// labAspeedShow shows this divided by the attack interval.
constexpr int kAttackSpeedScale = 100000;

// Ties a control's name to an attribute number; used for the buttons and for the value labels.
struct ButtonAttr {
    const char* name;
    int attr;
};
// The order is that of m_pButtons: _AttrOfButton turns a button's index there into the attribute
// at the same index here.
constexpr ButtonAttr kButtonAttrs[CStateMgr::kButtons] = {
    {"btnStr", 25}, {"btnAgi", 27}, {"btnCon", 28}, {"btnSta", 29}, {"btnDex", 26}};

// The value labels: the attribute each shows, or kAttackSpeed for the speed
// made of the attack interval.
constexpr int kAttackSpeed = -1;
// The sailing experience, an amount grouped like the others.
constexpr int kSailExpAttr = 19;
// The order is that of m_pValues, since Init and Refresh walk both with one index.
constexpr ButtonAttr kValueAttrs[CStateMgr::kShownValues] = {
    {"labStrshow", 25},      {"labDexshow", 26},     {"labAgishow", 27},           {"labConshow", 28},
    {"labStashow", 29},      {"labSailLevel", 11},   {"labSailEXP", kSailExpAttr}, {"labMinAtackShow", 33},
    {"labMaxAtackShow", 34}, {"labFleeShow", 37},    {"labAspeedShow", kAttackSpeed},
    {"labHitShow", 36},      {"labDefenceShow", 35}, {"labPhysDefineShow", 46}};

std::string Number(int32_t value) { return std::to_string(value); }

// "%4.2f%%" of the experience gained in the level over the level's span;
// "0.00%" for an empty span.
std::string ExpPercent(const SChaAttr& attr)
{
    // The sums are done in 64 bits, so the difference of two 32-bit amounts cannot overflow.
    const int64_t start = attr.Get(SChaAttr::kLevelStartExp);
    const int64_t span = int64_t{attr.Get(SChaAttr::kNextLevelExp)} - start;
    if (span == 0)
        return "0.00%";
    // Experience below the level's start counts as 0. With start 1000, next level 3000 and
    // experience 1500, 500 of 2000 gives "25.00%".
    const int64_t gained = std::max<int64_t>(int64_t{attr.Get(SChaAttr::kExp)} - start, 0);
    char text[64];
    std::snprintf(text, sizeof(text), "%4.2f%%", static_cast<double>(gained) * 100.0 / static_cast<double>(span));
    return text;
}

// Turns one row of kValueAttrs into text: grouped digits for the sailing experience, a quotient
// for the attack speed, the plain number for the rest.
std::string ShownValue(const SChaAttr& attr, int id)
{
    if (id == kSailExpAttr)
        return GroupedAmount(attr.Get(static_cast<int16_t>(id)));
    if (id != kAttackSpeed)
        return Number(attr.Get(static_cast<int16_t>(id)));
    // A shorter interval gives a higher speed: 1000 shows 100, and 1500 shows 66 by integer
    // division. An interval of 0 shows "-1" instead of dividing by zero.
    const int32_t interval = attr.Get(SChaAttr::kAttackInterval);
    return interval == 0 ? "-1" : Number(kAttackSpeedScale / interval);
}

template <class T>
T* FindControl(CForm* form, const char* name)
{
    // Gives null both for a missing control and for one of another type.
    return dynamic_cast<T*>(form->Find(name));
}

void SetText(CGuiData* control, const std::string& text)
{
    // Null is accepted because the value labels are optional.
    if (control)
        control->SetCaption(text.c_str());
}

} // namespace

bool CStateMgr::Init()
{
    m_pForm = _FindForm(kFormName);
    if (!m_pForm)
        return false;
    m_pForm->evtShow = _StateShowEvent;
    const char* noControl = Text(kTextNoControl);
    const auto label = [&](const char* name, CLabelEx*& out) {
        out = FindControl<CLabelEx>(m_pForm, name);
        return out ? true : Error(noControl, kFormName, name);
    };
    if (!label("labStateName", m_pName))
        return false;
    m_pGuild = FindControl<CLabelEx>(m_pForm, "labStateGuid");
    if (!m_pGuild)
        return false;
    if (!label("labStateJob", m_pJob) || !label("labStateLevel", m_pLevel) || !label("labStatePoint", m_pPoint) ||
        !label("labSkillPoint", m_pSkillPoint) || !label("labFameShow", m_pFame))
        return false;
    for (int i = 0; i < kButtons; ++i) {
        m_pButtons[i] = FindControl<CTextButton>(m_pForm, kButtonAttrs[i].name);
        if (!m_pButtons[i])
            return Error(noControl, kFormName, kButtonAttrs[i].name);
        m_pButtons[i]->evtMouseClick = _AttrButtonEvent;
    }
    if (!label("labStateEXP", m_pExp) || !label("labStateHP", m_pHP) || !label("labStateSP", m_pSP))
        return false;
    // A missing value label does not fail Init; its slot stays null and SetText skips it.
    for (int i = 0; i < kShownValues; ++i)
        m_pValues[i] = dynamic_cast<CCompent*>(m_pForm->Find(kValueAttrs[i].name));
    // This must follow the label checks above, since the pointers are used without a test.
    for (CLabelEx* centred : {m_pName, m_pExp, m_pHP, m_pSP})
        centred->SetIsCenter(true);
    return true;
}

void CStateMgr::End()
{
    m_pForm = nullptr;
    m_pName = m_pGuild = m_pJob = m_pLevel = m_pPoint = m_pSkillPoint = m_pFame = nullptr;
    m_pExp = m_pHP = m_pSP = nullptr;
    m_pButtons.fill(nullptr);
    m_pValues.fill(nullptr);
}

void CStateMgr::FrameMove(uint32_t tick)
{
    // The timer is asked only while the window is shown, because && stops at the first false
    // condition.
    static CFrameTimer timer(kRefreshMs);
    if (m_pForm && m_pForm->GetIsShow() && timer.IsTimeOut(tick))
        Refresh();
}

// The values come from the human of g_stBoatMgr and not from the scene's main character, which may
// be a boat. Nothing is written while the window is hidden.
void CStateMgr::Refresh()
{
    const CCharacter* human = g_stBoatMgr.GetHuman();
    if (!m_pForm || !m_pForm->GetIsShow() || !human)
        return;
    const SChaAttr& attr = human->GetChaAttr();
    SetText(m_pName, human->GetName());
    // A guild id of 0 means no guild and empties the label.
    SetText(m_pGuild, GetGuildID() != 0 ? GetGuildName() : std::string());
    SetText(m_pJob, GetJobName(static_cast<int16_t>(attr.Get(SChaAttr::kJob))));
    SetText(m_pLevel, Number(attr.Get(SChaAttr::kLevel)));
    SetText(m_pPoint, Number(attr.Get(kFreePoints)));
    SetText(m_pSkillPoint, Number(attr.Get(kFreeSkillPoints)));
    // The attribute buttons are visible only while at least one free point is left.
    const bool canSpend = attr.Get(kFreePoints) >= 1;
    for (CTextButton* button : m_pButtons)
        button->SetIsShow(canSpend);
    SetText(m_pExp, ExpPercent(attr));
    SetText(m_pHP, ValueOfMax(attr.Get(SChaAttr::kHP), attr.Get(SChaAttr::kMaxHP)));
    SetText(m_pSP, ValueOfMax(attr.Get(SChaAttr::kSP), attr.Get(SChaAttr::kMaxSP)));
    for (int i = 0; i < kShownValues; ++i)
        SetText(m_pValues[i], ShownValue(attr, kValueAttrs[i].attr));
}

// Fills the window on its show event instead of leaving old values until the timer runs out.
void CStateMgr::_StateShowEvent(CForm*) { g_stStateMgr.Refresh(); }

// Gives -1 for null or for a control that is not one of the attribute buttons, which the click
// handler takes as a reason to send nothing.
int CStateMgr::_AttrOfButton(const CGuiData* pSender) const
{
    for (int i = 0; i < kButtons; ++i)
        if (pSender && pSender == m_pButtons[i])
            return kButtonAttrs[i].attr;
    return -1;
}

// Each click asks for one point: btnStr, for example, sends attribute 25 with 1. The free points
// are tested again here, as the buttons' visibility is only as fresh as the last refresh.
void CStateMgr::_AttrButtonEvent(CGuiData* pSender, int, int, uint32_t)
{
    const CCharacter* human = g_stBoatMgr.GetHuman();
    const int attr = g_stStateMgr._AttrOfButton(pSender);
    if (!human || human->GetChaAttr().Get(kFreePoints) <= 0 || attr < 0 || !g_pNetIF)
        return;
    stAttrChange change;
    change.Set(attr, 1);
    if (CProCirculate* sender = g_pNetIF->GetCurSender())
        sender->SynAttr(change);
}

} // namespace GUI
