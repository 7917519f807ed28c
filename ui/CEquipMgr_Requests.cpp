// The bag's item requests: throwing, moving and splitting, discarding,
// using and equipping, ship licence details and taking equipment off. Each
// handler refuses the local change and sends an action request; the cells
// change when the server's bag and look messages answer.
#include "ui/CEquipMgr.h"

#include "app/CGameApp.h"
#include "base/StringSet.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/COneCommand.h"
#include "gui/core/CForm.h"
#include "net/ActionParams.h"
#include "net/ActionRequests.h"
#include "scene/CGameScene.h"
#include "tables/CItemRecordSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/OtherStates.h"

#include <memory>

namespace GUI {

namespace {

constexpr int kTextBoatNotMain = 557;
constexpr int kTextDiscardQuestion = 556;
constexpr int kTextLicenceThrowQuestion = 558;
constexpr int kShipLicenceKind = 43;
constexpr int kThrowDistance = 100;

// Null for an empty cell and also for a command that is not an item; grid itself must not be null.
CItemCommand* ItemIn(CGoodsGrid* grid, int cell) { return dynamic_cast<CItemCommand*>(grid->GetItem(cell)); }

// Gives 0 when there is no item or no record, so comparing the result with a kind needs no null
// test beforehand.
int KindOf(CItemCommand* item) { return item && item->GetItemInfo() ? item->GetItemInfo()->sType : 0; }

int RecordID(CItemCommand* item) { return item && item->GetItemInfo() ? item->GetItemInfo()->lID : 0; }

// The scene's pick point in centimetres: the pick is in metres.
void PickPoint(const CGameScene& scene, int& x, int& y)
{
    // The cast drops the fraction: a pick at 12.5 metres becomes 1250, and one at 12.508 also
    // becomes 1250.
    x = static_cast<int>(scene.GetPickX() * 100.0f);
    y = static_cast<int>(scene.GetPickY() * 100.0f);
}

// A boat may throw or move its cargo only while it is the main character.
bool MayHandleCargo(CCharacter* owner)
{
    // The human passes even while a boat is the main character; any other owner has to be the main
    // character itself.
    if (owner == g_stBoatMgr.GetHuman() || owner == CGameScene::GetMainCha())
        return true;
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", Text(kTextBoatNotMain));
    return false;
}

// The cast is unchecked, so this may be used only with a sender from a number box's form, whose
// pointer is the box's data.
stNumberBox* NumberBoxOf(CCompent* sender)
{
    CForm* form = sender ? sender->GetForm() : nullptr;
    return form ? static_cast<stNumberBox*>(form->GetPointer()) : nullptr;
}

} // namespace

// On entry x and y hold the point aimed at, on return the point to use. The drop is placed by
// kThrowDistance from the main character towards the aim; if that spot is blocked, the character's
// own position is used. Without a main character it returns false and leaves both unchanged.
bool CEquipMgr::_GetThrowPos(int& x, int& y) const
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main)
        return false;
    GetDistancePos(main->GetCurX(), main->GetCurY(), x, y, kThrowDistance, x, y);
    CGameScene* scene = CGameApp::GetCurScene();
    if (scene && scene->IsBlock(main, x, y)) {
        x = main->GetCurX();
        y = main->GetCurY();
    }
    return true;
}

void CEquipMgr::_evtThrowItem(CGoodsGrid* pSender, int nIndex, bool& accept)
{
    accept = false;
    g_stEquipMgr._Throw(pSender, nIndex);
}

// Checks the throw, stores it in m_Throw and then takes one of three ways: a licence asks for
// confirmation, a stack of two or more asks for an amount, and anything else is sent at once as
// one piece.
void CEquipMgr::_Throw(CGoodsGrid* grid, int cell)
{
    CGameScene* scene = CGameApp::GetCurScene();
    if (!scene || !CGameScene::GetMainCha() || !grid)
        return;
    CCharacter* owner = g_stBoatMgr.GetChaByGrid(grid);
    CItemCommand* item = ItemIn(grid, cell);
    if (!owner || !item || !item->GetIsValid())
        return;
    int x = 0;
    int y = 0;
    PickPoint(*scene, x, y);
    if (!_GetThrowPos(x, y))
        return;
    // Stored before a box opens, because the answer handlers are static and receive neither the
    // cell, the owner nor the point.
    m_Throw = {x, y, cell, owner};
    if (KindOf(item) == kShipLicenceKind) {
        if (!CBoxMgr::ShowSelectBox(_evtThrowAnswer, Text(kTextLicenceThrowQuestion), true))
            _SendThrow(1);
        return;
    }
    if (item->IsPile() && item->GetTotalNum() > 1) {
        // If the number box does not open, a single piece is thrown instead of the whole stack.
        if (!CBoxMgr::ShowNumberBox(_evtThrowNumber, item->GetTotalNum(), nullptr, true, true))
            _SendThrow(1);
        return;
    }
    _SendThrow(1);
}

