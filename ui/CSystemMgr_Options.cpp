// The video and audio windows: choices kept when a window opens, put back
// on cancel, applied on OK (video) or at once (audio bars).
#include "ui/CSystemMgr.h"

#include "app/CCameraCtrl.h"
#include "app/CGameApp.h"
#include "engine/VLDepthFormat.h"
#include "engine/VLGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CCheckGroup.h"
#include "gui/controls/CProgressBar.h"
#include "gui/core/CForm.h"
#include "gui/draw/CGuiRender.h"
#include "scene/CGameScene.h"
#include "world/ShadowOption.h"

#include <algorithm>
#include <strings.h>

namespace GUI {

namespace {

constexpr int kSmallWidth = 800;
constexpr int kSmallHeight = 600;
constexpr int kLargeWidth = 1024;
constexpr int kLargeHeight = 768;

// What a quality preset sets in the texture, animation, camera, shadow and
// colour groups.
struct QualityPreset {
    // Each field is a box index, not an on/off value: 0 in movie, camera and trail means on.
    int texture;
    int movie;
    int camera;
    int trail;
    int color;
};
// The row number is the quality index. Row 1 gives texture 1 with animation and ground mark on and
// camera rotation off; row 2 turns all three off. Screen size and screen mode belong to no preset.
constexpr QualityPreset kQualityPresets[] = {{0, 0, 0, 0, 0}, {1, 0, 1, 0, 1}, {2, 1, 1, 1, 1}};

int IndexOf(const CCheckGroup* group) { return group ? group->GetActiveIndex() : -1; }

} // namespace

void CSystemMgr::_KeepVideo()
{
    // A group without a choice is kept as -1, which _SetIndex ignores on the way back.
    for (int i = 0; i < kVideoGroups; ++i)
        m_nKeptVideo[i] = IndexOf(m_pVideoGroups[i]);
}

// The quality preset first: its change handler sets the other groups.
void CSystemMgr::_RestoreVideo()
{
    _SetIndex(m_pVideoGroups[kQuality], m_nKeptVideo[kQuality]);
    // kQuality is the last group in the enum, so the loop reaches all the others; a group added
    // behind it would not be restored.
    for (int i = 0; i < kQuality; ++i)
        _SetIndex(m_pVideoGroups[i], m_nKeptVideo[i]);
}

void CSystemMgr::_VideoQualityEvent(CGuiData*)
{
    CSystemMgr& mgr = g_stSystemMgr;
    const int quality = IndexOf(mgr.m_pVideoGroups[kQuality]);
    // Without a choice, or with an index beyond the rows, the other groups stay as they are.
    if (quality < 0 || quality >= static_cast<int>(std::size(kQualityPresets)))
        return;
    const QualityPreset& preset = kQualityPresets[quality];
    _SetIndex(mgr.m_pVideoGroups[kTexture], preset.texture);
    _SetIndex(mgr.m_pVideoGroups[kMovie], preset.movie);
    _SetIndex(mgr.m_pVideoGroups[kCamera], preset.camera);
    _SetIndex(mgr.m_pVideoGroups[kTrail], preset.trail);
    _SetIndex(mgr.m_pVideoGroups[kColor], preset.color);
}

void CSystemMgr::_VideoEvent(CCompent* pSender, int, int, int, uint32_t)
{
    CSystemMgr& mgr = g_stSystemMgr;
    if (_IsNamed(pSender, "btnYes")) {
        mgr._ApplyVideo();
    } else if (_IsNamed(pSender, "btnNo") || _IsNamed(pSender, "btnClose")) {
        mgr._RestoreVideo();
        mgr.m_pVideoForm->SetIsShow(false);
    }
}

// The other fields follow the groups only when the game UI ends.
void CSystemMgr::_ApplyVideo()
{
    SystemSetting& s = m_sysSetting;
    s.texture = std::max(IndexOf(m_pVideoGroups[kTexture]), 0);
    s.animation = IndexOf(m_pVideoGroups[kMovie]) == 0;
    const bool rotate = IndexOf(m_pVideoGroups[kCamera]) == 0;
    s.groundMark = IndexOf(m_pVideoGroups[kTrail]) == 0;
    SetShadowOption(s.groundMark);

    int format = IndexOf(m_pVideoGroups[kColor]) == 0 ? kDepth24X8 : kDepth16;
    int width = IndexOf(m_pVideoGroups[kSize]) == 0 ? kSmallWidth : kLargeWidth;
    int height = IndexOf(m_pVideoGroups[kSize]) == 0 ? kSmallHeight : kLargeHeight;
    const bool fullScreen = IndexOf(m_pVideoGroups[kModel]) == 0;
    int desktopWidth = 0;
    int desktopHeight = 0;
    // The chosen size counts only in a window or when the desktop size cannot be read: box 0 gives
    // 800 x 600, any other 1024 x 768.
    if (fullScreen && Vexlor::VLGameApp::GetDesktopSize(&desktopWidth, &desktopHeight)) {
        width = desktopWidth;
        height = desktopHeight;
    }

    if (g_pGameApp && g_pGameApp->GetMainCam())
        g_pGameApp->GetMainCam()->EnableRotate(rotate);
    s.cameraRotate = rotate;
    Vexlor::g_Render.EnableClearTarget(rotate ? 1 : 0);
    if (CGameScene* scene = CGameApp::GetCurScene())
        scene->SetTextureLOD(s.texture);
    CGuiRender::I().SetEnable(true);
    // Checked before SetScreen, so that an unusable choice falls back to kDepth16 in time.
    if (!Vexlor::IsDepthFormatUsable(format))
        format = kDepth16;
    if (g_pGameApp)
        g_pGameApp->SetScreen(width, height, format, fullScreen);
    m_pVideoForm->SetIsShow(false);
    if (m_pSystemForm)
        m_pSystemForm->SetIsShow(false);
    // This save also runs _TakeVideoGroups, so quality, colour, size and screen mode enter the
    // record here too.
    _SaveChosenOptions();
}

void CSystemMgr::_KeepAudio()
{
    // From here on m_fKeptMusic is no longer -1, which tells _AudioEvent that there is something
    // to go back to.
    m_fKeptMusic = m_pMusicBar->GetPosition();
    m_fKeptEffect = m_pEffectBar->GetPosition();
}

void CSystemMgr::_ApplyAudioBars()
{
    // The volume calls get a share of the full bar: position 7 of 10 gives 0.7.
    CGameApp::SetMusicVolume(m_pMusicBar->GetPosition() / SystemSetting::kMaxVolume);
    SetSoundVolume(m_pEffectBar->GetPosition() / SystemSetting::kMaxVolume);
}

// A press on a bar sets its position (0..10 across the bar) and the volume
// at once; a bar of no width changes nothing.
void CSystemMgr::_AudioBarEvent(CGuiData* pSender, int x, int, uint32_t)
{
    CSystemMgr& mgr = g_stSystemMgr;
    auto* bar = dynamic_cast<CProgressBar*>(pSender);
    CForm* form = bar ? bar->GetForm() : nullptr;
    if (!form || strcasecmp(form->GetName().c_str(), "frmAudio") != 0 || bar->GetWidth() <= 0)
        return;
    // The press is turned into a distance from the bar's left edge. On a bar 200 wide, 130 gives
    // 130 * 10 / 200 = 6; multiplying first matters, as 130 / 200 alone is 0 in whole numbers.
    const int position = std::clamp((x - bar->GetLeft() - form->GetLeft()) * SystemSetting::kMaxVolume / bar->GetWidth(),
                                    0, SystemSetting::kMaxVolume);
    bar->SetPosition(static_cast<float>(position));
    bar->Refresh();
    // Only the bar and the volume change; the kept positions stay, so a cancel can still go back.
    const float volume = static_cast<float>(position) / SystemSetting::kMaxVolume;
    if (bar == mgr.m_pMusicBar)
        CGameApp::SetMusicVolume(volume);
    else if (bar == mgr.m_pEffectBar)
        SetSoundVolume(volume);
}

void CSystemMgr::_AudioEvent(CCompent* pSender, int, int, int, uint32_t)
{
    CSystemMgr& mgr = g_stSystemMgr;
    if (!mgr.m_pMusicBar || !mgr.m_pEffectBar)
        return;
    if (_IsNamed(pSender, "btnYes")) {
        mgr._KeepAudio();
        mgr._ApplyAudioBars();
        mgr.m_bAudioConfirmed = true;
        mgr._SaveChosenOptions();
    } else if (_IsNamed(pSender, "btnNo") || _IsNamed(pSender, "btnClose")) {
        if (mgr.m_fKeptMusic >= 0.0f) {
            mgr.m_pMusicBar->SetPosition(mgr.m_fKeptMusic);
            mgr.m_pEffectBar->SetPosition(mgr.m_fKeptEffect);
        }
        // The presses have already changed the volumes, so putting the bars back is not enough;
        // the volumes must be set from them again.
        mgr._ApplyAudioBars();
        mgr.m_bAudioConfirmed = false;
    } else {
        // Any other control must not reach the line that hides the window.
        return;
    }
    mgr.m_pAudioForm->SetIsShow(false);
}

} // namespace GUI
