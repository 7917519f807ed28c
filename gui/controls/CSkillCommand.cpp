/*
 * Turns one skill record into an icon that can be checked, used, made ready and described in a
 * tooltip. UseCommand hands the command to the attack state it starts. Exec later takes a scene
 * clock, which Render draws and lets go and which IsAllowUse reads as a cooldown still running.
 * One file-wide pointer remembers the command that last started an attack or made its skill ready.
 * The record is borrowed and may be null, so the public methods test it before reading it.
 */
#include "gui/controls/CSkillCommand.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "net/ActionParams.h"
#include "net/ActionRequests.h"
#include "scene/CAniClock.h"
#include "scene/CGameScene.h"
#include "scene/CIsSkillUse.h"
#include "tables/CSkillRecord.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/AttackStates.h"
#include "world/CCharacter.h"

#include <memory>
#include <string>

namespace GUI {
namespace {

// Not an owner: UseCommand and ReadyUse set it after they succeed. Stopping a running state leaves
// it as it was.
CSkillCommand* g_pCurCommand = nullptr;

void SysInfoText(const std::string& text)
{
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", text.c_str());
}

} // namespace

CSkillCommand::CSkillCommand(CSkillRecord* pSkill) : m_pSkill(pSkill)
{
    // A null record is logged but the object still stands, with no picture, an empty name and
    // skill ID 0, and it refuses every use.
    if (!m_pSkill) {
        LG("error", "msgCSkillCommand::CSkillCommand(CSkillRecord * pSkill) pSkill is NULL\n");
        return;
    }
    const std::string icon = std::string("texture/icon/") + m_pSkill->szIcon;
    m_Icon.LoadImage(icon.c_str(), kIconSize, kIconSize);
}

// The base is built afresh, so nothing it held in rhs comes over. Both commands then point at the
// same record.
CSkillCommand::CSkillCommand(const CSkillCommand& rhs) : CCommandObj(), m_pSkill(rhs.m_pSkill)
{
    m_Icon.Copy(rhs.m_Icon);
}

CSkillCommand::~CSkillCommand()
{
    // Only the current command clears the pointer; destroying another one must not lose it.
    if (g_pCurCommand == this)
        g_pCurCommand = nullptr;
}

bool CSkillCommand::CopyFrom(const CItemObj* pSrc)
{
    // The cast also gives null for a null source, and then nothing has been changed yet.
    const auto* src = dynamic_cast<const CSkillCommand*>(pSrc);
    if (!src)
        return false;
    m_Icon.Copy(src->m_Icon);
    m_pSkill = src->m_pSkill;
    // The running clock timed the skill shown before, and keeping it would block the new skill in
    // IsAllowUse.
    m_pAniClock = nullptr;
    m_dwEndTick = 0;
    return true;
}

bool CSkillCommand::_IsStateOn() const { return m_pSkill && m_pSkill->chRunFlag != 0; }

int CSkillCommand::_Usage() const { return m_pSkill ? m_pSkill->chCol9 : 0; }

int CSkillCommand::GetSkillID() const { return m_pSkill ? m_pSkill->sID : 0; }

int CSkillCommand::GetCoolDown() const { return m_pSkill ? m_pSkill->GetBagCoolDown() : 0; }

const char* CSkillCommand::GetName() { return m_pSkill ? m_pSkill->szName : ""; }

void CSkillCommand::Render(int x, int y)
{
    const bool usable = m_pSkill && m_pSkill->IsBagUsable();
    m_Icon.RenderColor(x, y, usable ? 0xffffffffu : kTintGrey);
    if (m_pAniClock) {
        m_pAniClock->Render(x, y);
        // The signed difference keeps working when the tick counter wraps. With an end of
        // 0xfffffff0 and a current tick of 0x10 it is 32, so the time is over, where a plain
        // comparison would say it is not.
        const bool over = static_cast<int32_t>(CGameApp::GetCurTick() - m_dwEndTick) > 0;
        // Dropping the pointer is what lets IsAllowUse pass again, so for that check the cooldown
        // ends when the icon is next drawn after its end.
        if (over || m_pAniClock->IsFree())
            m_pAniClock = nullptr;
    }
    if (_IsStateOn())
        CEquipMgr::GetSkillActiveImage()->Render(x, y);
}

bool CSkillCommand::UseCommand()
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!m_pSkill || !main || _Usage() == kPassive)
        return false;
    // Tested before the range, so a ranged skill whose state is on can be stopped here too.
    // Without a positive state number there is nothing to ask the server to stop.
    if (_IsStateOn()) {
        if (m_pSkill->lCol32 <= 0)
            return false;
        stNetStopSkillState stop{static_cast<int16_t>(m_pSkill->lCol32)};
        CS_BeginAction(main, kActionStopSkillState, &stop, nullptr);
        return true;
    }
    // A skill with a range of 1 or more needs a target and goes through ReadyUse instead; the
    // attack below is aimed at the player's own character.
    if (m_pSkill->GetRange() >= 1)
        return false;
    CActor* actor = main->GetActor();
    auto attack = std::make_unique<CAttackState>(actor);
    attack->SetSkill(m_pSkill);
    attack->SetTarget(main);
    attack->SetCommand(this);
    if (!actor->SwitchState(std::move(attack)))
        return false;
    g_pCurCommand = this;
    return true;
}

