#pragma once
// GUI::CSkillCommand: the icon of one skill in the skill window's lists and
// on the quick bar. Using it casts the skill at once on the player's own
// character, makes it the ready skill that the next click on a target
// casts, or, for a skill whose state is on, asks the server to act on that
// state. When the attack it started is performed the command takes one of
// the scene's clocks and draws the cooldown over its icon until it ends.
//
// The list texts live in one buffer the next call reuses. Main thread only.
#include "gui/controls/CCommandObj.h"
#include "gui/draw/CGuiPic.h"

#include <cstdint>

class CAniClock;
struct CSkillRecord;

namespace GUI {

class CSkillCommand : public CCommandObj {
public:
    static constexpr int kIconSize = 32;
    static constexpr uint32_t kTintGrey = 0xff757575;
    static constexpr uint32_t kHintRed = 0xffff0000;
    // The cooldown clock stays a little past the cooldown itself.
    static constexpr uint32_t kClockExtraMs = 30;
    static constexpr int kDescriptionWidth = 24;
    // The usage byte of a skill that is never cast.
    static constexpr int kPassive = 2;
    static constexpr int kTextCannotUseSkill = 748;
    static constexpr int kTextCoolingDown = 749;
    static constexpr int kTextCannotCast = 750;
    // The tooltip's kind lines and description labels.
    static constexpr int kTextLandSkill = 751;
    static constexpr int kTextActiveLandSkill = 752;
    static constexpr int kTextActiveSeaSkill = 753;
    static constexpr int kTextOtherSkill = 754;
    static constexpr int kTextSeaSkill = 755;
    static constexpr int kTextShipSkill = 756;
    static constexpr int kTextDescriptionLabel = 757;
    static constexpr int kTextStateOn = 760;

    explicit CSkillCommand(CSkillRecord* pSkill);
    // The icon and the record; no clock.
    CSkillCommand(const CSkillCommand& rhs);
    ~CSkillCommand() override;

    // Only from another skill command: its icon and record; the clock goes.
    bool CopyFrom(const CItemObj* pSrc) override;
    CSkillCommand* Clone() override { return new CSkillCommand(*this); }
    void Render(int x, int y) override;
    bool UseCommand() override;
    // The attack was performed: the cooldown starts.
    bool Exec() override;
    const char* GetName() override;
    bool IsAllowUse() override;
    bool IsAtOnce() override;
    bool ReadyUse() override;
    void Error() override;
    void AddHint(int x, int y) override;

    CSkillRecord* GetSkillRecord() const { return m_pSkill; }
    int GetSkillID() const;
    // The skill bag's cooldown in milliseconds.
    int GetCoolDown() const;
    // The name with the level, and with the SP cost for skills that show it.
    const char* GetListText();
    CAniClock* GetAniClock() const { return m_pAniClock; }
    uint32_t GetEndTick() const { return m_dwEndTick; }

    // The skill command whose use started the action being requested:
    // its attack, or the ready skill it made. Cleared with the ready skill.
    static CSkillCommand* GetCurCommand();
    static void ClearCurCommand();

private:
    bool _IsStateOn() const;
    int _Usage() const;
    // The tooltip's line for the skill's kind, coloured for land or sea.
    void _AddKindLine();

    CGuiPic m_Icon{nullptr, 1};
    CAniClock* m_pAniClock = nullptr;
    CSkillRecord* m_pSkill = nullptr;
    uint32_t m_dwEndTick = 0;
};

} // namespace GUI
