// The bag, cargo and bank grids following the server, and the items lying
// on the ground.
#include "net/NetGroundItems.h"
#include "net/NetKitbag.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "scene/CGameScene.h"
#include "tables/CItemRecordSet.h"
#include "ui/CBankMgr.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CDoublePwdMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/CStartMgr.h"
#include "world/CActor.h"
#include "world/CActorDie.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"

#include <algorithm>
#include <memory>

namespace {

// Ids of message texts, fetched with Text() and filled in by FormatMessageText. The placeholders
// belong to the text, so the arguments at each LogText call must keep their order.
enum : int {
    kTextItemReplaced = 273,
    kTextNoSceneItem = 274,
    kTextTooManyEntries = 280,
    kTextNoItemRecord = 281,
    kTextCellRefused = 282,
    kTextCellNotEmptied = 288,
    kTextLockedAgain = 802,
};

// The chBagType that selects the bank grid. Any other value leads to a grid found by world id.
constexpr uint8_t kBankBag = 1;
constexpr uint8_t kTypeWhole = 0;
// A move between two cells; the type that empties and resizes the grid first is kTypeWhole.
constexpr uint8_t kTypeSwap = 5;
constexpr int kPetItemKind = 59;
constexpr int kPetCell = 1;
constexpr int kNoSound = -1;
constexpr int kSoundPick = 31;
constexpr int kSoundPlain = 22;
// Characters of these control types are never waited for: their drops fly
// out at once.
constexpr int kFirstQuietCtrl = 6;
// Both ends belong to the range, so the types 6, 7, 8 and 9 are quiet.
constexpr int kLastQuietCtrl = 9;
constexpr uint8_t kDropOnDeath = 0;
constexpr uint8_t kDropAtOnce = 1;

// What each bag update type announces about a gain (a text id, 0 for
// none) and the sound it plays after the update.
struct KitbagTypeInfo {
    int nGainText;
    int nSound;
};

// Type 3 gives text 283 and the pick sound, type 4 the same sound without a text. Types not
// listed, the swap type 5 among them, fall to the default: no text and the plain sound.
KitbagTypeInfo TypeInfo(uint8_t type)
{
    switch (type) {
    case 0:
        return {0, kNoSound};
    case 3:
        return {283, kSoundPick};
    case 4:
        return {0, kSoundPick};
    case 6:
        return {285, kSoundPlain};
    case 9:
        return {284, kSoundPlain};
    case 10:
        return {286, kSoundPlain};
    case 11:
        return {287, kSoundPlain};
    case 13:
        return {0, kNoSound};
    default:
        return {0, kSoundPlain};
    }
}

// The finished text goes through "%s", so a percent sign in an item name is not read as a format
// of its own.
template <typename... Args>
void LogText(const char* channel, int textId, const Args&... args)
{
    LG(channel, "%s", FormatMessageText(Text(textId), args...).c_str());
}

// The world id is ignored for the bank. For other bags the result may be null, which the caller
// has to test.
GUI::CGoodsGrid* OwnerGrid(uint32_t worldId, uint8_t bagType)
{
    return bagType == kBankBag ? g_stBankMgr.GetGoodsGrid() : g_stBoatMgr.FindGoodsGrid(worldId);
}

// The grid keeps its columns and takes as many rows as the cells need.
void ResizeGrid(GUI::CGoodsGrid& grid, int cells)
{
    // At least one column, so that the division below cannot be by zero.
    const int columns = std::max(grid.GetCol(), 1);
    // Rounds up: 50 cells in 6 columns give 8 full rows and one more for the remaining 2, so 9; 48
    // cells give exactly 8.
    const int rows = cells / columns + (cells % columns ? 1 : 0);
    if (!grid.SetContent(rows, columns))
        LG("protocol", "bag grid of %d cells refused (%d x %d)\n", cells, rows, columns);
    grid.Init();
    grid.Refresh();
}

// Null both for an empty cell and for one holding some other kind of command object.
GUI::CItemCommand* ItemAt(const GUI::CGoodsGrid& grid, int cell)
{
    return dynamic_cast<GUI::CItemCommand*>(grid.GetItem(cell));
}

// Applies one bag update to one grid: reset or swap first, then the entries, then window, sound
// and shortcuts. It keeps references only, so grid and bag must outlive it.
class KitbagUpdate {
public:
    // The player's own bag is recognised by the grid's address; pet, shortcut and swap handling
    // apply to that grid alone.
    KitbagUpdate(GUI::CGoodsGrid& grid, const stNetKitbag& bag)
        : m_grid(grid), m_bag(bag), m_bIsBag(&grid == g_stEquipMgr.GetGoodsGrid())
    {
    }

