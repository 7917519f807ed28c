#pragma once
// What the menus probe builds and where, shared with the window test that
// looks at its screenshot. The probe's form stands at (kMenusFormX,
// kMenusFormY) of an 800 x 600 screen.
#include "support/ProbeWindow.h"

#include <cstdint>

namespace guitest {

constexpr int kMenusFormX = 140;
constexpr int kMenusFormY = 90;

constexpr uint32_t kMenusForm = 0xff283038;
// The faces of each page have a colour of their own: 30 faces a page.
constexpr uint32_t kFacePage[3] = {0xffd04040, 0xff40c060, 0xff4070e0};
constexpr uint32_t kGridSelect = 0xffffe040;
constexpr uint32_t kListBackground = 0xff384858;
constexpr uint32_t kListRow = 0xff4a5e72;
constexpr uint32_t kListBar = 0xff2860a0;
constexpr uint32_t kChecked = 0xff50e050;
constexpr uint32_t kUnchecked = 0xff909090;
constexpr uint32_t kMenuFace = 0xffe8e0c8;
constexpr uint32_t kMenuSelect = 0xff90b8f0;

// The grid at (20, 40) of the form, 240 x 210: 6 columns of 5 rows.
constexpr int kGridX = kMenusFormX + 20;
constexpr int kGridY = kMenusFormY + 40;
// The check list at (300, 40) of the form, 200 x 140: five rows of 20, 4 apart.
constexpr int kListX = kMenusFormX + 300;
constexpr int kListY = kMenusFormY + 40;
// The face in column 4 of row 2, which the mouse selects before the menu
// pops up over it at the mouse.
constexpr int kFaceX = kGridX + 5 + 4 * 34;
constexpr int kFaceY = kGridY + 5 + 2 * 34;
constexpr int kMenuX = kFaceX + 16;
constexpr int kMenuY = kFaceY + 16;
constexpr int kMenuWidth = 120;

// What the screenshot shows: the grid on its second page with a face
// selected, row 2 of the list selected and checked, the menu open over the
// face with "Team" under the mouse.
constexpr ProbePoint kMenusLookPoints[] = {
    {"the form", kMenusFormX + 270, kMenusFormY + 20, kMenusForm & 0xffffff},
    {"the first face of the second page", kGridX + 5 + 16, kGridY + 5 + 16, kFacePage[1] & 0xffffff},
    {"a face of the last row", kGridX + 5 + 16, kGridY + 5 + 4 * 34 + 16, kFacePage[1] & 0xffffff},
    {"the selected face's frame", kFaceX + 1, kFaceY + 8, kGridSelect & 0xffffff},
    {"the selected face", kFaceX + 8, kFaceY + 8, kFacePage[1] & 0xffffff},
    {"the list's background", kListX + 190, kListY + 130, kListBackground & 0xffffff},
    {"the select bar on row 2", kListX + 150, kListY + 5 + 2 * 24 + 10, kListBar & 0xffffff},
    {"row 2's check mark", kListX + 5 + 4 + 6, kListY + 5 + 2 * 24 + 4 + 6, kChecked & 0xffffff},
    {"row 0's empty mark", kListX + 5 + 4 + 6, kListY + 5 + 4 + 6, kUnchecked & 0xffffff},
    {"the menu's face", kMenuX + kMenuWidth - 4, kMenuY + 3, kMenuFace & 0xffffff},
};

} // namespace guitest
