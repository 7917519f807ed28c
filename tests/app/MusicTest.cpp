/*
 * Checks how the application fades background music in and out, picks the next piece from the
 * table, and plays effect and point sounds. PlayBkgMusic sets the music state, and FrameMove then
 * moves the level step by step; the tests read the outcome from the music slot, the state and the
 * log. The states are 0 for silence, 1 for fading out, 2 for fading in and 3 for playing at the
 * maximum. The table and wave files have to be written before Start.
 */
#include "support/AppFixture.h"
#include "support/SceneRoad.h"

#include "app/CCameraCtrl.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/SoundManager.h"
#include "base/StringSet.h"
#include "platform/Window.h"
#include "support/SavedValue.h"
#include "support/ScopedWorkDir.h"
#include "support/WaitFor.h"
#include "support/WaveFile.h"

#include <algorithm>

using testsupport::MakeWave;
using testsupport::WriteFile;

namespace {

// Records 1-5 are pieces (record 3 a sound effect, which music may take as
// well), record 6 is missing, record 7 is a piece without a file name.
const char* const kMusicTable =
    "1\tmusic\\one.wav\t0\n2\tmusic\\two.wav\t0\n3\tsound\\click.wav\t1\n4\tmusic\\four.wav\t0\n"
    "5\tmusic\\five.wav\t0\n8\tmusic\\eight.wav\t0\n";

} // namespace

// The application object on SDL's dummy audio driver, with a small music table.
class MusicTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        WriteFile("scripts/table/musicinfo.txt", kMusicTable);
        for (const char* f : {"music/one.wav", "music/two.wav", "sound/click.wav", "music/four.wav",
                              "music/five.wav", "music/eight.wav"})
            WriteFile(f, MakeWave(1000));
        g_pGameApp = &m_app;
    }

    void TearDown() override
    {
        // The volumes are set through static functions, not on this application object, so they
        // are put back for the next test. Its numbers build on them: a music volume of 0.5 makes
        // the maximum level 0.5 * 128 = 64.
        if (CGameApp::IsSoundValid()) {
            CGameApp::SetMusicVolume(0.5f);
            SetSoundVolume(1.0f);
        }
        m_app.End();
        g_pGameApp = nullptr;
        AppFixture::TearDown();
    }

    // Kept apart from SetUp so that a test can change the configuration before Init, as the one
    // with music off does.
    void Start() { ASSERT_TRUE(m_app.Init(nullptr, "Gix", 320, 240, 32, 0)); }

    // Runs frames until the state is reached; the levels applied on the way.
    std::vector<int> RunUntil(int state, int maxFrames = 200)
    {
        std::vector<int> levels;
        // The frame limit ends the loop when the state is never reached. The level is read after
        // each frame, so the one before the first frame is not in the list.
        for (int i = 0; i < maxFrames && m_app.GetMusicState() != state; ++i) {
            m_app.FrameMove(1);
            levels.push_back(mus_mgr_slot(kMusicSlot).volume);
        }
        return levels;
    }

    std::string Playing() const { return mus_mgr_slot(kMusicSlot).used ? mus_mgr_slot(kMusicSlot).file : ""; }

    // Makes the tables load as text, the form in which kMusicTable is written, and puts the old
    // value back when the fixture is destroyed.
    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    CGameApp m_app;
};

TEST_F(MusicTest, TheFirstPieceFadesInStepByStepToTheMaximum)
{
    Start();
    ASSERT_TRUE(CGameApp::IsSoundValid());
    m_app.PlayBkgMusic(1);
    EXPECT_EQ(m_app.GetMusicState(), 2);
    EXPECT_EQ(Playing(), "music\\one.wav") << "an idle player starts the piece at once";
    EXPECT_EQ(mus_mgr_slot(kMusicSlot).volume, 1);
    const std::vector<int> levels = RunUntil(3);
    ASSERT_EQ(levels.size(), 63u) << "one step per frame from 1 to 64";
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(levels[i], static_cast<int>(i) + 2);
    EXPECT_EQ(m_app.GetMusicLevel(), 64);

    m_app.PlayBkgMusic(1);
    m_app.FrameMove(1);
    EXPECT_EQ(m_app.GetMusicState(), 3) << "the piece already playing changes nothing";
    EXPECT_EQ(Playing(), "music\\one.wav");
}

