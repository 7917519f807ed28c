/*
 * Loads pictures through SDL_image from a file or from memory, rescales picture files in place,
 * and holds a picture ready for drawing. Both loaders return an owning surface pointer, which is
 * empty on failure and otherwise has at least one pixel. VLPicture::Load builds on the file loader
 * and converts the result to the screen's format when there is a screen; ScalePictureFile builds
 * on the same loader, filters the pixels in a fixed 32-bit layout and overwrites the file.
 */
#include "engine/VLPicture.h"

#include "engine/VLFileRW.h"
#include "platform/LogSink.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>


namespace Vexlor {

void VLSurfaceFree::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

namespace {

// SDL_image picks the reader by the extension for formats without a magic
// number (TGA), so the extension travels with the stream.
std::string ExtensionOf(const std::string& file)
{
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of("/\\");
    // A dot before the last slash belongs to a folder name: "a.b/c" has no extension, while
    // "a.b/c.tga" gives "tga".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return file.substr(dot + 1);
}

// The mean of the source texels under each target texel; a target texel
// covers at least one source texel, so shrinking and growing both work.
VLSurfacePtr BoxScaled(SDL_Surface* source, int width, int height)
{
    VLSurfacePtr target(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0));
    if (!target)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        // Rows y0 up to but not including y1 feed this target row. Shrinking 5 rows to 2 takes
        // rows 0-1 and then 2-4. Growing 2 rows to 4 would give empty spans, so the max keeps one
        // row in each: 0, 0, 1, 1.
        const int y0 = y * source->h / height, y1 = std::max(y0 + 1, (y + 1) * source->h / height);
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * source->w / width, x1 = std::max(x0 + 1, (x + 1) * source->w / width);
            // The channels are summed apart so that a carry from one cannot spill into the next.
            uint32_t sum[3] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t texel =
                        reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(source->pixels) + sy * source->pitch)[sx];
                    sum[0] += (texel >> 16) & 0xff;
                    sum[1] += (texel >> 8) & 0xff;
                    sum[2] += texel & 0xff;
                }
            // Never zero, since both spans hold at least one texel. The division drops the
            // fraction: the mean of 255 and 0 becomes 127.
            const uint32_t count = uint32_t((y1 - y0) * (x1 - x0));
            row[x] = (sum[0] / count) << 16 | (sum[1] / count) << 8 | sum[2] / count;
        }
    }
    return target;
}

} // namespace

bool ScalePictureFile(const std::string& file, int width, int height)
{
    // A width or height that is not positive fails here, before the file is opened.
    VLSurfacePtr loaded = width > 0 && height > 0 ? LoadPictureFile(file) : nullptr;
    if (!loaded)
        return false;
    // One known layout for the filter: 32-bit xRGB.
    SDL_PixelFormat format{};
    // BoxScaled reads texels as 32-bit words with red in bits 16-23, so these masks must match its
    // shifts. Fields not set stay zero, which suits blue's shift and means no alpha channel.
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rmask = 0x00ff0000;
    format.Gmask = 0x0000ff00;
    format.Bmask = 0x000000ff;
    format.Rshift = 16;
    format.Gshift = 8;
    VLSurfacePtr source(SDL_ConvertSurface(loaded.get(), &format, SDL_SWSURFACE));
    VLSurfacePtr scaled = source ? BoxScaled(source.get(), width, height) : nullptr;
    if (!scaled) {
        platform::LogLine("engine", "picture [%s] cannot be scaled to %d x %d; it stays as it is\n", file.c_str(),
                          width, height);
        return false;
    }
    // Opening for writing comes last, once the scaled picture is complete in memory; a failed load
    // or conversion therefore leaves the file untouched.
    SDL_RWops* rw = OpenFileRW(file, "wb");
    // The final 1 makes SDL close the stream, whether or not the save succeeds.
    if (!rw || SDL_SaveBMP_RW(scaled.get(), rw, 1) != 0) {
        platform::LogLine("engine", "picture [%s] cannot be written back\n", file.c_str());
        return false;
    }
    return true;
}

VLSurfacePtr LoadPictureFile(const std::string& file)
{
    SDL_RWops* rw = OpenFileRW(file, "rb");
    if (!rw) {
        platform::LogLine("engine", "picture [%s] cannot be opened; nothing is drawn for it\n", file.c_str());
        return nullptr;
    }
    const std::string extension = ExtensionOf(file);
    // SDL_image closes the stream here even when decoding fails, so rw must not be used or closed
    // afterwards.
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
    // The upper limit is there because SDL takes the size as an int.
    if (!data || size == 0 || size > size_t(INT32_MAX)) {
        platform::LogLine("engine", "picture [%s] in memory is empty; nothing is drawn for it\n", name.c_str());
        return nullptr;
    }
    // The stream reads the caller's bytes in place, without a copy; they must stay valid until
    // decoding ends, but not after this call.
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
    // The old picture goes first, so a failed load leaves the object empty, though m_file already
    // names the new file.
    Release();
    m_file = file ? file : "";
    VLSurfacePtr loaded = LoadPictureFile(m_file);
    if (!loaded)
        return false;
    // Converted once to the screen's format, a picture blits without a
    // per-frame conversion.
    if (SDL_GetVideoSurface()) {
        // An alpha mask in the file selects the conversion that keeps per-pixel transparency; the
        // plain one would lose it.
        SDL_Surface* converted =
            loaded->format->Amask ? SDL_DisplayFormatAlpha(loaded.get()) : SDL_DisplayFormat(loaded.get());
        // If the conversion fails, the picture is kept in its own format and the load still
        // succeeds.
        if (converted)
            loaded.reset(converted);
    }
    m_surface = std::move(loaded);
    return true;
}

// Only the pixels are freed; the file name stays available from GetFile.
void VLPicture::Release() { m_surface.reset(); }

int VLPicture::GetWidth() const { return m_surface ? m_surface->w : 0; }

int VLPicture::GetHeight() const { return m_surface ? m_surface->h : 0; }

} // namespace Vexlor
