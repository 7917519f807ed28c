// What a character shows besides its bare model: body parts and hair, the
// title, the items in its hands or on its back and the mark over its head.
#include "world/CCharacter.h"

#include "base/LG.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "world/CSceneItem.h"
#include "world/CShadeEff.h"

#include <cstring>

#include <algorithm>

namespace {

// Look slots 0 to 4 are body parts that go through LoadPart. SetAppendPart numbers its own parts
// from here on, so appended part 0 is model part 5.
constexpr int kBodySlots = 5;
// This counts look slots, not model parts; the first appended part has the same number but is
// unrelated.
constexpr int kTitleSlot = 5;
// ChangePart treats this id like an id below 1: the hand is emptied.
constexpr int kEmptyHand = 9999;
// These must cover every dummy GetStowLink can return, or SetFightPose would leave an item linked
// on the body when the weapons are drawn.
constexpr int kStowDummies[] = {21, 22, 23};
constexpr int kStowItemDummy = 3;
// A two-handed item of type 6 in the right hand brings its left-hand twin:
// items 61..72 pair with 200..211.
constexpr int kTwinType = 6;
constexpr int kFirstTwin = 61;
constexpr int kLastTwin = 72;
// Item 61 becomes 200 and item 72 becomes 211.
constexpr int kTwinOffset = 200 - 61;
// Boats from this id on carry their dummies on the whole model.
constexpr int kFirstWholeShip = 11;
// The side ring: its shade record for ships and for others, and its colour
// for side 1 and for every other side.
constexpr int kShipSideShade = 7;
constexpr int kSideShade = 2;
constexpr uint32_t kFriendSideColour = 0xFF00FF00;
constexpr uint32_t kOtherSideColour = 0xFFFF0000;

// The item id of the body part the character's record gives the slot.
int DefaultPart(const CChaRecord* record, int slot) { return record ? record->sPart[slot] : 0; }

// Gives 0 for an empty hand or an item without a record; GetStowLink answers -1 for that, so such
// an item stays in the hand.
int HandItemType(const CSceneItem* item)
{
    return item && item->GetItemInfo() ? item->GetItemInfo()->sType : 0;
}

} // namespace

// Applies a whole look in a fixed order: title, hand links off, head or hair, the other slots,
// forge effects, the left-hand twin, then the pose. ChangePart only creates and releases items, so
// putting them back on dummies is left to the end.
void CCharacter::UpdateLook(const stNetChangeChaPart& look)
{
    if (IsPlayer() && !IsBoat())
        GetTitleInfo(look.SLink[kTitleSlot].sID, m_szTitle, m_dwTitleColor);
    else
        m_szTitle[0] = '\0';
    m_Look = look;
    DetachHandLinks();
    const int head = look.SLink[0].sID;
    // Slot 0 shows either a head item or the hair. If the head item has no loadable part, the hair
    // is tried instead; the second test avoids loading the same id twice.
    const int first = head != 0 ? head : look.sHairID;
    if (!ChangePart(first, 0) && first != look.sHairID)
        ChangePart(look.sHairID, 0);
    for (int slot = 1; slot < stNetChangeChaPart::kEquipNum; ++slot)
        ChangePart(look.SLink[slot].sID, slot);
    for (int slot : {kRightHand, kLeftHand})
        if (CSceneItem* item = _HandSlot(slot))
            item->SetForgeEffect(look.SLink[slot].GetParam(0), GetTypeID());
    CSceneItem* right = _HandSlot(kRightHand);
    const int rightId = look.SLink[kRightHand].sID;
    // This must follow the loop, which has already applied the left slot's own id and would
    // release the twin again. Right-hand item 65 brings left-hand item 204.
    if (HandItemType(right) == kTwinType && rightId >= kFirstTwin && rightId <= kLastTwin)
        ChangePart(rightId + kTwinOffset, kLeftHand);
    RefreshFightPose(true);
}

