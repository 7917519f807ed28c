#pragma once
// A texture: a picture file held as 32-bit ARGB texels (alpha in the top
// byte, then red, green, blue), whatever the file's own format, so that a
// sprite samples, tints and blends it without asking for its format. Files
// without an alpha channel read as opaque.
#include "engine/VLPicture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vexlor {

class VLTexture {
public:
    // False, with a log line, when the file is missing or not a picture; the
    // texture then stays empty.
    bool Load(const char* file);
    // The same for a file image in memory, known by the name.
    bool LoadMemory(const void* data, size_t size, const char* name);

    bool IsLoaded() const { return m_surface != nullptr; }
    int GetWidth() const;
    int GetHeight() const;
    const std::string& GetFile() const { return m_file; }
    // Row y of the texels; y must lie in 0 .. height - 1.
    const uint32_t* GetRow(int y) const;

private:
    bool _TakeConverted(VLSurfacePtr loaded);

    VLSurfacePtr m_surface;
    std::string m_file;
};

} // namespace Vexlor
