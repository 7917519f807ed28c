// The skill window's lists on the sample forms and skill table, and the fast
// bar's pages, keys, drops and table, with the requests that reach the test
// gate.
#include "WorldUIFixture.h"
#include "support/PlaceCharacter.h"
#include "support/SceneSamples.h"

#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLKeys.h"
#include "gui/controls/CFastCommand.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CSkillCommand.h"
#include "gui/controls/CSkillList.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "net/NetChaRecords.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "platform/WinMsg.h"
#include "tables/CItemRecordSet.h"
#include "tables/CSkillRecord.h"
#include "tools/gate/Gate.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/social/ChatChannels.h"
#include "world/CCharacter.h"

#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/WaitFor.h"

#include <string>
#include <vector>

using GUI::CEquipMgr;
using GUI::CFastCommand;
using GUI::CItemCommand;
using GUI::CSkillCommand;
using GUI::CSkillList;
using testsupport::ReadLog;

namespace {

// Skill ids and the one item id share small numbers but are looked up in different tables, so
// kApple's 2 never stands for a skill here.
constexpr int16_t kSlash = 1;
constexpr int16_t kIronSkin = 3;
constexpr int16_t kMeteor = 4;
constexpr int16_t kSeaLegs = 5;
constexpr int16_t kFocus = 6;
constexpr int16_t kApple = 2;
// Values for the hero's attribute 4: with 4 Meteor can be raised, with 1 Iron Skin can.
constexpr int kJobMeteor = 4;
constexpr int kJobIronSkin = 1;
// Character action kinds: the bank's close marks the end of a batch.
constexpr int kActionUseItem = 11;
constexpr int kActionShortcut = 25;
// Must differ from the kinds the tests expect, because Sent stops reading at the first action of
// this kind.
constexpr uint16_t kMarkerKind = 27;
// The mouse key bit of a left press.
constexpr uint32_t kLeftPress = 0x01;

struct Entry {
    int16_t id;
    uint8_t level;
};

// Builds the message that UpdateSkillBag takes. The kind decides what happens to the lists: 0
// replaces them, 1 adds or updates, 2 updates and removes at level 0.
stNetSkillBag Bag(int kind, std::initializer_list<Entry> entries)
{
    stNetSkillBag bag;
    bag.chType = static_cast<uint8_t>(kind);
    for (const Entry& e : entries) {
        stNetSkillBag::Entry entry{};
        entry.chState = 1;
        entry.chLv = e.level;
        entry.sID = e.id;
        bag.SBag.push_back(entry);
    }
    return bag;
}

// Reads the rows from top to bottom, so a comparison with the result checks the order and the
// absence of double rows as well as the content.
std::vector<int> Ids(const CSkillList* list)
{
    std::vector<int> ids;
    for (int row = 0; row < list->GetRowCount(); ++row)
        ids.push_back(list->GetCommand(row)->GetSkillID());
    return ids;
}

// A character action as the gate read it: its kind and, for a shortcut,
// (slot, type, grid id); for an item use, the cell.
struct Request {
    int kind = 0;
    std::vector<int> fields;
    bool operator==(const Request&) const = default;
};

// Tests that read requests back through Sent or Upgrades call ConnectGate first; the others work
// on the equipment manager alone. That manager is global, so what one test puts into it has to be
// taken out again in TearDown.
class SkillListsTest : public WorldUIFixture {
protected:
    void SetUp() override
    {
        // The call names GameUIFixture outright, so a SetUp of the direct base would not run;
        // StartWorld brings up the world under this test's own name instead.
        GameUIFixture::SetUp();
        // A fatal failure inside StartWorld returns from that function alone; the wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(StartWorld("skills"));
        // SysInfoShown searches all chat lines, so lines left from the start would count as the
        // test's own.
        ClearChatLines();
    }
    void TearDown() override
    {
        // Done before the base tears the world down, so the next test finds no learned skills in
        // the global manager.
        g_stEquipMgr.ClearLearnedSkills();
        WorldUIFixture::TearDown();
    }