// The result matters for body slots only: false means the part did not load. Hand slots return
// false even when the item was created, and slots that are neither body nor hand return true
// untouched.
bool CCharacter::ChangePart(int itemId, int slot)
{
    if (m_nChaType != 1)
        return false;
    if (slot >= 0 && slot < kBodySlots) {
        // An empty slot shows the body's own part of the character's record;
        // a record without one leaves the slot as it is.
        const int partId = itemId != 0 ? itemId : DefaultPart(GetDefaultChaInfo(), slot);
        if (partId == 0 || LoadPart(slot, partId))
            return true;
        LG(GetLogName(), "msgChangePart Error, Item[%d], Link[%d]\n\n", itemId, slot);
        return false;
    }
    if (slot != kLeftHand && slot != kRightHand)
        return true;
    // A reference to the stored pointer, so _ReleaseHandItem clears it and the assignment below
    // fills the same place.
    CSceneItem*& held = _HandSlot(slot);
    if (itemId < 1 || itemId == kEmptyHand) {
        _ReleaseHandItem(slot);
        return false;
    }
    // The same item again keeps its existing node instead of rebuilding it.
    if (held && held->GetItemInfo() && held->GetItemInfo()->lID == itemId)
        return false;
    _ReleaseHandItem(slot);
    held = GetScene() ? GetScene()->AddSceneItem(itemId, GetTypeID()) : nullptr;
    if (!held)
        LG(GetLogName(), "msgChangePart AddSceneItem Error, Item[%d], Link[%d]\n\n", itemId, slot);
    return false;
}

void CCharacter::SetAppendPart(int index, int itemId)
{
    if (index < 0 || index >= kAppendParts || m_nAppendParts[index] == itemId)
        return;
    // The id is stored before loading, so a part that fails to load is not tried again until a
    // different id arrives.
    m_nAppendParts[index] = itemId;
    const int part = kBodySlots + index;
    if (itemId == 0) {
        DestroyPart(part);
        return;
    }
    if (!LoadPart(part, itemId)) {
        DestroyPart(part);
        LG(GetLogName(), "appended part %d: item %d has no model for this body; the part stays empty\n", index, itemId);
    }
}

// Unlinks the item before taking it out of use, so no dummy still points at it, then clears the
// slot for the next item.
void CCharacter::_ReleaseHandItem(int slot)
{
    CSceneItem*& held = _HandSlot(slot);
    if (!held)
        return;
    DetachItem(held);
    held->SetValid(false);
    held = nullptr;
}

// Gives the body dummy where an item of this type rests, or -1 when it stays in the hand. The
// caller passes firstHand for the left hand: a pair of type 1 items rests on 22 (left) and 21
// (right) and so does not collide, while types 18 and 19 are stowed from the right hand only.
int CCharacter::GetStowLink(int itemType, bool firstHand)
{
    switch (itemType) {
    case 1:
        return firstHand ? 22 : 21;
    case 2:
    case 5:
    case 9:
    case 10:
        return 21;
    case 3:
    case 11:
        return 22;
    case 18:
    case 19:
        return firstHand ? -1 : 22;
    case 4:
    case 7:
    case 8:
        return 23;
    default:
        return -1;
    }
}

// Drawing clears the stow dummies before the items are linked to the hands; for stowing,
// _LinkHandItem frees each hand itself.
void CCharacter::SetFightPose(bool inHand)
{
    m_bWeaponInHand = inHand;
    if (inHand)
        for (int dummy : kStowDummies)
            DetachLink(dummy);
    for (int slot : {kLeftHand, kRightHand})
        _LinkHandItem(slot, inHand);
}

void CCharacter::_LinkHandItem(int slot, bool inHand)
{
    CSceneItem* item = _HandSlot(slot);
    if (!item)
        return;
    const int stow = GetStowLink(HandItemType(item), slot == kLeftHand);
    if (inHand || stow < 0) {
        LinkItem(slot, item, nullptr, 0);
        // Only an item that has a stow place changes position when drawn, so only that one fades
        // in.
        if (inHand && stow >= 0)
            item->FadeIn();
        return;
    }
    // The hand is freed first; otherwise the item would stay linked there as well as on the body.
    DetachLink(slot);
    LinkItem(stow, item, nullptr, kStowItemDummy);
    item->FadeIn();
}

// Removes links only. The items stay in their hand slots and can be linked again.
void CCharacter::DetachHandLinks()
{
    for (int dummy : {kLeftHand, kRightHand, 21, 22, 23})
        DetachLink(dummy);
}

// Looks at what is linked to the hand dummies, right hand first, so a stowed item is not found
// here. GetSlotItem finds it, as it reads the stored pointers.
CSceneItem* CCharacter::GetHandItem() const
{
    CSceneItem* right = GetDummyItem(kRightHand);
    return right ? right : GetDummyItem(kLeftHand);
}

