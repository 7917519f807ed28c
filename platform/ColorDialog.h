#pragma once
// The common colour dialog as the game calls it. The window layer installs a
// presenter when a display exists; until then, and whenever no display is
// there, the dialog logs and answers Cancel at once, so headless runs never
// block.
#include "platform/WinMsg.h"

#include <cstdint>
#include <functional>

namespace platform {

// A colour as the dialog takes and gives it: 0x00BBGGRR, red in the low byte.
using COLORREF = uint32_t;

// The swap between a COLORREF and the game's 0x??RRGGBB colours; the top
// byte is dropped on the way in and 0 on the way out.
constexpr COLORREF RgbToColorRef(uint32_t rgb) { return (rgb >> 16 & 0xff) | (rgb & 0xff00) | (rgb & 0xff) << 16; }
constexpr uint32_t ColorRefToRgb(COLORREF colour) { return RgbToColorRef(colour); }

constexpr uint32_t CC_RGBINIT = 0x0001;
constexpr uint32_t CC_FULLOPEN = 0x0002;
constexpr uint32_t CC_SOLIDCOLOR = 0x0080;

constexpr int kCustomColorCount = 16;

struct CHOOSECOLOR {
    HWND hwndOwner = nullptr;
    // With CC_RGBINIT the colour the dialog opens on; the chosen one after OK.
    COLORREF rgbResult = 0;
    // kCustomColorCount colours the dialog shows beside its own, or null.
    COLORREF* lpCustColors = nullptr;
    uint32_t Flags = 0;
};

using ColorChooserPresenter = std::function<bool(CHOOSECOLOR& choice)>;

// True when the user chose a colour (then in rgbResult); false for Cancel,
// for no display and for a null record.
bool ChooseColorA(CHOOSECOLOR* choice);

// An empty presenter restores the headless behaviour.
void SetColorChooserPresenter(ColorChooserPresenter presenter);

} // namespace platform