void CEquipMgr::_evtThrowAnswer(CCompent*, int nMsgType, int, int, uint32_t)
{
    if (nMsgType == kAnswerYes)
        g_stEquipMgr._SendThrow(1);
}

void CEquipMgr::_evtThrowNumber(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    if (nMsgType == kAnswerYes)
        g_stEquipMgr._SendThrow(CBoxMgr::GetNumber(NumberBoxOf(pSender)));
}

// Both the direct throw and the box answers end here. The cargo rule is tested at this point
// rather than at the drop, so an answer is judged by who is the main character when it arrives.
void CEquipMgr::_SendThrow(int amount)
{
    CCharacter* owner = m_Throw.pCha;
    if (!owner || !MayHandleCargo(owner))
        return;
    stNetItemThrow param{static_cast<int16_t>(m_Throw.nGridID), static_cast<int16_t>(amount), m_Throw.nX, m_Throw.nY};
    CS_BeginAction(owner, kActionThrow, &param, nullptr);
}

// Sends either a plain move or, with Shift held, a split after asking for the amount. The grid
// tells which character owns the cells, so the same handler serves the bag and a boat's cargo.
void CEquipMgr::_evtSwapItem(CGoodsGrid* pSender, int nTarget, int nSource, bool& accept)
{
    accept = false;
    CCharacter* owner = g_stBoatMgr.GetChaByGrid(pSender);
    if (!owner || !MayHandleCargo(owner))
        return;
    CCommandObj* source = pSender->GetItem(nSource);
    CCommandObj* target = pSender->GetItem(nTarget);
    // An invalid command in either cell stops the move; an empty cell does not.
    if ((source && !source->GetIsValid()) || (target && !target->GetIsValid()))
        return;
    auto* sourceItem = dynamic_cast<CItemCommand*>(source);
    // A split needs an empty target or one holding the same item record, so pieces are never split
    // onto a different item.
    const bool sameItem = !target || RecordID(dynamic_cast<CItemCommand*>(target)) == RecordID(sourceItem);
    // Two is the smallest stack that can be divided; a single piece falls through to the plain
    // move.
    if (g_pGameApp && g_pGameApp->IsShiftPress() && source && source->GetTotalNum() >= 2 && sameItem) {
        g_stEquipMgr.m_Split = {owner, nSource, nTarget};
        // Once the box is open, _evtSplitNumber sends the request; if it does not open, the drop
        // goes on as a plain move.
        if (CBoxMgr::ShowNumberBox(_evtSplitNumber, source->GetTotalNum(), nullptr, true, true))
            return;
    }
    // A plain move carries 0 in the amount field, where a split carries the number entered.
    stNetItemPos move{static_cast<int16_t>(nSource), 0, static_cast<int16_t>(nTarget)};
    CS_BeginAction(owner, kActionItemPos, &move, nullptr);
}

// Works from m_Split, filled by _evtSwapItem before the box opened; any answer but yes sends
// nothing.
void CEquipMgr::_evtSplitNumber(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    const stItemSplit& split = g_stEquipMgr.m_Split;
    if (nMsgType != kAnswerYes || !split.pCha)
        return;
    const int amount = CBoxMgr::GetNumber(NumberBoxOf(pSender));
    stNetItemPos move{static_cast<int16_t>(split.nSrcGrid), static_cast<int16_t>(amount),
                      static_cast<int16_t>(split.nTarGrid)};
    CS_BeginAction(split.pCha, kActionItemPos, &move, nullptr);
}

// Only a ship licence asks the server for details. KindOf gives 0 for a null or non-item command,
// so such clicks end at the same test.
void CEquipMgr::_evtItemRMouse(CGoodsGrid*, CCommandObj* pCommand, int nIndex)
{
    CCharacter* human = g_stBoatMgr.GetHuman();
    auto* item = dynamic_cast<CItemCommand*>(pCommand);
    if (!human || KindOf(item) != kShipLicenceKind)
        return;
    stNetItemInfo info{0, static_cast<int16_t>(nIndex)};
    CS_BeginAction(human, kActionItemInfo, &info, nullptr);
}

