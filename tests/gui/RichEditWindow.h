#pragma once
// What the rich edit's window probe shows and how its screenshot is read:
// a form with a rich edit on an 800 x 600 screen, the text typed into it,
// and counts of the text's dark and the caret's white pixels.
#include "support/Pictures.h"

#include <cstdint>

namespace guitest {

constexpr int kFormX = 200;
constexpr int kFormY = 150;
constexpr int kFormWidth = 400;
constexpr int kFormHeight = 200;
constexpr int kEditLeft = 20;
constexpr int kEditTop = 20;
// Mid blue: the black text and the white caret both stand out on it.
constexpr uint32_t kEditForm = 0xff3060a0;

constexpr uint16_t kChineseCodePoint = 0x554A;
constexpr const char* kFirstRow = "ab";
constexpr const char* kSecondRow = "c\xB0\xA1";
// Fewer dark pixels than this on a row's band means its text is not there.
constexpr int kMinTextPixels = 10;

// Pixels of the rectangle (right and bottom outside) whose every channel is
// below 0x40, or above 0xE0.
inline int CountWhere(const testsupport::BmpImage& image, int x1, int y1, int x2, int y2, bool white)
{
    int count = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            const uint32_t rgb = image.At(x, y);
            bool all = true;
            for (int shift : {0, 8, 16}) {
                const uint32_t c = rgb >> shift & 0xff;
                all = all && (white ? c > 0xE0 : c < 0x40);
            }
            count += all ? 1 : 0;
        }
    return count;
}
inline int CountDark(const testsupport::BmpImage& image, int x1, int y1, int x2, int y2)
{
    return CountWhere(image, x1, y1, x2, y2, false);
}
inline int CountWhite(const testsupport::BmpImage& image, int x1, int y1, int x2, int y2)
{
    return CountWhere(image, x1, y1, x2, y2, true);
}

} // namespace guitest
