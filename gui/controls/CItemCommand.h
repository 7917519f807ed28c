#pragma once
// GUI::CItemCommand: the icon of one concrete item (a stack in the bag, a
// piece of equipment in its slot, an article of a shop, trade, booth, bank
// or cargo hold). It couples the item's table record with its instance data,
// draws the icon with its stack count or as a shop cell, and turns the
// player's gestures into requests: use, equip, take off, feed, offer and
// repair.
//
// Uses are limited to one a second for all item commands together. A
// command made without a record shows the error icon and refuses every use.
// The name and drawing texts live in buffers the next call reuses. Main
// thread only.
#include "gui/controls/CCommandObj.h"
#include "gui/draw/CGuiPic.h"
#include "tables/LookRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CItemChoiceState;
struct CItemRecord;
struct SChaAttr;
struct xShipInfo;

namespace GUI {

class CGoodsGrid;
struct stItemAttrInfo;

// The boat behind a ship licence offered in a booth or a trade, as the
// server sends it (little-endian).
struct stItemShipData {
    static constexpr int kNameSize = 18;

    char szName[kNameSize];
    uint16_t sShipType;
    uint16_t sLevel;
    uint8_t btUnused1[2];
    uint32_t dwExp;
    uint32_t dwHp;
    uint32_t dwMaxHp;
    uint32_t dwSp;
    uint32_t dwMaxSp;
    uint32_t dwMinAttack;
    uint32_t dwMaxAttack;
    uint32_t dwDefence;
    uint32_t dwSpeed;
    uint32_t dwShootSpeed;
    uint8_t btCargoUsed;
    uint8_t btCargoCells;
    uint8_t btUnused2[2];
    uint32_t dwPrice;

    // The name within its field: another player's block need not end it.
    std::string GetName() const;
};
static_assert(sizeof(stItemShipData) == 72);
static_assert(offsetof(stItemShipData, dwExp) == 24);
static_assert(offsetof(stItemShipData, btCargoUsed) == 64);
static_assert(offsetof(stItemShipData, dwPrice) == 68);

class CItemCommand : public CCommandObj {
public:
    static constexpr int kIconSize = 32;
    static constexpr uint32_t kTintNormal = 0xffffffff;
    static constexpr uint32_t kTintGrey = 0xff757575;
    static constexpr uint32_t kCountBox = 0xe0adf6f7;
    static constexpr uint32_t kTextBlack = 0xff000000;
    static constexpr uint32_t kEnergyBack = 0xff0000ff;
    static constexpr uint32_t kEnergyFill = 0xffff0000;
    static constexpr uint32_t kMinUseInterval = 1000;
    static constexpr int kDescriptionWidth = 40;
    // Item kinds and records with a meaning here.
    static constexpr int kFirstNonEquipKind = 31;
    static constexpr int kEnergyKind = 29;
    static constexpr int kFeedKinds[2] = {57, 58};
    static constexpr int kFoodKind = 59;
    static constexpr int kOfferingKind = 65;
    static constexpr int kFeteKind = 66;
    static constexpr int kFeteItems[3] = {864, 865, 866};
    static constexpr int kGemKind = 49;
    // The kinds a quick slot may link.
    static constexpr int kFastKinds[3] = {31, 32, 33};
    // Message texts the player reads when an item cannot serve.
    static constexpr int kTextNotRepairable = 675;
    static constexpr int kTextNotFood = 676;
    static constexpr int kTextNotOffering = 677;
    static constexpr int kTextCannotUseItem = 678;
    // The place codes of a repair request.
    static constexpr uint8_t kRepairSlot = 1;
    static constexpr uint8_t kRepairBag = 2;
    static constexpr const char* kErrorIcon = "texture/icon/error.tga";
    // Tooltip colours: a requirement the player does not meet, attribute
    // bonuses with holes and gems, and the title of kind 42.
    static constexpr uint32_t kHintRed = 0xffff0000;
    static constexpr uint32_t kHintBonus = 0xff9ccfff;
    static constexpr uint32_t kHintTitleBlue = 0xff0000ff;

    explicit CItemCommand(CItemRecord* pItem);
    CItemCommand(const CItemCommand& rhs);
    ~CItemCommand() override;

    // Only from another item command: icon, instance, ship data, record,
    // tint and price; the holder's fields stay.
    bool CopyFrom(const CItemObj* pSrc) override;
    CItemCommand* Clone() override { return new CItemCommand(*this); }
    void Render(int x, int y) override;
    // A left press during the repair, feed and offer states.
    bool MouseDown() override;
    void SaleRender(int x, int y, int w, int h) override;
    void RenderEnergy(int x, int y) override;
    // Use or equip from a grid, take off from an equipment slot; always false.
    bool UseCommand() override;
    int GetTotalNum() override { return m_stData.sNum; }
    // A stack takes n of 0 or more; a single item always holds 1.
    void SetTotalNum(int num) override;
    bool IsDragFast() override;
    bool IsAllowEquip() override;
    void SetIsEnabled(bool v) override;
    bool GetIsEnabled() override { return (m_dwColor >> 24) == 0xff; }
    void SetIsValid(bool v) override;
    bool GetIsValid() override { return (m_dwColor & 0x00ffffff) == 0x00ffffff; }
    bool IsPile() override;
    int GetPrice() override { return m_nPrice; }
    // The price a shop or an exchange asks, shown in shop-style cells.
    void SetPrice(int price) { m_nPrice = price; }
    // "%+d %s" with the forge level, or the record name alone at level 0.
    const char* GetName() override;
    // The tooltip: the name coloured by quality with its prefix, forge and
    // gem levels, the values of the item's kind with the requirements the
    // player's human does not meet in red, the bonuses no line showed, holes
    // and gems, description and price. Empty without the human.
    void AddHint(int x, int y) override;

