#pragma once
// What the edit probe builds and where, shared with the window test that
// looks at its screenshot: a form at (kFormX, kFormY) of an 800 x 600 screen
// with a name edit, a password edit under it and a combo box below both.
#include <cstdint>

namespace guitest::edits {

constexpr int kFormX = 150;
constexpr int kFormY = 120;
constexpr uint32_t kForm = 0xff283040;
constexpr uint32_t kEditBack = 0xfff0f0e0;
constexpr uint32_t kComboList = 0xff405060;

constexpr int kNameX = kFormX + 20;
constexpr int kNameY = kFormY + 20;
constexpr int kPasswordY = kFormY + 60;
constexpr int kComboX = kFormX + 20;
constexpr int kComboY = kFormY + 110;

} // namespace guitest::edits
