#pragma once
// GUI::COneCommand: the single slot, which owns one command: an equipment
// slot, the slot of a forge or trade window. The use gesture (a double
// click) uses the command; it can draw it as a shop cell, with its charge
// bar and an overlay picture. A command dropped on it is taken only when
// evtBeforeAccept says so; its command dragged onto another control is
// offered there and leaves the slot when taken; dragged onto no window it
// is deleted when evtThrowItem says so. Main thread only.
#include "gui/controls/ControlEvents.h"
#include "gui/core/CCompent.h"

namespace GUI {

class CCommandObj;

class COneCommand : public CCommandCompent {
public:
    explicit COneCommand(CForm& frmOwn);
    // Callbacks, flags and a clone of the command; no overlay.
    COneCommand(const COneCommand& rhs);
    ~COneCommand() override;

    // The control part, callbacks and flags; a clone of the other's command
    // replaces this one's unless they are the same. The overlay stays.
    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new COneCommand(*this); }
    void Render() override;
    // A left press the command handles, or the use gesture.
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    void DragRender() override;
    void RenderHint(int x, int y) override;
    // In sale style the command never becomes the hint item.
    CGuiData* GetHintCompent(int x, int y) override;
    GuiUseCommandEvent GetUseCommandEvent() override { return evtUseCommand; }
    // dropTaken when accepted, else dropRefused (always for null).
    int OnDrop(CCommandObj* pCommand, int x, int y) override;

    // The slot owns the command after; a different one it held is deleted.
    void AddCommand(CCommandObj* pCommand);
    void DelCommand();
    CCommandObj* GetCommand() const { return m_pCommand; }
    void SetIsSaleStyle(bool v) { m_bSaleStyle = v; }
    bool GetIsSaleStyle() const { return m_bSaleStyle; }
    void SetShowEnergy(bool v) { m_bShowEnergy = v; }
    bool GetShowEnergy() const { return m_bShowEnergy; }
    // Drawn over the icon with the charge bar; not owned.
    void SetOverlay(CGuiPic* pPic) { m_pOverlay = pPic; }

    GuiSlotCommandEvent evtBeforeAccept = nullptr;
    GuiSlotCommandEvent evtThrowItem = nullptr;
    GuiUseCommandEvent evtUseCommand = nullptr;

private:
    void _CopySettings(const COneCommand& src);
    // Deletes the held command (ending its drag) and holds this one.
    void _Replace(CCommandObj* pCommand);
    static void _OnDragEnd(CGuiData* pSender, int x, int y, uint32_t dwKey);

    CCommandObj* m_pCommand = nullptr;
    bool m_bSaleStyle = false;
    bool m_bShowEnergy = false;
    CGuiPic* m_pOverlay = nullptr;
};

} // namespace GUI