    void Run()
    {
        // The resize has to precede the entries, as their number is capped by the grid's size
        // below.
        if (m_bag.chType == kTypeWhole) {
            m_grid.Clear();
            ResizeGrid(m_grid, m_bag.nKeybagNum);
        }
        // Swapping first puts each command in its new cell, so the entries that follow find the
        // same record there and count no gain.
        if (m_bag.chType == kTypeSwap && m_bag.nGridNum == 2 && m_bIsBag)
            m_grid.SwapItem(m_bag.Grid[0].sGridID, m_bag.Grid[1].sGridID);
        // A negative count becomes 0 and a large one stops at the array's end. The grid then caps
        // it again: 30 entries for a grid of 24 cells apply the first 24 and log the rest.
        const int entries = std::clamp<int>(m_bag.nGridNum, 0, stNetKitbag::kMaxEntries);
        const int applied = std::min(entries, m_grid.GetMaxNum());
        if (applied < entries)
            LogText("protocol", kTextTooManyEntries, entries, m_grid.GetMaxNum());
        for (int i = 0; i < applied; ++i)
            _ApplyEntry(m_bag.Grid[i]);
        _Finish();
    }

private:
    void _ApplyEntry(const stNetKitbag::Entry& entry)
    {
        LG("kitbag", "ID:%u, GridID:%d, Num:%d\n", static_cast<unsigned>(entry.SItem.sID), entry.sGridID,
           entry.SItem.sNum);
        // An id below 1 means the cell is now empty. An id without a record, further down, leaves
        // the cell as it was.
        if (entry.SItem.sID < 1) {
            _EmptyCell(entry.sGridID);
            return;
        }
        CItemRecord* record = GetItemRecordInfo(entry.SItem.sID);
        if (!record) {
            LogText("protocol", kTextNoItemRecord, entry.SItem.sID);
            return;
        }
        GUI::CItemCommand* command = ItemAt(m_grid, entry.sGridID);
        int before = 0;
        // The same record in the cell is updated in place and its old count kept: from 5 to 8 is a
        // gain of 3. A different item starts from 0, so its whole count is the gain.
        if (command && command->GetItemInfo() == record) {
            before = command->GetTotalNum();
        } else {
            command = new GUI::CItemCommand(record);
            // A refused command was not taken by the grid, so it is deleted here.
            if (!m_grid.SetItem(entry.sGridID, command)) {
                LogText("protocol", kTextCellRefused, record->szName, entry.sGridID);
                delete command;
                return;
            }
        }
        // Overwrites the count, so the old total must have been read before this.
        command->SetData(entry.SItem);
        if (record->sType == kPetItemKind && entry.sGridID == kPetCell && m_bIsBag)
            GUI::CStartMgr::RefreshPetInfo(command);
        const int gained = command->GetTotalNum() - before;
        if (gained > 0 && m_bag.chBagType != kBankBag)
            _AnnounceGain(record->szName, gained);
    }

    void _EmptyCell(int cell)
    {
        // The shortcut has to go while the old object can still be fetched from the cell. A whole
        // update has already cleared the grid.
        if (m_bag.chType != kTypeWhole && m_bIsBag) {
            if (GUI::CCommandObj* old = m_grid.GetItem(cell))
                g_stEquipMgr.DelShortcut(old);
        }
        // The deletion is always tried, as it stands first in the condition. A failure is logged
        // only for the other types, since after a clear or a swap the cell may rightly be empty
        // already.
        if (!m_grid.DelItem(cell) && m_bag.chType != kTypeWhole && m_bag.chType != kTypeSwap)
            LogText("protocol", kTextCellNotEmptied, cell);
    }

    void _AnnounceGain(const char* name, int gained) const
    {
        const int textId = TypeInfo(m_bag.chType).nGainText;
        if (textId && g_pGameApp)
            g_pGameApp->SysInfo("%s", FormatMessageText(Text(textId), name, gained).c_str());
    }

    void _Finish() const
    {
        // The bank window opens only after its cells have been filled.
        if (m_bag.chType == kTypeWhole && m_bag.chBagType == kBankBag)
            g_stBankMgr.ShowBank();
        const int sound = TypeInfo(m_bag.chType).nSound;
        if (sound != kNoSound && g_pGameApp)
            g_pGameApp->PlaySound(sound);
        if (m_bag.chType == kTypeSwap && m_bIsBag)
            g_stEquipMgr.SyncShortcut();
    }

