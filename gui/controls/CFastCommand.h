#pragma once
// GUI::CFastCommand: the quick slot, a shortcut to a command that lives
// elsewhere (an item in the bag grid, a skill in the skill list). It counts
// as one link of the command, uses it on a click and forgets it on a right
// press. A command dropped on it is linked only when evtBeforeAccept says
// so; dragging its command onto another quick slot exchanges the two when
// both accept, and onto no window offers null to its own callback.
//
// Every quick slot in existence is in one process-wide list, so that a
// command that goes away can empty the slots that refer to it. Main thread
// only.
#include "gui/controls/ControlEvents.h"
#include "gui/core/CCompent.h"

namespace GUI {

class CCommandObj;

class CFastCommand : public CCommandCompent {
public:
    explicit CFastCommand(CForm& frmOwn);
    // Refers to the same command (one more link) and joins the list.
    CFastCommand(const CFastCommand& rhs);
    // Leaves the list; the command loses this link.
    ~CFastCommand() override;

    // The control part, the callback and the command reference.
    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CFastCommand(*this); }
    void Render() override;
    // A click uses the command; a right press empties the slot.
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    void DragRender() override;
    void RenderHint(int x, int y) override;
    CGuiData* GetHintCompent(int x, int y) override;
    // Refused (dropRefused) for a command no quick slot may link; else
    // dropLinked, linking it (null empties the slot) only when accepted.
    int OnDrop(CCommandObj* pCommand, int x, int y) override;

    // Links without asking the callback; null empties the slot.
    void SetCommand(CCommandObj* pCommand);
    CCommandObj* GetCommand() const { return m_pCommand; }

    // Every slot that holds the command becomes empty (ending its drag);
    // the count is left alone, as the command is going.
    static void DelCommand(CCommandObj* pCommand);
    // The first slot that holds the command, else null.
    static CFastCommand* FindFastCommand(CCommandObj* pCommand);

    GuiSlotCommandEvent evtBeforeAccept = nullptr;

private:
    // The held command loses a link when another replaces it; the new one
    // gains one, even when it was already held.
    void _Hold(CCommandObj* pCommand);
    static void _OnDragEnd(CGuiData* pSender, int x, int y, uint32_t dwKey);

    CCommandObj* m_pCommand = nullptr;
};

} // namespace GUI
