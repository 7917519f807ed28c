#pragma once
// How well a line of text reads in a screenshot: its letters against the
// pixels around them, whatever lies behind the line.
#include "gui/draw/ReadableColor.h"
#include "support/Pictures.h"

#include <algorithm>
#include <cstdint>

namespace testsupport {

// A pixel of the text's colour (0xRRGGBB): blending rounds each channel by
// a step or two.
inline bool IsLetterPixel(uint32_t rgb, uint32_t textRgb)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference = int(rgb >> shift & 0xFF) - int(textRgb >> shift & 0xFF);
        if (difference < -4 || difference > 4)
            return false;
    }
    return true;
}

// The share (0 to 1) of a text's edge pixels that stand out at least `ratio`
// from a pixel near them. The letter pixels are those of the text's colour
// inside the rectangle (right and bottom outside); an edge pixel is one with
// a neighbour of another colour, and the pixels near it lie at most two
// pixels away, past the letters' smoothed edge. A dark outline or plate puts
// a dark pixel there; on a bare ground it is the ground. 0 without letter
// pixels.
inline double LettersStandingOut(const BmpImage& shot, uint32_t textRgb, int x1, int y1, int x2, int y2,
                                 double ratio)
{
    int edges = 0;
    int standing = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            if (!IsLetterPixel(shot.At(x, y), textRgb))
                continue;
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    edge = edge || !IsLetterPixel(shot.At(x + dx, y + dy), textRgb);
            if (!edge)
                continue;
            double best = 1.0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    best = std::max(best, GUI::ContrastRatio(textRgb, shot.At(x + dx, y + dy)));
            ++edges;
            standing += best >= ratio ? 1 : 0;
        }
    return edges == 0 ? 0.0 : double(standing) / edges;
}

} // namespace testsupport