    CItemRecord* GetItemInfo() const { return m_pItem; }
    // Keeps the attribute pairs up to the first id 0 and clears the rest;
    // returns how many it kept.
    int SetData(const stItemInstance& data);
    const stItemInstance& GetData() const { return m_stData; }
    stItemInstance& GetData() { return m_stData; }
    // Null frees the block.
    void SetExtraData(const stItemShipData* pData);
    const stItemShipData* GetExtraData() const { return m_pShipData.get(); }
    // The record's description as one wrapped hint line.
    void AddDescription();
    // The effect text of a gem item: its stone's script text at the
    // instance's level (selector below 0) or at level 1; "error" when
    // there is none.
    const char* GetStoneText(std::string& out, int selector);

    uint32_t GetColor() const { return m_dwColor; }

    // The tooltip's line operations. A line that shows an attribute of the
    // summary clears it there.
    // A line of the format with the value of an attribute from 1 to 47, unless it is 0.
    static void AddAttrValue(const char* format, int attrId, stItemAttrInfo& info, uint32_t color);
    // "name:+v" for ids above 22, else a percentage of tenths, for an
    // attribute from 1 to 47 that is not 0.
    static void AddAttrBonus(int attrId, stItemAttrInfo& info, uint32_t color);
    // The value of an attribute from 1 to 47 that is not 0, else -1.
    static int TakeAttr(int attrId, stItemAttrInfo& info);
    // The first required job; red unless the character's job is listed.
    static void AddJobLine(const CItemRecord& record, const SChaAttr& attr);
    // AddJobLine on a's jobs when a's first job is greater than b's, else on b's.
    static void AddJobLine2(const CItemRecord& a, const CItemRecord& b, const SChaAttr& attr);
    static void AddShipJobLine(const xShipInfo& ship, const SChaAttr& attr);
    // The allowed body types, unless every type is allowed; red unless the
    // human's own type is.
    void AddBodyLine();
    // The body types both records allow, unless both allow every type;
    // coloured by this item's own record.
    void AddBodyLine2(const CItemRecord& other);
    static const char* GetAttrText(int attrId);

private:
    // What the tooltip's steps share: the human and the linked record.
    struct HintContext;

    int _Kind() const;
    bool _IsLinked() const;
    void _AddTitle(const HintContext& c);
    void _AddRecordName(uint32_t color = kHintWhite);
    void _AddLevelLine(const HintContext& c, bool ownRecordOnly);
    void _AddLinkLine(const HintContext& c);
    void _AddDurabilityLine();
    void _AddBodyAndJob(const HintContext& c, bool linkedFirst);
    // The lines of each kind; false when the tooltip ends without TAIL.
    bool _AddKindLines(const HintContext& c);
    void _AddWeaponLines(const HintContext& c);
    void _AddStackLines();
    void _AddToolLines(const HintContext& c);
    void _AddStatFruitLines();
    void _AddLevelledLines();
    void _AddArmourLines(const HintContext& c, int valueText, int valueAttr);
    void _AddShipLines(const HintContext& c);
    void _AddShipBlockLines(const HintContext& c);
    void _AddShipRoomLines(const HintContext& c);
    void _AddSkillBookLines(const HintContext& c);
    void _AddPetLines();
    void _AddPetFoodLines();
    void _AddTail();
    void _ApplyQualityAndPrefix();
    void _AddForgeLines();
    void _AddPriceLines();
    // The tint, or grey for an invalid instance.
    uint32_t _IconColor() const;
    // The count's text in its box at the lower right of an icon at (x, y).
    static void _RenderCount(int count, int x, int y);
    // The rate limit; a use passing it starts the next second.
    static bool _TakeUseTurn();
    bool _UseFromGrid(CGoodsGrid* pGrid);
    bool _RepairClick();
    // The item picked for a feed or offer state: only the kind it needs,
    // and only from the bag.
    bool _ChoiceClick(CItemChoiceState* pState, int needKind, int refusalText);
    void _TellRefusal(int textId);

    CGuiPic m_Icon{nullptr, 1};
    CItemRecord* m_pItem = nullptr;
    stItemInstance m_stData{};
    int m_nPrice = 0;
    uint32_t m_dwColor = kTintNormal;
    std::unique_ptr<stItemShipData> m_pShipData;
};

} // namespace GUI
