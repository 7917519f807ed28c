#pragma once
// What the quest probe builds and where, shared with the window test that
// looks at its screenshot. On an 800 x 600 screen the probe's form stands at
// (kFormX, kFormY): a quest page on the left, a chat memo with faces on the right.
#include "support/ProbeWindow.h"

#include <cstdint>

namespace guitest::quest {

constexpr int kFormX = 40;
constexpr int kFormY = 40;

constexpr uint32_t kForm = 0xffe8dcc0;
constexpr uint32_t kFace = 0xffe0c020;

// The quest page: 330 x 480 at (10, 10) of the form.
constexpr int kPageX = kFormX + 10;
constexpr int kPageY = kFormY + 10;
// The chat memo: 330 x 300 at (370, 10) of the form.
constexpr int kChatX = kFormX + 370;
constexpr int kChatY = kFormY + 10;

constexpr ProbePoint kLookPoints[] = {
    {"the form between the memos", kFormX + 355, kFormY + 450, kForm & 0xffffff},
};

} // namespace guitest::quest
