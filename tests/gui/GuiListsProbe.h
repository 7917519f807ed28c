#pragma once
// What the lists probe builds and where, shared with the window test that
// looks at its screenshot. The probe's form stands at (kFormX, kFormY) of an
// 800 x 600 screen: a list box of 30 rows on the left, a list view of three
// columns with column titles on the right.
#include "GuiButtonsProbe.h"

#include <cstdint>

namespace guitest::lists {

constexpr int kFormX = 100;
constexpr int kFormY = 80;

constexpr uint32_t kForm = 0xff202830;
constexpr uint32_t kListBack = 0xff304050;
constexpr uint32_t kSelectBar = 0xff2060c0;
constexpr uint32_t kTitles[] = {0xffa05030, 0xff30a050, 0xff5030a0};

// The list box: 250 x 225 at (20, 20) of the form, rows of 22 inside 5-pixel
// margins, so nine rows show and the wheel pages by eight.
constexpr int kListX = kFormX + 20;
constexpr int kListY = kFormY + 20;
constexpr int kListRowsTop = kListY + 5;
// The list view: 300 x 200 at (290, 20), titles 16 high, columns of 100, 100, 60.
constexpr int kViewX = kFormX + 290;
constexpr int kViewY = kFormY + 20;
constexpr int kViewRowsTop = kViewY + 16 + 5;

// A press, the wheel turned down once over the list, a press on its fourth
// visible row, then the down key: row 12 selected, rows 9 on shown.
constexpr int kListFirst = 9;
constexpr int kListSelected = 12;
// A press on the view's second row.
constexpr int kViewSelected = 1;

constexpr ProbePoint kLookPoints[] = {
    {"the form", kFormX + 280, kFormY + 300, kForm & 0xffffff},
    {"the list's background", kListX + 150, kListY + 2, kListBack & 0xffffff},
    {"the list's select bar on the fourth visible row", kListX + 200, kListRowsTop + 3 * 22 + 2,
     kSelectBar & 0xffffff},
    {"the view's select bar on its second row", kViewX + 250, kViewRowsTop + 22 + 2, kSelectBar & 0xffffff},
    {"the first column title", kViewX + 50, kViewY + 8, kTitles[0] & 0xffffff},
    {"the second column title", kViewX + 150, kViewY + 8, kTitles[1] & 0xffffff},
    {"the third column title", kViewX + 230, kViewY + 8, kTitles[2] & 0xffffff},
};

} // namespace guitest::lists
