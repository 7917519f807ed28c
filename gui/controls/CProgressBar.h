#pragma once
// GUI::CProgressBar: a bar that fills with its value (hit points, casting,
// loading), left to right or, vertically, upwards from the bottom. Its
// picture has two frames: 0 the background, 1 the bar, whose visible part
// is cut to the value's share of its full length. Start fills the bar over
// a given time and reports the end once through evtTimeArrive. With the
// strip mode a horizontal bar draws an animated strip whose width steps with
// the value. The hint shows the value as a percentage or as "value/range".
// Main thread only.
#include "gui/controls/CScrollRange.h"
#include "gui/controls/ControlEvents.h"
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

namespace GUI {

class CProgressBar : public CCompent {
public:
    enum eStyle { styleHorizontal = 0, styleVertical = 1 };
    // The animated strip: rows of 123 x 15 texels, one row per 4 frames.
    static constexpr int kStripWidth = 123;
    static constexpr int kStripHeight = 15;
    static constexpr int kStripCounterMax = 80;

    explicit CProgressBar(CForm& frmOwn, int style = styleHorizontal);
    CProgressBar(const CProgressBar& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CProgressBar(*this); }
    // The bar frame's full length becomes the range's size.
    void Init() override;
    void Render() override;
    void Refresh() override;
    // Only with the mouse-active flag; a left press calls evtMouseDown.
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    void SetAlpha(uint8_t alpha) override { m_Image.SetAlpha(alpha); }
    CGuiPic* GetImage() override { return &m_Image; }
    void RenderHint(int x, int y) override;
    bool IsHandleKey() override { return true; }

    void SetRange(float min, float max);
    void SetPosition(float position);
    float GetPosition() const { return m_Range.GetPosition(); }
    CScrollRange& GetRange() { return m_Range; }
    // The bar frame cut to the position's share of the full length.
    void RefreshPos();
    // Fills the bar over ms milliseconds from now; 0 cancels a running fill
    // without evtTimeArrive.
    void Start(int ms);
    // A timed fill is in progress.
    bool IsRunning() const { return m_dwFillEnd != 0; }
    // 0 horizontal, 1 vertical; other values are ignored.
    void SetStyle(int style);
    int GetStyle() const { return m_nStyle; }
    // 1 (any non-zero) percent, 0 "value/range".
    void SetHintStyle(int style) { m_nHintStyle = style; }
    void SetIsMouseActive(bool v) { m_bMouseActive = v; }
    // 2 or more: a horizontal bar draws the animated strip.
    void SetStripMode(int mode) { m_nStripMode = mode; }
    int GetStripMode() const { return m_nStripMode; }

    GuiMouseEvent evtMouseDown = nullptr;
    GuiEvent evtTimeArrive = nullptr;

private:
    void _CopyOwn(const CProgressBar& src);
    void _AdvanceFill(uint32_t now);
    void _RenderStrip();
    stGuiFrame& _Bar() { return *m_Image.GetImage(1); }

    CScrollRange m_Range;
    int m_nStyle = styleHorizontal;
    CGuiPic m_Image;
    int m_nStripMode = 1;
    bool m_bMouseActive = false;
    int m_nHintStyle = 1;
    int m_nBarY = 0;
    uint32_t m_dwFillEnd = 0;
    uint32_t m_dwFillStart = 0;
};

} // namespace GUI
