#pragma once
// GUI::CImage: a picture on a form, clickable. So far only what the pages'
// tab and background pictures use: the picture of N frames, drawn at the
// control's corner and stretched with it, and the press callback.
#include "gui/controls/ControlEvents.h"
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

namespace GUI {

class CImage : public CCompent {
public:
    CImage(CForm& frmOwn, int nFrames) : CCompent(frmOwn), m_Image(this, nFrames) {}
    CImage(const CImage& rhs) : CCompent(rhs), evtMouseDown(rhs.evtMouseDown), m_Image(this, rhs.m_Image.GetMax())
    {
        m_Image.Copy(rhs.m_Image);
    }
    CGuiData* Clone() override { return new CImage(*this); }
    void Render() override { m_Image.Render(GetX(), GetY()); }
    void Refresh() override
    {
        CCompent::Refresh();
        m_Image.Refresh();
    }
    bool MouseRun(int x, int y, uint32_t dwKey) override
    {
        if (!IsShowAndEnabled())
            return false;
        if (!InRectDrag(x, y, dwKey))
            return m_bMouseIn;
        if (!(dwKey & 0x01))
            return true;
        TryActive();
        if (evtMouseDown)
            evtMouseDown(this, x, y, dwKey);
        return true;
    }
    void SetAlpha(uint8_t alpha) override { m_Image.SetAlpha(alpha); }
    CGuiPic* GetImage() override { return &m_Image; }

    GuiMouseEvent evtMouseDown = nullptr;

private:
    CGuiPic m_Image;
};

} // namespace GUI
