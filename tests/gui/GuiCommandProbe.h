#pragma once
// What the command probe builds and where, shared with the window test that
// looks at its screenshot. On an 800 x 600 screen the probe's form stands at
// (kFormX, kFormY): a bag grid of coloured commands above a quick bar of
// four slots, each on a dark frame.
#include "support/ProbeWindow.h"

#include <cstdint>

namespace guitest::command {

constexpr int kFormX = 60;
constexpr int kFormY = 60;

constexpr uint32_t kForm = 0xffd8c8a0;
constexpr uint32_t kCellFrame = 0xff303840;
constexpr uint32_t kCommands[] = {0xffc04040, 0xff40c040, 0xff4040c0, 0xffc0c040};
constexpr int kCell = 32;
constexpr int kPitch = 34;

// The bag: 3 rows of 5 cells at (20, 20) of the form.
constexpr int kBagX = kFormX + 20;
constexpr int kBagY = kFormY + 20;
constexpr int kBagColumns = 5;
// The quick bar: four slots 40 apart at (20, 200) of the form.
constexpr int kBarX = kFormX + 20;
constexpr int kBarY = kFormY + 200;
constexpr int kSlotStep = 40;

constexpr int CellX(int index) { return kBagX + index % kBagColumns * kPitch; }
constexpr int CellY(int index) { return kBagY + index / kBagColumns * kPitch; }
constexpr int SlotX(int slot) { return kBarX + slot * kSlotStep; }

// Cell 0 is linked into slot 0 (then cleared by a right press), cell 1
// into slot 2; the mouse rests over cell 3 for its tooltip.
constexpr ProbePoint kLookPoints[] = {
    {"the form", kFormX + 400, kFormY + 280, kForm & 0xffffff},
    {"cell 0 keeps its command", CellX(0) + 16, CellY(0) + 16, kCommands[0] & 0xffffff},
    {"an empty cell on its frame", CellX(7) + 16, CellY(7) + 16, kCellFrame & 0xffffff},
    {"the gap under an empty cell", CellX(7) + 16, CellY(7) + 33, kForm & 0xffffff},
    {"right of the bag's last column", CellX(4) + 60, CellY(14) + 16, kForm & 0xffffff},
    {"quick slot 0, cleared", SlotX(0) + 16, kBarY + 16, kCellFrame & 0xffffff},
    {"quick slot 2 links cell 1", SlotX(2) + 16, kBarY + 16, kCommands[1] & 0xffffff},
};

constexpr int kRestCell = 3;
constexpr int kRestX = CellX(kRestCell) + 16;
constexpr int kRestY = CellY(kRestCell) + 16;
// A stretch of the tooltip right of the resting mouse, past the bag.
constexpr int kTipX = kRestX + 80;
constexpr int kTipY = kRestY + 2;

} // namespace guitest::command
