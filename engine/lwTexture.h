#pragma once
// Device textures: a picture held as ARGB texels (engine/VLTexture.h) under
// the name it was loaded from and the format the caller asked for. The
// software screen samples every format the same way; the format is kept so
// that callers and tests can read it back.
//
// lwLoadTex makes one from a picture file or from a file image in memory
// (the texture description's form, used for pictures read out of a pack).
// The caller owns what it gets and lets go of it to release it.
#include "engine/VLD3DTypes.h"
#include "engine/VLTexture.h"

#include <cstdint>
#include <memory>
#include <string>

class IDirect3DBaseTexture8 {
public:
    IDirect3DBaseTexture8() = default;
    virtual ~IDirect3DBaseTexture8();
    IDirect3DBaseTexture8(const IDirect3DBaseTexture8&) = delete;
    IDirect3DBaseTexture8& operator=(const IDirect3DBaseTexture8&) = delete;

    const Vexlor::VLTexture& GetTexels() const { return m_texels; }
    const std::string& GetName() const { return m_name; }
    D3DFORMAT GetFormat() const { return m_format; }

protected:
    Vexlor::VLTexture m_texels;
    std::string m_name;
    D3DFORMAT m_format = D3DFMT_UNKNOWN;
};

class IDirect3DTexture8 : public IDirect3DBaseTexture8 {
public:
    // False, with a log line, when the picture cannot be read.
    bool LoadFile(const char* file, D3DFORMAT format);
    bool LoadMemory(const uint8_t* data, size_t size, const char* name, D3DFORMAT format);
};

namespace Vexlor {

class VLOptionSet;
using lwTexPtr = std::unique_ptr<IDirect3DTexture8>;

// A texture to be made from a file image in memory. The words before the
// data keep the values callers preset (their meaning is the loader's and
// does not change what the software screen draws); data and size name the
// image, name is what records and log lines call it.
struct lwTexInfo {
    uint32_t dwReserved = 0;
    uint32_t dwLevels = 1;
    uint32_t dwUsage = 0;
    D3DFORMAT format = D3DFMT_A4R4G4B4;
    uint32_t dwPool = 1;
    uint32_t dwUnset = 0;
    uint32_t dwFilter = 2;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    const char* name = "";
};

// From a file; second names a second file to take the alpha from, which no
// caller passes (null). 0 on success; negative, with out empty and a log
// line, when the file cannot be read.
long lwLoadTex(lwTexPtr* out, VLOptionSet* resourceMgr, const char* file, const char* second, D3DFORMAT format);
// From the description's image in memory; negative when it is empty or
// not a picture.
long lwLoadTex(lwTexPtr* out, VLOptionSet* resourceMgr, const lwTexInfo* info);

} // namespace Vexlor