    static CSkillList* List(int kind) { return g_stEquipMgr.GetSkillList(kind); }
    static GUI::CGoodsGrid* BagGrid() { return g_stEquipMgr.GetGoodsGrid(); }
    // Slots are numbered from 0 through all groups of twelve: page 0 holds 0 to 11, page 1 holds
    // 12 to 23, and a third group begins at 24.
    static CFastCommand* Slot(int slot) { return g_stEquipMgr.GetFastSlot(slot); }
    // The sample bag: Slash and Meteor in lstSkill, Iron Skin in lstSkillW,
    // Sea Legs in lstSkillS.
    void FillLists()
    {
        g_stEquipMgr.UpdateSkillBag(kHeroID, Bag(0, {{kSlash, 1}, {kIronSkin, 1}, {kMeteor, 1}, {kSeaLegs, 1}}));
    }
    // Compares whole lines, so the expected text must be formatted completely, with its name or
    // number filled in.
    static bool SysInfoShown(const std::string& text)
    {
        for (const stChatLine& line : g_ChatLines)
            if (line.strText == text)
                return true;
        return false;
    }
    // A press on the raise button of the list's first row.
    static void PressButton(CSkillList* list)
    {
        // Two pixels in from the button's corner, so that the press lands inside it. The vertical
        // position counts from the top of the list's content, which is where the first row starts.
        const int x = list->GetButtonX() + 2;
        const int y = list->GetContentTop() + list->GetButtonY() + 2;
        list->MouseRun(x, y, kLeftPress);
    }

    // The character actions the gate read since the last call: a marker
    // goes out behind them.
    std::vector<Request> Sent()
    {
        // The marker is sent last, so once it has been read every earlier action has been read
        // too. An empty result then means that nothing was sent, not that it is still on its way.
        CS_BeginAction(nullptr, kMarkerKind, nullptr, nullptr);
        std::vector<Request> requests;
        for (;;) {
            std::optional<gixgate::GatePacket> packet = m_gate.WaitForCommand(CMD_CS_BEGIN_ACTION);
            // The wait ended without a packet; what was read so far is returned, and the caller's
            // comparison shows the difference.
            if (!packet)
                break;
            // The two longs in front of the kind are read only to move the read position past
            // them.
            packet->Long();
            packet->Long();
            Request request{packet->Byte(), {}};
            if (request.kind == kMarkerKind)
                break;
            // The elements of a braced list are evaluated from left to right, so slot, type and
            // grid id leave the packet in that order. The cast gives the short its sign back.
            if (request.kind == kActionShortcut)
                request.fields = {packet->Byte(), packet->Byte(), static_cast<int16_t>(packet->Short())};
            else if (request.kind == kActionUseItem)
                request.fields = {static_cast<int16_t>(packet->Short())};
            requests.push_back(request);
        }
        return requests;
    }
    // The upgrades the gate read since the last call, as (skill, levels).
    std::vector<std::pair<int, int>> Upgrades()
    {
        // The result grows over a test: Received() still holds the earlier packets, so an upgrade
        // already seen appears again in each later call. Tests therefore compare with the full
        // list so far. The marker only makes sure that the requests before it have arrived.
        CS_BeginAction(nullptr, kMarkerKind, nullptr, nullptr);
        EXPECT_TRUE(m_gate.WaitForCommand(CMD_CS_BEGIN_ACTION));
        std::vector<std::pair<int, int>> upgrades;
        // Each packet is copied, so reading its fields does not move the read position of the one
        // the gate keeps for the next call.
        for (gixgate::GatePacket packet : m_gate.Received())
            if (packet.Cmd() == CMD_CS_SKILL_UPGRADE) {
                // Read into a variable first, because the order in which a call's arguments are
                // evaluated is not fixed; with both reads in the call, the byte could be taken
                // before the short.
                const int skill = packet.Short();
                upgrades.emplace_back(skill, packet.Byte());
            }
        return upgrades;
    }
};

// The types seen in these tests: 0 with grid id 0 for an emptied slot, 1 for a bag item with its
// cell, 2 for a skill of lstSkill and 3 for one of lstSkillW, both with the skill id.
Request Shortcut(int slot, int type, int gridId) { return {kActionShortcut, {slot, type, gridId}}; }

} // namespace

