/*
 * Decodes a picture, converts it to one 32-bit layout and splits each row into stretches of like
 * alpha. Both loads clear the texture first and then hand the decoded surface to _TakeConverted,
 * so a failed load leaves it empty, though the new file name stays. The serial number ties a load
 * to the pixels VLSprite keeps for it, which are dropped at the next load and on destruction.
 */
#include "engine/VLTexture.h"

#include "engine/VLSprite.h"

#include "platform/LogSink.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

namespace Vexlor {
namespace {

VLAlphaKind KindOf(uint32_t texel)
{
    const uint32_t alpha = texel >> 24;
    return alpha == 0 ? VLAlphaKind::Clear : alpha == 255 ? VLAlphaKind::Opaque : VLAlphaKind::Mixed;
}

} // namespace

VLTexture::~VLTexture() { VLSprite::ForgetKeptPixels(m_serial); }

bool VLTexture::Load(const char* file)
{
    _Clear();
    m_file = file ? file : "";
    return _TakeConverted(LoadPictureFile(m_file));
}

bool VLTexture::LoadMemory(const void* data, size_t size, const char* name)
{
    _Clear();
    m_file = name ? name : "";
    return _TakeConverted(LoadPictureMemory(data, size, m_file));
}

bool VLTexture::_TakeConverted(VLSurfacePtr loaded)
{
    if (!loaded)
        return false;
    // Each channel is a full byte; blue's shift stays at the 0 that the braces give it.
    SDL_PixelFormat argb{};
    argb.BitsPerPixel = 32;
    argb.BytesPerPixel = 4;
    argb.Amask = 0xff000000u;
    argb.Rmask = 0x00ff0000u;
    argb.Gmask = 0x0000ff00u;
    argb.Bmask = 0x000000ffu;
    argb.Ashift = 24;
    argb.Rshift = 16;
    argb.Gshift = 8;
    argb.alpha = 255;
    VLSurfacePtr converted(SDL_ConvertSurface(loaded.get(), &argb, SDL_SWSURFACE));
    if (!converted) {
        platform::LogLine("engine", "texture [%s] cannot be converted: %s\n", m_file.c_str(), SDL_GetError());
        return false;
    }
    m_surface = std::move(converted);
    m_texels = static_cast<const uint8_t*>(m_surface->pixels);
    m_pitch = m_surface->pitch;
    m_width = m_surface->w;
    m_height = m_surface->h;
    // Reads the rows through GetRow, so the texel pointer and pitch must be set before this.
    _FindAlphaRuns();
    static std::atomic<uint64_t> s_loads{0};
    // Counting starts at 1, because 0 marks an empty texture.
    m_serial = ++s_loads;
    return true;
}

void VLTexture::_Clear()
{
    // Needs the old serial, so it comes before the reset below.
    VLSprite::ForgetKeptPixels(m_serial);
    m_surface.reset();
    m_texels = nullptr;
    m_pitch = 0;
    m_width = 0;
    m_height = 0;
    m_runs.clear();
    m_rowRuns.clear();
    m_opaque = false;
    m_serial = 0;
}

void VLTexture::_FindAlphaRuns()
{
    m_rowRuns.assign(1, 0);
    for (int y = 0; y < m_surface->h; ++y) {
        const uint32_t* row = GetRow(y);
        for (int start = 0; start < m_surface->w;) {
            const VLAlphaKind kind = KindOf(row[start]);
            int end = start + 1;
            while (end < m_surface->w && KindOf(row[end]) == kind)
                ++end;
            // A short run counts as mixed and may merge with its neighbour: 5 clear, 3 translucent
            // and 12 opaque texels give a mixed run over columns 0 to 7 and an opaque one over 8
            // to 19.
            _AddRun(start, end, end - start >= kMinAlphaRun ? kind : VLAlphaKind::Mixed);
            start = end;
        }
        m_rowRuns.push_back(m_runs.size());
    }
    m_opaque = std::all_of(m_runs.begin(), m_runs.end(),
                           [](const VLAlphaRun& run) { return run.kind == VLAlphaKind::Opaque; });
}

// A mixed run joins a mixed run just before it in the same row.
void VLTexture::_AddRun(int start, int end, VLAlphaKind kind)
{
    // The last entry of m_rowRuns is the index where this row's runs start, so the size test keeps
    // a run from joining one of the row above.
    if (kind == VLAlphaKind::Mixed && m_runs.size() > m_rowRuns.back() && m_runs.back().kind == VLAlphaKind::Mixed)
        m_runs.back().end = end;
    else
        m_runs.push_back(VLAlphaRun{start, end, kind});
}

} // namespace Vexlor
