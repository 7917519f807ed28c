#pragma once
// A picture loaded from a file (BMP, TGA, PNG and the other formats of
// SDL_image), kept in the screen's pixel format once a screen exists, and
// drawn by VLRender::DrawPicture.
#include <cstddef>
#include <memory>
#include <string>

struct SDL_Surface;

namespace Vexlor {

struct VLSurfaceFree {
    void operator()(SDL_Surface* surface) const;
};
using VLSurfacePtr = std::unique_ptr<SDL_Surface, VLSurfaceFree>;

// The picture file as SDL_image reads it, in the file's own format; empty,
// with a log line, when the file is missing, not a picture or without pixels.
VLSurfacePtr LoadPictureFile(const std::string& file);
// The same for a file image in memory; name is what the log line calls it.
VLSurfacePtr LoadPictureMemory(const void* data, size_t size, const std::string& name);
// Reads the picture file, scales it to width x height with a box filter
// (each texel the mean of the source texels it covers) and writes it back
// over the file as a bitmap. False, with a log line, when it cannot be read
// or written.
bool ScalePictureFile(const std::string& file, int width, int height);

class VLPicture {
public:
    // False, with a log line, when the file is missing or not a picture; the
    // picture then stays empty.
    bool Load(const char* file);
    void Release();

    bool IsLoaded() const { return m_surface != nullptr; }
    int GetWidth() const;
    int GetHeight() const;
    const std::string& GetFile() const { return m_file; }
    SDL_Surface* GetSurface() const { return m_surface.get(); }

private:
    VLSurfacePtr m_surface;
    std::string m_file;
};

} // namespace Vexlor
