#include "gui/draw/ReadableColor.h"

#include <algorithm>
#include <cmath>

namespace GUI {
namespace {

constexpr uint32_t kDarkestText = 0x000000;
constexpr uint32_t kBrightestText = 0xFFFFFF;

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
    const uint32_t text = ContrastRatio(kDarkestText, ground) >= ContrastRatio(kBrightestText, ground) ? kDarkestText : kBrightestText;
    return (color & 0xFF000000) | text;
}

} // namespace GUI
