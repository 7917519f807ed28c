/*
 * Runs a trade between two players, on foot or between boats, as a window that follows the server.
 * A request is answered in a box; ShowTrade then fixes the kind, both ids, the own side and the
 * own goods grid, and the later steps depend on these. Drops and buttons send requests, while the
 * goods, the money, the check marks and the end of the trade come from the calls that report
 * updates. Each side first validates its offer, and the player can confirm once both have done so.
 * _CloseTrade unlocks the goods and clears the trade's state.
 */
#include "ui/CTradeMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"
#include "net/NetTrade.h"
#include "scene/CGameScene.h"
#include "scene/CShipFactory.h"
#include "scene/CWorldScene.h"
#include "scene/ShipBuildForm.h"
#include "tables/CItemRecordSet.h"
#include "tables/xShipSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/OnGoodsGridDrop.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace GUI {
namespace {

constexpr int kTextNoForm = 456;
constexpr int kTextNoControl = 45;
constexpr int kTextAskOnFoot = 779;
constexpr int kTextAskBoats = 780;
constexpr int kTextMoney = 781;
constexpr int kTextLicence = 782;
constexpr int kTextBagFull = 783;
constexpr int kTextSuccess = 784;
constexpr int kTextFailed = 785;
constexpr int kTextOwnCancel = 786;
constexpr int kTextOtherCancel = 787;
constexpr uint8_t kOperationOffer = 4;
constexpr uint8_t kOperationTakeBack = 3;
constexpr int kShipLicenceKind = 43;
constexpr int16_t kAttrGold = 8;
// Amounts travel in one byte.
constexpr int kMaxByteAmount = 255;
constexpr int kLayoutTop = 100;
constexpr int kShipFormIndex = 0;

void SysLine(int textId)
{
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", Text(textId));
}

// The player's own characters: the human and the own boats.
bool IsOwnCharacter(const CCharacter* cha) { return cha && (cha->GetMainType() == 1 || cha->GetMainType() == 2); }

void SetEnabled(CTextButton* button, bool enabled)
{
    if (button)
        button->SetIsEnabled(enabled);
}

bool IsEnabled(const CTextButton* button) { return button && button->GetIsEnabled(); }

// The boat of a licence as a trade reports it, in the block a licence's
// item command keeps.
stItemShipData ShipDataOf(const stNetTradeBoat& boat)
{
    // Zeroed first, so fields the trade does not report stay 0. The copy takes the size of the
    // source name, so the target must be at least that long.
    stItemShipData data{};
    std::memcpy(data.szName, boat.szName, sizeof(boat.szName));
    data.sShipType = boat.sValue[0];
    data.sLevel = boat.sValue[1];
    // The order of this list is the order of lValue; moving an entry would put one stat's number
    // into another. lValue needs at least these ten elements.
    uint32_t* values[] = {&data.dwExp,      &data.dwHp,        &data.dwMaxHp,  &data.dwSp,    &data.dwMaxSp,
                          &data.dwMinAttack, &data.dwMaxAttack, &data.dwDefence, &data.dwSpeed, &data.dwShootSpeed};
    for (size_t i = 0; i < std::size(values); ++i)
        *values[i] = boat.lValue[i];
    data.btCargoUsed = boat.chValue[0];
    data.btCargoCells = boat.chValue[1];
    data.dwPrice = boat.lLast;
    return data;
}

// The form's pointer is cast without a check, so this fits only events from a select box; for
// another form it would misread the pointer. NumberBoxOf has the same limit for number boxes.
stSelectBox* SelectBoxOf(CCompent* sender)
{
    CForm* form = sender ? sender->GetForm() : nullptr;
    return form ? static_cast<stSelectBox*>(form->GetPointer()) : nullptr;
}

stNumberBox* NumberBoxOf(CCompent* sender)
{
    CForm* form = sender ? sender->GetForm() : nullptr;
    return form ? static_cast<stNumberBox*>(form->GetPointer()) : nullptr;
}

void EmptyRightClick(CGoodsGrid*, CCommandObj*, int) {}

} // namespace

