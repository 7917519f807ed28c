#include "engine/VLPicture.h"

#include "engine/VLFileRW.h"
#include "platform/LogSink.h"

#include <SDL.h>
#include <cstdint>
#include <SDL_image.h>


namespace Vexlor {

void VLSurfaceFree::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

namespace {

// SDL_image picks the reader by the extension for formats without a magic
// number (TGA), so the extension travels with the stream.
std::string ExtensionOf(const std::string& file)
{
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return file.substr(dot + 1);
}

} // namespace

VLSurfacePtr LoadPictureFile(const std::string& file)
{
    SDL_RWops* rw = OpenFileRW(file, "rb");
    if (!rw) {
        platform::LogLine("engine", "picture [%s] cannot be opened; nothing is drawn for it\n", file.c_str());
        return nullptr;
    }
    const std::string extension = ExtensionOf(file);
    VLSurfacePtr loaded(IMG_LoadTyped_RW(rw, 1, const_cast<char*>(extension.c_str())));
    if (!loaded) {
        platform::LogLine("engine", "picture [%s] is not readable: %s\n", file.c_str(), IMG_GetError());
        return nullptr;
    }
    // A damaged header can read as a picture of no pixels.
    if (loaded->w <= 0 || loaded->h <= 0) {
        platform::LogLine("engine", "picture [%s] has no pixels (%d x %d); nothing is drawn for it\n", file.c_str(),
                          loaded->w, loaded->h);
        return nullptr;
    }
    return loaded;
}

VLSurfacePtr LoadPictureMemory(const void* data, size_t size, const std::string& name)
{
    if (!data || size == 0 || size > size_t(INT32_MAX)) {
        platform::LogLine("engine", "picture [%s] in memory is empty; nothing is drawn for it\n", name.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw)
        return nullptr;
    // As for files, the name's extension chooses the reader when it has one.
    const std::string extension = ExtensionOf(name);
    VLSurfacePtr loaded(IMG_LoadTyped_RW(rw, 1, extension.empty() ? nullptr : const_cast<char*>(extension.c_str())));
    if (!loaded || loaded->w <= 0 || loaded->h <= 0) {
        platform::LogLine("engine", "picture [%s] in memory is not readable: %s\n", name.c_str(), IMG_GetError());
        return nullptr;
    }
    return loaded;
}

bool VLPicture::Load(const char* file)
{
    Release();
    m_file = file ? file : "";
    VLSurfacePtr loaded = LoadPictureFile(m_file);
    if (!loaded)
        return false;
    // Converted once to the screen's format, a picture blits without a
    // per-frame conversion.
    if (SDL_GetVideoSurface()) {
        SDL_Surface* converted =
            loaded->format->Amask ? SDL_DisplayFormatAlpha(loaded.get()) : SDL_DisplayFormat(loaded.get());
        if (converted)
            loaded.reset(converted);
    }
    m_surface = std::move(loaded);
    return true;
}

void VLPicture::Release() { m_surface.reset(); }

int VLPicture::GetWidth() const { return m_surface ? m_surface->w : 0; }

int VLPicture::GetHeight() const { return m_surface ? m_surface->h : 0; }

} // namespace Vexlor
