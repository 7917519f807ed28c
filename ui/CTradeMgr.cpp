#include "ui/CTradeMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "scene/CGameScene.h"
#include "world/CCharacter.h"

namespace GUI {
namespace {

constexpr int kTextSuccess = 784;
constexpr int kTextFailed = 785;
constexpr int kTextOwnCancel = 786;
constexpr int kTextOtherCancel = 787;

void SysLine(int textId)
{
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", Text(textId));
}

// The player's side is the second character when that one is his own.
bool IsOwnCharacter(uint32_t id)
{
    const CCharacter* main = CGameScene::GetMainCha();
    return main && (main->GetCommID() == id || main->GetWorldID() == id);
}

} // namespace

void CTradeMgr::ShowTradeRequest(uint8_t kind, uint32_t requesterId)
{
    m_chRequestKind = kind;
    m_dwRequesterID = requesterId;
}

void CTradeMgr::ShowTrade(uint8_t kind, uint32_t firstId, uint32_t secondId)
{
    m_chKind = kind;
    m_dwFirstID = firstId;
    m_dwSecondID = secondId;
    m_dwOwnID = IsOwnCharacter(secondId) ? secondId : firstId;
    m_Own = {};
    m_Other = {};
    m_bShown = true;
}

void CTradeMgr::DragItemToTrade(uint32_t chaId, int16_t itemId, uint8_t tradeCell, uint8_t count, uint8_t bagCell,
                                const stItemInstance* instance, const stNetTradeBoat* boat)
{
    LG("Trade", "DragItemToTrade( CharID:%u, ItemID:%d, Index:%d, Count:%d, ItemIndex:%d ) - MainID:%d\n", chaId,
       itemId, tradeCell, count, bagCell, static_cast<int>(m_dwOwnID));
    stSide& side = _SideOf(chaId);
    if (side.items.count(tradeCell)) {
        LG("Trade", "msgTrade Error\n");
        return;
    }
    stOffer offer;
    offer.sItemID = itemId;
    offer.chCount = count;
    offer.chBagCell = bagCell;
    if (instance)
        offer.instance = *instance;
    if (boat)
        offer.boat = *boat;
    side.items.emplace(tradeCell, std::move(offer));
}

void CTradeMgr::RemoveTradeItem(uint32_t chaId, uint8_t tradeCell, uint8_t /*bagCell*/)
{
    _SideOf(chaId).items.erase(tradeCell);
}

void CTradeMgr::ShowTradeMoney(uint32_t chaId, uint32_t money)
{
    _SideOf(chaId).strMoney = GroupDigits(static_cast<int>(money), 3, ",");
}

void CTradeMgr::ValidateTrade(uint32_t chaId) { _SideOf(chaId).bValidated = true; }
void CTradeMgr::ConfirmTrade(uint32_t chaId) { _SideOf(chaId).bConfirmed = true; }

void CTradeMgr::TradeSuccess()
{
    SysLine(kTextSuccess);
    _CloseTrade();
}

void CTradeMgr::TradeFailed()
{
    SysLine(kTextFailed);
    _CloseTrade();
}

void CTradeMgr::CancelTrade(uint32_t chaId)
{
    SysLine(chaId == m_dwOwnID ? kTextOwnCancel : kTextOtherCancel);
    _CloseTrade();
}

void CTradeMgr::_CloseTrade()
{
    m_bShown = false;
    m_chKind = 0;
    m_dwFirstID = m_dwSecondID = m_dwOwnID = 0;
    m_Own = {};
    m_Other = {};
}

} // namespace GUI
