#pragma once
// How well a text colour reads on a ground: the contrast ratio of two
// colours as the eye weighs their brightness, and a text colour that reads
// on an opaque ground.
#include <cstdint>

namespace GUI {

// The least contrast of a text that must be read.
inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two colours (ARGB, alpha ignored): 1 for the same
// brightness up to 21 for black against white.
double ContrastRatio(uint32_t a, uint32_t b);
// The colour itself when it reads on the ground, else black or white,
// whichever reads better there; alpha is kept.
uint32_t ReadableOn(uint32_t color, uint32_t ground);

} // namespace GUI
