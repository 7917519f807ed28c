#include "scene/CGameScene.h"

#include "base/LG.h"
#include "engine/VLSprite.h"
#include "scene/CAniClock.h"
#include "scene/CLargerMap.h"
#include "scene/CMinimap.h"
#include "scene/CWorldBigMap.h"
#include "world/ItemLitTable.h"
#include "world/LitTable.h"

#include <memory>

namespace {

constexpr int kClockSize = 32;
constexpr uint32_t kClockColour = 0xA0000000;

std::unique_ptr<CAniClock[]> g_pAniClocks;

} // namespace

// Made on first use and kept until the process ends: its pictures come and
// go with the M key, the window itself never.
CWorldBigMap& CGameScene::GetWorldBigMap()
{
    static CWorldBigMap s_WorldBigMap;
    return s_WorldBigMap;
}

// The result is the item lit table's: without it the items cannot light
// their parts, and the program does not start.
bool CGameScene::InitStatic()
{
    g_pAniClocks = std::make_unique<CAniClock[]>(kAniClockCount);
    for (int i = 0; i < kAniClockCount; ++i)
        g_pAniClocks[i].Create(kClockSize, kClockColour);
    GetWorldBigMap();
    Vexlor::lwRegisterOutputLoseDeviceProc(&CGameScene::OnLostDevice);
    Vexlor::lwRegisterOutputResetDeviceProc(&CGameScene::OnResetDevice);
    ResetFrameTimers();
    constexpr const char* kLitFile = ".\\scripts\\txt\\lit.tx";
    if (!GetLitTable().Load(kLitFile))
        LG("error", "%s cannot be opened; no model gets lit textures\n", kLitFile);
    return LoadItemLitTable(".\\scripts\\txt\\item.lit");
}

bool CGameScene::ClearStatic()
{
    s_pLargerMap.reset();
    s_pMinimap.reset();
    g_pAniClocks.reset();
    GetItemLitTable().Clear();
    return true;
}

CAniClock* CGameScene::AddAniClock()
{
    for (int i = 0; g_pAniClocks && i < kAniClockCount; ++i)
        if (g_pAniClocks[i].IsFree())
            return &g_pAniClocks[i];
    LG("AddAniClock", "msgCGameScene::AddAniClock return NULL\n");
    return nullptr;
}

void CGameScene::FrameMoveAniClocks()
{
    for (int i = 0; g_pAniClocks && i < kAniClockCount; ++i)
        g_pAniClocks[i].FrameMoveIfRunning();
}
