#include "gui/draw/ReadableColor.h"

#include <algorithm>
#include <cmath>

namespace GUI {
namespace {

constexpr uint32_t kDarkestText = 0x000000;
constexpr uint32_t kBrightestText = 0xFFFFFF;
constexpr uint32_t kFullStep = 255;

// One channel's share of light, 0 to 1.
double ChannelLight(uint32_t channel)
{
    const double c = static_cast<double>(channel & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ColourLuminance(uint32_t color)
{
    return 0.2126 * ChannelLight(color >> 16) + 0.7152 * ChannelLight(color >> 8) + 0.0722 * ChannelLight(color);
}

// Each channel moved `step` 255ths of its way from `color` to `target`.
uint32_t Blend(uint32_t color, uint32_t target, uint32_t step)
{
    uint32_t blended = color & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const int from = static_cast<int>(color >> shift & 0xFF);
        const int to = static_cast<int>(target >> shift & 0xFF);
        const int channel = from + (to - from) * static_cast<int>(step) / static_cast<int>(kFullStep);
        blended |= static_cast<uint32_t>(channel) << shift;
    }
    return blended;
}

} // namespace

double ContrastRatio(uint32_t a, uint32_t b)
{
    const double la = ColourLuminance(a);
    const double lb = ColourLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t ReadableOn(uint32_t color, uint32_t ground)
{
    if (ContrastRatio(color, ground) >= kReadableContrast)
        return color;
    const uint32_t target = ContrastRatio(kDarkestText, ground) >= ContrastRatio(kBrightestText, ground) ? kDarkestText : kBrightestText;
    // Steps toward the target first lower the contrast while the shade
    // passes the ground's brightness, then raise it: the steps that read
    // are all those from the first one on, which halving finds.
    uint32_t low = 0;
    uint32_t high = kFullStep;
    while (high - low > 1) {
        const uint32_t middle = (low + high) / 2;
        if (ContrastRatio(Blend(color, target, middle), ground) >= kShadeContrast)
            high = middle;
        else
            low = middle;
    }
    return Blend(color, target, high);
}

} // namespace GUI
