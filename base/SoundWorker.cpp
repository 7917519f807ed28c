// The worker of one playback slot: it waits for a command, runs it on the
// mixer and reports the slot's new state. The mixer is only ever called here
// (and by mus_mgr_init/exit before the workers start and after they end).
#include "base/LG.h"
#include "base/SoundManager.h"
#include "base/SoundSlot.h"
#include "platform/MessageQueue.h"
#include "platform/Path.h"
#include "platform/Tick.h"

namespace sound {
namespace {

// What the worker copies out of its slot before it calls the mixer.
struct Request {
    int channel;
    std::string fname;
    int vol;
    bool loop;
    // Keeps an effect's bytes alive while the worker uses them, independent of what later requests
    // store in the slot; empty for a sound that does not come from the cache.
    WaveBytesPtr bytes;
};

// Marks the slot playing and copies the request out of it.
Request TakeRequest(Slot& s)
{
    std::lock_guard<std::mutex> guard(s.lock);
    s.used = true;
    s.status = status_playing;
    // Cleared before the chunk starts: a flag left by the channel's previous sound would end the
    // wait in PlayChunk at once.
    s.channelDone = false;
    return Request{s.channel, s.fname, s.vol, s.loop, std::move(s.bytes)};
}

void FreeSlot(Slot& s)
{
    std::lock_guard<std::mutex> guard(s.lock);
    s.status = status_free;
    s.used = false;
    s.changed.notify_all();
}

// Music start finished, whatever its result; bkg_snd_play waits for this.
void FinishMusicStart(Slot& s, int result, Mix_Music* music)
{
    std::lock_guard<std::mutex> guard(s.lock);
    s.start_result = result;
    s.music = music;
    // After a good start the status stays as TakeRequest set it or, if a very short piece is
    // already over, as OnMusicFinished left it.
    if (result != start_ok) {
        s.status = status_free;
        s.used = false;
    }
    ++s.started;
    s.changed.notify_all();
}

// Halts and frees what the slot keeps playing: a looping chunk or the music.
// The music is unhooked first, so a stop never reads as "music finished".
void ReleasePlayback(Slot& s)
{
    // The pointers are swapped out under the lock and the mixer is called after it is released,
    // because Mix_HaltChannel runs OnChannelFinished, which takes this same lock. The swap also
    // leaves nulls behind, so a second call frees nothing twice.
    Mix_Chunk* wave = nullptr;
    Mix_Music* music = nullptr;
    int channel = -1;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        std::swap(wave, s.wave);
        std::swap(music, s.music);
        channel = s.channel;
    }
    // To SDL_mixer, channel -1 means every channel, so a slot that still has the default -1 must
    // not get this far or it would silence the others.
    if (channel >= 0 && Mix_Playing(channel))
        Mix_HaltChannel(channel);
    if (wave)
        Mix_FreeChunk(wave);
    if (music) {
        Mix_HookMusicFinished(nullptr);
        if (Mix_PlayingMusic() || Mix_PausedMusic())
            Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
}

// Plays a chunk on the slot's channel. A looping chunk stays with the slot;
// one that plays once is waited for and freed, and the slot is free again.
void PlayChunk(int index, Slot& s, Mix_Chunk* chunk, const Request& r)
{
    State& st = GetState();
    Mix_Volume(r.channel, r.vol);
    const int played = Mix_PlayChannelTimed(r.channel, chunk, r.loop ? -1 : 0, -1);
    if (played < 0) {
        LG("mus_err", "thread#%d play channel error, dump...\n", index);
        mus_mgr_dump();
        // The slot has not been given the chunk yet, so it is freed here; ReleasePlayback would
        // not find it.
        Mix_FreeChunk(chunk);
        FreeSlot(s);
        return;
    }
    if (r.loop) {
        LG("mus", "thread#%d pdat->channel=%d, play channel=%d\n", index, r.channel, played);
        std::lock_guard<std::mutex> guard(s.lock);
        s.wave = chunk;
        s.changed.notify_all();
        return;
    }
    LG("mus", "thread#%d wait %s for playing end\n", index, r.fname.c_str());
    {
        std::unique_lock<std::mutex> lock(s.lock);
        s.changed.notify_all();
        // OnChannelFinished sets channelDone under this lock, so an effect that ended before the
        // wait began is still noticed. A command posted meanwhile does not end the wait: it stays
        // signalled, and RunWorker takes it once this sound is over.
        s.wake.wait(lock, [&] { return st.exiting.load() || s.channelDone; });
        if (!s.channelDone)
            LG("mus", "thread#%d recv sig_exit when playing\n", index);
    }
    // On exit the chunk may still be playing; Mix_FreeChunk takes it off its channel before
    // freeing the memory.
    Mix_FreeChunk(chunk);
    FreeSlot(s);
}

void StartEnvironment(int index, Slot& s)
{
    const Request r = TakeRequest(s);
    SDL_RWops* rw = SDL_RWFromFile(platform::ResolvePath(r.fname).c_str(), "rb");
    // The 1 hands the stream to SDL_mixer, which closes it whether or not the load succeeds.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        LG("mus_err", "thread#%d failed Mix_LoadWAV: %s: fname length=%d, %s\n", index, r.fname.c_str(),
           static_cast<int>(r.fname.size()), SDL_GetError());
        FreeSlot(s);
        return;
    }
    PlayChunk(index, s, chunk, r);
}

