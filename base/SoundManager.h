#pragma once
// The sound manager plays everything audible: looping ambient ("environment")
// sounds of the scene, short sound effects and one background music stream,
// on SDL_mixer. All mixer work happens on nine worker threads, one per
// playback slot, so a request from the main thread only fills in its slot
// and wakes the worker:
//   slots 0-2  environment sounds, looping, channels 0-2
//   slots 3-7  sound effects, once, channels 3-7, bytes from the wave cache
//   slot  8    the background music
// Only bkg_snd_play and bkg_snd_stop wait for their worker, 10 s at most.
//
// The manager opens SDL's audio subsystem only; video and SDL_Quit belong to
// the engine. Diagnostics go to the log channels "mus" (events), "mus_err"
// (errors and state dumps) and "error_sound" (time-outs).
#include "platform/WinMsg.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int kSoundSlots = 9;
constexpr int kEnvSlotFirst = 0;
constexpr int kEnvSlotLast = 2;
constexpr int kEffectSlotFirst = 3;
constexpr int kEffectSlotLast = 7;
constexpr int kMusicSlot = 8;
constexpr int kWaveCacheSize = 20;

// Starts SDL audio and, when on, the mixer and the nine workers. False when
// off (SDL audio stays up, no worker runs) or when a step fails.
[[nodiscard]] bool mus_mgr_init(bool on);
// Ends the workers (joined, 3000 ms at most), frees the cache, closes the
// mixer and SDL's audio subsystem.
void mus_mgr_exit();
// Stops every environment sound and effect; mode -1 also stops the music.
void mus_mgr_reset(int mode);
// Switches effects and environment sounds on or off together.
void mus_mgr_enable(bool on);
// Where "music finished" is posted (no parameters) when a piece ends by itself.
void mus_mgr_set_notify(platform::HWND window, uint32_t message);

// Starts the music and waits until its worker has taken the request. False at
// once when the file is missing or unreadable, or another piece is starting.
bool bkg_snd_play(const char* path, bool loop);
// Stops the music and waits until its slot is free.
void bkg_snd_stop();
// 0..128; false for a negative volume.
bool bkg_snd_vol(int volume);

// Plays an effect once, in the first free slot of 3-6, else in slot 7 after
// whatever plays there. False when effects are off or the volume is 0 or less.
bool eff_snd_play(const char* path, int volume);

// Whether an environment slot is free (true also while they are switched off).
bool env_snd_can_add();
// Reserves a free environment slot for the file: its index, or -1.
int env_snd_add(const char* path);
// Volume > 0 changes the slot's volume, 0 stops its sound. A slot outside 0-2
// throws std::logic_error("out of index in env_snd_vol\n").
bool env_snd_vol(int slot, int volume);
// Starts the reserved sound; a slot outside 0-2 throws std::logic_error.
bool env_snd_play(int slot);

// Writes every slot and cache entry to "mus_err".
void mus_mgr_dump();

// What a slot holds at this moment, for the state dump and for tests.
struct SoundSlotView {
    bool used = false;
    bool playing = false;
    int volume = 0;
    int startResult = 0;
    std::string file;
};
SoundSlotView mus_mgr_slot(int slot);
// The files of the wave cache's used entries, in entry order.
std::vector<std::string> wave_cache_files();
