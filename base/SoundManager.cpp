/*
 * Runs the game's sounds through a fixed set of slots, one worker thread per slot. The calls here
 * fill in a slot under its lock and post a command, which the slot's worker is left to carry out;
 * only starting and stopping the background music wait for the outcome. mus_mgr_init resets the
 * slots, opens the mixer and starts the workers, and mus_mgr_exit undoes this. An environment
 * sound is first reserved with env_snd_add, and the slot number returned is then given to
 * env_snd_vol and env_snd_play.
 */
#include "base/SoundManager.h"

#include "base/LG.h"
#include "base/SoundSlot.h"
#include "platform/Path.h"
#include "platform/Tick.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

using namespace sound;

namespace {

constexpr int kMixRate = 22050;
constexpr int kMixChannels = 2;
constexpr int kMixChunkSize = 4096;
constexpr auto kRequestWait = std::chrono::milliseconds(10000);
constexpr auto kExitWait = std::chrono::milliseconds(3000);

bool IsEnvironmentSlot(int slot) { return slot >= kEnvSlotFirst && slot <= kEnvSlotLast; }

// With no driver named, SDL tries its audio drivers in turn, and on a machine
// without a sound card its ALSA driver makes the ALSA library print its
// errors on the terminal. There only PulseAudio is tried, which fails quietly
// when no server runs; a driver the player names is kept.
void ChooseQuietAudioDriver()
{
    // The error_code overload keeps a failed lookup from throwing; it then counts as a missing
    // device directory.
    std::error_code error;
    if (!std::getenv("SDL_AUDIODRIVER") && !std::filesystem::exists("/dev/snd", error))
        ::setenv("SDL_AUDIODRIVER", "pulse", 0);
}

// Sets a slot up for its kind, as free.
void ResetSlot(Slot& s, int index)
{
    std::lock_guard<std::mutex> guard(s.lock);
    const bool music = index == kMusicSlot;
    s.used = false;
    s.cmd = cmd_none;
    s.signalled = false;
    s.group = music ? -1 : 0;
    // Each slot but the music slot owns the mixer channel of its own number, so slot and channel
    // can be mapped without a table.
    s.channel = music ? -1 : index;
    s.fname.clear();
    s.vol = MIX_MAX_VOLUME;
    s.loop = index <= kEnvSlotLast || music;
    s.mem_cache = index >= kEffectSlotFirst && index <= kEffectSlotLast;
    s.mix = !music;
    s.wave = nullptr;
    s.music = nullptr;
    s.wave_cache_id = -1;
    s.bytes.reset();
    s.start_result = start_ok;
    s.status = status_free;
    s.started = 0;
    s.channelDone = false;
    s.ended = false;
}

void SetFileName(Slot& s, const char* path)
{
    s.fname.assign(path ? path : "");
    if (s.fname.size() > kMaxFileName)
        s.fname.resize(kMaxFileName);
}

// Waits until the music slot satisfies the condition; false after 10 s.
template <typename Pred>
bool WaitForMusicSlot(Pred pred)
{
    // The condition runs with the slot's lock held, and the caller must have released that lock
    // before calling, since std::mutex cannot be locked twice by one thread.
    Slot& s = GetState().slots[kMusicSlot];
    std::unique_lock<std::mutex> lock(s.lock);
    return s.changed.wait_for(lock, kRequestWait, [&] { return pred(s); });
}

// Ends the workers; false when one of them has not ended within the limit.
bool StopWorkers()
{
    State& st = GetState();
    // Set before the workers are woken, so that a woken worker finds it. Notifying under the
    // slot's lock means a worker that tests the flag under the same lock cannot miss the call
    // between its test and its wait.
    st.exiting = true;
    for (Slot& s : st.slots) {
        std::lock_guard<std::mutex> guard(s.lock);
        s.wake.notify_all();
    }
    {
        std::unique_lock<std::mutex> lock(st.endLock);
        st.endChanged.wait_for(lock, kExitWait, [&] { return st.endedWorkers == kSoundSlots; });
    }
    bool allEnded = true;
    for (int i = 0; i < kSoundSlots; ++i) {
        Slot& s = st.slots[i];
        bool ended = false;
        {
            // The ended flag belongs to endLock, not to the slot's own lock. It is read per slot
            // because the wait above may have run out with only some workers done.
            std::lock_guard<std::mutex> guard(st.endLock);
            ended = s.ended;
        }
        if (ended) {
            s.worker.join();
            LG("mus_err", "thread#%d exit successfully!\n", i);
        } else {
            // Never killed: it keeps the process-wide slot it works on.
            s.worker.detach();
            allEnded = false;
            LG("mus_err", "thread#%d failed to exit within 3000 ms; left to end by itself\n", i);
        }
    }
    return allEnded;
}

const char* UsedText(bool used) { return used ? "used" : "not use"; }

} // namespace

namespace sound {

State& GetState()
{
    // Built on the first call, which C++ makes a one-time step even when several threads arrive
    // together.
    static State state;
    return state;
}

} // namespace sound