void StartEffect(int index, Slot& s)
{
    const Request r = TakeRequest(s);
    // SDL_RWFromConstMem reads the bytes in place without copying them, so r must hold them until
    // the chunk is loaded.
    SDL_RWops* rw = r.bytes && !r.bytes->empty()
        ? SDL_RWFromConstMem(r.bytes->data(), static_cast<int>(r.bytes->size()))
        : nullptr;
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        LG("mus_err", "thread#%d Couldn't load %s: %s\n", index, r.fname.c_str(),
           rw ? SDL_GetError() : "no bytes in the wave cache");
        FreeSlot(s);
        return;
    }
    PlayChunk(index, s, chunk, r);
}

void StartMusic(int index, Slot& s)
{
    const Request r = TakeRequest(s);
    // A piece that ended by itself still has its Mix_Music in the slot, since OnMusicFinished only
    // marks the slot free. It is freed here, before the new piece replaces the pointer.
    ReleasePlayback(s);
    Mix_VolumeMusic(r.vol);
    Mix_Music* music = Mix_LoadMUS(platform::ResolvePath(r.fname).c_str());
    if (!music) {
        LG("mus_err", "thread#%d Couldn't load %s: %s\n", index, r.fname.c_str(), SDL_GetError());
        FinishMusicStart(s, start_load_error, nullptr);
        return;
    }
    LG("mus", "thread#1 playing background music [%s]\n", r.fname.c_str());
    // Hooked before the start, so that even a very short piece reports its end. ReleasePlayback
    // removed the hook if an earlier piece was held.
    Mix_HookMusicFinished(OnMusicFinished);
    // Loop counts differ from those of a chunk: 1 plays music once, while PlayChunk passes 0 for a
    // single pass; -1 repeats forever in both.
    if (Mix_PlayMusic(music, r.loop ? -1 : 1) < 0) {
        LG("mus_err", "thread#%d play [%s] error, dump...\n", index, r.fname.c_str());
        mus_mgr_dump();
        Mix_HookMusicFinished(nullptr);
        Mix_FreeMusic(music);
        FinishMusicStart(s, start_play_error, nullptr);
        return;
    }
    FinishMusicStart(s, start_ok, music);
}

void Play(int index, Slot& s, Kind kind)
{
    switch (kind) {
    case Kind::Environment:
        StartEnvironment(index, s);
        break;
    case Kind::Effect:
        StartEffect(index, s);
        break;
    case Kind::Music:
        StartMusic(index, s);
        break;
    case Kind::Unknown:
        LG("mus_err", "thread#%d unknown cmd_play, dump...\n", index);
        mus_mgr_dump();
        break;
    }
}

void Stop(int index, Slot& s, Kind kind)
{
    switch (kind) {
    case Kind::Environment:
        ReleasePlayback(s);
        FreeSlot(s);
        LG("mus", "thread#%d has been stopped by caller [%d]\n", index, static_cast<int>(platform::GetTickCount()));
        break;
    case Kind::Music: {
        // With the hook removed, halting does not reach OnMusicFinished, so the slot's state has
        // to be set free here and its waiters woken.
        ReleasePlayback(s);
        std::lock_guard<std::mutex> guard(s.lock);
        s.start_result = start_ok;
        s.status = status_free;
        s.used = false;
        s.changed.notify_all();
        break;
    }
    case Kind::Effect:
        break;
    case Kind::Unknown:
        LG("mus_err", "thread#%d unknown cmd_stop, dump...\n", index);
        mus_mgr_dump();
        break;
    }
}