bool CTradeMgr::Init()
{
    m_pForm = CFormMgr::I().Find("frmPlayertrade");
    if (!m_pForm) {
        LG("gui", "%s", Text(kTextNoForm));
        return false;
    }
    m_pForm->evtEntrustMouseEvent = _evtButton;
    if (!_BindControls())
        return false;
    m_pBagForm = nullptr;
    m_pBagGrid = nullptr;
    m_dwFirstID = m_dwSecondID = m_dwOwnID = 0;
    m_chKind = 0;
    return true;
}

void CTradeMgr::End()
{
    m_pForm = m_pBagForm = nullptr;
    m_pBagGrid = m_pBuyGrid = m_pSaleGrid = nullptr;
    m_pLabOtherGold = m_pLabSelfGold = nullptr;
    m_pBtnTrade = m_pBtnYes = m_pBtnGold = nullptr;
    m_pChkTrade = m_pChkYes = nullptr;
    m_dwFirstID = m_dwSecondID = m_dwOwnID = 0;
    m_chKind = 0;
}

// Every control here is required: the first one missing or of another class is reported and fails
// Init.
bool CTradeMgr::_BindControls()
{
    const char* form = m_pForm->GetName().c_str();
    // grdSale holds the player's own offer, grdBuy the other side's.
    for (auto [grid, name] : {std::pair{&m_pSaleGrid, "grdSale"}, std::pair{&m_pBuyGrid, "grdBuy"}}) {
        *grid = dynamic_cast<CGoodsGrid*>(m_pForm->Find(name));
        if (!*grid)
            return Error(Text(kTextNoControl), form, name);
        (*grid)->evtBeforeAccept = OnGoodsGridDrop;
        (*grid)->evtRMouseEvent = EmptyRightClick;
    }
    for (auto [label, name] : {std::pair{&m_pLabOtherGold, "labOtherGold"}, std::pair{&m_pLabSelfGold, "labSelfGold"}}) {
        *label = dynamic_cast<CLabelEx*>(m_pForm->Find(name));
        if (!*label)
            return Error(Text(kTextNoControl), form, name);
    }
    // Both boxes show the other side's steps: chkYes its validation, chkTrade its confirmation.
    for (auto [check, name] : {std::pair{&m_pChkYes, "chkYes"}, std::pair{&m_pChkTrade, "chkTrade"}}) {
        *check = dynamic_cast<CCheckBox*>(m_pForm->Find(name));
        if (!*check)
            return Error(Text(kTextNoControl), form, name);
    }
    for (auto [button, name] : {std::pair{&m_pBtnYes, "btnYes"}, std::pair{&m_pBtnTrade, "btnTrade"},
                                std::pair{&m_pBtnGold, "btnGold"}}) {
        *button = dynamic_cast<CTextButton*>(m_pForm->Find(name));
        if (!*button)
            return Error(Text(kTextNoControl), form, name);
    }
    return true;
}

bool CTradeMgr::IsTradeShow() const { return m_pForm && m_pForm->GetIsShow(); }

void CTradeMgr::ShowTradeRequest(uint8_t kind, uint32_t requesterId)
{
    CGameScene* scene = CGameApp::GetCurScene();
    CCharacter* requester = scene ? scene->SearchByID(requesterId) : nullptr;
    if (!requester) {
        LG("Trade", "trade request of %u, who is not in the scene, ignored\n", requesterId);
        return;
    }
    const std::string text =
        FormatMessageText(Text(kind == kTradeOnFoot ? kTextAskOnFoot : kTextAskBoats), requester->GetCommName());
    CBoxMgr::CloseAllBox();
    stSelectBox* box = CBoxMgr::ShowSelectBox(_evtRequestAnswer, text.c_str(), false);
    if (!box)
        return;
    // Kind and requester travel in the box itself, so the answer needs nothing from the manager,
    // whose own kind and ids are filled only by ShowTrade.
    box->dwTag = kind;
    box->dwParam = requesterId;
    // Each new box opens a step lower than the last and starts again at the top once it would pass
    // kRequestBottom.
    s_nRequestY += kRequestStep;
    if (s_nRequestY > kRequestBottom)
        s_nRequestY = kRequestTop;
    box->frmDialog->SetPos(kRequestX, s_nRequestY);
    box->frmDialog->Refresh();
}