TEST_F(SkillListsTest, TheBagFillsEachListByKindAndSkipsSkillsWithoutAnIcon)
{
    // One skill for each list, one without an icon, and the id 999, which enters no list and
    // leaves text 548 with its number in the protocol log.
    g_stEquipMgr.UpdateSkillBag(kHeroID,
                                Bag(0, {{kSlash, 1}, {kIronSkin, 2}, {kSeaLegs, 1}, {kFocus, 7}, {999, 1}}));
    EXPECT_EQ(Ids(List(CEquipMgr::kListSkill)), std::vector<int>{kSlash});
    EXPECT_EQ(Ids(List(CEquipMgr::kListSkillW)), std::vector<int>{kIronSkin}) << "list kind 3";
    EXPECT_EQ(Ids(List(CEquipMgr::kListSkillS)), std::vector<int>{kSeaLegs});
    // The level is written to the record whether or not a row is made, so a level above 0 does not
    // prove that the skill is in a list.
    EXPECT_EQ(GetSkillRecordInfo(kFocus)->GetBagLevel(), 7) << "copied, though without an icon";
    EXPECT_EQ(g_stEquipMgr.FindLearnedSkill(kFocus), nullptr);
    EXPECT_EQ(g_stEquipMgr.FindLearnedSkill(kIronSkin), GetSkillRecordInfo(kIronSkin));
    EXPECT_NE(ReadLog("protocol").find(FormatMessageText(Text(548), 999)), std::string::npos);

    // The new bag names a single skill of lstSkill, yet lstSkillW is emptied too: kind 0 clears
    // every list, not just the ones its entries belong to.
    g_stEquipMgr.UpdateSkillBag(kHeroID, Bag(0, {{kMeteor, 1}}));
    EXPECT_EQ(Ids(List(CEquipMgr::kListSkill)), std::vector<int>{kMeteor}) << "kind 0 replaces";
    EXPECT_TRUE(Ids(List(CEquipMgr::kListSkillW)).empty());
    EXPECT_EQ(g_stEquipMgr.FindLearnedSkill(kSlash), nullptr);
}

TEST_F(SkillListsTest, KindOneUpdatesAListedRowAndKindTwoRemovesOnlyAtLevelZero)
{
    FillLists();
    CSkillCommand* slash = List(CEquipMgr::kListSkill)->FindCommand(kSlash);
    // The row's command must stay the same object, because fast slots hold a pointer to it; only
    // the level in its record goes from 1 to 4.
    g_stEquipMgr.UpdateSkillBag(kHeroID, Bag(1, {{kSlash, 4}, {998, 1}}));
    EXPECT_EQ(Ids(List(CEquipMgr::kListSkill)), (std::vector<int>{kSlash, kMeteor})) << "one row per skill";
    EXPECT_EQ(List(CEquipMgr::kListSkill)->FindCommand(kSlash), slash);
    EXPECT_EQ(slash->GetSkillRecord()->GetBagLevel(), 4);
    EXPECT_NE(ReadLog("protocol").find(FormatMessageText(Text(549), 998)), std::string::npos);

    g_stEquipMgr.UpdateSkillBag(kHeroID, Bag(2, {{kIronSkin, 3}}));
    EXPECT_EQ(Ids(List(CEquipMgr::kListSkillW)), std::vector<int>{kIronSkin}) << "a level above 0 keeps the row";
    EXPECT_EQ(GetSkillRecordInfo(kIronSkin)->GetBagLevel(), 3);

    // Linked before the removal, so the test can see that taking the row away also clears the
    // slot, which would otherwise keep pointing at the removed command.
    Slot(4)->SetCommand(List(CEquipMgr::kListSkillW)->FindCommand(kIronSkin));
    // Three removals with different outcomes: a listed skill goes, one without an icon passes
    // silently, and 997 is logged with text 550.
    g_stEquipMgr.UpdateSkillBag(kHeroID, Bag(2, {{kIronSkin, 0}, {kFocus, 0}, {997, 0}}));
    EXPECT_TRUE(Ids(List(CEquipMgr::kListSkillW)).empty());
    EXPECT_EQ(Slot(4)->GetCommand(), nullptr) << "the removed row leaves the fast bar";
    EXPECT_EQ(ReadLog("protocol").find(FormatMessageText(Text(551), kFocus)), std::string::npos)
        << "a skill without an icon is never listed";
    EXPECT_NE(ReadLog("protocol").find(FormatMessageText(Text(550), 997)), std::string::npos);

    // The row is already gone, so removing it a second time is logged with text 551.
    g_stEquipMgr.UpdateSkillBag(kHeroID, Bag(2, {{kIronSkin, 0}}));
    EXPECT_NE(ReadLog("protocol").find(FormatMessageText(Text(551), kIronSkin)), std::string::npos);
}

