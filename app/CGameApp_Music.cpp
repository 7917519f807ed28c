// Background music with its cross-fade, and sound effects by music-table id.
#include "app/CGameApp.h"

#include "app/CCameraCtrl.h"
#include "world/CCharacter.h"

#include "base/SoundManager.h"
#include "tables/CMusicSet.h"

#include <algorithm>
#include <cstring>

namespace {

enum MusicState { kMusicIdle = 0, kMusicFadingOut = 1, kMusicFadingIn = 2, kMusicPlaying = 3 };

constexpr float kFullVolume = 128.0f;
constexpr int kHearingRange = 1400;

// The file of a music-table record, or null for a missing record or an empty name.
const char* MusicFile(int id)
{
    const CMusicInfo* info = id >= 1 ? GetMusicInfo(id) : nullptr;
    return info && info->szDataName[0] ? info->szDataName : nullptr;
}

} // namespace

int CGameApp::s_nMaxMusicLevel = 64;
int CGameApp::s_nNextMusic = 0;
float CGameApp::s_fSoundVolume = kFullVolume;

void CGameApp::PlayBkgMusic(int id)
{
    if (!IsSoundValid())
        return;
    mus_mgr_set_notify(GetHWND(), APP_MSG_MUSIC_FINISHED);
    if (id == 0) {
        s_nNextMusic = MusicFile(s_nNextMusic + 1) ? s_nNextMusic + 1 : 1;
        id = s_nNextMusic;
    }
    const char* file = MusicFile(id);
    if (!file) {
        m_szPendingMusic[0] = '\0';
        m_nMusicState = kMusicFadingOut;
        return;
    }
    switch (m_nMusicState) {
    case kMusicIdle:
        std::snprintf(m_szPendingMusic, sizeof(m_szPendingMusic), "%s", file);
        m_nMusicState = kMusicFadingIn;
        bkg_snd_stop();
        bkg_snd_vol(m_nMusicLevel);
        bkg_snd_play(m_szPendingMusic, true);
        break;
    case kMusicFadingOut:
        std::snprintf(m_szPendingMusic, sizeof(m_szPendingMusic), "%s", file);
        break;
    default:
        if (std::strncmp(file, m_szPendingMusic, sizeof(m_szPendingMusic)) != 0) {
            std::snprintf(m_szPendingMusic, sizeof(m_szPendingMusic), "%s", file);
            m_nMusicState = kMusicFadingOut;
        }
        break;
    }
}

// One volume step per frame: down to 1, where the pending piece starts, then
// up to the maximum level. The fade-in never applies a level above the
// maximum and always ends on it, also when the maximum lies at or below the
// level the fade started from.
void CGameApp::_FrameMoveMusic()
{
    if (m_nMusicState == kMusicFadingOut) {
        --m_nMusicLevel;
        if (m_nMusicLevel > 1) {
            bkg_snd_vol(m_nMusicLevel);
            return;
        }
        bkg_snd_stop();
        if (m_szPendingMusic[0]) {
            bkg_snd_play(m_szPendingMusic, true);
            m_nMusicState = kMusicFadingIn;
        } else {
            m_nMusicState = kMusicIdle;
        }
    } else if (m_nMusicState == kMusicFadingIn) {
        ++m_nMusicLevel;
        if (m_nMusicLevel >= s_nMaxMusicLevel) {
            m_nMusicLevel = std::max(s_nMaxMusicLevel, 0);
            m_nMusicState = kMusicPlaying;
        }
        bkg_snd_vol(m_nMusicLevel);
    }
}

void CGameApp::PlaySound(int id)
{
    if (!IsSoundValid() || id == -1)
        return;
    const CMusicInfo* info = GetMusicInfo(id);
    if (info && info->nType == CMusicInfo::kSoundEffect)
        eff_snd_play(info->szDataName, static_cast<int>(s_fSoundVolume));
}

void CGameApp::SetMusicVolume(float volume)
{
    if (!IsSoundValid() || volume < 0.0f || volume > 1.0f)
        return;
    s_nMaxMusicLevel = static_cast<int>(volume * kFullVolume);
    bkg_snd_vol(s_nMaxMusicLevel);
}

void SetSoundVolume(float volume)
{
    if (volume >= 0.0f && volume <= 1.0f)
        CGameApp::s_fSoundVolume = volume * kFullVolume;
}

int PlayPosSound(const char* file, int x, int y)
{
    if (!CGameApp::IsSoundValid() || !CGameApp::GetCurScene() || !g_pGameApp || !file)
        return 0;
    const CCameraCtrl* camera = g_pGameApp->GetMainCam();
    if (!camera)
        return 0;
    const int distance = GetDistance(x, y, static_cast<int>(camera->m_EyePos.x * 100.0f),
                                     static_cast<int>(camera->m_EyePos.y * 100.0f));
    if (distance > kHearingRange)
        return distance;
    const int volume = static_cast<int>((1.0f - static_cast<float>(distance) / kHearingRange) * CGameApp::GetSoundVolume());
    return volume > 0 && eff_snd_play(file, volume) ? 1 : 0;
}
