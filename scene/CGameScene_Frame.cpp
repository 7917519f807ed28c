// The scene's frame step and its ambient sounds.
#include "scene/CGameScene.h"

#include "app/CGameApp.h"
#include "base/CStopWatch.h"
#include "base/FramePacer.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/SoundManager.h"
#include "engine/VLRender.h"
#include "platform/Tick.h"
#include "scene/C3DCursorMgr.h"
#include "scene/CWorldScene.h"
#include "tables/CSceneObjSet.h"
#include "ui/CFrameTimer.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CFootprintList.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"
#include "world/CShadeEff.h"
#include "world/CSynchroManage.h"

#include <cstdio>

namespace {

constexpr uint32_t kRateAdaptMs = 2000;
constexpr uint32_t kEffectSweepMs = 300000;
constexpr int kEnvSoundKind = 6;

uint32_t s_dwNextRateAdapt = 0;
CFrameTimer s_EffectSweep(kEffectSweepMs);

} // namespace

// Both timers are statics of the file, shared by every scene, so they run on across a change of
// scene until they are zeroed here.
void CGameScene::ResetFrameTimers()
{
    s_dwNextRateAdapt = 0;
    s_EffectSweep.m_dwLast = 0;
}

void CGameScene::FrameMove(uint32_t tick)
{
    if (g_pGameApp)
        m_bShiftDown = g_pGameApp->IsShiftPress();
    Vexlor::g_Render.ClearPrint(4);

    if (m_pTerrain) {
        // The watch covers the loading step alone; the terrain's own frame step further down is
        // not part of the figure.
        CStopWatch watch;
        watch.Begin();
        m_pTerrain->DynamicLoading(platform::GetTickCount());
        if (g_pGameApp)
            g_pGameApp->SetFrameStat(CGameApp::kStatLoading, watch.End());
        D3DXVECTOR3 point;
        // A miss keeps the last pick position, so the 3D cursor below stays where the mouse last
        // met the map.
        if (g_pGameApp && GetPickPos(g_pGameApp->GetMouseX(), g_pGameApp->GetMouseY(), &point))
            SetPickPos(point);
        // In the editor the shown area is centred on the point under the middle of the screen, and
        // a miss keeps the previous centre.
        if (g_Config.m_bEditor && g_pGameApp && !g_pGameApp->IsCameraMode() &&
            GetPickPos(Vexlor::g_Render.GetScrWidth() / 2, Vexlor::g_Render.GetScrHeight() / 2, &point))
            m_pTerrain->SetShowCenter(point.x, point.y);
        m_pTerrain->FrameMove(tick);
    }

    _FrameMoveNodes(tick);
    _FrameMoveEffects(tick);
    for (int i = 0; i < m_nShadeCnt; ++i)
        if (m_pShadeArray[i].IsValid())
            m_pShadeArray[i].FrameMove(tick);

    if (CWorldScene::GetCursorMode() == 1 && g_pGameApp)
        g_pGameApp->GetCursor3D()->SetPos(m_vPickPos);

    UpdateMouseCha();
    if (m_pFootprints)
        m_pFootprints->FrameMove(tick);
    FrameMoveAniClocks();
    GetSynchroManage().FrameMove(tick);
    m_TargetMark.FrameMove(tick);
    _AdaptFrameRate(tick);
}

void CGameScene::_FrameMoveNodes(uint32_t tick)
{
    // Characters marked as self-drawn are left out, so the scene's frame step does not advance
    // them.
    for (int i = 0; i < m_nChaCnt; ++i)
        if (m_pChaArray[i].IsValid() && !m_pChaArray[i].IsSelfDraw())
            m_pChaArray[i].FrameMove(tick);
    for (int i = 0; i < m_nSceneObjCnt; ++i)
        if (m_pSceneObjArray[i].IsValid())
            m_pSceneObjArray[i].FrameMove(tick);
    for (int i = 0; i < m_nSceneItemCnt; ++i)
        if (m_pSceneItemArray[i].IsValid())
            m_pSceneItemArray[i].FrameMove(tick);
}