// Only "yes" answers the server; any other answer lets the request lapse.
void CTradeMgr::_evtRequestAnswer(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    const stSelectBox* box = SelectBoxOf(pSender);
    if (nMsgType != kAnswerYes || !box)
        return;
    CS_TradeAccept(static_cast<uint8_t>(box->dwTag), box->dwParam);
}

void CTradeMgr::ShowTrade(uint8_t kind, uint32_t firstId, uint32_t secondId)
{
    CGameScene* scene = CGameApp::GetCurScene();
    if (!m_pForm || !scene)
        return;
    m_chKind = kind;
    m_dwFirstID = firstId;
    m_dwSecondID = secondId;
    CCharacter* first = nullptr;
    CCharacter* second = nullptr;
    // The two kinds use different ids: on foot they are looked up with SearchByCommID, for boats
    // with SearchByID. Mixing them up could miss the characters or find the wrong ones.
    if (kind == kTradeOnFoot) {
        m_pBagForm = g_stEquipMgr.GetItemForm();
        m_pBagGrid = g_stEquipMgr.GetGoodsGrid();
        first = scene->SearchByCommID(firstId);
        second = scene->SearchByCommID(secondId);
    } else {
        if (!_OpenBoatSide(firstId, secondId))
            return;
        first = scene->SearchByID(firstId);
        second = scene->SearchByID(secondId);
    }
    if (!first || !second || !m_pBagForm || !m_pBagGrid) {
        LG("Trade", "trade of %u and %u without both characters or the own side's window\n", firstId, secondId);
        return;
    }
    // The second side is the player's when its main type is 1 or 2; otherwise the first is taken
    // without a test. Later updates are sorted into own and other by this id.
    m_dwOwnID = IsOwnCharacter(second) ? secondId : firstId;
    _ShowSides();
    _ResetWindow(first->GetCommName(), second->GetCommName());
}

// The boat's cargo grid is the own side, shown in the ship form's trade view.
bool CTradeMgr::_OpenBoatSide(uint32_t firstId, uint32_t secondId)
{
    CGameScene* scene = CGameApp::GetCurScene();
    CCharacter* main = CGameScene::GetMainCha();
    if (!main || !main->IsBoat()) {
        LG("Trade", "boat trade while the main character is no boat\n");
        return false;
    }
    CCharacter* first = scene->SearchByID(firstId);
    CCharacter* second = scene->SearchByID(secondId);
    // A second character of main type 0 means the player's boat is the first. If the second is not
    // in the scene, boat is null and the check below ends the attempt.
    CCharacter* boat = (second && second->GetMainType() == 0) ? first : second;
    CShipRoom* room = boat ? g_stBoatMgr.FindShipRoom(boat->GetWorldID()) : nullptr;
    auto* world = dynamic_cast<CWorldScene*>(scene);
    CShipFactory* factory = world ? world->GetShipFactory() : nullptr;
    if (!room || !room->GetGoodsGrid() || !factory) {
        LG("Trade", "boat trade without the boat's cargo room or the ship form\n");
        return false;
    }
    ShipBuildForm& ship = factory->GetBuildForm();
    CForm* shipForm = ship.GetForm();
    if (shipForm && ship.IsShown() && room->GetForm() && room->GetForm()->GetParent() == shipForm)
        ship.Show(false);
    ship.SetType(ShipBuildForm::kTradeView);
    ship.SetBoatID(static_cast<int32_t>(boat->GetWorldID()));
    int32_t parts[kShipLookSlots] = {};
    // ShowTradeBoat runs only when GetShipLook has filled the parts; a failure of either keeps the
    // trade window from opening.
    if (!CCharacter::GetShipLook(boat->GetLook(), parts) || !ship.ShowTradeBoat(boat->GetName(), parts)) {
        LG("Trade", "boat trade: the ship records of boat %u are missing\n", boat->GetWorldID());
        return false;
    }
    m_pBagForm = shipForm;
    m_pBagGrid = room->GetGoodsGrid();
    return shipForm != nullptr;
}

void CTradeMgr::_ShowSides()
{
    m_pBagForm->SetParent(nullptr);
    m_pBagForm->SetPos(0, kLayoutTop);
    m_pBagForm->Refresh();
    m_pBagForm->Show();
    // Placed against the right edge of the own window: if that is 300 wide, the trade window
    // starts at x = 300.
    m_pForm->SetPos(m_pBagForm->GetWidth(), kLayoutTop);
    m_pForm->Refresh();
    m_pForm->Show();
}

