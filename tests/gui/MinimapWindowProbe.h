#pragma once
// Where the minimap probe puts the minimap and the characters on its 800 x
// 600 screen, shared with the window test that looks at the screenshot.
namespace apptest {

// The minimap control as the sample form places its picture, 6 pixels in
// from the right-aligned form: the minimap covers (646, 22) to (794, 170).
constexpr int kRectLeft = 6;
constexpr int kRectTop = 22;
constexpr int kSide = 148;
constexpr int kMinimapLeft = 800 - kRectLeft - kSide;
// The main character in the town (cm); the NPC 15 m east of it.
constexpr int kMainX = 22000;
constexpr int kMainY = 18000;
constexpr int kNpcX = 23500;
constexpr int kNpcY = 18000;

} // namespace apptest
