#pragma once
// GUI::C3DCompent: the host of a 3D view inside a form. It draws nothing
// itself: its render callback gets the control's centre in draw pixels,
// where the game windows draw a character model, and its press and
// double-click callbacks let the player turn or change what it shows.
#include "gui/controls/CImage.h"

namespace GUI {

class C3DCompent;

// The host and its centre in draw pixels.
using Gui3DRenderEvent = void (*)(C3DCompent* pSender, int x, int y);

class C3DCompent : public CCompent {
public:
    explicit C3DCompent(CForm& frmOwn) : CCompent(frmOwn) {}
    C3DCompent(const C3DCompent& rhs) = default;

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new C3DCompent(*this); }
    void Render() override;
    // Also the centre.
    void Refresh() override;
    // Any press focuses the host and calls evtMouseDown; a left double
    // click calls evtMouseDBClick.
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    bool IsHandleKey() override { return true; }

    void SetRenderEvent(Gui3DRenderEvent evt) { evtRender = evt; }
    int GetCenterX() const { return m_nCenterX; }
    int GetCenterY() const { return m_nCenterY; }

    GuiMouseEvent evtMouseDown = nullptr;
    GuiMouseEvent evtMouseDBClick = nullptr;
    Gui3DRenderEvent evtRender = nullptr;

private:
    int m_nCenterX = 0;
    int m_nCenterY = 0;
};

} // namespace GUI
