#pragma once
// A texture: a picture file held as 32-bit ARGB texels (alpha in the top
// byte, then red, green, blue), whatever the file's own format, so that a
// sprite samples, tints and blends it without asking for its format. Files
// without an alpha channel read as opaque.
#include "engine/VLPicture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vexlor {

// A stretch of one texel row by its alpha: every texel clear (alpha 0),
// every texel opaque (alpha 255), or a mix. Columns start .. end - 1.
enum class VLAlphaKind : uint8_t { Clear, Opaque, Mixed };

struct VLAlphaRun {
    int start, end;
    VLAlphaKind kind;
};

class VLTexture {
public:
    VLTexture() = default;
    // What the sprite kept of the picture goes with it.
    ~VLTexture();
    VLTexture(const VLTexture&) = delete;
    VLTexture& operator=(const VLTexture&) = delete;

    // False, with a log line, when the file is missing or not a picture; the
    // texture then stays empty.
    bool Load(const char* file);
    // The same for a file image in memory, known by the name.
    bool LoadMemory(const void* data, size_t size, const char* name);

    bool IsLoaded() const { return m_surface != nullptr; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::string& GetFile() const { return m_file; }
    // Row y of the texels; y must lie in 0 .. height - 1. Inline: samplers
    // ask for a row at every pixel.
    const uint32_t* GetRow(int y) const
    {
        return reinterpret_cast<const uint32_t*>(m_texels + ptrdiff_t(y) * m_pitch);
    }
    // The runs of row y, left to right, covering the whole row; y as above.
    // Clear and opaque runs are at least kMinAlphaRun texels long, shorter
    // ones lie inside mixed runs.
    const VLAlphaRun* GetRunsBegin(int y) const { return m_runs.data() + m_rowRuns[size_t(y)]; }
    const VLAlphaRun* GetRunsEnd(int y) const { return m_runs.data() + m_rowRuns[size_t(y) + 1]; }

    static constexpr int kMinAlphaRun = 8;
    // True when every texel is opaque.
    bool IsOpaque() const { return m_opaque; }
    // A number no other load of any texture has; 0 while empty.
    uint64_t GetSerial() const { return m_serial; }

private:
    bool _TakeConverted(VLSurfacePtr loaded);
    void _Clear();
    void _FindAlphaRuns();
    void _AddRun(int start, int end, VLAlphaKind kind);

    VLSurfacePtr m_surface;
    // The surface's texels, row pitch in bytes and size.
    const uint8_t* m_texels = nullptr;
    int m_pitch = 0;
    int m_width = 0;
    int m_height = 0;
    std::string m_file;
    std::vector<VLAlphaRun> m_runs;
    std::vector<size_t> m_rowRuns;  // row y's runs: [m_rowRuns[y], m_rowRuns[y + 1])
    bool m_opaque = false;
    uint64_t m_serial = 0;
};

} // namespace Vexlor
