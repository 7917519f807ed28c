#pragma once
// The sound manager's shared state: the nine playback slots and the wave
// cache. Private to SoundManager.cpp, SoundWorker.cpp and WaveCache.cpp.
//
// A slot's fields are guarded by its lock. Nobody calls into SDL_mixer while
// holding a slot lock: the mixer's callbacks take slot locks on the audio
// thread while the mixer holds its own lock.
#include "base/SoundManager.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sound {

using WaveBytes = std::vector<uint8_t>;
using WaveBytesPtr = std::shared_ptr<const WaveBytes>;

enum Command { cmd_none = 0, cmd_play = 1, cmd_stop = 2, cmd_vol = 3 };
enum Status { status_playing = 0, status_free = 1 };
enum StartResult { start_ok = 0, start_play_error = 1, start_load_error = 2 };
enum class Kind { Environment, Effect, Music, Unknown };

constexpr size_t kMaxFileName = 260;

struct Slot {
    std::mutex lock;
    // Wakes the worker: a command was posted, or the exit flag is set.
    std::condition_variable wake;
    // Wakes whoever waits on the slot: the worker changed its state.
    std::condition_variable changed;
    std::thread worker;

    bool used = false;
    int cmd = cmd_none;
    bool signalled = false;
    int group = 0;
    int channel = -1;
    std::string fname;
    int vol = MIX_MAX_VOLUME;
    bool loop = false;
    bool mem_cache = false;
    bool mix = false;
    Mix_Chunk* wave = nullptr;
    Mix_Music* music = nullptr;
    int wave_cache_id = -1;
    // An effect's cached bytes: the request holds them, so the cache never
    // frees them while they are pending or playing.
    WaveBytesPtr bytes;
    int start_result = start_ok;
    int status = status_free;
    // Counts the play requests the worker has finished starting.
    uint64_t started = 0;
    bool channelDone = false;
    bool ended = false;

    Kind GetKind() const;
    // Posts a command: the fields are stored first, the worker woken last.
    // The caller holds the lock.
    void Post(int command);
};

struct CacheEntry {
    std::string fname;
    WaveBytesPtr buf;
    uint32_t time_stamp = 0;
};

struct State {
    Slot slots[kSoundSlots];
    std::atomic<bool> running{false};
    std::atomic<bool> exiting{false};
    std::atomic<bool> effectsOn{true};
    std::atomic<bool> environmentOn{true};
    std::atomic<bool> audioStarted{false};
    std::mutex notifyLock;
    void* notifyWindow = nullptr;
    uint32_t notifyMessage = 0;

    // The used cache entries, in entry order; the cache is full at 20.
    std::mutex cacheLock;
    std::vector<CacheEntry> cache;
    int lruIndex = -1;

    // Workers that have left their loop, counted under endLock.
    std::mutex endLock;
    std::condition_variable endChanged;
    int endedWorkers = 0;
};

State& GetState();

// The worker thread of a slot.
void RunWorker(int index);
// The mixer's callbacks, on the audio thread.
void OnChannelFinished(int channel);
void OnMusicFinished();

// The cached bytes of a file and the entry that holds them (-1 when the file
// cannot be read; the bytes are then empty).
WaveBytesPtr wave_cache_get(const char* path, int& entry);
void wave_cache_clear();
void DumpCache();

} // namespace sound
