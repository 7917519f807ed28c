#pragma once
// GUI::CFlashImage: a picture that animates on its form's control tick, at
// most once per interval: mode 1 blinks (the control shows and hides), mode
// 2 steps through the picture's frames, mode 3 scrolls frame 0 across the
// control's width in five steps (20, 40, 60, 80, 100 % of the span) and
// starts over at 0. Other modes stand still.
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

namespace GUI {

class CFlashImage : public CCompent {
public:
    enum eMode { fmBlink = 1, fmFrames = 2, fmScroll = 3 };
    static constexpr int kScrollSteps = 5;

    CFlashImage(CForm& frmOwn, int nFrames = 1) : CCompent(frmOwn), m_Image(this, nFrames) {}
    CFlashImage(const CFlashImage& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CFlashImage(*this); }
    // Restarts the animation; in scroll mode measures the span.
    void Init() override;
    void Render() override;
    void Refresh() override;
    void SetAlpha(uint8_t alpha) override { m_Image.SetAlpha(alpha); }
    CGuiPic* GetImage() override { return &m_Image; }
    void FrameMove(uint32_t dwTime) override;
    bool IsFrameMove() override { return true; }

    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    void SetInterval(int ms) { m_nInterval = ms; }
    int GetInterval() const { return m_nInterval; }
    int GetScrollSpan() const { return m_nScrollSpan; }
    int GetScrollOffset() const { return m_nScrollOffset; }

private:
    CGuiPic m_Image;
    int m_nMode = fmScroll;
    int m_nInterval = 1;
    uint32_t m_dwLastTick = 0;
    // Counted, not summed as a float, so the fifth step reaches the whole span.
    int m_nScrollStep = 0;
    int m_nScrollSpan = 0;
    int m_nScrollOffset = 0;
    int m_nSourceX = 0;
};

} // namespace GUI
