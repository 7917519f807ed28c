#pragma once
// Where the controls probe places its controls on the 800 x 600 screen and
// their colours, shared with the window test that looks at the screenshot.
#include <cstdint>

namespace guitest {

struct ProbeRect {
    int x, y, w, h;
};

constexpr ProbeRect kControlsForm{100, 280, 520, 260};
constexpr ProbeRect kLabel{120, 300, 300, 16};
constexpr ProbeRect kCentredLabel{120, 330, 480, 20};
constexpr ProbeRect kPicture{120, 370, 120, 80};
constexpr ProbeRect kFramePicture{300, 370, 200, 120};
// Over the picture, which has a hint.
constexpr ProbeRect kMouse{150, 400, 0, 0};
constexpr int kRestFrames = 6;

constexpr uint32_t kFormColor = 0xFF304060;
constexpr uint32_t kPictureColor = 0xFF40C040;
constexpr uint32_t kFramePictureColor = 0xFFC08030;
// Light, so that the banner's own red text reads on it.
constexpr uint32_t kBannerColor = 0xFFE8D8A8;
constexpr uint32_t kLabelColor = 0xFFFFFFFF;
constexpr const char* kTitleText = "\xB0\xAC\xB6\xFB\xBF\xA8\xB8\xDB Harbor of Argent";
constexpr const char* kPictureHint = "The picture's hint";

} // namespace guitest
