#pragma once
// What the tree probe builds and where, shared with the window test that
// looks at its screenshot. On an 800 x 600 screen the probe's form stands at
// (kFormX, kFormY): a tree on the left, an NPC talk memo on the right.
#include "support/ProbeWindow.h"

#include <cstdint>

namespace guitest::tree {

constexpr int kFormX = 60;
constexpr int kFormY = 60;

constexpr uint32_t kForm = 0xffd8c8a0;
constexpr uint32_t kTreeBack = 0xff182028;
constexpr uint32_t kCells[] = {0xffa04040, 0xff40a040, 0xff4040a0, 0xffa0a040, 0xff40a0a0, 0xffa040a0, 0xff808080};
// The select frame of the sample pictures.
constexpr uint32_t kSelectFrame = 0xffffd020;

// The tree: 260 x 400 at (20, 20) of the form; first-level rows start 20 in.
constexpr int kTreeX = kFormX + 20;
constexpr int kTreeY = kFormY + 20;
constexpr int kRowLeft = kTreeX + 20;
// The grid node "Palette" comes first: a 16-pixel caption over seven cells
// of 32 in three columns; the caption rows below it are 16 high, 5 apart.
constexpr int kCellsTop = kTreeY + 16;
constexpr int kHarboursTop = kCellsTop + 3 * 32 + 5;
// "Ships" takes the row under "Harbours" once "Harbours" is collapsed.
constexpr int kShipsTop = kHarboursTop + 21;
constexpr int kSelectedCell = 4;
constexpr int kCellX = kRowLeft + kSelectedCell % 3 * 32;
constexpr int kCellY = kCellsTop + kSelectedCell / 3 * 32;

// The memo: 360 x 300 at (300, 20) of the form.
constexpr int kMemoX = kFormX + 300;
constexpr int kMemoY = kFormY + 20;

constexpr ProbePoint kLookPoints[] = {
    {"the form", kFormX + 200, kFormY + 440, kForm & 0xffffff},
    {"the tree's background below its rows", kTreeX + 100, kTreeY + 380, kTreeBack & 0xffffff},
    {"the select frame on the pressed cell", kCellX + 1, kCellY + 16, kSelectFrame & 0xffffff},
    {"the pressed cell", kCellX + 16, kCellY + 16, kCells[kSelectedCell] & 0xffffff},
    {"the first cell", kRowLeft + 16, kCellsTop + 16, kCells[0] & 0xffffff},
};

} // namespace guitest::tree
