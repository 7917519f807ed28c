#include "scene/CGameScene.h"

#include "base/LG.h"
#include "scene/CAniClock.h"
#include "world/ItemLitTable.h"

#include <memory>

namespace {

constexpr int kClockSize = 32;
constexpr uint32_t kClockColour = 0xA0000000;

std::unique_ptr<CAniClock[]> g_pAniClocks;

} // namespace

// FIXME: the map windows and lit tables of the statics come with their issues.
bool CGameScene::InitStatic()
{
    g_pAniClocks = std::make_unique<CAniClock[]>(kAniClockCount);
    for (int i = 0; i < kAniClockCount; ++i)
        g_pAniClocks[i].Create(kClockSize, kClockColour);
    LoadItemLitTable(".\\scripts\\txt\\item.lit");
    ResetFrameTimers();
    return true;
}

bool CGameScene::ClearStatic()
{
    g_pAniClocks.reset();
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