TEST_F(MusicTest, OnlyTheLastRequestDuringAFadeOutStarts)
{
    Start();
    m_app.PlayBkgMusic(1);
    RunUntil(3);
    m_app.PlayBkgMusic(2);
    EXPECT_EQ(m_app.GetMusicState(), 1);
    m_app.FrameMove(1);
    // One frame took the level from 64 to 63. The new request replaces the waiting one without
    // restarting the fade, so the next level is 62.
    m_app.PlayBkgMusic(4);
    const std::vector<int> levels = RunUntil(2);
    EXPECT_EQ(levels.front(), 62);
    EXPECT_EQ(Playing(), "music\\four.wav");
    EXPECT_EQ(ReadLog("mus").find("music\\two.wav"), std::string::npos) << "the replaced request never played";

    // The fade-in of the fourth piece has just begun; a request in the middle of it turns straight
    // to fading out.
    m_app.PlayBkgMusic(-1);
    EXPECT_EQ(m_app.GetMusicState(), 1);
    RunUntil(0);
    EXPECT_EQ(Playing(), "") << "a negative id fades out to silence";
    m_app.PlayBkgMusic(7);
    EXPECT_EQ(m_app.GetMusicState(), 1) << "an empty record is silence as well";
}

TEST_F(MusicTest, NextPieceWalksTheTableAndWrapsAtTheFirstGap)
{
    Start();
    std::vector<std::string> chosen;
    // Seven requests on a cycle of five are sure to pass the gap at record 6, whatever the first
    // piece is. Record 8 lies behind the gap and must not come up.
    for (int i = 0; i < 7; ++i) {
        m_app.PlayBkgMusic(0);
        chosen.push_back(m_app.GetPendingMusic());
    }
    const std::vector<std::string> cycle = {"music\\one.wav", "music\\two.wav", "sound\\click.wav",
                                            "music\\four.wav", "music\\five.wav"};
    const auto first = std::find(cycle.begin(), cycle.end(), chosen[0]);
    ASSERT_NE(first, cycle.end()) << chosen[0];
    // The first piece is not fixed, so the walk is followed from wherever it began. Starting at
    // record 1, seven choices leave at = 7 % 5 = 2, and the finished notice must then pick the
    // third piece.
    size_t at = static_cast<size_t>(first - cycle.begin());
    for (const std::string& name : chosen) {
        EXPECT_EQ(name, cycle[at]);
        at = (at + 1) % cycle.size();
    }

    platform::SendMessage(m_app.GetHWND(), APP_MSG_MUSIC_FINISHED, 0, 0);
    EXPECT_EQ(m_app.GetPendingMusic(), cycle[at]) << "the finished notice asks for the next piece";
}

TEST_F(MusicTest, TheFadeInEndsOnTheMaximumAndNeverPassesIt)
{
    Start();
    CGameApp::SetMusicVolume(0.0f);
    EXPECT_EQ(CGameApp::GetMaxMusicLevel(), 0);
    m_app.PlayBkgMusic(1);
    EXPECT_EQ(RunUntil(3), std::vector<int>{0}) << "a maximum of 0 ends the fade in silence";
    EXPECT_EQ(m_app.GetMusicLevel(), 0);

    // While a piece plays at its maximum, a new volume reaches the slot without waiting for a
    // frame.
    CGameApp::SetMusicVolume(1.0f);
    EXPECT_EQ(mus_mgr_slot(kMusicSlot).volume, 128);
    m_app.PlayBkgMusic(2);
    RunUntil(2);
    // Thirty steps of fading in bring the level above 12 while the maximum is still 128. The new
    // maximum is 0.1 * 128 = 12.8, cut to 12, and a single frame must end the fade there.
    for (int i = 0; i < 30; ++i)
        m_app.FrameMove(1);
    CGameApp::SetMusicVolume(0.1f);
    EXPECT_EQ(CGameApp::GetMaxMusicLevel(), 12);
    const std::vector<int> levels = RunUntil(3);
    EXPECT_EQ(levels, std::vector<int>{12}) << "the level above the new maximum drops to it";

    // Values outside 0 to 1 are ignored, not clamped; clamping would give 128 or 0.
    for (const float bad : {1.5f, -0.1f}) {
        CGameApp::SetMusicVolume(bad);
        EXPECT_EQ(CGameApp::GetMaxMusicLevel(), 12);
    }
}