TEST_F(SkillListsTest, ABagOfAnotherCharacterOrOfAnUnknownKindChangesNothing)
{
    FillLists();
    // Kind 0 would have emptied the lists had the bag been taken; the intact lists below show that
    // the character id is checked first.
    g_stEquipMgr.UpdateSkillBag(kHeroID + 1, Bag(0, {{kFocus, 1}}));
    EXPECT_NE(ReadLog("protocol").find(FormatMessageText(Text(547), kHeroID + 1)), std::string::npos);
    // The level 9 must not reach the record either: it is still 1 at the end, so an unknown kind
    // is turned away before levels are copied.
    g_stEquipMgr.UpdateSkillBag(kHeroID, Bag(7, {{kSlash, 9}}));
    EXPECT_NE(ReadLog("protocol").find(FormatMessageText(Text(552), 7)), std::string::npos);
    EXPECT_EQ(Ids(List(CEquipMgr::kListSkill)), (std::vector<int>{kSlash, kMeteor}));
    EXPECT_EQ(Ids(List(CEquipMgr::kListSkillW)), std::vector<int>{kIronSkin});
    EXPECT_EQ(GetSkillRecordInfo(kSlash)->GetBagLevel(), 1);
}

TEST_F(SkillListsTest, UpgradesLeaveOnlyWhileTheListsPointsAreAboveZero)
{
    ConnectGate();
    // Slash is left out so that Meteor is the first row of lstSkill, the one PressButton hits.
    g_stEquipMgr.UpdateSkillBag(kHeroID, Bag(0, {{kMeteor, 1}, {kIronSkin, 1}, {kSeaLegs, 1}}));
    g_stEquipMgr.GetSkillList(CEquipMgr::kListSkill)->GetForm()->Show();
    // Attribute 4 takes the job, 7 the points for lstSkill and 13 the points for lstSkillW. Both
    // point values start at 0.
    m_hero->GetChaAttr().Set(4, kJobMeteor);
    m_hero->GetChaAttr().Set(7, 0);
    m_hero->GetChaAttr().Set(13, 0);
    g_stEquipMgr.RefreshSkillPoints();
    // Asserted first, so that the missing request below can only be due to the points and not to a
    // skill that could not be raised anyway.
    ASSERT_EQ(GetSkillRecordInfo(kMeteor)->nLearnState, CSkillRecord::LEARN_BELOW_LEVEL);
    PressButton(List(CEquipMgr::kListSkill));
    EXPECT_TRUE(Upgrades().empty()) << "no points";

    m_hero->GetChaAttr().Set(7, 2);
    g_stEquipMgr.RefreshSkillPoints();
    PressButton(List(CEquipMgr::kListSkill));
    // One press asks for one level, although two points are there.
    EXPECT_EQ(Upgrades(), (std::vector<std::pair<int, int>>{{kMeteor, 1}}));

    m_hero->GetChaAttr().Set(4, kJobIronSkin);
    g_stEquipMgr.RefreshSkillPoints();
    ASSERT_EQ(GetSkillRecordInfo(kIronSkin)->nLearnState, CSkillRecord::LEARN_BELOW_LEVEL);
    PressButton(List(CEquipMgr::kListSkillW));
    // The one entry is the earlier Meteor upgrade. Attribute 7 is still 2, so the points of
    // lstSkill do not pay for a skill of lstSkillW.
    EXPECT_EQ(Upgrades().size(), 1u) << "attribute 13 is 0";
    m_hero->GetChaAttr().Set(13, 1);
    g_stEquipMgr.RefreshSkillPoints();
    PressButton(List(CEquipMgr::kListSkillW));
    PressButton(List(CEquipMgr::kListSkillS));
    EXPECT_EQ(Upgrades(), (std::vector<std::pair<int, int>>{{kMeteor, 1}, {kIronSkin, 1}}))
        << "lstSkillS never raises";
}

