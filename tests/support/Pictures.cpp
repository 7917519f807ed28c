/*
 * Builds TGA and BMP files as byte strings and reads a BMP back into pixels kept top row first.
 * Numbers wider than a byte go low byte first in both directions, whatever the host's byte order.
 * BmpImage::Load fills the size and pixels, At reads them with a bounds check, and CountOtherThan
 * goes through At, so both accept points outside the image.
 */
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

namespace testsupport {
namespace {

void Put16(std::string& out, int value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

// Starts at the highest byte and shifts down to the lowest. It does not check the length, so the
// caller must know that at + 3 lies inside bytes.
uint32_t Read32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

} // namespace

std::string MakeTga(int width, int height, const std::vector<uint32_t>& argb)
{
    // Twelve zero bytes, two 16-bit sizes and two single bytes make the 18-byte header.
    std::string out(12, '\0');
    out[2] = 2;  // uncompressed true colour
    Put16(out, width);
    Put16(out, height);
    out += static_cast<char>(32);
    out += static_cast<char>(0x28);  // 8 alpha bits, top row first
    // The shifts put out blue, green, red, alpha: 0xAARRGGBB becomes BB GG RR AA. The number of
    // texels is not compared with width x height, so the caller must pass exactly that many.
    for (uint32_t texel : argb)
        for (int shift : {0, 8, 16, 24})
            out += static_cast<char>((texel >> shift) & 0xff);
    return out;
}

std::string MakeTga(int width, int height, uint32_t argb)
{
    return MakeTga(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
}

std::string MakeBmp(int width, int height, uint32_t rgb)
{
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int dataBytes = rowBytes * height;
    auto put32 = [](std::string& out, uint32_t value) {
        for (int shift : {0, 8, 16, 24})
            out += static_cast<char>((value >> shift) & 0xff);
    };
    std::string out = "BM";
    // The pixels start after 54 header bytes, so a 2 x 2 picture has 8-byte rows and a file of 54
    // + 16 = 70 bytes.
    put32(out, static_cast<uint32_t>(54 + dataBytes));
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            for (int shift : {0, 8, 16})
                row += static_cast<char>((rgb >> shift) & 0xff);
        row.resize(static_cast<size_t>(rowBytes), '\0');
        out += row;
    }
    return out;
}

bool BmpImage::Load(const std::string& path)
{
    // Emptied first and given its size only at the end, so a failed load leaves IsLoaded false
    // even after an earlier success.
    m_width = m_height = 0;
    m_pixels.clear();
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0)
        return false;
    const uint32_t offset = Read32(bytes, 10);
    const int width = static_cast<int32_t>(Read32(bytes, 18));
    const int rawHeight = static_cast<int32_t>(Read32(bytes, 22));
    const int bits = static_cast<uint8_t>(bytes[28]) | static_cast<uint8_t>(bytes[29]) << 8;
    // A negative height marks a file stored top row first; only its magnitude is the picture's
    // height.
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || (bits != 24 && bits != 32))
        return false;
    const size_t pixelBytes = static_cast<size_t>(bits / 8);
    const size_t stride = (static_cast<size_t>(width) * pixelBytes + 3) / 4 * 4;
    // Keeps each pixel read below inside the file's bytes, so a truncated file is refused.
    if (offset + stride * static_cast<size_t>(height) > bytes.size())
        return false;
    m_pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // A positive height means bottom row first: with height 3, y 0 comes from file row 2.
        const int fileRow = rawHeight < 0 ? y : height - 1 - y;
        const size_t row = offset + stride * static_cast<size_t>(fileRow);
        for (int x = 0; x < width; ++x) {
            const size_t at = row + static_cast<size_t>(x) * pixelBytes;
            m_pixels[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
                                                          static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
                                                          static_cast<uint8_t>(bytes[at]);
        }
    }
    m_width = width;
    m_height = height;
    return true;
}

uint32_t BmpImage::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

// Points outside the image read as 0, so they count as different unless rgb is 0.
int BmpImage::CountOtherThan(uint32_t rgb, int x1, int y1, int x2, int y2) const
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            n += At(x, y) != rgb;
    return n;
}

} // namespace testsupport