bool CSkillCommand::Exec()
{
    const int coolDown = GetCoolDown();
    if (coolDown < 1)
        return true;
    m_pAniClock = CGameScene::AddAniClock();
    if (!m_pAniClock) {
        if (g_pGameApp)
            g_pGameApp->AddTipText("CSkillCommand::Exec[%s] Failed", GetName());
        return false;
    }
    // With a cooldown of 5000 at tick 100000 the end tick is 105030, while the clock itself is
    // started with 5000.
    m_dwEndTick = CGameApp::GetCurTick() + static_cast<uint32_t>(coolDown) + kClockExtraMs;
    m_pAniClock->Start(coolDown);
    if (g_pGameApp)
        g_pGameApp->AddTipText("CSkillCommand::Exec[%s]", GetName());
    return true;
}

bool CSkillCommand::IsAllowUse()
{
    if (!m_pSkill)
        return false;
    // Using a skill whose state is on means stopping it, so permission, skill check and cooldown
    // do not apply.
    if (_IsStateOn())
        return true;
    // The checks look at the boat manager's human, while UseCommand acts on the scene's main
    // character.
    CCharacter* human = g_stBoatMgr.GetHuman();
    if (!human)
        return false;
    if (human->GetPermission().IsClear(CCharacter::kPermitUseSkill)) {
        SysInfoText(Text(kTextCannotUseSkill));
        return false;
    }
    if (!g_SkillUse.CheckSkill(m_pSkill, human)) {
        SysInfoText(g_SkillUse.GetError());
        return false;
    }
    if (GetCoolDown() < 1 || !m_pAniClock)
        return true;
    SysInfoText(FormatMessageText(Text(kTextCoolingDown), m_pSkill->szName));
    return false;
}

bool CSkillCommand::IsAtOnce()
{
    // A skill with range 5, its state off and chCol17 at 0 gives false and has to be made ready
    // first.
    return m_pSkill && (_IsStateOn() || m_pSkill->GetRange() < 1 || m_pSkill->chCol17 == 1);
}

bool CSkillCommand::ReadyUse()
{
    if (!m_pSkill || !CCharacter::ChangeReadySkill(m_pSkill->sID))
        return false;
    g_pCurCommand = this;
    return true;
}

void CSkillCommand::Error()
{
    if (g_pGameApp)
        g_pGameApp->AddTipText("%s", FormatMessageText(Text(kTextCannotCast), GetName()).c_str());
}

const char* CSkillCommand::GetListText()
{
    // Shared by all commands, so a caller must draw or copy one text before asking any command for
    // the next.
    static std::string s_text;
    if (!m_pSkill)
        return "";
    if (_Usage() == 1)
        s_text = FormatMessageText("%s\nLV:%d, SP:%d", m_pSkill->szName, m_pSkill->GetBagLevel(),
                                   static_cast<int>(m_pSkill->GetBagSp()));
    else
        s_text = FormatMessageText("%s\nLV:%d", m_pSkill->szName, m_pSkill->GetBagLevel());
    return s_text.c_str();
}

// Reads the record without a test and relies on AddHint having made it.
void CSkillCommand::_AddKindLine()
{
    const CCharacter* main = CGameScene::GetMainCha();
    if (!main)
        return;
    const bool onBoat = main->IsBoat();
    // Land skills turn red on a boat, sea skills red on land.
    const uint32_t landColour = onBoat ? kHintRed : kHintWhite;
    const uint32_t seaColour = onBoat ? kHintWhite : kHintRed;
    int text = 0;
    uint32_t colour = kHintWhite;
    switch (m_pSkill->chKind) {
    case 0:
        text = kTextLandSkill;
        colour = landColour;
        break;
    case 1:
        // Kind 1 covers three cases: usage 1 with chCol8 at 1 counts as land, other usage 1 as
        // sea, and any other usage stays white on both.
        if (_Usage() == 1 && m_pSkill->chCol8 == 1) {
            text = kTextActiveLandSkill;
            colour = landColour;
        } else if (_Usage() == 1) {
            text = kTextActiveSeaSkill;
            colour = seaColour;
        } else {
            text = kTextOtherSkill;
        }
        break;
    case 2:
        text = kTextSeaSkill;
        colour = seaColour;
        break;
    case 3:
        text = kTextShipSkill;
        colour = seaColour;
        break;
    default:
        return;
    }
    AddHintLine(Text(text), colour);
}

void CSkillCommand::AddHint(int, int)
{
    if (!m_pSkill)
        return;
    AddHintLine(m_pSkill->szName, kHintWhite, kHintSpacing, kHintTitleFont);
    _AddKindLine();
    // Label numbers run on from 757, so the second description uses 758, and kTextStateOn at 760
    // leaves room for three labels.
    for (int i = 0; i < CSkillRecord::kDescriptions; ++i) {
        AddHintLine(Text(kTextDescriptionLabel + i), kHintWhite);
        std::string wrapped;
        WrapText(wrapped, kDescriptionWidth, m_pSkill->szDescription[i]);
        AddHintLine(wrapped.c_str(), kHintWhite);
    }
    if (_IsStateOn())
        AddHintLine(Text(kTextStateOn), kHintWhite);
}

CSkillCommand* CSkillCommand::GetCurCommand() { return g_pCurCommand; }

void CSkillCommand::ClearCurCommand() { g_pCurCommand = nullptr; }

} // namespace GUI
