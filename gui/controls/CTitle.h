#pragma once
// GUI::CTitle: the banner that announces a place or an event across the
// screen. SetCaption shows the text over a three-piece picture (left end, a
// middle stretched to the text, right end), centred horizontally a third of
// the way down the game window, and fades it out linearly over the show
// time; Init hides it. Window coordinates, whatever the form's position.
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

#include <string>

namespace GUI {

class CTitle : public CCompent {
public:
    enum eFrame { tfLeft = 0, tfMiddle = 1, tfRight = 2, tfCount = 3 };
    static constexpr int kShowTime = 3000;

    explicit CTitle(CForm& frmOwn) : CCompent(frmOwn) {}
    // The picture has no owner, so a copy takes its frames as they are.
    CTitle(const CTitle& rhs) = default;

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CTitle(*this); }
    void Init() override;
    void Render() override;
    CGuiPic* GetImage() override { return &m_Image; }
    // Shows the banner from now (the frame's tick) for the show time.
    void SetCaption(const char* str) override;
    // The colour's alpha is replaced by the fade's.
    void SetTextColor(uint32_t color) override { m_dwColor = color; }

    void SetFont(int index) { m_nFont = index; }
    void SetTextOffset(int offset) { m_nTextOffset = offset; }
    const char* GetCaption() const { return m_strCaption.c_str(); }
    uint8_t GetAlpha() const { return m_byAlpha; }
    int GetLeftX() const { return m_nLeftX; }
    int GetMiddleX() const { return m_nMiddleX; }
    int GetRightX() const { return m_nRightX; }
    int GetPicY() const { return m_nPicY; }
    int GetTextY() const { return m_nTextY; }

private:
    CGuiPic m_Image{nullptr, tfCount};
    int m_nFont = 0;
    std::string m_strCaption;
    uint32_t m_dwColor = 0x00F01000;
    int m_nTextOffset = 5;
    uint8_t m_byAlpha = 0;
    uint32_t m_dwEndTime = 0;
    int m_nLeftX = 0;
    int m_nMiddleX = 0;
    int m_nRightX = 0;
    int m_nPicY = 0;
    int m_nTextY = 0;
};

} // namespace GUI