CSceneItem* CCharacter::GetSlotItem(int slot) const
{
    if (slot == kLeftHand)
        return m_pHandItems[0];
    return slot == kRightHand ? m_pHandItems[1] : nullptr;
}

void CCharacter::ReleaseLinkItems()
{
    for (int dummy = 0; dummy < kLinkDummies; ++dummy)
        if (CSceneItem* item = DetachLink(dummy))
            item->SetValid(false);
    // The loop above reached only linked items. This one ends those held without a link, skips
    // those already ended and clears both pointers.
    for (CSceneItem*& item : m_pHandItems) {
        if (item && item->IsValid())
            item->SetValid(false);
        item = nullptr;
    }
}

// Rebuilds the mark from nothing on each call. A GM level outranks missions, and among the flags
// bit 2 comes before bit 1, and bit 1 before bit 4: flags 3 show the yellow sign, flags 0 no mark.
void CCharacter::RefreshHeadMark(int missionFlags)
{
    if (m_pHeadMark) {
        m_pHeadMark->SetValid(false);
        m_pHeadMark = nullptr;
    }
    const char* file = nullptr;
    if (m_nGMLevel != 0)
        file = m_nGMLevel >= 21 && m_nGMLevel <= 30 ? "hd.lgo" : "gm.lgo";
    else if (missionFlags & 2)
        file = "sighyellow.lgo";
    else if (missionFlags & 1)
        file = "sighgreen.lgo";
    else if (missionFlags & 4)
        file = "sighgray.lgo";
    if (file)
        m_pHeadMark = _AddHeadModel(file);
}

// For a boat, the first 14 bytes of link slot 0 hold the ship's part ids instead of an item. They
// are copied out byte by byte, so the struct's size must stay as asserted.
CCharacter::ShipParts CCharacter::ReadShipParts(const stNetChangeChaPart& look)
{
    static_assert(sizeof(ShipParts) == 14 && sizeof(ShipParts) <= sizeof(stItemInstance));
    ShipParts parts;
    std::memcpy(&parts, &look.SLink[0], sizeof(parts));
    return parts;
}

xShipInfo* CCharacter::GetShipLook(const stNetChangeChaPart& look, int32_t (&parts)[kShipLookSlots])
{
    const ShipParts ids = ReadShipParts(look);
    return AssembleShipLook(ids.sBoatID, ids.sHeader, ids.sEngine, parts);
}

// The look is stored even when no ship record is found and the method returns false.
bool CCharacter::LoadShip(const stNetChangeChaPart& look)
{
    m_Look = look;
    int32_t parts[kShipLookSlots];
    m_pShipRecord = GetShipLook(look, parts);
    if (!m_pShipRecord)
        return false;
    const ShipParts ids = ReadShipParts(look);
    m_bShipType = ids.sBoatID >= kFirstWholeShip;
    int models[kShipLookSlots];
    std::copy(std::begin(parts), std::end(parts), models);
    return LoadShipParts(ids.sPoseID, models);
}

// The old ring is always dropped first, so side 0 just removes it. The new one is stored and shown
// only after its shade has loaded; each earlier return leaves the character without a ring.
void CCharacter::SetSideID(int side)
{
    m_nSideID = side;
    if (m_pSideShade) {
        m_pSideShade->SetValid(false);
        m_pSideShade = nullptr;
    }
    if (side == 0 || !IsPlayer())
        return;
    LG(GetLogName(), "Add SideID:%d\n", side);
    CShadeEff* shade = GetScene() ? GetScene()->GetFreeShadeEff() : nullptr;
    if (!shade)
        return;
    LG(GetLogName(), "Add SideID:%d Successed\n", side);
    if (!shade->CreateShade(IsBoat() ? kShipSideShade : kSideShade)) {
        LG(GetLogName(), "side %d: shade %d does not load; no ring\n", side, IsBoat() ? kShipSideShade : kSideShade);
        return;
    }
    shade->setColor(D3DXCOLOR(side == 1 ? kFriendSideColour : kOtherSideColour));
    shade->SetFollowID(GetID());
    shade->SetUpSea(true);
    shade->PlayAt(0, &GetPos());
    shade->SetValid(true);
    m_pSideShade = shade;
}
