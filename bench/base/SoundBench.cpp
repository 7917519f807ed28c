// Effect requests per second from the main thread: handed to the nine slot
// workers (eff_snd_play), against building and playing the chunk on the
// mixer directly from the calling thread, in the same run. The workers exist
// so that the main thread only fills in a request; the goal is at least 0.8
// of the direct rate.
#include "base/LG.h"
#include "base/SoundManager.h"
#include "support/WaveFile.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

const char* kEffect = "sound_bench_fx.wav";

// The manager runs on SDL's dummy driver for the whole benchmark program.
struct SoundSetup {
    SoundSetup()
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        LG_SetDir("sound_bench_log");
        std::ofstream(kEffect, std::ios::binary) << testsupport::MakeWave(30);
        wave = testsupport::MakeWave(30);
        started = mus_mgr_init(true);
    }
    ~SoundSetup() { mus_mgr_exit(); }
    std::string wave;
    bool started = false;
};

SoundSetup& Setup()
{
    static SoundSetup setup;
    return setup;
}

void BM_EffectDirect(benchmark::State& state)
{
    SoundSetup& setup = Setup();
    if (!setup.started) {
        state.SkipWithError("the sound manager did not start");
        return;
    }
    // Channels 0-2 belong to environment sounds, idle here.
    Mix_Chunk* playing[3] = {};
    int channel = 0;
    int played = 0;
    for (auto _ : state) {
        SDL_RWops* rw = SDL_RWFromConstMem(setup.wave.data(), static_cast<int>(setup.wave.size()));
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        if (playing[channel])
            Mix_FreeChunk(playing[channel]);
        played += chunk && Mix_PlayChannel(channel, chunk, 0) == channel;
        playing[channel] = chunk;
        channel = (channel + 1) % 3;
    }
    for (Mix_Chunk* chunk : playing)
        if (chunk)
            Mix_FreeChunk(chunk);
    if (played != static_cast<int>(state.iterations()))
        state.SkipWithError("a direct play failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EffectDirect)->UseRealTime();

void BM_EffectThroughWorkers(benchmark::State& state)
{
    SoundSetup& setup = Setup();
    if (!setup.started) {
        state.SkipWithError("the sound manager did not start");
        return;
    }
    int accepted = 0;
    for (auto _ : state)
        accepted += eff_snd_play(kEffect, 100);
    if (accepted != static_cast<int>(state.iterations()) || wave_cache_files().empty())
        state.SkipWithError("a request was refused");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EffectThroughWorkers)->UseRealTime();

} // namespace