TEST_F(MusicTest, SoundsPlayOnlyEffectRecordsAtTheEffectVolume)
{
    Start();
    SetSoundVolume(0.5f);
    EXPECT_EQ(CGameApp::GetSoundVolume(), 64.0f);
    SetSoundVolume(2.0f);
    EXPECT_EQ(CGameApp::GetSoundVolume(), 64.0f);
    // A negative id, a music record and a missing record must all be passed over without a
    // request.
    for (const int id : {-1, 1, 6})
        m_app.PlaySound(id);
    m_app.PlaySound(3);
    EXPECT_TRUE(testsupport::WaitFor([this] { return ReadLog("mus").find("wait sound\\click.wav") != std::string::npos; }));
    EXPECT_EQ(mus_mgr_slot(kEffectSlotFirst).file, "sound\\click.wav");
    EXPECT_EQ(mus_mgr_slot(kEffectSlotFirst).volume, 64);
    EXPECT_EQ(wave_cache_files(), std::vector<std::string>{"sound\\click.wav"}) << "nothing else was requested";
}

TEST_F(MusicTest, WithMusicOffNothingPlays)
{
    // Set before Start, because Init decides whether the sound opens.
    g_Config.m_nMusic = 0;
    Start();
    EXPECT_FALSE(CGameApp::IsSoundValid());
    m_app.PlayBkgMusic(1);
    m_app.PlaySound(3);
    m_app.FrameMove(1);
    EXPECT_EQ(m_app.GetMusicState(), 0);
    EXPECT_EQ(Playing(), "");
    EXPECT_EQ(ReadLog("init").find(g_StringSet.GetString(65)), std::string::npos) << "music off is no failure";
}

TEST_F(MusicTest, PointSoundsFadeWithTheDistanceFromTheCamera)
{
    Start();
    ASSERT_TRUE(CGameApp::IsSoundValid());
    ASSERT_NE(m_app.GetMainCam(), nullptr);
    EXPECT_EQ(PlayPosSound("sound\\click.wav", 0, 0), 0) << "no scene runs";
    apptest::EnterScene(std::make_unique<CountingScene>());
    m_app.GetMainCam()->m_EyePos = D3DXVECTOR3(10.0f, 20.0f, 30.0f);
    // The eye is at 10, 20 in world units, 1000, 2000 in the sound's units, so the distance is
    // 3500 - 2000 = 1500. The eye's height of 30 does not count.
    EXPECT_EQ(PlayPosSound("sound\\click.wav", 1000, 3500), 1500) << "beyond hearing: the distance";
    EXPECT_EQ(wave_cache_files(), std::vector<std::string>{}) << "nothing was requested";
    // The distance is now 700, half of a hearing range of 1400, so the volume is 128 / 2 = 64.
    EXPECT_EQ(PlayPosSound("sound\\click.wav", 1000, 1300), 1);
    EXPECT_TRUE(testsupport::WaitFor([this] { return ReadLog("mus").find("wait sound\\click.wav") != std::string::npos; }));
    EXPECT_EQ(mus_mgr_slot(kEffectSlotFirst).volume, 64) << "half the range: half the effect volume";
}
