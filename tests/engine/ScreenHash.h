#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace enginetest {

// The FNV-1a hash of bytes, to compare whole screens with recorded ones.
class Fnv {
public:
    void Add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
    }
    // The screen's pixels row by row, without the rows' padding.
    void AddPixels(const SDL_Surface& screen)
    {
        for (int y = 0; y < screen.h; ++y)
            Add(static_cast<const uint8_t*>(screen.pixels) + y * screen.pitch,
                size_t(screen.w) * screen.format->BytesPerPixel);
    }
    uint64_t Get() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

} // namespace enginetest
