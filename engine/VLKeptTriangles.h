#pragma once
// The pixels of textured triangles drawn straight onto the screen (no blend,
// no depth test, no depth write) kept from their last draws. Such a triangle
// writes the same pixels whatever lies under it, so while the triangle, its
// colour, its texture's load, its raster state, the rows and columns drawing
// may touch and the screen's size and channels stay the same, its next draw
// copies them back instead of sampling the texels again (the map pictures of
// the minimap, drawn every frame). The latest drawn come first; at most 64
// are kept, holding at most three times the screen's pixels.
#include "engine/VLSoftRaster.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace Vexlor {

struct VLKeptTriangleKey {
    // The corners' x, y, z, u and v as drawn, bit for bit.
    std::array<uint32_t, 15> corners{};
    uint32_t colour = 0;
    VLRasterState state;
    uint64_t textureSerial = 0;
    // The columns left .. right - 1 and rows top .. bottom - 1 drawing may touch.
    int left = 0, top = 0, right = 0, bottom = 0;
    int width = 0, height = 0;
    std::array<uint32_t, 4> masks{};

    bool operator==(const VLKeptTriangleKey&) const = default;
};

// The pixels first .. end - 1 of row y.
struct VLKeptSpan {
    int y = 0;
    int first = 0;
    int end = 0;
};

// Screens of four bytes a pixel only.
class VLKeptTriangles {
public:
    // Puts the kept pixels back; false when none are kept for the key.
    bool PutBack(const VLKeptTriangleKey& key, SDL_Surface& screen);
    // Keeps what the draw just left in its spans.
    void Keep(const VLKeptTriangleKey& key, const SDL_Surface& screen, std::vector<VLKeptSpan> spans);

private:
    static constexpr size_t kMaxCopies = 64;
    static constexpr size_t kMaxScreens = 3;
    struct Copy {
        VLKeptTriangleKey key;
        std::vector<VLKeptSpan> spans;
        std::vector<uint32_t> pixels;
    };

    std::vector<Copy> m_copies;
    size_t m_pixels = 0;
};

} // namespace Vexlor
