/*
 * Shows an item's icon, count, price and name, and turns clicks on it into character states or
 * server requests. UseCommand passes the shared use interval, the item's validity and the player's
 * permission, then goes by the parent, a goods grid or a COneCommand slot. Feeding and offering
 * take two clicks: _UseFromGrid switches the actor to a state that remembers the first item's
 * cell, and a later MouseDown on a second item finds that state and sends both cells. Repair
 * likewise depends on the actor's current state.
 */
#include "gui/controls/CItemCommand.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/ItemForgeInfo.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "net/ActionParams.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "platform/Gbk.h"
#include "platform/Path.h"
#include "scene/CGameScene.h"
#include "tables/CItemRecordSet.h"
#include "tables/CStoneSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"
#include "world/OtherStates.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace GUI {
namespace {

// One use a second for every item command together.
uint32_t g_dwNextUseTick = 0;

constexpr size_t kSaleLineMax = 128;

template <size_t N>
bool IsOneOf(int value, const int (&values)[N])
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

// The file can be opened for reading, whatever the case of its name.
bool CanOpen(const char* file)
{
    FILE* f = platform::OpenFile(file, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// The text centred on the cell [x, x + w) with its top at y.
void RenderCentred(const std::string& text, int x, int w, int y)
{
    const int width = CGuiFont::I().GetWidth(text.c_str());
    CGuiFont::I().Render(text.c_str(), x + (w - width) / 2, y, CItemCommand::kTextBlack);
}

CCharacter* MainCha() { return CGameScene::GetMainCha(); }

} // namespace

// The name may fill the whole array without a terminating zero, so the length is bounded by the
// array size.
std::string stItemShipData::GetName() const { return std::string(szName, strnlen(szName, sizeof(szName))); }

CItemCommand::CItemCommand(CItemRecord* pItem) : m_pItem(pItem)
{
    // Without a record the object still gets an icon to draw, but m_pItem stays null, which is why
    // the other methods test it.
    if (!m_pItem) {
        LG("error", "msgCItemCommand::CItemCommand(CItemRecord* pItem) pItem is NULL\n");
        m_Icon.LoadImage(kErrorIcon, kIconSize, kIconSize);
        return;
    }
    const char* icon = m_pItem->GetIconFile();
    m_Icon.LoadImage(CanOpen(icon) ? icon : kErrorIcon, kIconSize, kIconSize);
    m_stData.sID = static_cast<int16_t>(m_pItem->lID);
    m_stData.SetValid(true);
    m_nPrice = m_pItem->lPrice;
}

// The base is built afresh, not copied from rhs. The ship data is duplicated, so each command owns
// its own.
CItemCommand::CItemCommand(const CItemCommand& rhs)
    : CCommandObj(), m_pItem(rhs.m_pItem), m_stData(rhs.m_stData), m_nPrice(rhs.m_nPrice), m_dwColor(rhs.m_dwColor)
{
    m_Icon.Copy(rhs.m_Icon);
    SetExtraData(rhs.m_pShipData.get());
}

CItemCommand::~CItemCommand() = default;

bool CItemCommand::CopyFrom(const CItemObj* pSrc)
{
    const auto* src = dynamic_cast<const CItemCommand*>(pSrc);
    if (!src)
        return false;
    if (src == this)
        return true;
    m_Icon.Copy(src->m_Icon);
    m_stData = src->m_stData;
    SetExtraData(src->m_pShipData.get());
    m_pItem = src->m_pItem;
    m_dwColor = src->m_dwColor;
    m_nPrice = src->m_nPrice;
    return true;
}

int CItemCommand::_Kind() const { return m_pItem ? m_pItem->sType : 0; }

// For invalid instance data the grey replaces m_dwColor altogether, including the alpha that
// SetIsEnabled put there.
uint32_t CItemCommand::_IconColor() const { return m_stData.IsValid() ? m_dwColor : kTintGrey; }

void CItemCommand::_RenderCount(int count, int x, int y)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", count);
    int w = 0;
    int h = 0;
    CGuiFont::I().GetSize(text, w, h);
    // The box is exactly as large as the text and sits in the icon's lower right corner, so longer
    // numbers grow to the left.
    const int left = x + kIconSize - w;
    const int top = y + kIconSize - h;
    CGuiRender::I().FillFrame(left, top, x + kIconSize, y + kIconSize, kCountBox);
    CGuiFont::I().Render(text, left, top, kTextBlack);
}

void CItemCommand::Render(int x, int y)
{
    m_Icon.RenderColor(x, y, _IconColor());
    // A single piece shows no number here, whereas SaleRender also prints 0 and 1.
    if (m_stData.sNum >= 2)
        _RenderCount(m_stData.sNum, x, y);
}

void CItemCommand::SaleRender(int x, int y, int w, int h)
{
    const int ix = x + (w - kIconSize) / 2;
    const int iy = y + (h - kIconSize) / 2;
    m_Icon.RenderColor(ix, iy, _IconColor());
    if (m_stData.sNum >= 0)
        _RenderCount(m_stData.sNum, ix, iy);

    const std::string name = m_pItem ? m_pItem->szName : "";
    int nameW = 0;
    int nameH = 0;
    CGuiFont::I().GetSize(name.c_str(), nameW, nameH);
    if (nameW <= w) {
        RenderCentred(name, x, w, iy - nameH - 2);
    } else {
        // Two lines, cut after the middle byte unless that byte begins a
        // two-byte character, which then starts the second line.
        int last = static_cast<int>(name.size()) / 2;
        // With six single-byte characters last is 3, so the lines get four and two bytes. If byte
        // 3 begins a two-byte character, last drops to 2 and the lines get three bytes each.
        if (platform::IsLeadByteAt(name.c_str(), name.size(), static_cast<size_t>(last)))
            --last;
        if (last < 0)
            return;
        const std::string first = name.substr(0, static_cast<size_t>(last) + 1);
        const std::string second = name.substr(first.size(), kSaleLineMax);
        RenderCentred(first, x, w, iy - 2 * CGuiFont::I().GetHeight(first.c_str()) - 2);
        RenderCentred(second, x, w, iy - CGuiFont::I().GetHeight(second.c_str()) - 2);
    }
    RenderCentred("$" + GroupedAmount(m_nPrice), x, w, iy + kIconSize + 2);
}

void CItemCommand::RenderEnergy(int x, int y)
{
    // The second energy value is the divisor below, so zero has to leave here.
    if (_Kind() != kEnergyKind || m_stData.sEnergy[1] == 0)
        return;
    CGuiRender::I().FillFrame(x, y, x + 2, y + kIconSize, kEnergyBack);
    // The float cast keeps the fraction that integer division would lose: 50 of 200 fills a
    // quarter of the icon height, measured from the bottom up.
    const int filled = static_cast<int>(static_cast<float>(m_stData.sEnergy[0]) / m_stData.sEnergy[1] * kIconSize);
    CGuiRender::I().FillFrame(x, y + kIconSize - filled, x + 2, y + kIconSize, kEnergyFill);
}

bool CItemCommand::_TakeUseTurn()
{
    const uint32_t now = CGameApp::GetCurTick();
    // Zero means nothing was used yet. The signed difference survives the tick counter's wrap:
    // with the next use at 5 and now at 0xfffffffb it is -10, so the use is still refused.
    if (g_dwNextUseTick != 0 && static_cast<int32_t>(now - g_dwNextUseTick) < 0)
        return false;
    g_dwNextUseTick = now + kMinUseInterval;
    return true;
}

void CItemCommand::_TellRefusal(int textId)
{
    if (!g_pGameApp)
        return;
    // This text takes the item's name, so m_pItem must not be null; UseCommand and MouseDown check
    // it before any refusal can be told.
    if (textId == kTextNotRepairable)
        g_pGameApp->SysInfo("%s", FormatMessageText(Text(textId), m_pItem->szName).c_str());
    else
        g_pGameApp->SysInfo("%s", Text(textId));
}

bool CItemCommand::UseCommand()
{
    // The turn is taken before the checks below, so an attempt they refuse uses up the interval
    // too.
    if (!m_pItem || !_TakeUseTurn())
        return false;
    // A grey item is one the server holds back; it is never used.
    if (!GetIsValid() || !m_stData.IsValid())
        return false;
    CCharacter* main = MainCha();
    if (!main)
        return false;
    if (main->GetPermission().IsClear(CCharacter::kPermitUseItem)) {
        _TellRefusal(kTextCannotUseItem);
        return false;
    }
    if (auto* grid = dynamic_cast<CGoodsGrid*>(GetParent()))
        _UseFromGrid(grid);
    else if (auto* slot = dynamic_cast<COneCommand*>(GetParent()))
        g_stEquipMgr.UnfixItem(this, -1, slot->nTag);
    // The result is false even after a use was started, so it says nothing about success.
    return false;
}

bool CItemCommand::_UseFromGrid(CGoodsGrid* pGrid)
{
    CCharacter* owner = g_stBoatMgr.GetChaByGrid(pGrid);
    if (!owner)
        return false;
    const int cell = pGrid->FindIndex(this);
    if (cell < 0)
        return false;
    CCharacter* main = MainCha();
    CActor* actor = main->GetActor();
    const int kind = _Kind();
    // Nothing is sent yet: the state keeps this item's cell until _ChoiceClick supplies the second
    // one.
    if (IsOneOf(kind, kFeedKinds)) {
        auto state = std::make_unique<CFeedState>(actor);
        state->SetItemIndex(cell);
        return actor->SwitchState(std::move(state));
    }
    if (kind == kFeteKind || IsOneOf(m_pItem->lID, kFeteItems)) {
        auto state = std::make_unique<CFeteState>(actor);
        state->SetItemIndex(cell);
        return actor->SwitchState(std::move(state));
    }
    // The -1 stands where _ChoiceClick puts the second item's cell; a direct use has none.
    stNetUseItem use{static_cast<int16_t>(cell), -1};
    CCharacter* human = g_stBoatMgr.GetHuman();
    // The equip state is entered only when the grid's owner is both the main character and the
    // human. For another owner, such an item goes out as a plain use request in that owner's name.
    if (kind < kFirstNonEquipKind && owner == main && owner == human) {
        auto state = std::make_unique<CEquipState>(human->GetActor());
        state->SetUseItem(use);
        return human->GetActor()->SwitchState(std::move(state));
    }
    CS_BeginAction(owner, kActionUseItem, &use, nullptr);
    return true;
}

bool CItemCommand::MouseDown()
{
    CCharacter* main = MainCha();
    if (!m_pItem || !main)
        return false;
    CActionState* state = main->GetActor()->GetCurState();
    // The actor's current state gives the click its meaning; in any other state the click is not
    // taken.
    if (dynamic_cast<CRepairState*>(state))
        return _RepairClick();
    if (auto* feed = dynamic_cast<CFeedState*>(state))
        return _ChoiceClick(feed, kFoodKind, kTextNotFood);
    if (auto* fete = dynamic_cast<CFeteState*>(state))
        return _ChoiceClick(fete, kOfferingKind, kTextNotOffering);
    return false;
}

bool CItemCommand::_RepairClick()
{
    // A refusal leaves the repair state running, so another item can be clicked; only a sent
    // request finishes it.
    if (_Kind() >= kFirstNonEquipKind) {
        _TellRefusal(kTextNotRepairable);
        return false;
    }
    CCharacter* main = MainCha();
    CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    // A bag item is named to the server by its cell, an item in a slot by the slot's nTag; the
    // kind argument tells the two apart.
    if (bag && GetParent() == bag) {
        const int cell = bag->FindIndex(this);
        if (cell < 0)
            return false;
        CS_ItemRepair(main->GetWorldID(), main->GetServerHandle(), kRepairBag, static_cast<uint8_t>(cell));
        main->GetActor()->GetCurState()->Finish();
        return true;
    }
    if (auto* slot = dynamic_cast<COneCommand*>(GetParent())) {
        CS_ItemRepair(main->GetWorldID(), main->GetServerHandle(), kRepairSlot, static_cast<uint8_t>(slot->nTag));
        main->GetActor()->GetCurState()->Finish();
        return true;
    }
    return false;
}

bool CItemCommand::_ChoiceClick(CItemChoiceState* pState, int needKind, int refusalText)
{
    if (_Kind() != needKind) {
        _TellRefusal(refusalText);
        return false;
    }
    CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    CCharacter* human = g_stBoatMgr.GetHuman();
    // Only an item lying in the bag grid has a usable cell; anywhere else the -1 ends the click
    // with the state still active.
    const int cell = bag && GetParent() == bag ? bag->FindIndex(this) : -1;
    if (cell < 0 || !human)
        return false;
    // The item used first comes first: a state holding cell 3 and a click on cell 7 send {3, 7}.
    stNetUseItem use{static_cast<int16_t>(pState->GetItemIndex()), static_cast<int16_t>(cell)};
    CS_BeginAction(human, kActionUseItem, &use, nullptr);
    pState->Finish();
    return true;
}

void CItemCommand::SetTotalNum(int num)
{
    // An item that does not pile counts as one whatever num says. For a pile a negative num
    // changes nothing, and num has to fit 16 bits.
    if (!IsPile())
        m_stData.sNum = 1;
    else if (num >= 0)
        m_stData.sNum = static_cast<int16_t>(num);
}

bool CItemCommand::IsDragFast() { return IsOneOf(_Kind(), kFastKinds); }

bool CItemCommand::IsAllowEquip() { return m_pItem && m_pItem->chFlag[CItemRecord::kFlagEquip] != 0; }

// Only the alpha byte changes here and only the colour bytes in SetIsValid, so the two settings
// combine in either order: disabled and not valid gives 0xa0ff0000.
void CItemCommand::SetIsEnabled(bool v) { m_dwColor = (m_dwColor & 0x00ffffff) | (v ? 0xff000000u : 0xa0000000u); }

void CItemCommand::SetIsValid(bool v) { m_dwColor = (m_dwColor & 0xff000000u) | (v ? 0x00ffffffu : 0x00ff0000u); }

bool CItemCommand::IsPile() { return m_pItem && m_pItem->IsPile(); }

const char* CItemCommand::GetName()
{
    // One buffer serves all items, so a forged name lasts only until the next forged item is
    // asked; copy it to keep it. Level 3 puts "+3 " before the name.
    static std::string s_name;
    if (!m_pItem)
        return "";
    if (m_stData.chForgeLv == 0)
        return m_pItem->szName;
    s_name = FormatMessageText("%+d %s", static_cast<int>(m_stData.chForgeLv), m_pItem->szName);
    return s_name.c_str();
}

int CItemCommand::SetData(const stItemInstance& data)
{
    m_stData = data;
    int kept = 0;
    // The first attribute with id 0 ends the list, and everything behind it is cleared. Ids 5, 0,
    // 7 keep one entry, drop the 7 and return 1.
    while (kept < stItemInstance::kAttrNum && m_stData.sInstAttr[kept][0] != 0)
        ++kept;
    for (int i = kept; i < stItemInstance::kAttrNum; ++i)
        m_stData.sInstAttr[i][0] = m_stData.sInstAttr[i][1] = 0;
    return kept;
}

void CItemCommand::SetExtraData(const stItemShipData* pData)
{
    if (!pData) {
        m_pShipData.reset();
        return;
    }
    // An existing block is reused and overwritten; the caller keeps ownership of pData.
    if (!m_pShipData)
        m_pShipData = std::make_unique<stItemShipData>();
    *m_pShipData = *pData;
}

void CItemCommand::AddDescription()
{
    if (!m_pItem)
        return;
    std::string wrapped;
    WrapText(wrapped, kDescriptionWidth, m_pItem->szDescription);
    AddHintLine(wrapped.c_str(), kHintWhite, kHintSpacing, 0);
}

const char* CItemCommand::GetStoneText(std::string& out, int selector)
{
    // This stays the answer for an item that is no gem, a missing stone set or an item no stone
    // refers to. The returned pointer is out's own buffer, valid while out is unchanged.
    out = "error";
    CStoneSet* stones = CStoneSet::I();
    if (!m_pItem || _Kind() != kGemKind || !stones)
        return out.c_str();
    // The last id is included, and ids without a stone are skipped.
    for (int id = 0; id <= stones->GetLastID(); ++id) {
        const CStoneInfo* stone = GetStoneInfo(id);
        if (stone && stone->nItemID == m_pItem->lID) {
            // A negative selector takes the level from the item's second energy value; any other
            // selector gives the text for level 1.
            const unsigned level = selector < 0 ? static_cast<unsigned>(m_stData.sEnergy[1]) : 1u;
            CallStoneText(*stone, level, out);
            break;
        }
    }
    return out.c_str();
}

} // namespace GUI