void CTradeMgr::_ResetWindow(const char* firstName, const char* secondName)
{
    m_pBuyGrid->Clear();
    m_pSaleGrid->Clear();
    m_pLabOtherGold->SetCaption("0");
    m_pLabSelfGold->SetCaption("0");
    m_pChkYes->SetIsChecked(false);
    m_pChkTrade->SetIsChecked(false);
    SetEnabled(m_pBtnYes, true);
    SetEnabled(m_pBtnGold, m_chKind == kTradeOnFoot);
    // Stays off until both sides have validated; _evtButton or ValidateTrade turns it on,
    // whichever step comes last.
    SetEnabled(m_pBtnTrade, false);
    if (auto* name = dynamic_cast<CLabelEx*>(m_pForm->Find("labPlayertradeName")))
        name->SetCaption((std::string(secondName) + "/" + firstName).c_str());
    // The other side's money and goods are filled in while hidden and appear when it validates.
    m_pLabOtherGold->SetIsShow(false);
    m_pBuyGrid->SetIsShow(false);
}

void CTradeMgr::_evtButton(CCompent* pSender, int, int, int, uint32_t)
{
    CTradeMgr& mgr = g_stTradeMgr;
    if (!pSender || !mgr.m_pForm)
        return;
    const std::string& name = pSender->GetName();
    const uint32_t partner = mgr.GetPartnerID();
    if (name == "btnNo" || name == "btnClose") {
        // The window stays open here and closes when CancelTrade is called. The buttons go off
        // meanwhile so that none of them sends another step.
        CS_TradeCancel(mgr.m_chKind, partner);
        SetEnabled(mgr.m_pBtnTrade, false);
        SetEnabled(mgr.m_pBtnYes, false);
        SetEnabled(mgr.m_pBtnGold, false);
    } else if (name == "btnYes") {
        CS_TradeValidate(mgr.m_chKind, partner);
        SetEnabled(mgr.m_pBtnYes, false);
        SetEnabled(mgr.m_pBtnGold, false);
        // A checked chkYes means the other side validated first. If it has not, ValidateTrade
        // enables the button later.
        if (mgr.m_pChkYes->GetIsChecked())
            SetEnabled(mgr.m_pBtnTrade, true);
    } else if (name == "btnTrade") {
        CS_TradeConfirm(mgr.m_chKind, partner);
        SetEnabled(mgr.m_pBtnTrade, false);
    } else if (name == "btnGold") {
        // The limit is the gold of the human character, or 0 when there is none.
        CCharacter* human = g_stBoatMgr.GetHuman();
        const int gold = human ? human->GetChaAttr().Get(kAttrGold) : 0;
        CBoxMgr::ShowNumberBox(_evtGoldNumber, gold, Text(kTextMoney), false, true);
    }
}

void CTradeMgr::_evtGoldNumber(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    const stNumberBox* box = NumberBoxOf(pSender);
    if (nMsgType != kAnswerYes || !box)
        return;
    const CTradeMgr& mgr = g_stTradeMgr;
    CS_TradeMoney(mgr.m_chKind, mgr.GetPartnerID(), static_cast<uint32_t>(CBoxMgr::GetNumber(box)));
}

void CTradeMgr::_OfferItem(CGoodsGrid* pSource, CGoodsGrid*, int nTargetCell, CItemCommand* pItem)
{
    // The cell is found by searching the grid, and a null grid or item counts as not found.
    // DragItemToTrade marks an offered item invalid, so the test below also refuses to offer it
    // twice.
    const int sourceCell = pSource && pItem ? pSource->FindIndex(pItem) : -1;
    if (sourceCell < 0 || !pItem->GetIsValid())
        return;
    // Only a notice: the offer goes on after it.
    if (pItem->GetItemInfo() && pItem->GetItemInfo()->sType == kShipLicenceKind)
        CBoxMgr::ShowMsgBox(nullptr, Text(kTextLicence));
    const uint32_t partner = GetPartnerID();
    const auto tradeCell = static_cast<uint8_t>(nTargetCell);
    const auto bagCell = static_cast<uint8_t>(sourceCell);
    const int count = pItem->GetTotalNum();
    if (pItem->IsPile() && count > 1) {
        // The number box answers after this call has returned, so the partner and the cells are
        // put aside for _evtOfferNumber. Of a pile of 300, at most 255 can be offered at once.
        m_Pending = {partner, tradeCell, bagCell};
        CBoxMgr::ShowNumberBox(_evtOfferNumber, std::min(count, kMaxByteAmount), nullptr, true, true);
        return;
    }
    // Nothing moves in the grids yet; DragItemToTrade puts the item there when the update arrives.
    CS_TradeItem(m_chKind, partner, kOperationOffer, tradeCell, bagCell,
                 static_cast<uint8_t>(std::clamp(count, 0, kMaxByteAmount)));
}

