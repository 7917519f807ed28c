#pragma once
// GUI::CCommandObj: the model behind one draggable icon of the game's
// windows (an item in the bag, a piece of equipment, a skill, a quick-bar
// shortcut). The controls that hold command objects draw them, drag them
// and ask them to be used; the command decides whether and how it can be
// used and what its tooltip says. Item and skill commands derive from it.
//
// The holding control owns the command (sets its parent and index when it
// takes it), except a quick slot, which only refers to it and counts as one
// link. A command deleted while quick slots still refer to it empties them.
//
// One command may wait for the player to pick a target in the world: the
// ready command. It is not owned; a deleted command never stays ready.
// Every command kind fills the one shared hint box for its tooltip. Main
// thread only.
#include "gui/controls/CItemObj.h"

#include <cstdint>

namespace GUI {

class CCompent;

class CCommandObj : public CItemObj {
public:
    static constexpr uint32_t kHintWhite = 0xffffffff;
    static constexpr int kHintSpacing = 5;
    static constexpr int kHintTitleFont = 1;
    // The F-key label under the tooltip of a quick slot's command.
    static constexpr int kTextFastKey = 492;
    static constexpr int kFastKeyMaxLength = 15;
    static constexpr int kFastKeysPerPage = 12;

    CCommandObj() = default;
    CCommandObj(const CCommandObj& rhs) = default;
    // Empties the quick slots that still refer to it and stops being the
    // ready command.
    ~CCommandObj() override;

    // Another command's user value, link count, parent, flag and index.
    bool CopyFrom(const CItemObj* pSrc) override;
    CCommandObj* Clone() override { return new CCommandObj(*this); }
    // Fills the shared hint box (AddHint, then the F-key label when shown
    // from a quick slot that links it) and lays it out at the mouse.
    void ReadyForHint(int x, int y, CCompent* pCompent) override;
    void RenderHint(int x, int y) override;
    bool HasHint() override { return true; }

    // A left press on the icon; true when the command handled it.
    virtual bool MouseDown() { return false; }
    // The command drawn as a shop cell of that size.
    virtual void SaleRender(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    // The charge bar over the icon.
    virtual void RenderEnergy(int /*x*/, int /*y*/) {}
    virtual bool UseCommand();
    // The attack that the command started is performed.
    virtual bool Exec() { return false; }
    virtual int GetTotalNum() { return 1; }
    virtual void SetTotalNum(int /*num*/) {}
    // Whether a quick slot may link it.
    virtual bool IsDragFast() { return true; }
    virtual bool IsAllowEquip() { return false; }
    virtual bool IsReserved() { return false; }
    virtual void SetIsEnabled(bool /*v*/) {}
    virtual bool GetIsEnabled() { return true; }
    virtual void SetIsValid(bool /*v*/) {}
    virtual bool GetIsValid() { return false; }
    // A stacking command: moving it asks for an amount.
    virtual bool IsPile() { return false; }
    virtual int GetPrice() { return 0; }
    virtual const char* GetName() { return "unknown"; }
    virtual bool IsAllowUse() { return true; }
    // Runs without a target.
    virtual bool IsAtOnce() { return true; }
    // Waits for a target in the world.
    virtual bool ReadyUse() { return false; }
    // Tells the player why the command cannot be used.
    virtual void Error() {}
    // Fills the tooltip's lines.
    virtual void AddHint(int /*x*/, int /*y*/) {}

    // The use gesture of a holding control. Without a scene or a main
    // character: false and nothing changes. Otherwise the ready command is
    // cleared; an allowed command runs at once (through the holder's veto)
    // or becomes the ready command; any other ends in Error and false.
    bool StartCommand();

    void AddLinkCount(bool up) { m_nLinkCount += up ? 1 : -1; }
    bool IsFastLinked() const { return m_nLinkCount > 0; }
    int GetLinkCount() const { return m_nLinkCount; }
    void SetParent(CCompent* pParent) { m_pParent = pParent; }
    CCompent* GetParent() const { return m_pParent; }
    void SetIndex(int index) { m_nIndex = index; }
    int GetIndex() const { return m_nIndex; }
    void SetUserValue(int value) { m_nUserValue = value; }
    int GetUserValue() const { return m_nUserValue; }
    void SetFlag(bool v) { m_bFlag = v; }
    bool GetFlag() const { return m_bFlag; }

    static CCommandObj* GetReadyCommand();
    static void ClearReadyCommand();

    // Tooltip lines on the shared hint box; an empty text adds nothing.
    static void AddHintLine(const char* text, uint32_t color, int spacing = kHintSpacing, int font = 0);
    // More room under the last line.
    static void AddHintSpace(int pixels);
    static void SetHintCenter(bool v);
    // A line of the value formatted with the format; nothing for 0.
    static void AddHintValue(const char* format, int value, uint32_t color);

protected:
    // The holder's use veto, then UseCommand.
    bool _ExecWithVeto();

private:
    int m_nUserValue = 0;
    int m_nLinkCount = 0;
    CCompent* m_pParent = nullptr;
    bool m_bFlag = false;
    int m_nIndex = -1;
};

} // namespace GUI
