#pragma once
// What the buttons probe builds and where, shared with the window test that
// looks at its screenshot. The probe's form stands at (kFormX, kFormY) of an
// 800 x 600 screen.
#include "support/ProbeWindow.h"

#include <cstdint>

namespace guitest {

constexpr int kFormX = 180;
constexpr int kFormY = 140;

constexpr uint32_t kButtonsForm = 0xff283850;
constexpr uint32_t kButtonNormal = 0xff3a8a3a;
constexpr uint32_t kButtonOver = 0xff50b050;
constexpr uint32_t kButtonPress = 0xff207020;
constexpr uint32_t kCheckMark = 0xff40e060;
constexpr uint32_t kThumb = 0xffe0e0e0;
constexpr uint32_t kTrack = 0xff182028;
constexpr uint32_t kBar = 0xffe04040;
constexpr uint32_t kPageOne = 0xff704080;

// Where the probe clicks.
constexpr ProbePoint kHighBox{"the third box", kFormX + 28, kFormY + 88, 0};
constexpr ProbePoint kScrollForward{"the scroll bar's forward button", kFormX + 410, kFormY + 210, 0};
constexpr ProbePoint kOkButton{"OK", kFormX + 120, kFormY + 280, 0};
constexpr ProbePoint kCancelButton{"Cancel", kFormX + 320, kFormY + 280, 0};

// What the screenshot shows after the third box was checked and the scroll
// bar stepped once.
constexpr ProbePoint kLookPoints[] = {
    {"the third box's mark", kFormX + 27, kFormY + 87, kCheckMark & 0xffffff},
    {"the first box unchecked", kFormX + 27, kFormY + 27, 0x303030},
    {"the form", kFormX + 300, kFormY + 60, kButtonsForm & 0xffffff},
    {"the thumb one step down", kFormX + 410, kFormY + 78, kThumb & 0xffffff},
    {"the track above it", kFormX + 410, kFormY + 45, kTrack & 0xffffff},
    {"the progress bar's 60 %", kFormX + 70, kFormY + 127, kBar & 0xffffff},
    {"the rest of the progress bar", kFormX + 240, kFormY + 127, 0x401010},
    {"the first page", kFormX + 170, kFormY + 200, kPageOne & 0xffffff},
    {"the first tab active", kFormX + 60, kFormY + 160, 0xd0a040},
    {"the second tab", kFormX + 140, kFormY + 160, 0x707070},
    {"the OK button", kFormX + 150, kFormY + 290, kButtonNormal & 0xffffff},
};

} // namespace guitest
