/*
 * Passes each step of a player trade, from the request to its success or failure, straight to the
 * shared g_stTradeMgr and keeps no state of its own. Plain items and boat licences meet in the
 * same DragItemToTrade call, told apart by which of its last two pointers is set. An unknown item
 * operation never reaches the manager: it ends in the log and a message box.
 */
#include "net/NetTrade.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "ui/CTradeMgr.h"

namespace {

constexpr int kTextBadOperation = 303;
constexpr int kTextCaption = 25;

} // namespace

void NetTradeRequest(uint8_t kind, uint32_t requesterId) { g_stTradeMgr.ShowTradeRequest(kind, requesterId); }
void NetTradeCancel(uint32_t chaId) { g_stTradeMgr.CancelTrade(chaId); }

void NetTradeRemoveItem(uint32_t chaId, uint8_t tradeCell, uint8_t bagCell)
{
    g_stTradeMgr.RemoveTradeItem(chaId, tradeCell, bagCell);
}

void NetTradeItem(uint32_t chaId, int16_t itemId, uint8_t tradeCell, uint8_t count, uint8_t bagCell,
                  const stItemInstance& instance)
{
    // A plain item: its instance goes by address and the boat pointer stays null.
    g_stTradeMgr.DragItemToTrade(chaId, itemId, tradeCell, count, bagCell, &instance, nullptr);
}

void NetTradeBoatItem(uint32_t chaId, int16_t itemId, uint8_t tradeCell, uint8_t count, uint8_t bagCell,
                      const stNetTradeBoat& boat)
{
    // The reverse case: the boat's record is given and there is no item instance.
    g_stTradeMgr.DragItemToTrade(chaId, itemId, tradeCell, count, bagCell, nullptr, &boat);
}

void NetTradeStart(uint8_t kind, uint32_t askerId, uint32_t accepterId)
{
    g_stTradeMgr.ShowTrade(kind, askerId, accepterId);
}

void NetTradeValidate(uint32_t chaId) { g_stTradeMgr.ValidateTrade(chaId); }
void NetTradeConfirm(uint32_t chaId) { g_stTradeMgr.ConfirmTrade(chaId); }
void NetTradeSuccess() { g_stTradeMgr.TradeSuccess(); }
void NetTradeFailed() { g_stTradeMgr.TradeFailed(); }
void NetTradeMoney(uint32_t chaId, uint32_t money) { g_stTradeMgr.ShowTradeMoney(chaId, money); }

// The game's own message box, which never holds up the main loop, instead
// of a system box that would block it until closed.
void NetTradeBadOperation(uint8_t operation)
{
    LG("protocol", "trade item message with operation %u dropped\n", operation);
    // The caption is the first line of the text. Both texts are arguments, so a percent sign in
    // them is not read as a format.
    CGameApp::MsgBox("%s\n%s", Text(kTextCaption), Text(kTextBadOperation));
}