void CTradeMgr::_evtOfferNumber(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    const stNumberBox* box = NumberBoxOf(pSender);
    if (nMsgType != kAnswerYes || !box)
        return;
    const CTradeMgr& mgr = g_stTradeMgr;
    // Clamped before the cast to one byte, where 256 would otherwise turn into 0.
    const int amount = std::clamp(CBoxMgr::GetNumber(box), 0, kMaxByteAmount);
    CS_TradeItem(mgr.m_chKind, mgr.m_Pending.dwPartnerID, kOperationOffer, mgr.m_Pending.chTradeCell,
                 mgr.m_Pending.chBagCell, static_cast<uint8_t>(amount));
}

void CTradeMgr::_TakeBackItem(CGoodsGrid* pSource, CGoodsGrid*, int nTargetCell, CItemCommand* pItem)
{
    const int sourceCell = pSource && pItem ? pSource->FindIndex(pItem) : -1;
    if (sourceCell < 0 || !pItem->GetIsValid())
        return;
    // The trade cell comes before the bag cell, as in an offer, but here the trade cell is the
    // source and the bag cell the target. The amount is not used for the choice, so 0 is sent.
    CS_TradeItem(m_chKind, GetPartnerID(), kOperationTakeBack, static_cast<uint8_t>(sourceCell),
                 static_cast<uint8_t>(nTargetCell), 0);
}

void CTradeMgr::DragItemToTrade(uint32_t chaId, int16_t itemId, uint8_t tradeCell, uint8_t count, uint8_t bagCell,
                                const stItemInstance* instance, const stNetTradeBoat* boat)
{
    LG("Trade", "DragItemToTrade( CharID:%u, ItemID:%d, Index:%d, Count:%d, ItemIndex:%d ) - MainID:%d\n", chaId,
       itemId, tradeCell, count, bagCell, static_cast<int>(m_dwOwnID));
    if (!m_pSaleGrid || !m_pBuyGrid)
        return;
    const bool own = chaId == m_dwOwnID;
    // The offered item stays in the bag and is only marked invalid; RemoveTradeItem or _CloseTrade
    // lifts the mark.
    if (own)
        _SetBagItemValid(bagCell, false);
    _PutItem(own ? m_pSaleGrid : m_pBuyGrid, itemId, tradeCell, count, instance, boat);
}

void CTradeMgr::_PutItem(CGoodsGrid* grid, int16_t itemId, uint8_t tradeCell, uint8_t count,
                         const stItemInstance* instance, const stNetTradeBoat* boat)
{
    CItemRecord* record = GetItemRecordInfo(itemId);
    if (!record) {
        LG("protocol", "GetItemRecordInfo return NULL\n");
        return;
    }
    if (grid->GetItem(tradeCell)) {
        LG("Trade", "msgTrade Error\n");
        return;
    }
    auto item = std::make_unique<CItemCommand>(record);
    // A full instance brings its own data, so count is used only without one.
    if (instance) {
        item->SetData(*instance);
    } else {
        item->GetData().sID = itemId;
        item->GetData().sNum = count;
    }
    if (boat) {
        const stItemShipData data = ShipDataOf(*boat);
        item->SetExtraData(&data);
    }
    // The unique_ptr owns the item until the grid has accepted it. On failure it deletes the item;
    // on success release gives it up, and without that the grid would be left with a deleted item.
    if (!grid->SetItem(tradeCell, item.get())) {
        LG("protocol", "SetItem return false\n");
        return;
    }
    item.release();
}

