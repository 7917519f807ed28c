#pragma once
// GUI::CCheckBox: a two-frame picture (0 unchecked, 1 checked) with an
// optional caption to its right; a click (press and release over it)
// toggles it and calls evtCheckChange. The caption is part of the hit area,
// so clicking the text toggles the box too. Main thread only.
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

#include <string>

namespace GUI {

class CCheckBox : public CCompent {
public:
    static constexpr uint32_t kDefaultTextColor = 0xFFFF0000;
    // Room between the picture and the caption.
    static constexpr float kCaptionGap = 5.0f;

    explicit CCheckBox(CForm& frmOwn);
    CCheckBox(const CCheckBox& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CCheckBox(*this); }
    void Render() override;
    // Places the caption beside the picture and makes the hit area end
    // where the caption (or, without one, the picture) ends.
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    void SetAlpha(uint8_t alpha) override { m_Image.SetAlpha(alpha); }
    CGuiPic* GetImage() override { return &m_Image; }
    void SetCaption(const char* str) override { m_strCaption = str ? str : ""; }
    void SetTextColor(uint32_t color) override { m_dwTextColor = color; }
    bool IsHandleKey() override { return true; }

    // Calls no callback.
    void SetIsChecked(bool v);
    bool GetIsChecked() const { return m_bChecked; }
    const std::string& GetCaption() const { return m_strCaption; }
    int GetTextX() const { return m_nTextX; }
    int GetTextY() const { return m_nTextY; }

    GuiEvent evtCheckChange = nullptr;

private:
    void _CopyOwn(const CCheckBox& src);

    uint32_t m_dwTextColor = kDefaultTextColor;
    CGuiPic m_Image;
    std::string m_strCaption;
    bool m_bChecked = false;
    bool m_bPressed = false;
    int m_nTextX = 0;
    int m_nTextY = 0;
};

} // namespace GUI