bool mus_mgr_init(bool on)
{
    State& st = GetState();
    if (st.running) {
        LG("mus_err", "exit signal already exist\n");
        return false;
    }
    // The audio subsystem has its own flag because it can be up without any workers: after a call
    // with on false, or after the mixer failed to open. A later call then goes on from here, and
    // mus_mgr_exit still shuts it down.
    if (!st.audioStarted) {
        ChooseQuietAudioDriver();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            LG("mus_err", "Couldn't initialize SDL: %s\n", SDL_GetError());
            return false;
        }
        st.audioStarted = true;
    }
    if (!on)
        return false;
    LG("mus", "mus_mgr_init\n");
    // Slots must be reset before the threads below start, as the workers use them from then on.
    for (int i = 0; i < kSoundSlots; ++i)
        ResetSlot(st.slots[i], i);
    if (Mix_OpenAudio(kMixRate, AUDIO_S16LSB, kMixChannels, kMixChunkSize) != 0) {
        LG("mus_err", "Couldn't open audio: %s\n", Mix_GetError());
        return false;
    }
    Mix_ChannelFinished(OnChannelFinished);
    // A previous shutdown may have left these set; workers started with exiting still true would
    // be told to end at once.
    st.exiting = false;
    st.endedWorkers = 0;
    st.lruIndex = -1;
    for (int i = 0; i < kSoundSlots; ++i)
        st.slots[i].worker = std::thread(RunWorker, i);
    st.running = true;
    return true;
}

void mus_mgr_exit()
{
    State& st = GetState();
    if (st.running) {
        LG("mus_err", "before post exit signal: [%d]\n", static_cast<int>(platform::GetTickCount()));
        mus_mgr_dump();
        const bool allEnded = StopWorkers();
        wave_cache_clear();
        LG("mus_err", "after post exit signal:\n");
        mus_mgr_dump();
        // The mixer is closed and its callbacks removed only when no worker is left that could
        // still call into it. Otherwise exiting also stays true, so that a late worker still sees
        // the request to end.
        if (allEnded) {
            Mix_ChannelFinished(nullptr);
            Mix_HookMusicFinished(nullptr);
            Mix_CloseAudio();
            st.exiting = false;
        } else {
            LG("mus_err", "the mixer stays open for the workers still running\n");
        }
        st.running = false;
    }
    if (st.audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        st.audioStarted = false;
    }
    LG("mus", "mus_mgr_exit\n");
}

// Posts a stop to the environment and effect slots in use and does not wait for them. Only mode -1
// also stops the music, and that call can block until the music slot is free.
void mus_mgr_reset(int mode)
{
    State& st = GetState();
    if (!st.running)
        return;
    LG("mus", "mus_mgr_reset\n");
    for (int i = 0; i <= kEffectSlotLast; ++i) {
        Slot& s = st.slots[i];
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.used)
            s.Post(cmd_stop);
    }
    if (mode == -1)
        bkg_snd_stop();
}

void mus_mgr_enable(bool on)
{
    // Only the flags change: no command is posted here, so switching off does not by itself ask
    // playing slots to stop.
    State& st = GetState();
    st.effectsOn = on;
    st.environmentOn = on;
}

void mus_mgr_set_notify(platform::HWND window, uint32_t message)
{
    State& st = GetState();
    // Window and message change under one lock, so a reader holding it gets a matching pair.
    std::lock_guard<std::mutex> guard(st.notifyLock);
    st.notifyWindow = window;
    st.notifyMessage = message;
}

bool bkg_snd_play(const char* path, bool loop)
{
    State& st = GetState();
    if (!path || ::access(platform::ResolvePath(path).c_str(), R_OK) != 0) {
        LG("mus_err", "%s not found or can't be read\n", path ? path : "(null)");
        return false;
    }
    if (!st.running)
        return false;
    Slot& s = st.slots[kMusicSlot];
    uint64_t started = 0;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        // Music that is already playing is not replaced; bkg_snd_stop has to free the slot first.
        if (s.used)
            return false;
        s.used = true;
        s.loop = loop;
        SetFileName(s, path);
        s.start_result = start_ok;
        // The counter is noted under the lock before the command is posted. Waiting for it to
        // differ therefore also catches a start that happens before the wait begins.
        started = s.started;
        s.Post(cmd_play);
    }
    if (!WaitForMusicSlot([&](const Slot& slot) { return slot.started != started; }))
        LG("error_sound", "msgbkg_snd_play time out!\n");
    // True means that the request was posted, even if the wait ran out. Whether the music really
    // started is in the startResult that mus_mgr_slot returns.
    return true;
}

void bkg_snd_stop()
{
    State& st = GetState();
    if (!st.running)
        return;
    Slot& s = st.slots[kMusicSlot];
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.used)
            return;
        s.Post(cmd_stop);
    }
    // Both conditions are needed: bkg_snd_play refuses the slot as long as used is set, even when
    // its status is already free.
    if (!WaitForMusicSlot([](const Slot& slot) { return slot.status == status_free && !slot.used; }))
        LG("error_sound", "msgbkg_snd_stop time out!\n");
    LG("mus", "stop bkg_snd success\n");
}