void CTradeMgr::_SetBagItemValid(uint8_t bagCell, bool valid)
{
    if (!m_pBagGrid)
        return;
    if (CCommandObj* item = m_pBagGrid->GetItem(bagCell))
        item->SetIsValid(valid);
}

void CTradeMgr::RemoveTradeItem(uint32_t chaId, uint8_t tradeCell, uint8_t bagCell)
{
    if (!m_pSaleGrid || !m_pBuyGrid)
        return;
    // bagCell matters only for the own side, whose bag item becomes usable again; for the other
    // side only the trade cell is emptied.
    if (chaId == m_dwOwnID) {
        _SetBagItemValid(bagCell, true);
        m_pSaleGrid->DelItem(tradeCell);
    } else {
        m_pBuyGrid->DelItem(tradeCell);
    }
}

void CTradeMgr::ShowTradeMoney(uint32_t chaId, uint32_t money)
{
    CLabelEx* label = chaId == m_dwOwnID ? m_pLabSelfGold : m_pLabOtherGold;
    if (label)
        label->SetCaption(GroupedAmount(money).c_str());
}

void CTradeMgr::ValidateTrade(uint32_t chaId)
{
    if (!m_pForm)
        return;
    if (chaId == m_dwOwnID) {
        _LockOwnOffer();
        return;
    }
    m_pLabOtherGold->SetIsShow(true);
    m_pBuyGrid->SetIsShow(true);
    m_pChkYes->SetIsChecked(true);
    // A disabled btnYes is read as the player's own validation, so the trade button opens only
    // after both steps.
    if (!IsEnabled(m_pBtnYes))
        SetEnabled(m_pBtnTrade, true);
}

// The player's own step is taken: the offer and the money stay as they are.
void CTradeMgr::_LockOwnOffer()
{
    SetEnabled(m_pBtnYes, false);
    SetEnabled(m_pBtnGold, false);
}

void CTradeMgr::ConfirmTrade(uint32_t chaId)
{
    if (!m_pForm)
        return;
    if (chaId == m_dwOwnID) {
        _LockOwnOffer();
        return;
    }
    // Just a mark; closing is left to TradeSuccess, TradeFailed and CancelTrade.
    m_pChkTrade->SetIsChecked(true);
}

void CTradeMgr::TradeSuccess()
{
    const CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    // A notice only, the success line still follows. With 48 cells of which 46 are used, 2 are
    // free, so 3 received items bring up the text.
    if (bag && m_pBuyGrid && bag->GetMaxNum() - bag->GetUsedNum() < m_pBuyGrid->GetUsedNum()) {
        // The centre text goes to the system lines as well.
        if (g_pGameApp)
            g_pGameApp->ShowMidText("%s", Text(kTextBagFull));
    }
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
    // The line is chosen before _CloseTrade, which resets m_dwOwnID.
    SysLine(chaId == m_dwOwnID ? kTextOwnCancel : kTextOtherCancel);
    _CloseTrade();
}

void CTradeMgr::_CloseTrade()
{
    // Every invalid item in the bag becomes valid again, including those never taken back. This
    // must run before the grid pointer is cleared below.
    if (m_pBagGrid)
        for (int cell = 0; cell < m_pBagGrid->GetMaxNum(); ++cell)
            if (CCommandObj* item = m_pBagGrid->GetItem(cell); item && !item->GetIsValid())
                item->SetIsValid(true);
    if (m_pBagForm)
        m_pBagForm->Close();
    if (m_pForm)
        m_pForm->Close();
    m_pBagForm = nullptr;
    m_pBagGrid = nullptr;
    m_chKind = 0;
    m_dwFirstID = m_dwSecondID = m_dwOwnID = 0;
    // Ends a drag still under way, whose item could otherwise be dropped into a trade that is
    // over.
    if (CDrag* drag = CDrag::GetDrag())
        drag->EndDrag();
}

void CTradeMgr::CloseForm()
{
    if (!IsTradeShow())
        return;
    CS_TradeCancel(m_chKind, GetPartnerID());
    // Only the windows close; the ids and the invalid marks remain until _CloseTrade runs. A
    // second call then stops at the test above and sends no second cancel.
    m_pForm->Close();
    if (m_pBagForm)
        m_pBagForm->Close();
}

} // namespace GUI
