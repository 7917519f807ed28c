/*
 * Keeps the player's character and the boats with their cargo rooms, and finds one from another by
 * world id or by grid. Init clones the room form so that each boat has its own window, with one
 * spare room after them. AddBoat gives a boat the first free room and Reset empties the rooms
 * again. The lookups check the character first, with the bag as its grid, and then the boats.
 * ChangeMainCha relies on them to accept just the player's own characters.
 */
#include "ui/CBoatMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CForm.h"
#include "scene/CGameScene.h"
#include "ui/CBourseMgr.h"
#include "ui/CStartMgr.h"
#include "ui/CTradeMgr.h"
#include "ui/OnGoodsGridDrop.h"
#include "world/CCharacter.h"

#include <string>

namespace GUI {

namespace {

constexpr int kTextNoRoomGrid = 443;
constexpr int kTextNotOwnCha = 444;
// The copies of the cargo room join form template 1.
constexpr int kCopyTemplete = 1;
// Room records and their indexes: the spare room is index 4.
constexpr int kRoomIndexes[] = {0, 1, 2, 4};

} // namespace

bool CShipRoom::Init(int index, CForm* form, bool itemHandlers)
{
    m_nIndex = index;
    m_pForm = form;
    m_pGoodsGrid = form ? dynamic_cast<CGoodsGrid*>(form->Find("grdRoom")) : nullptr;
    if (!m_pGoodsGrid) {
        // The form itself may be the missing part, in which case its name is logged as empty.
        LG("gui", "%s", FormatMessageText(Text(kTextNoRoomGrid), form ? form->GetName().c_str() : "").c_str());
        return false;
    }
    m_pGoodsGrid->SetIsShowItemHint(false);
    m_pGoodsGrid->SetParent(form);
    form->evtEscClose = _evtEscClose;
    // The spare room stops here: it closes on escape but gets no drop, throw, swap or sell handler
    // from this method.
    if (!itemHandlers)
        return true;
    m_pGoodsGrid->evtBeforeAccept = OnGoodsGridDrop;
    m_pGoodsGrid->evtThrowItem = CEquipMgr::_evtThrowItem;
    m_pGoodsGrid->evtSwapItem = CEquipMgr::_evtSwapItem;
    m_pGoodsGrid->evtRMouseEvent = _evtSellToBourse;
    return true;
}

void CShipRoom::_evtEscClose(CForm* pForm)
{
    if (!pForm)
        return;
    pForm->SetIsShow(false);
    if (CGuiData* parent = pForm->GetParent())
        parent->SetIsShow(false);
}

void CShipRoom::_evtSellToBourse(CGoodsGrid*, CCommandObj* pCommand, int nIndex)
{
    // Selling needs the exchange window on screen; otherwise the click does nothing here.
    CForm* exchange = g_stBourseMgr.GetForm();
    if (exchange && exchange->GetIsShow())
        g_stBourseMgr._Sell(pCommand, nIndex);
}

bool CBoatMgr::Init()
{
    CForm* room = _FindForm("frmShipRoom");
    if (!room)
        return false;
    // Slot 0 is the original form and the rest are its clones, all made before a room sets
    // handlers on the original.
    CForm* forms[kShipRooms + 1] = {room};
    for (int n = 1; n <= kShipRooms; ++n) {
        auto* copy = dynamic_cast<CForm*>(room->Clone());
        if (!copy)
            return false;
        const std::string name = "frmShipRoom" + std::to_string(n);
        copy->SetName(name.c_str());
        CFormMgr::I().AddFormToTemplete(copy, kCopyTemplete);
        copy->Init();
        forms[n] = copy;
    }
    // With three ship rooms, n = 0 to 2 get their own number as index and the item handlers, while
    // n = 3 gets index 4 and none. kRoomIndexes needs an entry for each n up to and including
    // kShipRooms.
    for (int n = 0; n <= kShipRooms; ++n)
        if (!m_Rooms[static_cast<size_t>(n)].Init(kRoomIndexes[n], forms[n], n < kShipRooms))
            return false;
    m_pHuman = nullptr;
    return true;
}

void CBoatMgr::End()
{
    // Covers the spare room as well, and leaves the boats in place; those are cleared by Reset.
    for (CShipRoom& room : m_Rooms) {
        room.SetForm(nullptr);
        room.SetGoodsGrid(nullptr);
    }
}

bool CBoatMgr::AddBoat(CCharacter* boat)
{
    for (int n = 0; n < kShipRooms; ++n)
        if (!m_Rooms[static_cast<size_t>(n)].GetBoat()) {
            m_Rooms[static_cast<size_t>(n)].SetBoat(boat);
            return true;
        }
    // Every ship room has a boat; the spare one is not offered.
    return false;
}

void CBoatMgr::Reset()
{
    m_pHuman = nullptr;
    for (int n = 0; n < kShipRooms; ++n)
        m_Rooms[static_cast<size_t>(n)].SetBoat(nullptr);
}

CShipRoom* CBoatMgr::FindShipRoom(uint32_t worldId)
{
    for (int n = 0; n < kShipRooms; ++n) {
        CShipRoom& room = m_Rooms[static_cast<size_t>(n)];
        if (room.GetBoat() && room.GetBoat()->GetWorldID() == worldId)
            return &room;
    }
    return nullptr;
}

CCharacter* CBoatMgr::FindCha(uint32_t worldId)
{
    if (m_pHuman && m_pHuman->GetWorldID() == worldId)
        return m_pHuman;
    CShipRoom* room = FindShipRoom(worldId);
    return room ? room->GetBoat() : nullptr;
}

CGoodsGrid* CBoatMgr::FindGoodsGrid(uint32_t worldId)
{
    if (m_pHuman && m_pHuman->GetWorldID() == worldId)
        return g_stEquipMgr.GetGoodsGrid();
    CShipRoom* room = FindShipRoom(worldId);
    return room ? room->GetGoodsGrid() : nullptr;
}

CCharacter* CBoatMgr::GetChaByGrid(const CGoodsGrid* grid) const
{
    if (!grid)
        return nullptr;
    if (grid == g_stEquipMgr.GetGoodsGrid())
        return m_pHuman;
    for (int n = 0; n < kShipRooms; ++n) {
        const CShipRoom& room = m_Rooms[static_cast<size_t>(n)];
        // Grids exist from Init on, so the boat is tested too: the grid of an empty room belongs
        // to nobody.
        if (room.GetBoat() && room.GetGoodsGrid() == grid)
            return room.GetBoat();
    }
    return nullptr;
}

CCharacter* CBoatMgr::ChangeMainCha(uint32_t worldId)
{
    CCharacter* cha = FindCha(worldId);
    // Checked before anything changes, so an unknown id leaves the scene and the windows as they
    // were.
    if (!cha) {
        LG("error", "%s", FormatMessageText(Text(kTextNotOwnCha), worldId).c_str());
        return nullptr;
    }
    cha->SetHide(false);
    // Without a current scene the character is still unhidden and returned, but the main character
    // and the windows stay unchanged.
    if (CGameScene* scene = CGameApp::GetCurScene()) {
        scene->SetMainCha(cha->GetID());
        CStartMgr::ShowShipSail(cha->IsBoat());
        // Trade and equipment windows close on each switch, even if this character was already the
        // main one.
        g_stTradeMgr.CloseForm();
        g_stEquipMgr.HideForms();
    }
    return cha;
}

} // namespace GUI
