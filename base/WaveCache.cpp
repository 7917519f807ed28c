// The wave cache: the bytes of up to twenty effect files, read from disk
// once. When it is full, a new file replaces the entry used longest ago,
// except an entry whose bytes a pending or playing effect still holds.
#include "base/LG.h"
#include "base/SoundManager.h"
#include "base/SoundSlot.h"
#include "platform/Path.h"
#include "platform/Tick.h"

#include <cstdio>
#include <new>

namespace sound {
namespace {

// No effect file is anywhere near this; a larger one is refused unread.
constexpr long kMaxWaveBytes = 32L * 1024 * 1024;

bool IsPinned(const CacheEntry& e) { return e.buf && e.buf.use_count() > 1; }

WaveBytesPtr wave_cache_load(const char* path)
{
    const platform::FilePtr file(platform::OpenFile(path, "rb"));
    if (!file) {
        LG("mus_err", "failed to open file %s\n", path);
        return nullptr;
    }
    long size = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0)
        size = std::ftell(file.get());
    std::rewind(file.get());
    if (size < 0 || size > kMaxWaveBytes) {
        LG("mus_err", "wave file %s: size %ld not read (limit %ld)\n", path, size, kMaxWaveBytes);
        return nullptr;
    }
    try {
        auto bytes = std::make_shared<WaveBytes>(static_cast<size_t>(size));
        if (std::fread(bytes->data(), 1, bytes->size(), file.get()) != bytes->size()) {
            LG("mus_err", "failed to open file %s\n", path);
            return nullptr;
        }
        return bytes;
    } catch (const std::bad_alloc& e) {
        LG("mus_err", "'new' except: %s in wave_cache_load\n", e.what());
    } catch (...) {
        LG("mus_err", "other except... in wave_cache_load\n");
    }
    return nullptr;
}

// The entry of the file, or -1; lruIndex becomes the entry used longest ago
// that nothing holds (-1 when every entry is held).
int wave_cache_find(State& st, const std::string& path)
{
    int found = -1;
    st.lruIndex = -1;
    for (int i = 0; i < static_cast<int>(st.cache.size()); ++i) {
        const CacheEntry& e = st.cache[i];
        if (!IsPinned(e) && (st.lruIndex < 0 || e.time_stamp < st.cache[st.lruIndex].time_stamp))
            st.lruIndex = i;
        if (found < 0 && e.fname == path)
            found = i;
    }
    return found;
}

} // namespace

WaveBytesPtr wave_cache_get(const char* path, int& entry)
{
    State& st = GetState();
    const std::string name = std::string(path ? path : "").substr(0, kMaxFileName);
    std::lock_guard<std::mutex> guard(st.cacheLock);
    entry = wave_cache_find(st, name);
    if (entry >= 0) {
        st.cache[entry].time_stamp = platform::GetTickCount();
        return st.cache[entry].buf;
    }
    WaveBytesPtr bytes = wave_cache_load(name.c_str());
    if (static_cast<int>(st.cache.size()) < kWaveCacheSize) {
        if (!bytes)
            return nullptr;
        st.cache.push_back({name, bytes, platform::GetTickCount()});
        entry = static_cast<int>(st.cache.size()) - 1;
        return bytes;
    }
    if (st.lruIndex < 0) {
        LG("mus_err", "wave cache: all %d entries are playing; %s is not cached\n", kWaveCacheSize, name.c_str());
        return bytes;
    }
    entry = st.lruIndex;
    LG("mus", "replace cache#%d with file %s\n", entry, name.c_str());
    if (!bytes) {
        // Used entries stay together at the front, so a search can stop at the
        // first unused one.
        st.cache.erase(st.cache.begin() + entry);
        entry = -1;
        return nullptr;
    }
    st.cache[entry] = {name, bytes, platform::GetTickCount()};
    return bytes;
}

void wave_cache_clear()
{
    State& st = GetState();
    std::lock_guard<std::mutex> guard(st.cacheLock);
    st.cache.clear();
    st.lruIndex = -1;
}

void DumpCache()
{
    State& st = GetState();
    std::lock_guard<std::mutex> guard(st.cacheLock);
    for (int i = 0; i < kWaveCacheSize; ++i) {
        const bool used = i < static_cast<int>(st.cache.size());
        const CacheEntry empty;
        const CacheEntry& e = used ? st.cache[i] : empty;
        LG("mus_err", "cache#%d [%s], fname=%s, buf=%p, buf_len=%d, time_stamp=%d, ref_cnt=%d\n", i,
           used ? "used" : "not use", e.fname.c_str(), e.buf ? static_cast<const void*>(e.buf->data()) : nullptr,
           e.buf ? static_cast<int>(e.buf->size()) : 0, static_cast<int>(e.time_stamp),
           e.buf ? static_cast<int>(e.buf.use_count() - 1) : 0);
    }
    LG("mus_err", "\n");
}

} // namespace sound

std::vector<std::string> wave_cache_files()
{
    sound::State& st = sound::GetState();
    std::lock_guard<std::mutex> guard(st.cacheLock);
    std::vector<std::string> files;
    for (const sound::CacheEntry& e : st.cache)
        files.push_back(e.fname);
    return files;
}