void ChangeVolume(int index, Slot& s, Kind kind, int channel, int vol)
{
    switch (kind) {
    case Kind::Environment:
    case Kind::Effect:
        Mix_Volume(channel, vol);
        break;
    case Kind::Music: {
        Mix_VolumeMusic(vol);
        std::lock_guard<std::mutex> guard(s.lock);
        s.start_result = start_ok;
        break;
    }
    case Kind::Unknown:
        LG("mus_err", "thread#%d unknown cmd_vol, dump...\n", index);
        mus_mgr_dump();
        break;
    }
}

void RunCommand(int index, Slot& s, int cmd)
{
    int status = status_free;
    int channel = -1;
    int vol = 0;
    Kind kind = Kind::Unknown;
    {
        // Copies what the decision needs and drops the lock, since the functions below call the
        // mixer and take the lock again themselves.
        std::lock_guard<std::mutex> guard(s.lock);
        status = s.status;
        channel = s.channel;
        vol = s.vol;
        kind = s.GetKind();
    }
    // A free slot only starts; a stop or a volume for it keeps its volume for
    // the next play.
    if (status == status_free) {
        if (cmd == cmd_play)
            Play(index, s, kind);
        return;
    }
    if (cmd == cmd_stop)
        Stop(index, s, kind);
    else if (cmd == cmd_vol)
        ChangeVolume(index, s, kind, channel, vol);
}

void LeaveSlot(int index, Slot& s)
{
    ReleasePlayback(s);
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.used = false;
        s.status = status_free;
        s.bytes.reset();
    }
    LG("mus", "thread#%d exit\n", index);
}

} // namespace

Kind Slot::GetKind() const
{
    // The three flags decide the kind. With loop, mem_cache and mix all false, as in a new slot,
    // the result is Music, which ignores loop; with only mix true nothing matches and it is
    // Unknown.
    if (loop && !mem_cache && mix)
        return Kind::Environment;
    if (!loop && mem_cache && mix)
        return Kind::Effect;
    if (!mem_cache && !mix)
        return Kind::Music;
    return Kind::Unknown;
}

void Slot::Post(int command)
{
    // There is one command per slot and no queue: a second Post before the worker wakes overwrites
    // the first, and only the later one runs.
    cmd = command;
    // The worker's wait tests this flag, so a command posted while it is busy is not lost although
    // nobody hears the notification.
    signalled = true;
    wake.notify_all();
}

void RunWorker(int index)
{
    State& st = GetState();
    Slot& s = st.slots[index];
    for (;;) {
        int cmd = cmd_none;
        {
            std::unique_lock<std::mutex> lock(s.lock);
            s.wake.wait(lock, [&] { return st.exiting.load() || s.signalled; });
            // Exit wins over a pending command, which is dropped. Leaving the block releases the
            // lock that LeaveSlot needs next.
            if (st.exiting)
                break;
            s.signalled = false;
            cmd = s.cmd;
        }
        RunCommand(index, s, cmd);
    }
    // Playback is released before the worker is counted as ended, so whoever waits for the count
    // knows this worker has finished with the mixer.
    LeaveSlot(index, s);
    std::lock_guard<std::mutex> guard(st.endLock);
    s.ended = true;
    ++st.endedWorkers;
    st.endChanged.notify_all();
}

void OnChannelFinished(int channel)
{
    if (channel < 0 || channel > kEffectSlotLast)
        return;
    // Channel and slot numbers are the same for 0-7. A looping sound that is halted also arrives
    // here; its worker wakes, finds no command signalled and sleeps on.
    Slot& s = GetState().slots[channel];
    std::lock_guard<std::mutex> guard(s.lock);
    s.channelDone = true;
    s.wake.notify_all();
}

void OnMusicFinished()
{
    State& st = GetState();
    Slot& s = st.slots[kMusicSlot];
    {
        std::lock_guard<std::mutex> guard(s.lock);
        // The slot is freed before the message is posted, so a receiver that starts the next piece
        // finds it free. The Mix_Music stays in the slot, because SDL_mixer must not be called
        // from its own callback.
        s.status = status_free;
        s.used = false;
        s.changed.notify_all();
    }
    {
        std::lock_guard<std::mutex> guard(st.notifyLock);
        if (st.notifyWindow && st.notifyMessage)
            platform::PostMessage(static_cast<platform::HWND>(st.notifyWindow), st.notifyMessage, 0, 0);
    }
    LG("mus", "background music finished\n");
}

} // namespace sound
