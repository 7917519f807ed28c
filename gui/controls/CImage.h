#pragma once
// GUI::CImage: a picture of one or more frames on a form, and
// GUI::CFrameImage: a nine-piece frame picture sized to the control. Both
// report a left press through their click callback, and while one is
// dragged it draws half transparent at the drag's offset.
#include "gui/controls/ControlEvents.h"
#include "gui/core/CCompent.h"
#include "gui/draw/CFramePic.h"
#include "gui/draw/CGuiPic.h"

namespace GUI {

class CImage : public CCompent {
public:
    CImage(CForm& frmOwn, int nFrames = 1) : CCompent(frmOwn), m_Image(this, nFrames) {}
    CImage(const CImage& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CImage(*this); }
    void Render() override;
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    void SetAlpha(uint8_t alpha) override { m_Image.SetAlpha(alpha); }
    CGuiPic* GetImage() override { return &m_Image; }

    GuiMouseEvent evtMouseDown = nullptr;

private:
    CGuiPic m_Image;
};

class CFrameImage : public CCompent {
public:
    explicit CFrameImage(CForm& frmOwn) : CCompent(frmOwn), m_FrameImage(this) {}
    CFrameImage(const CFrameImage& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CFrameImage(*this); }
    void Render() override;
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    void SetAlpha(uint8_t alpha) override { m_FrameImage.SetAlpha(alpha); }

    CFramePic* GetFrameImage() { return &m_FrameImage; }

    GuiMouseEvent evtMouseDown = nullptr;

private:
    CFramePic m_FrameImage;
};

} // namespace GUI
