/*
 * Turns moves between the bag and the storage window, and inside the storage, into bank requests
 * to the server. _PutIn and _TakeOut both go through _Move, which fills m_Req and either sends it
 * at once or opens an amount box, whose answer sets the count in _evtAmount and sends then. The
 * GUI callbacks are static and reach the manager through g_stBankMgr. There is one m_Req, so a new
 * move overwrites a request still waiting for its amount.
 */
#include "ui/CBankMgr.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CLabel.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionParams.h"
#include "net/ActionRequests.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/OnGoodsGridDrop.h"
#include "ui/TradeBoxes.h"
#include "world/CCharacter.h"

#include <string>

namespace GUI {

namespace {

constexpr int kTextNoForm = 438;
constexpr int kTextNoControl = 439;
constexpr int kTextOwnerSuffix = 440;
constexpr int kTextPutInAmount = 441;
constexpr int kTextTakeOutAmount = 442;

} // namespace

bool CBankMgr::Init()
{
    m_pForm = CFormMgr::I().Find("frmNPCstorage");
    if (!m_pForm) {
        LG("gui", "%s", Text(kTextNoForm));
        return false;
    }
    m_pForm->evtBeforeClose = _evtBeforeClose;
    m_pGoodsGrid = dynamic_cast<CGoodsGrid*>(m_pForm->Find("grdNPCstorage"));
    if (!m_pGoodsGrid)
        return Error(Text(kTextNoControl), m_pForm->GetName().c_str(), "grdNPCstorage");
    m_pGoodsGrid->evtBeforeAccept = OnGoodsGridDrop;
    m_pGoodsGrid->evtSwapItem = _evtMoveInside;
    m_pOwnerName = dynamic_cast<CLabel*>(m_pForm->Find("labOwnerName"));
    if (!m_pOwnerName)
        return Error(Text(kTextNoControl), m_pForm->GetName().c_str(), "labOwnerName");
    return true;
}

void CBankMgr::End()
{
    // The pointers are dropped without deleting anything; CloseForm and ShowBank then find no form
    // and return.
    m_pNumberBox = nullptr;
    m_pForm = nullptr;
    m_pGoodsGrid = nullptr;
    m_pOwnerName = nullptr;
}

void CBankMgr::CloseForm()
{
    // When the storage is not showing, the bag is left as it is too.
    if (!m_pForm || !m_pForm->GetIsShow())
        return;
    m_pForm->Close();
    if (CForm* bag = g_stEquipMgr.GetItemForm())
        bag->Close();
}

void CBankMgr::ShowBank()
{
    CCharacter* human = g_stBoatMgr.GetHuman();
    if (!human || !m_pForm)
        return;
    const std::string owner = std::string(human->GetName()) + Text(kTextOwnerSuffix);
    m_pOwnerName->SetCaption(owner.c_str());
    m_pForm->Show();
    CForm* bag = g_stEquipMgr.GetItemForm();
    // A bag that is already open keeps its place.
    if (bag && !bag->GetIsShow()) {
        bag->SetPos(m_pForm->GetRight(), m_pForm->GetTop());
        bag->Refresh();
        bag->Show();
    }
}

void CBankMgr::_PutIn(CGoodsGrid* bag, CGoodsGrid*, int cell, CCommandObj* command)
{
    _Move(kPlaceBag, bag, kPlaceBank, cell, command, kTextPutInAmount);
}

void CBankMgr::_TakeOut(CGoodsGrid* bank, CGoodsGrid*, int cell, CCommandObj* command)
{
    _Move(kPlaceBank, bank, kPlaceBag, cell, command, kTextTakeOutAmount);
}

void CBankMgr::_Move(uint8_t from, CGoodsGrid* source, uint8_t to, int cell, CCommandObj* command, int askText)
{
    auto* item = dynamic_cast<CItemCommand*>(command);
    if (!item || !item->GetItemInfo() || !source)
        return;
    // The count starts at 1, which is right for a single item. For a stack in bag cell 5 dropped
    // on storage cell 3 this holds {0, 5, 1, 1, 3}, and an answer of 8 changes the middle 1 to 8.
    m_Req = {from, static_cast<int16_t>(source->FindIndex(item)), 1, to, static_cast<int16_t>(cell)};
    const int count = item->GetTotalNum();
    if (item->IsPile() && count > 1) {
        m_pNumberBox = CBoxMgr::ShowNumberBox(_evtAmount, count, Text(askText), true, true);
        if (!m_pNumberBox)
            LG("gui", "storage move of cell %d: no amount box; nothing sent\n", m_Req.sSrcGrid);
        return;
    }
    _Send();
}

void CBankMgr::_evtAmount(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    if (nMsgType != kBoxAnswerYes)
        return;
    const int amount = CBoxMgr::GetNumber(BoxOf<stNumberBox>(pSender));
    // Zero must not get through, since in a request it stands for the whole stack.
    if (amount <= 0)
        return;
    g_stBankMgr.m_Req.sSrcNum = static_cast<int16_t>(amount);
    g_stBankMgr._Send();
}

void CBankMgr::_Send() const
{
    // Looked up at sending time, because the amount box may be answered well after the move began.
    CCharacter* human = g_stBoatMgr.GetHuman();
    if (!human)
        return;
    stNetBankOper request{m_Req.chSrcType, m_Req.sSrcGrid, m_Req.sSrcNum, m_Req.chTarType, m_Req.sTarGrid};
    CS_BeginAction(human, kActionBankReq, &request, nullptr);
}

void CBankMgr::_evtMoveInside(CGoodsGrid*, int nTarget, int nSource, bool& accept)
{
    // Refused on every path, so the grid does not swap the items itself and waits for the server.
    accept = false;
    if (!g_stBoatMgr.GetHuman())
        return;
    g_stBankMgr.m_Req = {kPlaceBank, static_cast<int16_t>(nSource), 0, kPlaceBank, static_cast<int16_t>(nTarget)};
    g_stBankMgr._Send();
}

void CBankMgr::_evtBeforeClose(CForm*, bool&)
{
    // The cancel flag is left untouched, so this handler does not hold the window open.
    if (CCharacter* human = g_stBoatMgr.GetHuman())
        CS_BeginAction(human, kActionBankClose, nullptr, nullptr);
}

} // namespace GUI