// Accepts only items whose parent is the main bag, because the request names nothing but a bag
// cell and a cell from another grid would point at the wrong item.
void CEquipMgr::_evtEquipDrop(CCompent* pSender, CCommandObj* pCommand, bool& accept)
{
    accept = false;
    CEquipMgr& mgr = g_stEquipMgr;
    auto* slot = dynamic_cast<COneCommand*>(pSender);
    CCharacter* human = g_stBoatMgr.GetHuman();
    if (!slot || !human || !dynamic_cast<CItemCommand*>(pCommand) || !mgr.m_pGoodsGrid ||
        pCommand->GetParent() != mgr.m_pGoodsGrid || !CGameApp::GetCurScene() || !CGameScene::GetMainCha())
        return;
    // The command dragged from the bag stands in the cell it is dragged from.
    const int cell = mgr.m_pGoodsGrid->FindIndex(pCommand);
    if (slot->nTag == kLostTag) {
        // The cell is kept for _evtDiscardAnswer, which gets no reference to the item. Nothing is
        // sent until the player says yes.
        mgr.m_nDiscardGrid = cell;
        CBoxMgr::ShowSelectBox(_evtDiscardAnswer, Text(kTextDiscardQuestion), true);
        return;
    }
    stNetUseItem use{static_cast<int16_t>(cell), -1};
    CS_BeginAction(human, kActionUseItem, &use, nullptr);
}

void CEquipMgr::_evtDiscardAnswer(CCompent*, int nMsgType, int, int, uint32_t)
{
    // The human is fetched again, since the answer comes later than the drop and there may be none
    // by then.
    CCharacter* human = g_stBoatMgr.GetHuman();
    if (nMsgType != kAnswerYes || !human)
        return;
    stNetDelItem del{static_cast<int16_t>(g_stEquipMgr.m_nDiscardGrid)};
    CS_BeginAction(human, kActionDelItem, &del, nullptr);
}

void CEquipMgr::_evtUnfixToGround(CCompent* pSender, CCommandObj* pCommand, bool& accept)
{
    accept = false;
    CGameScene* scene = CGameApp::GetCurScene();
    auto* slot = dynamic_cast<COneCommand*>(pSender);
    // Only slots with a tag above 0 can be emptied to the ground, as the tag is sent as the
    // equipment link.
    if (!scene || !CGameScene::GetMainCha() || !slot || slot->nTag <= 0)
        return;
    CEquipMgr& mgr = g_stEquipMgr;
    int x = 0;
    int y = 0;
    PickPoint(*scene, x, y);
    if (!mgr._GetThrowPos(x, y))
        return;
    // Reset clears what an earlier request left, so each field not set here starts from its
    // default.
    mgr.m_Unfix.Reset();
    mgr.m_Unfix.nLink = slot->nTag;
    mgr.m_Unfix.nGridID = kUnfixGround;
    mgr.m_Unfix.nX = x;
    mgr.m_Unfix.nY = y;
    mgr.m_Unfix.pItem = dynamic_cast<CItemCommand*>(pCommand);
    mgr._AskUnfix();
}

// gridId is the bag cell that receives the item, or kUnfixGround to drop it. For a bag cell, the
// coordinates stay as Reset left them.
void CEquipMgr::UnfixItem(CItemCommand* command, int gridId, int link)
{
    m_Unfix.Reset();
    m_Unfix.nLink = link;
    m_Unfix.nGridID = gridId;
    m_Unfix.pItem = command;
    _AskUnfix();
}

// Common step for both ways of taking equipment off. A null item stops it, and a ground target has
// its point settled before any box opens.
void CEquipMgr::_AskUnfix()
{
    CItemCommand* item = m_Unfix.pItem;
    if (!item)
        return;
    if (m_Unfix.nGridID == kUnfixGround && !_GetThrowPos(m_Unfix.nX, m_Unfix.nY))
        return;
    // The amount asked for is not part of the request: the whole stack
    // comes off.
    if (item->IsPile() && item->GetTotalNum() > 1 &&
        CBoxMgr::ShowNumberBox(_evtUnfixNumber, item->GetTotalNum(), nullptr, true, true))
        return;
    _SendUnfix();
}

void CEquipMgr::_evtUnfixNumber(CCompent*, int nMsgType, int, int, uint32_t)
{
    if (nMsgType == kAnswerYes)
        g_stEquipMgr._SendUnfix();
}

// Sends what m_Unfix holds, by one of two ways depending on whether the human is also the main
// character. A link of -1 means no slot was chosen.
void CEquipMgr::_SendUnfix()
{
    CCharacter* main = CGameScene::GetMainCha();
    CCharacter* human = g_stBoatMgr.GetHuman();
    if (!main || !human || m_Unfix.nLink == -1)
        return;
    stNetItemUnfix unfix{static_cast<uint8_t>(m_Unfix.nLink), static_cast<int16_t>(m_Unfix.nGridID), m_Unfix.nX,
                         m_Unfix.nY};
    // When the human is the main character, the request is handed to a state of its actor. It has
    // to be filled in before SwitchState, which takes ownership of the state. While a boat is the
    // main character, the request goes out directly.
    if (main == human) {
        auto state = std::make_unique<CEquipState>(human->GetActor());
        state->SetUnfix(unfix);
        human->GetActor()->SwitchState(std::move(state));
        return;
    }
    CS_BeginAction(human, kActionUnfix, &unfix, nullptr);
}

} // namespace GUI