TEST_F(SkillListsTest, PageKeysWrapAndFunctionKeysUseTheShownPagesSlots)
{
    ConnectGate();
    EXPECT_EQ(g_stEquipMgr.GetFastPage(), 0);
    ASSERT_NE(Slot(14), nullptr);
    EXPECT_TRUE(Slot(3)->GetIsShow());
    EXPECT_FALSE(Slot(15)->GetIsShow());
    // The tag equals the slot number, also in the group that has no page.
    EXPECT_EQ(Slot(26)->nTag, 26);

    m_app->GetInput().SetActive(true);
    EXPECT_FALSE(g_stEquipMgr.OnFastKey(platform::VK_OEM_4)) << "[ needs Ctrl";
    // OnFastKey gets only the key itself and asks the input object for Ctrl, so the test sets Ctrl
    // there before the call and releases it afterwards.
    m_app->GetInput().OnKey(Vexlor::DIK_LCONTROL, true);
    EXPECT_TRUE(g_stEquipMgr.OnFastKey(platform::VK_OEM_4));
    m_app->GetInput().OnKey(Vexlor::DIK_LCONTROL, false);
    EXPECT_EQ(g_stEquipMgr.GetFastPage(), 1) << "below page 0 comes the last";
    EXPECT_TRUE(Slot(15)->GetIsShow());
    EXPECT_FALSE(Slot(3)->GetIsShow());
    // F12 changes the page without Ctrl. With two pages, a step in either direction lands on the
    // other one.
    EXPECT_TRUE(g_stEquipMgr.OnFastKey(platform::VK_F12));
    EXPECT_EQ(g_stEquipMgr.GetFastPage(), 0);
    EXPECT_FALSE(Slot(25)->GetIsShow()) << "the third group is never shown";
    m_app->GetInput().OnKey(Vexlor::DIK_LCONTROL, true);
    EXPECT_TRUE(g_stEquipMgr.OnFastKey(platform::VK_OEM_6));
    m_app->GetInput().OnKey(Vexlor::DIK_LCONTROL, false);
    EXPECT_EQ(g_stEquipMgr.GetFastPage(), 1);

    // Page 1 is shown, so F1 plus n stands for slot 12 plus n: F2 is slot 13, F3 slot 14 and F10
    // slot 21. Slot 21 gets a link on purpose, so that the refusal of F10 is due to the key and
    // not to an empty slot.
    Put(BagGrid(), 3, kApple);
    Slot(14)->SetCommand(BagGrid()->GetItem(3));
    Slot(21)->SetCommand(BagGrid()->GetItem(3));
    EXPECT_FALSE(g_stEquipMgr.OnFastKey(platform::VK_F1 + 1)) << "slot 13 is empty";
    EXPECT_TRUE(g_stEquipMgr.OnFastKey(platform::VK_F1 + 2));
    EXPECT_FALSE(g_stEquipMgr.OnFastKey(platform::VK_F10)) << "slot 21 is reached by clicking only";
    EXPECT_FALSE(g_stEquipMgr.OnFastKey(platform::VK_F11));
    EXPECT_EQ(Sent(), std::vector<Request>{(Request{kActionUseItem, {3}})});
}

TEST_F(SkillListsTest, DropsLinkAndReportTheSlotsNewEntry)
{
    ConnectGate();
    FillLists();
    CItemCommand* apple = Put(BagGrid(), 4, kApple);
    CSkillCommand* iron = List(CEquipMgr::kListSkillW)->FindCommand(kIronSkin);
    CSkillCommand* meteor = List(CEquipMgr::kListSkill)->FindCommand(kMeteor);
    // Dropping the same item again changes nothing in the slot but is still reported, so two equal
    // requests are expected.
    Slot(5)->OnDrop(apple, 0, 0);
    Slot(5)->OnDrop(apple, 0, 0);
    Slot(6)->OnDrop(iron, 0, 0);
    Slot(7)->OnDrop(meteor, 0, 0);
    EXPECT_EQ(Slot(5)->GetCommand(), apple);
    EXPECT_EQ(Sent(), (std::vector<Request>{Shortcut(5, 1, 4), Shortcut(5, 1, 4), Shortcut(6, 3, kIronSkin),
                                           Shortcut(7, 2, kMeteor)}));

    // A slot's icon dragged onto another: both report their new entries.
    CFastCommand* from = Slot(5);
    CFastCommand* to = Slot(6);
    // The test plays both halves of a drag between slots: the target takes the apple, then the
    // source is given what the target held before. That is the Iron Skin command found above,
    // since slot 6 no longer has it.
    ASSERT_EQ(to->OnDrop(from->GetCommand(), 0, 0), GUI::CCompent::dropLinked);
    from->OnDrop(iron, 0, 0);
    EXPECT_EQ(Slot(6)->GetCommand(), apple);
    EXPECT_EQ(Slot(5)->GetCommand(), iron);
    // Onto no window: the slot offers null to itself.
    Slot(7)->OnDrop(nullptr, 0, 0);
    EXPECT_EQ(Slot(7)->GetCommand(), nullptr);
    EXPECT_EQ(Sent(), (std::vector<Request>{Shortcut(6, 1, 4), Shortcut(5, 3, kIronSkin), Shortcut(7, 0, 0)}));
    // The stored table follows each drop as well, so a later SyncShortcut finds no difference for
    // these slots.
    EXPECT_EQ(g_stEquipMgr.GetShortcut().chType[6], 1);
    EXPECT_EQ(g_stEquipMgr.GetShortcut().byGridID[5], kIronSkin);
}

