#pragma once
// Pictures for tests, without the program's picture code: 32-bit TGA files
// made from ARGB texels, and BMP screenshots read back as 0xRRGGBB pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// An uncompressed 32-bit TGA (top row first) of width x height ARGB texels,
// given row by row.
std::string MakeTga(int width, int height, const std::vector<uint32_t>& argb);
// One colour all over.
std::string MakeTga(int width, int height, uint32_t argb);

// A 24-bit BMP of width x height pixels of one colour (0xRRGGBB).
std::string MakeBmp(int width, int height, uint32_t rgb);

// A BMP of 24 or 32 bits per pixel, as screenshots are saved.
class BmpImage {
public:
    BmpImage() = default;
    explicit BmpImage(const std::string& path) { Load(path); }

    // False when the file is missing or not such a BMP; the image is then empty.
    bool Load(const std::string& path);

    bool IsLoaded() const { return m_width > 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 0xRRGGBB; 0 outside the image.
    uint32_t At(int x, int y) const;
    // Pixels of the rectangle (right and bottom outside) whose colour differs.
    int CountOtherThan(uint32_t rgb, int x1, int y1, int x2, int y2) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

} // namespace testsupport
