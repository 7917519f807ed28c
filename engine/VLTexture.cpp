#include "engine/VLTexture.h"

#include "platform/LogSink.h"

#include <SDL.h>

namespace Vexlor {

bool VLTexture::Load(const char* file)
{
    m_surface.reset();
    m_file = file ? file : "";
    return _TakeConverted(LoadPictureFile(m_file));
}

bool VLTexture::LoadMemory(const void* data, size_t size, const char* name)
{
    m_surface.reset();
    m_file = name ? name : "";
    return _TakeConverted(LoadPictureMemory(data, size, m_file));
}

bool VLTexture::_TakeConverted(VLSurfacePtr loaded)
{
    if (!loaded)
        return false;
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
    return true;
}

int VLTexture::GetWidth() const { return m_surface ? m_surface->w : 0; }

int VLTexture::GetHeight() const { return m_surface ? m_surface->h : 0; }

const uint32_t* VLTexture::GetRow(int y) const
{
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch);
}

} // namespace Vexlor
