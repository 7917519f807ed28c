#pragma once
// What floats over a character's head: the life bar, the booth name, the
// chat bubble and the expression picture. The pictures are shared by every
// character's head display; the UI scripts load them while the GUI starts.
//
// FIXME: the head display itself is not built yet. Until it is, this class
// only keeps the shared pictures and the bubble colour the scripts set.
#include "gui/draw/CGuiPic.h"

#include <array>
#include <cstdint>

namespace GUI {

class CHeadSay {
public:
    static constexpr int kFaceCount = 50;
    static constexpr int kShopImageCount = 3;
    static constexpr uint32_t kDefaultBkgColor = 0x90000000;

    // Expression picture n (0 to 49); null for any other number.
    static CGuiPic* GetFaceImage(int n)
    {
        static std::array<CGuiPic, kFaceCount> s_Faces;
        return n >= 0 && n < kFaceCount ? &s_Faces[static_cast<size_t>(n)] : nullptr;
    }
    // The booth frame: 0 the left edge, 1 the middle piece, 2 the right
    // edge; null for any other number.
    static CGuiPic* GetShopImage(int n)
    {
        static std::array<CGuiPic, kShopImageCount> s_Shop;
        return n >= 0 && n < kShopImageCount ? &s_Shop[static_cast<size_t>(n)] : nullptr;
    }
    // Frame 0 the bar's background, frame 1 its fill.
    static CGuiPic* GetLifeImage()
    {
        static CGuiPic s_Life(nullptr, 2);
        return &s_Life;
    }
    // Behind the chat bubbles.
    static void SetBkgColor(uint32_t color) { _BkgColor() = color; }
    static uint32_t GetBkgColor() { return _BkgColor(); }

private:
    static uint32_t& _BkgColor()
    {
        static uint32_t s_Color = kDefaultBkgColor;
        return s_Color;
    }
};

} // namespace GUI
