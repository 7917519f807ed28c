/*
 * Plays generated wave files through the sound manager and checks slots, volumes, logs and the
 * wave cache. Effect and environment requests are carried out by a worker thread per slot, so
 * their results are awaited with WaitFor, while music has started or stopped by the time its call
 * returns. Slots 0 to 2 hold environment sounds, 3 to 7 effects, and kMusicSlot, which is 8, the
 * music. The enable switch, the notify window and the log folder outlive a test, so the fixture
 * resets them.
 */
#include "base/SoundManager.h"

#include "base/LG.h"
#include "base/SoundSlot.h"
#include "platform/MessageQueue.h"
#include "platform/Tick.h"
#include "platform/Window.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"
#include "support/TextLines.h"
#include "support/WaitFor.h"
#include "support/WaveFile.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

using testsupport::MakeWave;
using testsupport::CountOf;
using testsupport::ReadLog;
using testsupport::WaitFor;
using testsupport::WriteFile;

namespace {

constexpr uint32_t kMusicFinished = 5120;

// Waits for the text because a worker may write its log line after the request has returned.
bool LogHas(const char* channel, const std::string& part)
{
    return WaitFor([&] { return ReadLog(channel).find(part) != std::string::npos; });
}

} // namespace

// Every test runs the manager on SDL's dummy audio driver in its own folder,
// with its own log files.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedDir = LG_GetDir();
        // Closes open logs before the folder changes, so that new lines go to files in this test's
        // own folder.
        LG_CloseAll();
        LG_SetDir("log");
        // The long wave has to keep playing while a test looks at its slot; the short ones have to
        // end while a test waits.
        WriteFile("sound/long.wav", MakeWave(4000));
        WriteFile("sound/short.wav", MakeWave(20));
        WriteFile("sound/short2.wav", MakeWave(20, 22050, 880));
        WriteFile("music/piece.wav", MakeWave(60));
        // Readable as a file but not as sound, so that the failure comes from the mixer and not
        // from the file check.
        WriteFile("music/broken.wav", "RIFF, but not a sound");
        mus_mgr_enable(true);
        ASSERT_TRUE(mus_mgr_init(true)) << ReadLog("mus_err");
    }

    void TearDown() override
    {
        // The manager is stopped first, so no worker is left to post to the window or write to the
        // logs that are reset next. Tests that already called mus_mgr_exit reach it a second time
        // here, so a repeated exit must be harmless.
        mus_mgr_exit();
        mus_mgr_set_notify(nullptr, 0);
        mus_mgr_enable(true);
        LG_CloseAll();
        LG_SetDir(m_savedDir.c_str());
    }

    // The slot took the file and the mixer plays it.
    static bool SlotPlays(int slot, const char* file)
    {
        return WaitFor([&] {
            const SoundSlotView v = mus_mgr_slot(slot);
            // Music has no mixer channel of its own number, so it is asked for through
            // Mix_PlayingMusic; for the other slots the slot number is the channel.
            return v.playing && v.file == file && (slot == kMusicSlot ? Mix_PlayingMusic() : Mix_Playing(slot));
        });
    }

    static bool SlotFree(int slot)
    {
        return WaitFor([&] { return !mus_mgr_slot(slot).used && !mus_mgr_slot(slot).playing; });
    }

    testsupport::ScopedWorkDir m_dir;
    std::string m_savedDir;
};

TEST_F(SoundManagerTest, FourEffectsFillSlotsThreeToSixAndTheFifthAndSixthQueueOnSlotSeven)
{
    // Volumes 40 to 43 go to slots 3 to 6 in order, which lets the loop below tell the requests
    // apart.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(eff_snd_play("sound\\long.wav", 40 + i));
    for (int slot = 3; slot <= 6; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(SlotPlays(slot, "sound\\long.wav"));
        // A volume of -1 only queries the channel and changes nothing.
        EXPECT_EQ(Mix_Volume(slot, -1), 40 + slot - 3) << "each effect keeps its own volume";
    }
    ASSERT_TRUE(eff_snd_play("sound\\short.wav", 100));
    ASSERT_TRUE(SlotPlays(7, "sound\\short.wav"));
    ASSERT_TRUE(eff_snd_play("sound\\short2.wav", 100));
    // The slot shows the newest request at once, even if the mixer has not finished the one
    // before.
    EXPECT_EQ(mus_mgr_slot(7).file, "sound\\short2.wav") << "the sixth request waits in slot 7";
    EXPECT_TRUE(LogHas("mus", "thread#7 wait sound\\short2.wav for playing end"));
    const std::string log = ReadLog("mus");
    // A missing line gives npos, the largest value, so the comparison also fails when the first
    // wait was never logged.
    EXPECT_LT(log.find("thread#7 wait sound\\short.wav"), log.find("thread#7 wait sound\\short2.wav"));
    EXPECT_TRUE(SlotFree(7)) << "a short effect frees its slot when it ends";
    // Four requests for the long wave share one cache entry, and the list keeps the order of first
    // use.
    EXPECT_EQ(wave_cache_files(), (std::vector<std::string>{"sound\\long.wav", "sound\\short.wav",
                                                            "sound\\short2.wav"}));

    // Volume 0 is refused outright, and so is any effect while the manager is disabled.
    EXPECT_FALSE(eff_snd_play("sound\\short.wav", 0));
    mus_mgr_enable(false);
    EXPECT_FALSE(eff_snd_play("sound\\short.wav", 100));
}

