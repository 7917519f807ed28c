// What the NPC goods pages, the sea trade updates and the NPC marks do in
// the windows and the scene.
#include "net/NetNpc.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "net/NetChaSync.h"
#include "ui/CBourseMgr.h"
#include "ui/CNpcTradeMgr.h"
#include "world/CCharacter.h"

namespace {

constexpr int kTradeResultText = 301;
constexpr int kTradeResultEndText = 302;

// The id is compared only while the window is shown, so an NPC id left from a closed trade cannot
// match.
bool IsShownSeaTrade(uint32_t npcId) { return g_stBourseMgr.IsShown() && g_stBourseMgr.GetNpcID() == npcId; }

} // namespace

void NetNpcTradePage(uint32_t npcId, uint8_t kind, uint32_t boatId, const stNetNpcTradePage& page)
{
    // Only sea trade receives the boat id; for both shop kinds it is read from the wire but not
    // used, and an unknown kind opens nothing.
    switch (kind) {
    case kNpcShopWeapon:
    case kNpcShop: g_stNpcTradeMgr.ShowTradePage(page, npcId); break;
    case kNpcSeaTrade: g_stBourseMgr.ShowBourse(page, npcId, boatId); break;
    default: break;
    }
}

void NetNpcTradeResult(const stNetNpcTradeResult& result)
{
    // The finished text is an argument of "%s", not the format, so a percent sign in it prints as
    // it stands. The temporary string lives until the call ends, which keeps c_str valid.
    LG("trade", "%s",
       FormatMessageText(Text(kTradeResultText), result.byValue[0], result.byValue[1], result.byValue[2],
                         result.wValue, static_cast<int>(result.dwValue))
           .c_str());
    LG("trade", "%s", Text(kTradeResultEndText));
    g_stNpcTradeMgr.OnTradeResult(result);
    g_stNpcTradeMgr.OnTradeResult2(result);
}

void NetNpcTradeUpdate(uint32_t npcId, uint8_t list, uint8_t index, uint16_t itemId, uint16_t amount,
                       uint32_t price)
{
    if (IsShownSeaTrade(npcId))
        g_stBourseMgr.UpdateGoods(list, index, itemId, amount, price);
}

void NetNpcTradeRefresh(uint32_t npcId, uint8_t kind, uint32_t boatId, const stNetNpcTradePage& page)
{
    if (kind != kNpcSeaTrade || !IsShownSeaTrade(npcId))
        return;
    // With boat 7 shown, an id of 0 shows the new pages for boat 7 again, while an id of 9 moves
    // the window to boat 9.
    g_stBourseMgr.ShowBourse(page, npcId, boatId ? boatId : g_stBourseMgr.GetBoatID());
}

void NetNpcStateChange(uint32_t worldId, uint8_t flags)
{
    if (CCharacter* cha = FindCharacter(worldId, "NetNpcStateChange"))
        cha->RefreshHeadMark(flags);
}