    GUI::CGoodsGrid& m_grid;
    const stNetKitbag& m_bag;
    const bool m_bIsBag;
};

// The item's drop flies from its source once it is shown: at the source's
// death for a death drop, else at once.
void StartDrop(CSceneItem* item, const stNetItemCreate& record, CGameScene& scene)
{
    // Owned here until it is handed to the source's actor; otherwise it runs once and is destroyed
    // on return.
    auto drop = std::make_unique<CMonsterItem>();
    drop->SetItem(item);
    CCharacter* source = nullptr;
    // Other appearance types never look for a source and go straight to Exec.
    if (record.chAppeType == kDropOnDeath || record.chAppeType == kDropAtOnce)
        source = scene.SearchByID(record.lFromID);
    if (source) {
        drop->SetCha(source);
        const int ctrl = source->GetChaCtrlType();
        if (ctrl < kFirstQuietCtrl || ctrl > kLastQuietCtrl) {
            LG("item",
               "\tCreateItem, Type:%d - ID:%d, Name:%s, ItemPos:[%d, %d], WorldID:%u, ChaLogName:%s, ChaPos[%d, %d]\n",
               record.chAppeType, record.lID, item->GetItemInfo() ? item->GetItemInfo()->szName : "",
               record.SPos[0], record.SPos[1], record.lWorldID, source->GetLogName(), source->GetCurX(),
               source->GetCurY());
            if (record.chAppeType == kDropOnDeath && source->GetActor()) {
                // The item stays hidden until the death action runs. The return matters: drop has
                // been moved away and is empty, so Exec below must not be reached.
                item->SetHide(true);
                source->GetActor()->AddDieAction(std::move(drop));
                return;
            }
        }
    }
    drop->Exec();
}

} // namespace

void NetUpdateKitbag(uint32_t worldId, const stNetKitbag& bag)
{
    GUI::CGoodsGrid* grid = OwnerGrid(worldId, bag.chBagType);
    if (!grid)
        return;
    KitbagUpdate(*grid, bag).Run();
}

// Changes the size without clearing the grid first, unlike a whole update. An unknown world id is
// ignored.
void NetKitbagCapacity(uint32_t worldId, int cells)
{
    if (GUI::CGoodsGrid* grid = g_stBoatMgr.FindGoodsGrid(worldId))
        ResizeGrid(*grid, cells);
}

void NetItemValues(uint32_t worldId, std::span<const stNetItemValue> values)
{
    GUI::CGoodsGrid* grid = g_stBoatMgr.FindGoodsGrid(worldId);
    if (!grid)
        return;
    for (const stNetItemValue& value : values) {
        GUI::CItemCommand* command = ItemAt(*grid, value.sGridID);
        if (!command)
            continue;
        // Only the first element of each array is replaced, and cells without an item are skipped.
        command->GetData().sEndure[0] = value.sEndure;
        command->GetData().sEnergy[0] = value.sEnergy;
    }
}

void NetKitbagLock(bool locked)
{
    // Compares the new state with the old, so SetIsLock must come last. A lock on a locked bag
    // shows the text, an unlock closes the forms, and an update to an unlocked bag just stores the
    // state.
    if (g_stEquipMgr.IsLock()) {
        if (locked)
            g_stDoublePwdMgr.ShowRefusal(Text(kTextLockedAgain));
        else
            g_stDoublePwdMgr.CloseAllForm();
    }
    g_stEquipMgr.SetIsLock(locked);
}

// Null when there is no scene or the scene refuses the item. Otherwise the returned item may still
// be hidden, waiting for its source's death.
CSceneItem* NetCreateItem(const stNetItemCreate& record)
{
    LG("item", "Create - ID:%d, Angle:%d, Pos:[%d, %d], WorldID:%u, EventID:%d \n", record.lID, record.sAngle,
       record.SPos[0], record.SPos[1], record.lWorldID, record.SEvent.usEventID);
    CGameScene* scene = CGameApp::GetCurScene();
    if (!scene) {
        LogText("protocol", kTextNoSceneItem, record.lID);
        return nullptr;
    }
    // A refused item leaves the one of its world id in place.
    CSceneItem* old = scene->SearchItemByID(record.lWorldID);
    // The old item was looked up before this, while only it could carry the world id; the new one
    // receives that id further down.
    CSceneItem* item = scene->AddSceneItem(record.lID, 0);
    if (!item) {
        LogText("protocol", kTextNoSceneItem, record.lID);
        return nullptr;
    }
    if (old) {
        LogText("NetCreateItem", kTextItemReplaced, record.lID, old->GetItemInfo() ? old->GetItemInfo()->szName : "");
        old->SetValid(false);
    }
    item->ShowName(true);
    item->SetYaw(record.sAngle);
    item->SetPos(record.SPos[0], record.SPos[1]);
    item->SetWorldID(record.lWorldID);
    item->SetServerHandle(record.lHandle);
    item->PlayObjImpPose(0, 0, 2, 0.0f, 2.0f);
    // An item with an event is bound to it, loses the name shown just above and skips the drop
    // flight.
    if (record.SEvent.usEventID != 0) {
        record.SEvent.BindTo(item);
        item->ShowName(false);
        return item;
    }
    StartDrop(item, record, *scene);
    return item;
}

// Marks the item invalid instead of deleting it here; an unknown world id does nothing.
void NetItemDisappear(uint32_t worldId)
{
    LG("item", "Disappear - WorldID:%u\n", worldId);
    CGameScene* scene = CGameApp::GetCurScene();
    if (!scene)
        return;
    if (CSceneItem* item = scene->SearchItemByID(worldId))
        item->SetValid(false);
}