TEST_F(SkillListsTest, ANeverCastSkillAndGoodsOfOtherGridsAreRefused)
{
    ConnectGate();
    FillLists();
    CSkillCommand* meteor = List(CEquipMgr::kListSkill)->FindCommand(kMeteor);
    // The record belongs to the shared skill table, so the value is changed through SavedValue,
    // for this test's scope only. With 2 in chCol9 the drop is refused with text 553.
    const testsupport::SavedValue<int8_t> passive(meteor->GetSkillRecord()->chCol9, int8_t{2});
    Slot(1)->OnDrop(meteor, 0, 0);
    EXPECT_EQ(Slot(1)->GetCommand(), nullptr);
    EXPECT_TRUE(SysInfoShown(FormatMessageText(Text(553), meteor->GetName())));

    // A storage or cargo grid: any goods grid but the bag.
    auto* cargo = new GUI::CGoodsGrid(*BagGrid()->GetForm());
    ASSERT_TRUE(cargo->SetContent(2, 2));
    CItemCommand* goods = Put(cargo, 0, kApple);
    Slot(2)->OnDrop(goods, 0, 0);
    EXPECT_EQ(Slot(2)->GetCommand(), nullptr);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillListsTest, TheServersTableLinksWhatItNamesAndASyncAfterItSendsNothing)
{
    ConnectGate();
    FillLists();
    CItemCommand* apple = Put(BagGrid(), 2, kApple);
    // The table below has no entry for slot 9, which makes this link the one that has to
    // disappear.
    Slot(9)->SetCommand(apple);
    // Starts with all zeros, so slots that get no entry have type 0 and count as empty.
    stNetShortCut table{};
    // Slot 0 names bag cell 2, where the apple lies. Slots 13 and 30 show that groups out of sight
    // are filled too. Slot 3 looks for Iron Skin under type 2, and slot 4 names bag cell 5, which
    // holds nothing.
    table.chType[0] = 1, table.byGridID[0] = 2;
    table.chType[13] = 2, table.byGridID[13] = kSlash;
    table.chType[30] = 3, table.byGridID[30] = kIronSkin;
    table.chType[3] = 2, table.byGridID[3] = kIronSkin;
    table.chType[4] = 1, table.byGridID[4] = 5;
    g_stEquipMgr.UpdateShortcut(table);
    EXPECT_EQ(Slot(0)->GetCommand(), apple);
    EXPECT_EQ(Slot(9)->GetCommand(), nullptr) << "the table replaces every link";
    EXPECT_EQ(Slot(13)->GetCommand(), List(CEquipMgr::kListSkill)->FindCommand(kSlash));
    EXPECT_EQ(Slot(30)->GetCommand(), List(CEquipMgr::kListSkillW)->FindCommand(kIronSkin));
    EXPECT_EQ(Slot(3)->GetCommand(), nullptr) << "Iron Skin is not in lstSkill";
    EXPECT_EQ(Slot(4)->GetCommand(), nullptr) << "an empty cell";
    // Slot 9 gave its link back and slot 0 took one, so the count ends at 1 rather than 2.
    EXPECT_EQ(apple->GetLinkCount(), 1);

    // The two entries that found nothing differ from the slots now.
    EXPECT_EQ(g_stEquipMgr.SyncShortcut(), 2);
    EXPECT_EQ(Sent(), (std::vector<Request>{Shortcut(3, 0, 0), Shortcut(4, 0, 0)}));
    EXPECT_EQ(g_stEquipMgr.SyncShortcut(), 0);
    EXPECT_NE(ReadLog("shortcut").find("Index:3, Type:0, GridID:0\n"), std::string::npos);
    EXPECT_NE(ReadLog("shortcut").find("Total:0\n\n"), std::string::npos);

    // Removing an item's shortcut empties its slot, reports that and clears the table entry in one
    // call.
    g_stEquipMgr.DelShortcut(apple);
    EXPECT_EQ(Sent(), std::vector<Request>{Shortcut(0, 0, 0)});
    EXPECT_EQ(g_stEquipMgr.GetShortcut().chType[0], 0);
}
