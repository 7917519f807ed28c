#pragma once
// How well a text colour reads on a ground: the contrast ratio of two
// colours as the eye weighs their brightness, and a text colour that reads
// on an opaque ground.
#include <cstdint>

namespace GUI {

// The least contrast of a text that must be read.
inline constexpr double kReadableContrast = 4.5;
// The contrast a shade picked for a text aims at: the thin strokes and the
// smoothed edges of a small font blend with the ground and stand out less
// than the colour itself.
inline constexpr double kShadeContrast = 7.0;

// The ground of the pages that write black text with coloured words in it
// (the talk window's page, the quest pages, the mission log's tree): white
// paper. Black reads best on it; a coloured word stands out from both.
inline constexpr uint32_t kPageGround = 0xFFFFFFFF;

// The contrast ratio of two colours (ARGB, alpha ignored): 1 for the same
// brightness up to 21 for black against white.
double ContrastRatio(uint32_t a, uint32_t b);
// The colour itself when it reads on the ground, else the nearest shade of
// its own hue that reads well (kShadeContrast; black or white where no shade
// does): deeper on a light ground, paler on a dark one, so a magenta name
// stays a purple one. Alpha is kept.
uint32_t ReadableOn(uint32_t color, uint32_t ground);

} // namespace GUI
