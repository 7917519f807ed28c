#pragma once
// What the item tooltip probe builds and where, shared with the window test
// that looks at its screenshot. On an 800 x 600 screen the probe's bag window
// ("frmItem") stands near the right edge, so the tooltip of its forged sword
// has to move left to stay on screen.
#include "support/ProbeWindow.h"

#include <cstdint>

namespace guitest::itemhint {

constexpr int kFormX = 600;
constexpr int kFormY = 380;
constexpr int kFormW = 190;
constexpr int kFormH = 140;
constexpr uint32_t kForm = 0xff584838;
constexpr uint32_t kCellFrame = 0xff303840;

// The bag: 3 rows of 4 cells at (15, 15) of the form, 34 pixels apart.
constexpr int kBagX = kFormX + 15;
constexpr int kBagY = kFormY + 15;
constexpr int kPitch = 34;
constexpr int kColumns = 4;
constexpr int CellX(int index) { return kBagX + index % kColumns * kPitch; }
constexpr int CellY(int index) { return kBagY + index / kColumns * kPitch; }

// The forged sword rests in cell 1; the mouse stays over it.
constexpr int kSwordCell = 1;
constexpr int kRestX = CellX(kSwordCell) + 16;
constexpr int kRestY = CellY(kSwordCell) + 16;

// The sword's title: its prefix, forge level and gem levels, in the colour
// of quality 5.
constexpr const char* kTitle = "Sturdy +3 Short Sword +5";
constexpr uint32_t kTitleColor = 0xffd68aff;

// Where the probe leaves the tooltip's box as "x y width height".
constexpr const char* kBoxFile = "item_hint_box.txt";

} // namespace guitest::itemhint
