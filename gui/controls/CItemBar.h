#pragma once
// GUI::CItemBar: a text item over a fill bar (a list row showing a share,
// such as a member's life). Every bar item draws the one shared bar picture
// of two frames, the background and the bar, the bar cut to the item's fill.
#include "gui/controls/CItem.h"

namespace GUI {

class CGuiPic;

class CItemBar : public CItem {
public:
    static constexpr float kDefaultFill = 0.3f;

    CItemBar() = default;

    void Render(int x, int y) override;

    // Kept only when it lies within 0 to 1.
    void SetScale(float fill);
    float GetScale() const { return m_fFill; }

    // Both frames of the shared picture from one texture, side by side from (x, y).
    static bool LoadImage(const char* file, int w, int h, int x, int y);
    static CGuiPic& GetBarImage();

private:
    float m_fFill = kDefaultFill;
};

} // namespace GUI
