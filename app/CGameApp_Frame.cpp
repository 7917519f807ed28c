#include "app/CGameApp.h"

#include "app/GameModules.h"
#include "base/CStopWatch.h"
#include "engine/CVLResManger.h"
#include "engine/VLRender.h"
#include "gui/core/CCursor.h"
#include "gui/core/CFormMgr.h"
#include "platform/Tick.h"
#include "tables/VLTexSet.h"

namespace {

// Frame statistics Render fills: the scene pass and the GUI pass.
enum FrameStat { kStatScene = 0, kStatGui = 1 };

} // namespace

void CGameApp::FrameMove(uint32_t tick)
{
    GameModules& m = g_GameModules;
    CallHook(m.frameMoveCamera, tick);
    Vexlor::ResMgr.FrameMove(tick);
    CallHook(m.frameMoveInterfaces, tick);
    if (CAppScene* scene = GetCurScene())
        scene->FrameMove(tick);
    _FrameMoveMusic();
    CallHook(m.frameMoveAfterScene, tick);
    if (VLTexSet* textures = VLTexSet::I())
        textures->ReleaseLoadedData(false);
}

void CGameApp::Render()
{
    Vexlor::ResMgr.RestoreEffect();
    CStopWatch watch;
    watch.Begin();
    if (CAppScene* scene = GetCurScene())
        scene->Render();
    Vexlor::g_Render.RenderAllLines();
    m_dwFrameStats[kStatScene] = watch.End();

    CallHook(g_GameModules.renderSceneExtras);

    watch.Begin();
    GUI::CFormMgr::I().Render();
    GUI::CFormMgr::I().RenderHint(GetMouseX(), GetMouseY());
    GUI::CCursor::I().Render();
    m_dwFrameStats[kStatGui] = watch.End();

    Vexlor::ResMgr.RestoreEffect();
    _RenderCenterText();
}

void CGameApp::_RenderCenterText()
{
    const uint32_t now = platform::GetTickCount();
    const uint8_t alpha = GetCenterTextAlpha(now);
    if (alpha == 0 || !m_largeFont.IsCreated())
        return;
    Vexlor::VLSize size;
    m_largeFont.GetTextSize(m_szCenterText, &size);
    const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | 0xf01000;
    m_largeFont.DrawText(m_szCenterText, (GetWindowWidth() - size.cx) / 2, (GetWindowHeight() - size.cy) / 3, colour);
}
