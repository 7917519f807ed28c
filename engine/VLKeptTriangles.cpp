#include "engine/VLKeptTriangles.h"

#include <SDL.h>

#include <algorithm>

namespace Vexlor {
namespace {

uint32_t* RowAt(const SDL_Surface& screen, int y)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen.pixels) + ptrdiff_t(y) * screen.pitch);
}

} // namespace

bool VLKeptTriangles::PutBack(const VLKeptTriangleKey& key, SDL_Surface& screen)
{
    const auto found = std::find_if(m_copies.begin(), m_copies.end(), [&](const Copy& copy) { return copy.key == key; });
    if (found == m_copies.end())
        return false;
    std::rotate(m_copies.begin(), found, found + 1);
    const Copy& copy = m_copies.front();
    const uint32_t* from = copy.pixels.data();
    for (const VLKeptSpan& span : copy.spans) {
        std::copy_n(from, span.end - span.first, RowAt(screen, span.y) + span.first);
        from += span.end - span.first;
    }
    return true;
}

void VLKeptTriangles::Keep(const VLKeptTriangleKey& key, const SDL_Surface& screen, std::vector<VLKeptSpan> spans)
{
    size_t count = 0;
    for (const VLKeptSpan& span : spans)
        count += size_t(span.end - span.first);
    const size_t maxPixels = kMaxScreens * size_t(screen.w) * size_t(screen.h);
    if (count == 0 || count > maxPixels)
        return;
    Copy copy{key, std::move(spans), {}};
    copy.pixels.reserve(count);
    for (const VLKeptSpan& span : copy.spans) {
        const uint32_t* row = RowAt(screen, span.y);
        copy.pixels.insert(copy.pixels.end(), row + span.first, row + span.end);
    }
    m_pixels += count;
    m_copies.insert(m_copies.begin(), std::move(copy));
    while (m_copies.size() > kMaxCopies || m_pixels > maxPixels) {
        m_pixels -= m_copies.back().pixels.size();
        m_copies.pop_back();
    }
}

} // namespace Vexlor
