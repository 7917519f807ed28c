#pragma once
// What the script probe builds and where, shared with the window test that
// looks at its screenshot. On an 800 x 600 screen a script builds the form
// at (kFormX, kFormY): a list with text and bar rows, a tree with caption
// nodes and a grid node of the sample faces, and a memo.
#include "support/ProbeWindow.h"

#include <cstdint>

namespace guitest::script {

constexpr int kFormX = 60;
constexpr int kFormY = 60;

// The middle of the sample panel.
constexpr uint32_t kPanel = 0xff202848;
// The first two sample faces.
constexpr uint32_t kFace0 = 0xffffd040;
constexpr uint32_t kFace1 = 0xff60c0ff;

// The tree: 300 x 380 at (340, 20) of the form; the grid node "Faces" first,
// its caption row over cells of 32 in four columns, each face 16 x 16
// at its cell's corner.
constexpr int kTreeX = kFormX + 340;
constexpr int kTreeY = kFormY + 20;
constexpr int kCellLeft = kTreeX + 20;
constexpr int kCellTop = kTreeY + 20;

constexpr ProbePoint kLookPoints[] = {
    {"the form's middle", kFormX + 200, kFormY + 420, kPanel & 0xffffff},
    {"the first face", kCellLeft + 8, kCellTop + 8, kFace0 & 0xffffff},
    {"the second face", kCellLeft + 32 + 8, kCellTop + 8, kFace1 & 0xffffff},
};

} // namespace guitest::script
