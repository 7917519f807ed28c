/*
 * Fills device textures from a picture file or from a file image in memory and hands ownership to
 * the caller. Both loaders empty the caller's pointer first, build the texture under a local owner
 * and pass it through Keep, which delivers it only when its texels loaded.
 */
#include "engine/lwTexture.h"

#include "engine/VLDevice.h"
#include "platform/LogSink.h"

// Runs before the members are destroyed, so name and texels still exist during the call.
IDirect3DBaseTexture8::~IDirect3DBaseTexture8() { IDirect3DDevice8::ForgetTexture(this); }

bool IDirect3DTexture8::LoadFile(const char* file, D3DFORMAT format)
{
    m_name = file ? file : "";
    m_format = format;
    return m_texels.Load(m_name.c_str());
}

bool IDirect3DTexture8::LoadMemory(const uint8_t* data, size_t size, const char* name, D3DFORMAT format)
{
    m_name = name ? name : "";
    m_format = format;
    return m_texels.LoadMemory(data, size, m_name.c_str());
}

namespace Vexlor {

namespace {

constexpr long kLoadFailed = -1;

long Keep(lwTexPtr* out, lwTexPtr texture, bool loaded)
{
    // On failure the parameter still owns the texture and frees it on return; out keeps the null
    // from the loader's reset.
    if (!loaded)
        return kLoadFailed;
    *out = std::move(texture);
    return 0;
}

} // namespace

long lwLoadTex(lwTexPtr* out, VLOptionSet*, const char* file, const char*, D3DFORMAT format)
{
    if (!out)
        return kLoadFailed;
    out->reset();
    auto texture = std::make_unique<IDirect3DTexture8>();
    const bool loaded = texture->LoadFile(file, format);
    return Keep(out, std::move(texture), loaded);
}

long lwLoadTex(lwTexPtr* out, VLOptionSet*, const lwTexInfo* info)
{
    if (!out)
        return kLoadFailed;
    out->reset();
    if (!info) {
        platform::LogLine("engine", "texture without a description; nothing is loaded\n");
        return kLoadFailed;
    }
    auto texture = std::make_unique<IDirect3DTexture8>();
    const bool loaded = texture->LoadMemory(info->data, info->size, info->name, info->format);
    return Keep(out, std::move(texture), loaded);
}

} // namespace Vexlor
