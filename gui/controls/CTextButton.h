#pragma once
// GUI::CTextButton: the push button of every window. A picture of four
// frames (0 normal, 1 mouse over, 2 pressed, 3 disabled), an optional
// caption at its left edge, its line in the middle of the face up and down,
// an optional blinking, and a modal result that the
// click hands to the form: a non-zero one closes it. The click goes to the
// button's own callback, or else to the form's evtEntrustMouseEvent with the
// modal result, so a form's manager can handle all its buttons in one place.
// A callback can also repeat while the left button is held on the button.
//
// One button in the whole process is hot: the last that showed frame 1 or 2.
// When another one turns hot, the old one lets go of its press, so a press
// never outlives the mouse leaving for another button. Main thread only.
#include "gui/controls/ControlEvents.h"
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

#include <string>

namespace GUI {

class CTextButton : public CCompent {
public:
    enum eState { stNormal = 0, stOver = 1, stPress = 2, stDisabled = 3 };
    static constexpr uint32_t kDefaultTextColor = 0xFFFF0000;
    static constexpr int kClickSound = 26;

    explicit CTextButton(CForm& frmOwn);
    CTextButton(const CTextButton& rhs);
    ~CTextButton() override;

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CTextButton(*this); }
    void Render() override;
    void Refresh() override;
    // A press shows frame 2; the release over the button clicks it. Leaving
    // shows frame 0 but keeps the press, so coming back shows frame 2 again.
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    void SetAlpha(uint8_t alpha) override { m_Image.SetAlpha(alpha); }
    // Also shows frame 0 (enabled) or 3 (disabled).
    void SetIsEnabled(bool v) override;
    CGuiPic* GetImage() override { return &m_Image; }
    void SetCaption(const char* str) override { m_strCaption = str ? str : ""; }
    void SetTextColor(uint32_t color) override { m_dwTextColor = color; }
    // The held-repeat callback, on the form's control tick.
    void FrameMove(uint32_t dwTime) override;
    bool IsFrameMove() override { return true; }
    bool IsHandleKey() override { return true; }

    // Four frames from one texture, each w x h from (x, y) onwards, left to
    // right or top to bottom, stretched to the button. False without the
    // texture.
    bool LoadImage(const char* file, int w, int h, int x, int y, bool bHorizontal);
    // Blinks with this period in ms; 0 stops.
    void SetFlashCycle(int ms) { m_nFlashCycle = ms; }
    int GetFlashCycle() const { return m_nFlashCycle; }
    // The picture's frame; states beyond its frames are ignored.
    void SetState(int state);
    // Clicks the button as the mouse would (Enter on a form clicks its Enter button).
    void DoClick();

    const std::string& GetCaption() const { return m_strCaption; }
    uint32_t GetTextColor() const { return m_dwTextColor; }
    int GetModalResult() const { return m_nModalResult; }
    void SetModalResult(int n) { m_nModalResult = n; }
    bool GetIsPressed() const { return m_bPressed; }

    static CTextButton* GetHotButton();

    GuiMouseEvent evtMouseClick = nullptr;
    GuiEvent evtMouseDownContinue = nullptr;

private:
    void _CopyOwn(const CTextButton& src);
    // The caption's top: its line in the middle of the face, the button less
    // its rim at the bottom; at the button's top when the line is higher.
    int _CaptionTop();

    std::string m_strCaption;
    uint32_t m_dwTextColor = kDefaultTextColor;
    CGuiPic m_Image;
    bool m_bPressed = false;
    int m_nModalResult = 0;
    int m_nFlashCycle = 0;
};

// The caption a window sets on a button while the game runs, with as many
// spaces in front as centre it on the button's face (the button less the
// dark rim of the sample's button pictures on its right): the toolkit writes
// a caption from the button's left edge, so the centring lies in the text, as
// it does for the captions the form scripts give. A caption wider than the
// face stays as it is.
std::string CentredCaption(const std::string& caption, const CTextButton& button);

} // namespace GUI
