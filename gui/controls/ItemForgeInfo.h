#pragma once
// The forge data of an item: its holes, its gems with their levels and
// effect texts, and the glow a forged item shows. The server packs holes
// and gems into parameter 0 of the item instance; the forge scripts of the
// built-in Lua state decode it ("Get_HoleNum", "Get_Stone_%d",
// "Get_StoneLv_%d"), each stone's own script function gives its effect
// text, and "Item_Stoneeffect" picks the glow of a stone combination.
//
// A failed script call or a missing table record leaves its fields cleared;
// the script layer logs its own failures. Main thread only.
#include <string>

struct CItemRefineEffectInfo;
struct CItemRefineInfo;
struct CStoneInfo;

namespace GUI {

class CItemCommand;

struct stItemForgeInfo {
    static constexpr int kStoneMax = 3;
    static constexpr int kHintSize = 256;
    static constexpr int kMaxEffectLevel = 3;

    bool bValid;
    int nHoleNum;
    // The sum of the gems' levels.
    int nLevel;
    CStoneInfo* pStoneInfo[kStoneMax];
    int nStoneLevel[kStoneMax];
    char szStoneHint[kStoneMax][kHintSize];
    int nStoneNum;
    // The gems' stone types, -1 for an empty place (the glow lookup).
    int nStoneType[kStoneMax];
    CItemRefineInfo* pRefineInfo;
    CItemRefineEffectInfo* pEffectInfo;
    // 0 to 3.
    int nEffectLevel;
};

// The forge record of the parameter; one record for the whole program,
// overwritten by the next call. An item id above 0 also looks up the glow.
stItemForgeInfo& GetForgeInfo(int param, int itemId);
// GetForgeInfo of the command's parameter 0, without the glow.
stItemForgeInfo& GetItemForgeInfo(CItemCommand* pItem);
// Fills the stone types, the refine records and the effect level of the
// record for that item when its stone combination has a glow.
void GetForgeStoneEffect(stItemForgeInfo& info, int itemId);
// The glow's intensity from 0 to 1 at a forge level.
float GetForgeEffectAlpha(int level);
// The stone's effect text at the level into out; false (out kept) when the
// script call fails.
bool CallStoneText(const CStoneInfo& stone, unsigned level, std::string& out);

} // namespace GUI