void CGameScene::_FrameMoveEffects(uint32_t tick)
{
    if (m_nEffCnt <= 0)
        return;
    int valid = 0;
    for (int i = 0; i < m_nEffCnt; ++i) {
        if (m_pEffArray[i].IsValid()) {
            m_pEffArray[i].FrameMove(tick);
            ++valid;
        }
    }
    // The count is logged when it changes, not every frame.
    if (valid != m_nValidEffCnt)
        LG("aalidEff", "num==%d\n", valid);
    m_nValidEffCnt = valid;
    if (!s_EffectSweep.IsTimeOut(tick))
        return;
    // Runs when the 300000 ms timer is due, that is every five minutes, and skips slots that ended
    // during the loop above.
    for (int i = 0; i < m_nEffCnt; ++i)
        if (m_pEffArray[i].IsValid())
            m_pEffArray[i].CheckTimeOut(tick);
}

// The pacer's rate changes at most every 2000 ms, and never while the
// player walks: a changing frame rate would make the walk stutter.
void CGameScene::_AdaptFrameRate(uint32_t tick)
{
    // The signed difference keeps the test right when the 32-bit tick wraps. With a deadline of
    // 3000 and a tick of 1000 it is -2000, not yet due; with a deadline of 500 just past the wrap
    // and a tick of 4294967000 it is -796, also not yet due, where a plain comparison would fire
    // early.
    if (static_cast<int32_t>(tick - s_dwNextRateAdapt) < 0)
        return;
    // The deadline moves on even when the player is walking, so a skipped change is tried again
    // 2000 ms later and not at the moment he stops.
    s_dwNextRateAdapt = tick + kRateAdaptMs;
    if (!s_pMainCha || s_pMainCha->IsArrive())
        GetFramePacer().ApplyRate();
}

// Fits the sounds of the listed sound objects to a listener at x, y. An object's slot is its
// state: -1 means silent, 0 or more means a sound is playing and needs just a new volume. The list
// is the one _OnKindList keeps, so an object must be entered there to be heard.
void CGameScene::PlayEnvSound(int x, int y)
{
    if (!CGameApp::IsSoundValid())
        return;
    for (int index : m_SceneObjLists[kEnvSoundKind]) {
        CSceneObj* obj = GetSceneObj(index);
        if (!obj || !obj->IsValid() || obj->IsHide())
            continue;
        const CSceneObjInfo* info = GetSceneObjInfo(obj->GetTypeID());
        if (!info || info->nEnvSoundDis <= 0)
            continue;
        const int range = info->nEnvSoundDis;
        const int d = GetDistance(obj->GetCurX(), obj->GetCurY(), x, y);
        // The volume falls in a straight line to 0 at the range. With a range of 1000 and a sound
        // volume of 80, a distance of 250 gives 0.75 * 80 = 60. The range is above 0 here because
        // of the check before, so the division holds.
        const int volume =
            d <= range ? static_cast<int>((1.0f - static_cast<float>(d) / range) * CGameApp::GetSoundVolume()) : 0;
        // A volume of 0 stops the slot's sound and lets the sound manager
        // hand the slot to another file, so the object lets go of it as on
        // leaving the range.
        if (volume <= 0) {
            if (obj->GetEnvSoundSlot() >= 0) {
                env_snd_vol(obj->GetEnvSoundSlot(), 0);
                obj->SetEnvSoundSlot(-1);
            }
            continue;
        }
        if (obj->GetEnvSoundSlot() >= 0) {
            env_snd_vol(obj->GetEnvSoundSlot(), volume);
            continue;
        }
        char path[64];
        // The precision limits the read to the size of the record's field, so a name that fills it
        // without a closing zero is not read past its end.
        std::snprintf(path, sizeof(path), "music/sound/%.*s.wav", static_cast<int>(sizeof(info->szEnvSound)),
                      info->szEnvSound);
        // Without a slot the object stays at -1 and is tried again on the next call.
        const int slot = env_snd_add(path);
        if (slot < 0)
            continue;
        env_snd_vol(slot, volume);
        env_snd_play(slot);
        obj->SetEnvSoundSlot(slot);
    }
}