TEST_F(SoundManagerTest, EnvironmentSlotsStartChangeVolumeAndStop)
{
    // Adding only reserves a slot and returns its index; sound starts with env_snd_play.
    ASSERT_EQ(env_snd_add("sound\\long.wav"), 0);
    EXPECT_TRUE(env_snd_vol(0, 50)) << "a volume for a free slot waits for its play";
    EXPECT_TRUE(env_snd_play(0));
    ASSERT_TRUE(SlotPlays(0, "sound\\long.wav"));
    EXPECT_EQ(Mix_Volume(0, -1), 50);
    EXPECT_TRUE(env_snd_vol(0, 90));
    EXPECT_TRUE(WaitFor([] { return Mix_Volume(0, -1) == 90; }));
    EXPECT_TRUE(Mix_Playing(0)) << "environment sounds loop";

    // These two slots are never played, yet they count as taken, so the fourth add finds no room.
    EXPECT_EQ(env_snd_add("sound\\short.wav"), 1);
    EXPECT_EQ(env_snd_add("sound\\short.wav"), 2);
    EXPECT_FALSE(env_snd_can_add());
    EXPECT_EQ(env_snd_add("sound\\short.wav"), -1);

    // Volume 0 is the way to stop an environment sound: it ends the playback and frees the slot
    // for the next add.
    EXPECT_TRUE(env_snd_vol(0, 0));
    EXPECT_TRUE(SlotFree(0));
    EXPECT_FALSE(Mix_Playing(0));
    EXPECT_TRUE(LogHas("mus", "thread#0 has been stopped by caller"));
    EXPECT_TRUE(env_snd_can_add());
    // A negative volume is an ordinary refusal, whereas a bad index throws, as the table below
    // shows.
    EXPECT_FALSE(env_snd_vol(1, -1));

    const struct {
        const char* call;
        // Lambdas without captures convert to plain function pointers, so the calls can sit in a
        // table.
        bool (*run)();
        const char* text;
    } kOutOfRange[] = {
        {"vol 3", [] { return env_snd_vol(3, 10); }, "out of index in env_snd_vol\n"},
        {"vol -1", [] { return env_snd_vol(-1, 0); }, "out of index in env_snd_vol\n"},
        {"play 3", [] { return env_snd_play(3); }, "out of index in env_snd_play\n"},
    };
    for (const auto& c : kOutOfRange) {
        SCOPED_TRACE(c.call);
        try {
            c.run();
            // Reached only when the call returned normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }

    mus_mgr_enable(false);
    // Slot 0 is free again, so env_snd_can_add still says yes while disabled, and the add itself
    // refuses. Callers must check the returned index.
    EXPECT_TRUE(env_snd_can_add());
    EXPECT_EQ(env_snd_add("sound\\long.wav"), -1);
    EXPECT_FALSE(env_snd_vol(1, 10));
    EXPECT_FALSE(env_snd_play(1));
}

TEST_F(SoundManagerTest, MusicStartsChangesVolumeAndStopsWithoutAFinishedNotice)
{
    // The window is only an address for the finished notice; PeekMessage reads its queue directly.
    const platform::HWND window = platform::CreateWindow("EDIT", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
    ASSERT_NE(window, nullptr);
    mus_mgr_set_notify(window, kMusicFinished);

    // A file that can't be read is refused before any worker takes it, so the call itself returns
    // false.
    EXPECT_FALSE(bkg_snd_play("music\\missing.wav", true));
    EXPECT_TRUE(LogHas("mus_err", "music\\missing.wav not found or can't be read"));

    // Set while no music plays, the volume is kept for the next piece, which starts at 20.
    EXPECT_TRUE(bkg_snd_vol(20));
    ASSERT_TRUE(bkg_snd_play("music\\piece.wav", true));
    EXPECT_TRUE(mus_mgr_slot(kMusicSlot).playing) << "the call returns once the worker has started it";
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_VolumeMusic(-1), 20);
    EXPECT_FALSE(bkg_snd_play("music\\piece.wav", true)) << "one piece at a time";
    EXPECT_FALSE(bkg_snd_vol(-1));
    EXPECT_TRUE(bkg_snd_vol(64));
    EXPECT_TRUE(WaitFor([] { return Mix_VolumeMusic(-1) == 64; }));

    bkg_snd_stop();
    // No waiting here: bkg_snd_stop has to return with the slot already free.
    EXPECT_FALSE(mus_mgr_slot(kMusicSlot).used);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_NE(ReadLog("mus").find("stop bkg_snd success"), std::string::npos);
    platform::MSG msg;
    EXPECT_FALSE(platform::PeekMessage(&msg, window, kMusicFinished, kMusicFinished, platform::PM_REMOVE))
        << "a stop is not the end of a piece";

    // Unlike a missing file, a broken one is accepted and fails in the worker. The true return
    // therefore doesn't mean that music plays; startResult tells the two cases apart.
    ASSERT_TRUE(bkg_snd_play("music\\broken.wav", true)) << "taken, then refused by the mixer";
    EXPECT_EQ(mus_mgr_slot(kMusicSlot).startResult, sound::start_load_error);
    EXPECT_FALSE(mus_mgr_slot(kMusicSlot).used);
    EXPECT_NE(ReadLog("mus_err").find("thread#8 Couldn't load music\\broken.wav"), std::string::npos);
    platform::DestroyWindow(window);
}

TEST_F(SoundManagerTest, APieceWithoutLoopPostsMusicFinishedOnce)
{
    const platform::HWND window = platform::CreateWindow("EDIT", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
    ASSERT_NE(window, nullptr);
    mus_mgr_set_notify(window, kMusicFinished);
    ASSERT_TRUE(bkg_snd_play("music\\piece.wav", false));
    platform::MSG msg;
    // PM_REMOVE takes the notice out of the queue, so the second PeekMessage below can find only a
    // duplicate.
    EXPECT_TRUE(WaitFor(
        [&] { return platform::PeekMessage(&msg, window, kMusicFinished, kMusicFinished, platform::PM_REMOVE); }));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_TRUE(SlotFree(kMusicSlot));
    EXPECT_TRUE(LogHas("mus", "background music finished"));
    // Checked after the slot is free and the end is logged, when the worker is through with the
    // piece.
    EXPECT_FALSE(platform::PeekMessage(&msg, window, kMusicFinished, kMusicFinished, platform::PM_REMOVE));
    platform::DestroyWindow(window);
}

TEST_F(SoundManagerTest, ResetStopsAmbienceAndWithMinusOneTheMusic)
{
    ASSERT_EQ(env_snd_add("sound\\long.wav"), 0);
    ASSERT_TRUE(env_snd_play(0));
    ASSERT_TRUE(SlotPlays(0, "sound\\long.wav"));
    ASSERT_TRUE(bkg_snd_play("music\\piece.wav", true));
    // Any music keeps playing after a reset with 0; only -1 reaches the music slot as well.
    mus_mgr_reset(0);
    EXPECT_TRUE(SlotFree(0));
    EXPECT_TRUE(mus_mgr_slot(kMusicSlot).playing);
    mus_mgr_reset(-1);
    EXPECT_FALSE(mus_mgr_slot(kMusicSlot).used);
}

TEST_F(SoundManagerTest, ExitJoinsEveryWorkerEvenWhileEffectsPlay)
{
    // Five long effects occupy all effect slots, 3 to 7, so every effect worker is busy when the
    // exit comes.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(eff_snd_play("sound\\long.wav", 100));
    ASSERT_EQ(env_snd_add("sound\\long.wav"), 0);
    ASSERT_TRUE(env_snd_play(0));
    ASSERT_TRUE(bkg_snd_play("music\\piece.wav", true));
    for (int slot = kEffectSlotFirst; slot <= kEffectSlotLast; ++slot)
        ASSERT_TRUE(SlotPlays(slot, "sound\\long.wav")) << slot;
    mus_mgr_exit();
    // The workers are joined before mus_mgr_exit returns, so the log is read without waiting.
    // Successful exits are logged to mus_err too, not only failures.
    const std::string log = ReadLog("mus_err");
    for (int i = 0; i < kSoundSlots; ++i)
        EXPECT_NE(log.find("thread#" + std::to_string(i) + " exit successfully!"), std::string::npos) << i;
    EXPECT_EQ(log.find("failed to exit"), std::string::npos);
    // Seven slots were playing, but the expected count is that of the five effects; the
    // environment sound and the music don't add to it.
    EXPECT_EQ(CountOf(ReadLog("mus"), "recv sig_exit when playing"), 5u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(wave_cache_files().empty());
    EXPECT_FALSE(eff_snd_play("sound\\short.wav", 100)) << "nothing plays after the end";
}

TEST_F(SoundManagerTest, OffStartsSdlAudioButNoWorker)
{
    // Ends the start made by SetUp, because a second mus_mgr_init on a running manager returns
    // false.
    mus_mgr_exit();
    // False means that no sound can be played, not that nothing was started: SDL audio is up and
    // still needs mus_mgr_exit.
    EXPECT_FALSE(mus_mgr_init(false));
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(eff_snd_play("sound\\short.wav", 100));
    EXPECT_FALSE(bkg_snd_play("music\\piece.wav", true));
    mus_mgr_exit();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    ASSERT_TRUE(mus_mgr_init(true)) << "the manager starts again after an end";
    EXPECT_FALSE(mus_mgr_init(true)) << "but not twice";
}

// The ALSA library prints its errors on the terminal when SDL probes it on a
// machine without a sound card: there the start logs its failure and the
// terminal stays quiet.
TEST_F(SoundManagerTest, WithoutASoundCardTheStartPrintsNothingOnTheTerminal)
{
    std::error_code error;
    // The error_code form reports a failed lookup as "no card" instead of throwing.
    if (std::filesystem::exists("/dev/snd", error))
        GTEST_SKIP() << "this machine has a sound card";
    mus_mgr_exit();
    const char* named = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the pointer from getenv may not outlive the unsetenv below.
    const std::string driver = named ? named : "dummy";
    ::unsetenv("SDL_AUDIODRIVER");
    testing::internal::CaptureStderr();
    const bool started = mus_mgr_init(true);
    // Ends the capture before any check runs, so later messages reach the terminal again. The
    // driver variable is likewise restored first, whatever the outcome.
    const std::string terminal = testing::internal::GetCapturedStderr();
    mus_mgr_exit();
    ::setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    EXPECT_EQ(terminal.find("ALSA"), std::string::npos) << terminal;
    if (!started) {
        EXPECT_TRUE(LogHas("mus_err", "Couldn't open audio"));
    }
    // Leaves the manager running on the restored driver, as SetUp did.
    ASSERT_TRUE(mus_mgr_init(true)) << "the named driver starts again";
}

// The cache is the main thread's: these calls stand for the effect requests.
TEST_F(SoundManagerTest, WaveCacheReplacesTheEntryUsedLongestAgoButNeverOneInUse)
{
    // Entry ages come from a clock that moves only through Advance, so which entry is oldest
    // doesn't depend on the machine's speed.
    platform::ScopedManualTick tick(1000);
    std::vector<std::string> files;
    // Twenty files fill the cache; the other two force replacements.
    for (int i = 0; i < 22; ++i) {
        files.push_back("sound\\fx" + std::to_string(i) + ".wav");
        WriteFile("sound/fx" + std::to_string(i) + ".wav", MakeWave(10));
    }
    int entry = -1;
    sound::WaveBytesPtr held;
    for (int i = 0; i < 20; ++i) {
        tick.Advance(10);
        sound::WaveBytesPtr bytes = sound::wave_cache_get(files[i].c_str(), entry);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(entry, i) << "a new file fills the next fresh entry";
        // Holds a reference to entry 1's bytes, as a playing effect would.
        if (i == 1)
            held = bytes;
    }
    tick.Advance(10);
    // File i was used at 1010 + 10 * i. This second use moves entry 0 from 1010 to 1210 and leaves
    // entry 1 (1020) as the oldest, followed by entry 2 (1030).
    ASSERT_TRUE(sound::wave_cache_get(files[0].c_str(), entry));
    EXPECT_EQ(entry, 0) << "found again, and now used most recently";

    tick.Advance(10);
    ASSERT_TRUE(sound::wave_cache_get(files[20].c_str(), entry));
    EXPECT_EQ(entry, 2) << "entry 1 is older but an effect still holds its bytes";
    EXPECT_TRUE(LogHas("mus", "replace cache#2 with file sound\\fx20.wav"));
    // Once the reference is gone, entry 1 with its time of 1020 is the oldest that may be
    // replaced.
    held.reset();
    tick.Advance(10);
    ASSERT_TRUE(sound::wave_cache_get(files[21].c_str(), entry));
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(wave_cache_files().size(), 20u);

    // An entry is given up before the file turns out to be missing, so a failed request costs the
    // cache one file: 20 become 19.
    EXPECT_FALSE(sound::wave_cache_get("sound\\missing.wav", entry));
    EXPECT_EQ(entry, -1);
    EXPECT_EQ(wave_cache_files().size(), 19u) << "the replaced entry is gone; used entries stay together";
    EXPECT_TRUE(LogHas("mus_err", "failed to open file sound\\missing.wav"));
    EXPECT_EQ(wave_cache_files().front(), files[0]);
}
