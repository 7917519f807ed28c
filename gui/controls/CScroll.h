#pragma once
// GUI::CScroll: the scroll bar that lists, memos, trees and grids embed. Two
// step buttons (up or left, down or right) at the ends, a thumb dragged along
// the track between them, the wheel, the paging keys and presses on the
// track move its position; evtChange tells the owner, which follows the
// position. A step button held still repeats its step: first about 830 ms
// after the press, then at most every 31 ms (on the form's control tick),
// until the next mouse event reaches the bar.
//
// The buttons and the thumb are controls of the same form with the bar as
// their parent (so they stay out of the form's lists); the registry owns
// them, the bar routes the mouse to them and draws them. With the hide flag
// the bar shows itself only while its range is not empty. Init must run once
// the sizes of the bar and its parts are known. Main thread only.
#include "gui/controls/CScrollRange.h"
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

namespace GUI {

class CDragTitle;
class CTextButton;

class CScroll : public CCompent {
public:
    enum eStyle { styleHorizontal = 0, styleVertical = 1 };
    static constexpr uint32_t kFirstRepeatMs = 800;
    static constexpr int32_t kRepeatMs = 30;

    explicit CScroll(CForm& frmOwn);
    // The copy gets its own buttons and thumb, copies of the source's.
    CScroll(const CScroll& rhs);
    ~CScroll() override;

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CScroll(*this); }
    // Places the forward button at the far end and measures the track.
    void Init() override;
    void Render() override;
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    // A negative delta (the wheel turned down) pages towards max.
    bool MouseScroll(int nScroll) override;
    void SetAlpha(uint8_t alpha) override;
    CGuiPic* GetImage() override { return &m_Image; }
    // "min/position/max", after the hint text when there is one.
    void RenderHint(int x, int y) override;
    // Position 0 without telling the owner.
    void Reset() override;
    // The held step button's repeat.
    void FrameMove(uint32_t dwTime) override;
    bool IsFrameMove() override { return true; }
    CGuiData* GetHintCompent(int x, int y) override;
    // Page Up/Down, End, Home, Up and Down.
    bool OnKeyDown(int key) override;
    bool IsHandleKey() override { return true; }

    // Does not move the thumb: the owner's Refresh or the user does.
    bool SetRange(float min, float max);
    CScrollRange& GetRange() { return m_Range; }
    void SetPageSize(float size) { m_fPageSize = size; }
    float GetPageSize() const { return m_fPageSize; }
    void SetStyle(int style);
    int GetStyle() const { return m_nStyle; }
    void SetIsAutoHide(bool v) { m_bAutoHide = v; }
    bool GetIsAutoHide() const { return m_bAutoHide; }
    CDragTitle* GetThumb() { return m_pThumb; }
    CTextButton* GetBackButton() { return m_pBack; }
    CTextButton* GetForwardButton() { return m_pForward; }
    int GetTrackStart() const { return m_nTrackStart; }
    int GetThumbLow() const { return m_nThumbLow; }
    int GetThumbHigh() const { return m_nThumbHigh; }

    bool StepBack();
    bool StepForward();
    // The wheel over the control that embeds this bar: passed on while the
    // mouse is in that control, which then takes the wheel.
    bool ScrollFromOwner(CGuiData& owner, int nScroll);
    // The thumb to the position's pixel of the track.
    void PlaceThumb();

    // The step button held on a bar, or null.
    static CTextButton* GetHeldButton();

    GuiEvent evtChange = nullptr;

private:
    bool _IsHorizontal() const { return m_nStyle == styleHorizontal; }
    void _Bind();
    void _CopyOwn(const CScroll& src);
    void _Changed();
    // PlaceThumb and evtChange when the position moved; returns whether it did.
    bool _Moved(bool moved);
    void _SetThumbPixel(int pixel);
    static CScroll* _Of(CGuiData* pPart);
    static void _OnBackClick(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _OnForwardClick(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _ThumbBegin(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _ThumbMove(CGuiData* pSender, int x, int y, uint32_t dwKey);

    CGuiPic m_Image;
    CTextButton* m_pBack = nullptr;
    CTextButton* m_pForward = nullptr;
    CDragTitle* m_pThumb = nullptr;
    int m_nStyle = styleVertical;
    CScrollRange m_Range;
    int m_nTrackStart = 0;
    float m_fPageSize = 2.0f;
    bool m_bAutoHide = true;
    int m_nThumbLow = 0;
    int m_nThumbHigh = 0;
};

} // namespace GUI