bool bkg_snd_vol(int volume)
{
    if (volume < 0)
        return false;
    Slot& s = GetState().slots[kMusicSlot];
    std::lock_guard<std::mutex> guard(s.lock);
    // A volume of 0 is stored like any other and the music goes on, unlike env_snd_vol, where 0
    // stops the sound.
    s.vol = volume;
    s.Post(cmd_vol);
    return true;
}

bool eff_snd_play(const char* path, int volume)
{
    State& st = GetState();
    if (!st.running || !st.effectsOn)
        return false;
    // The first free slot of 3-6; slot 7 takes the request when all four play.
    int index = kEffectSlotLast;
    for (int i = kEffectSlotFirst; i < kEffectSlotLast; ++i) {
        std::lock_guard<std::mutex> guard(st.slots[i].lock);
        if (!st.slots[i].used) {
            index = i;
            break;
        }
    }
    if (volume <= 0)
        return false;
    int entry = -1;
    // The sound data is fetched before the slot is locked, so the slot's worker is not held up by
    // the lookup.
    WaveBytesPtr bytes = wave_cache_get(path, entry);
    Slot& s = st.slots[index];
    std::lock_guard<std::mutex> guard(s.lock);
    s.used = true;
    s.loop = false;
    SetFileName(s, path);
    s.wave_cache_id = entry;
    s.vol = volume;
    s.bytes = std::move(bytes);
    s.Post(cmd_play);
    return true;
}

bool env_snd_can_add()
{
    State& st = GetState();
    // With environment sounds off this says true although env_snd_add will return -1, so the
    // caller must check that result as well.
    if (!st.environmentOn)
        return true;
    for (int i = kEnvSlotFirst; i <= kEnvSlotLast; ++i) {
        std::lock_guard<std::mutex> guard(st.slots[i].lock);
        if (!st.slots[i].used)
            return true;
    }
    return false;
}

int env_snd_add(const char* path)
{
    State& st = GetState();
    if (!st.running || !st.environmentOn)
        return -1;
    for (int i = kEnvSlotFirst; i <= kEnvSlotLast; ++i) {
        Slot& s = st.slots[i];
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.used)
            continue;
        // Only reserves the slot and names the file. Nothing plays until env_snd_play posts the
        // command, which leaves room to set the volume first.
        s.used = true;
        s.loop = true;
        SetFileName(s, path);
        return i;
    }
    return -1;
}

bool env_snd_vol(int slot, int volume)
{
    State& st = GetState();
    // This comes before the range check, so a bad slot number such as -1 throws only while
    // environment sounds are on and the volume is not negative.
    if (volume < 0 || !st.environmentOn)
        return false;
    if (!IsEnvironmentSlot(slot))
        throw std::logic_error("out of index in env_snd_vol\n");
    Slot& s = st.slots[slot];
    std::lock_guard<std::mutex> guard(s.lock);
    if (volume > 0) {
        s.vol = volume;
        s.Post(cmd_vol);
    } else {
        s.Post(cmd_stop);
    }
    return true;
}

bool env_snd_play(int slot)
{
    State& st = GetState();
    if (!st.environmentOn)
        return false;
    if (!IsEnvironmentSlot(slot))
        throw std::logic_error("out of index in env_snd_play\n");
    // Only the range was checked, not whether the slot is reserved; the number should be one that
    // env_snd_add returned.
    Slot& s = st.slots[slot];
    std::lock_guard<std::mutex> guard(s.lock);
    s.Post(cmd_play);
    return true;
}

void mus_mgr_dump()
{
    State& st = GetState();
    for (int i = 0; i < kSoundSlots; ++i) {
        Slot& s = st.slots[i];
        // Slots are locked one after another, so each printed entry is consistent in itself but
        // the list is no single moment. A caller must not hold a slot's lock.
        std::lock_guard<std::mutex> guard(s.lock);
        LG("mus_err",
           "thread#%d [%s], cmd=%d, group=%d, channel=%d, fname=%s, vol=%d, loop=%d, mem_cache=%d, mix=%d\n, "
           "wave=%p, music=%p, wave_cache_id=%d, status=%s\n",
           i, UsedText(s.used), s.cmd, s.group, s.channel, s.fname.c_str(), s.vol, s.loop, s.mem_cache, s.mix,
           static_cast<void*>(s.wave), static_cast<void*>(s.music), s.wave_cache_id,
           s.status == status_free ? "free" : "playing");
    }
    LG("mus_err", "\n");
    DumpCache();
}

SoundSlotView mus_mgr_slot(int slot)
{
    SoundSlotView view;
    // A number out of range gives a default view, not an exception as in the env_snd calls.
    if (slot < 0 || slot >= kSoundSlots)
        return view;
    Slot& s = GetState().slots[slot];
    std::lock_guard<std::mutex> guard(s.lock);
    view.used = s.used;
    view.playing = s.status == status_playing;
    view.volume = s.vol;
    view.startResult = s.start_result;
    // The name is copied under the lock, so the view stays valid after the slot is reused.
    view.file = s.fname;
    return view;
}
