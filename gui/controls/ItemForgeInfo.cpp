#include "gui/controls/ItemForgeInfo.h"

#include "app/CGameApp.h"
#include "gui/controls/CItemCommand.h"
#include "scene/CGameScript.h"
#include "tables/CItemRefineEffectSet.h"
#include "tables/CItemRefineSet.h"
#include "tables/CStoneSet.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace GUI {
namespace {

stItemForgeInfo g_stForgeInfo;

constexpr int kEffectCount = CItemRefineInfo::kStoneCombos;
constexpr int kGemsPerEffectLevel = 4;

// The glow at levels 1, 5, 9 and 13, out of 255; levels between them step evenly.
constexpr float kAlphaBase[] = {80.0f, 140.0f, 200.0f, 255.0f};
constexpr int kAlphaTop = 13;
constexpr int kLevelsPerAlphaStep = 4;

struct AlphaSteps {
    float step[std::size(kAlphaBase)] = {};
    constexpr AlphaSteps()
    {
        for (size_t i = 0; i + 1 < std::size(kAlphaBase); ++i)
            step[i] = kAlphaBase[i + 1] - kAlphaBase[i];
    }
};
constexpr AlphaSteps kAlphaSteps;

// A function of the built-in Lua state; false without the application.
template <typename... Values>
bool CallScript(const char* name, const char* format, Values... values)
{
    return g_pGameApp && g_pGameApp->GetLuaCaller()->CallFunc(name, format, values...);
}

bool CallForgeNumber(const char* function, int param, int& value)
{
    return CallScript(function, "u-d", static_cast<unsigned>(param), &value);
}

bool CallForgeNumber(const char* format, int place, int param, int& value)
{
    char function[32];
    std::snprintf(function, sizeof(function), format, place);
    return CallForgeNumber(function, param, value);
}

} // namespace

bool CallStoneText(const CStoneInfo& stone, unsigned level, std::string& out)
{
    std::string text;
    if (!CallScript(stone.szHintFunc, "u-s", level, &text))
        return false;
    out = text;
    return true;
}

stItemForgeInfo& GetForgeInfo(int param, int itemId)
{
    stItemForgeInfo& info = g_stForgeInfo;
    info = {};
    if (param == 0)
        return info;
    info.bValid = true;
    int holes = 0;
    if (CallForgeNumber("Get_HoleNum", param, holes) && holes > 0)
        info.nHoleNum = holes;
    int k = 0;
    for (int place = 1; place <= stItemForgeInfo::kStoneMax; ++place) {
        int stoneId = 0;
        if (!CallForgeNumber("Get_Stone_%d", place, param, stoneId))
            continue;
        CStoneInfo* stone = GetStoneInfo(stoneId);
        if (!stone)
            continue;
        info.pStoneInfo[k] = stone;
        int level = 0;
        if (CallForgeNumber("Get_StoneLv_%d", place, param, level)) {
            info.nStoneLevel[k] = level;
            info.nLevel += level;
            std::string text;
            if (CallStoneText(*stone, static_cast<unsigned>(level), text))
                std::snprintf(info.szStoneHint[k], stItemForgeInfo::kHintSize, "%s", text.c_str());
        }
        ++k;
    }
    info.nStoneNum = k;
    if (itemId > 0)
        GetForgeStoneEffect(info, itemId);
    return info;
}

stItemForgeInfo& GetItemForgeInfo(CItemCommand* pItem)
{
    return GetForgeInfo(pItem ? pItem->GetData().GetParam(0) : 0, -1);
}

void GetForgeStoneEffect(stItemForgeInfo& info, int itemId)
{
    for (int i = 0; i < stItemForgeInfo::kStoneMax; ++i)
        info.nStoneType[i] = info.pStoneInfo[i] ? info.pStoneInfo[i]->nType : -1;
    int result = 0;
    if (!CallScript("Item_Stoneeffect", "ddd-d", info.nStoneType[0], info.nStoneType[1], info.nStoneType[2],
                    &result))
        return;
    const int effect = result - 1;
    if (effect < 0 || effect >= kEffectCount)
        return;
    info.pRefineInfo = GetItemRefineInfo(itemId);
    if (!info.pRefineInfo)
        return;
    info.pEffectInfo = GetItemRefineEffectInfo(info.pRefineInfo->sEffectID[effect]);
    if (!info.pEffectInfo)
        return;
    if (info.nLevel >= 1)
        info.nEffectLevel = std::min((info.nLevel - 1) / kGemsPerEffectLevel, stItemForgeInfo::kMaxEffectLevel);
}

float GetForgeEffectAlpha(int level)
{
    if (level <= 1)
        return kAlphaBase[0] / 255.0f;
    if (level >= kAlphaTop)
        return 1.0f;
    const int n = level - 1;
    const int i = n / kLevelsPerAlphaStep;
    const int r = n % kLevelsPerAlphaStep;
    return (kAlphaBase[i] + kAlphaSteps.step[i] * static_cast<float>(r) / kLevelsPerAlphaStep) / 255.0f;
}

} // namespace GUI
