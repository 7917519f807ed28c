// The NPC shop, the storage and the sea trade exchange on the sample forms,
// with the drags the item routing would hand them called directly: what
// each asks the player and which request reaches the test gate; then the
// gate's shop, storage and exchange answers, and the tour of the three
// windows, which runs once more in a real window on a private X server and
// leaves a screenshot of each.
#include "NpcWindowsFixture.h"
#include "support/PlaceCharacter.h"
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"

#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionParams.h"
#include "net/NetChaSync.h"
#include "net/NetCommands.h"
#include "net/GameRequests.h"
#include "net/NetIF.h"
#include "net/NetNpcTrade.h"
#include "tables/CItemRecordSet.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GateShop.h"
#include "ui/CBankMgr.h"
#include "ui/CBoatMgr.h"
#include "ui/CBourseMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/CNpcTradeMgr.h"
#include "world/CCharacter.h"

#include "support/GateLink.h"
#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/ShownBox.h"
#include "support/Xvfb.h"


#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using GUI::CGoodsGrid;
using GUI::CItemCommand;
using gixgate::GatePacket;

namespace {

// The hero and the boat carry different world ids because attribute updates, the ship room lookup
// and the gate's bags address them by that id. The item numbers further down are record ids, which
// the tests also put straight into requests and shop lists.
constexpr int kWorldTemplete = 1;
constexpr uint32_t kNpc = 5001;
constexpr uint32_t kHeroID = 7001;
constexpr uint32_t kBoatID = 7002;
constexpr int kSword = 1;
constexpr int kApple = 2;
constexpr int kLicence = 3100;
constexpr int kTradeLicence = 3500;
constexpr int kSalt = 3501;
constexpr int kShell = 3502;

using Bytes = std::vector<uint8_t>;

// Big-endian, as the request fields are compared byte by byte: 5001 becomes 00 00 13 89. The
// explicit uint8_t conversions are needed because a braced list refuses narrowing.
Bytes Be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
// Joins the parts in the order given, so an expected request reads from left to right like the
// packet; an empty part adds nothing.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
// The NPC item request's head: NPC id and sub-command 309.
Bytes ItemHead(uint32_t npc) { return Cat({Be32(npc), {0x01, 0x35}}); }

// Builds a scene with a hero and an empty bag, then calls the windows' drag handlers directly. A
// test answers the box that opens through Press and compares the complete list of requests at the
// gate, so an extra or missing request fails it as well as a wrong one.
class ShopWindowsTest : public NpcWindowsFixture {
protected:
    void SetUp() override
    {
        NpcWindowsFixture::SetUp();
        scenetest::WriteTestMap("shop");
        GUI::CFormMgr::I().SetEnabled(true);
        apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc("shop", 8, 4, 0, 4)));
        ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kWorldTemplete));
        // The world id must be set before gold can arrive, since GoldArrives addresses the hero by
        // it. The name is what the storage window later shows as its owner.
        m_hero = scenetest::PlaceCharacter(*CGameApp::GetCurScene(), 0, 125, 240, CCharacter::kCtrlPlayer);
        m_hero->SetWorldID(kHeroID);
        m_hero->SetName("Anna");
        CGameApp::GetCurScene()->SetMainCha(0);
        g_stBoatMgr.SetHuman(m_hero);
        // Six by seven gives 42 cells, enough for the highest bag cell used here, 23. The bag
        // belongs to a global manager that outlives a test, so it is emptied before the test fills
        // it.
        ASSERT_TRUE(Bag()->SetContent(6, 7));
        Bag()->Refresh();
        Bag()->Clear();
    }
    void TearDown() override
    {
        // The windows close while the boats are still registered, because the exchange holds a
        // boat's cargo room inside its own form. The boat manager is global too, and Reset keeps a
        // boat from carrying over into the next test.
        for (GUI::CUIInterface* window : std::vector<GUI::CUIInterface*>{&g_stNpcTradeMgr, &g_stBourseMgr})
            window->CloseForm();
        g_stBoatMgr.Reset();
        NpcWindowsFixture::TearDown();
    }

    static CGoodsGrid* Bag() { return g_stEquipMgr.GetGoodsGrid(); }
    // Creates the item on the heap and leaves it with the grid; no test deletes it. The returned
    // pointer lets a test hand the same item to a drag handler or change its instance data.
    static CItemCommand* Put(CGoodsGrid* grid, int cell, int id, int count = 1)
    {
        auto* item = new CItemCommand(GetItemRecordInfo(id));
        item->SetTotalNum(count);
        EXPECT_TRUE(grid->SetItem(cell, item));
        return item;
    }
    // A dynamic_cast of null gives null, so an empty cell reads as null. The waits for a gate
    // answer rely on that; elsewhere the cell must be filled, because the result is used
    // unchecked.
    static CItemCommand* At(const CGoodsGrid* grid, int cell) { return dynamic_cast<CItemCommand*>(grid->GetItem(cell)); }
    // The gold arrives as the server sends it: the hero's attribute update
    // carrying attribute 8, of the kind applied at once.
    void GoldArrives(int gold)
    {
        // One attribute entry is sent, and the value is read back right after the call, so the new
        // gold counts for the very next drag. It stays in force until the next GoldArrives. This
        // changes the client's side alone; the gate keeps its own ledger.
        stNetChaAttr attr{};
        attr.chType = 0;
        attr.sNum = 1;
        attr.SEff[0] = {8, gold};
        NetChaAttr(kHeroID, attr);
        ASSERT_EQ(m_hero->GetChaAttr().Get(8), gold);
    }

    // Turns each inner list into one shop page, in order, with an empty list leaving that page's
    // count at 0. There is no bounds check, so a caller must stay within the pages and goods the
    // struct has room for.
    static stNetNpcTradePage Shop(std::initializer_list<std::initializer_list<uint16_t>> lists)
    {
        stNetNpcTradePage page{};
        int n = 0;
        for (const auto& list : lists) {
            for (uint16_t id : list)
                page.Page[n].Goods[page.Page[n].byCount++].wItemID = id;
            ++n;
        }
        return page;
    }

    // The newest shown box of the template, and a press of its button with
    // the number typed first.
    static GUI::CForm* Box(const char* templete) { return testsupport::FindShownBox(templete, "labInfo").form; }
    static std::string BoxText(const char* templete, const char* label = "labInfo")
    {
        return testsupport::FindShownBox(templete, label).text;
    }
    // Gives the text "no box" when nothing is shown, so a missing box fails the comparison with a
    // readable message instead of a null access.
    static std::string BoxNumber(const char* templete)
    {
        GUI::CForm* box = Box(templete);
        return box ? dynamic_cast<GUI::CEdit*>(box->Find("edtNumber"))->GetCaption() : "no box";
    }
    // The amount box carries its stTradeBox as an untyped pointer, so the cast is right only for
    // the frmTrade template. Without a box the result is -1, which no expected maximum equals.
    static int TradeBoxMaximum()
    {
        GUI::CForm* box = Box("frmTrade");
        return box ? static_cast<GUI::stTradeBox*>(box->GetPointer())->nTotalNum : -1;
    }
    // Without a number the box keeps the amount it offered, which is how a test accepts the
    // default. The click runs the box's own answer code, so a request it causes is made as it
    // would be for the player. The assertions leave this helper, not the test that called it.
    static void Press(const char* templete, const char* button, const char* number = nullptr)
    {
        GUI::CForm* box = Box(templete);
        ASSERT_NE(box, nullptr) << templete;
        if (number)
            dynamic_cast<GUI::CEdit*>(box->Find("edtNumber"))->SetCaption(number);
        auto* control = dynamic_cast<GUI::CTextButton*>(box->Find(button));
        ASSERT_NE(control, nullptr) << button;
        control->DoClick();
    }
    // Message, select and amount boxes are closed by separate calls. Tests use this between steps
    // because the lookup takes the newest shown box, and a leftover one could be mistaken for the
    // answer to the next drag.
    static void CloseBoxes()
    {
        testsupport::CloseMsgBoxes();
        testsupport::CloseSelectBoxes();
        GUI::CBoxMgr::CloseAllBox();
    }

    // The fields of the NPC item requests that reached the gate.
    std::vector<Bytes> ItemRequests()
    {
        // Whole field vectors are kept, so the tests compare the head, the operation and its
        // arguments together.
        std::vector<Bytes> fields;
        for (const GatePacket& packet : Sent(CMD_CS_NPC_ITEM))
            fields.push_back(packet.Fields());
        return fields;
    }
    // The storage actions (26 with its fields, 27) that reached the gate.
    std::vector<std::vector<int>> BankActions()
    {
        std::vector<std::vector<int>> actions;
        // The packet is taken by value because reading moves its position, and the copy leaves the
        // gate's record untouched. The two leading longs are read just to reach the action kind.
        for (GatePacket packet : Sent(CMD_CS_BEGIN_ACTION)) {
            packet.Long();
            packet.Long();
            const int kind = packet.Byte();
            // A close has no further fields to read. After it is recorded, the next check passes
            // over it, since its kind differs from the storage request's.
            if (kind == kActionBankClose)
                actions.push_back({kind});
            if (kind != kActionBankReq)
                continue;
            // Elements of a braced list are evaluated from left to right, so the byte is read
            // before the short. The casts to int16_t keep the sign: 0xFFFF would show as -1 and
            // not 65535. The finished row is kind, source grid, source cell, amount, target grid
            // and target cell, with 0 for the bag and 1 for the storage.
            std::vector<int> action{kind, packet.Byte(), static_cast<int16_t>(packet.Short())};
            action.push_back(static_cast<int16_t>(packet.Short()));
            action.push_back(packet.Byte());
            action.push_back(static_cast<int16_t>(packet.Short()));
            actions.push_back(action);
        }
        return actions;
    }

    // The member initializer switches the flag off before SetUp runs, and the wrapper holds the
    // earlier value for as long as the fixture lives.
    testsupport::SavedValue<bool> m_binary{g_bBinaryTable, false};
    // A plain pointer to the character placed in the scene; the fixture does not delete it.
    CCharacter* m_hero = nullptr;
};

TEST_F(ShopWindowsTest, ShopInstancesShowTheBaseValuesOfTheirKind)
{
    // The attribute ids stand in the order of the instance slots, so a change of order fails as
    // well as a wrong id. Slots past the end of a row must hold id 0 and value 0, which makes the
    // empty row of 2600 a check that nothing is filled in.
    const struct {
        int id;
        bool durability;
        std::vector<int> attrs;
    } kCases[] = {
        {kSword, true, {34, 35, 7, 40}},        {3602, true, {34, 35, 36, 37}},    {3605, true, {34, 35}},
        {3607, true, {34, 35, 13, 30, 20}},     {3609, true, {34, 35, 30, 13, 37}}, {2554, true, {36, 47}},
        {3620, true, {36}},                     {2817, true, {36, 40}},            {2818, true, {36, 39}},
        {5000, false, {37, 38, 43, 44, 47}},    {2819, false, {35, 36, 39, 40, 41}}, {2600, false, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        const CItemRecord* record = GetItemRecordInfo(c.id);
        ASSERT_NE(record, nullptr);
        CItemCommand item(GetItemRecordInfo(c.id));
        GUI::CNpcTradeMgr::_SetShopInstance(item);
        const stItemInstance& data = item.GetData();
        EXPECT_TRUE(data.IsValid());
        // For rows without durability the expected value is 0 whatever the record holds, so such
        // an item must not take over the record's numbers.
        EXPECT_EQ(data.sEndure[0], c.durability ? record->sDurability[0] : 0);
        EXPECT_EQ(data.sEndure[1], c.durability ? record->sDurability[1] : 0);
        for (size_t k = 0; k < stItemInstance::kAttrNum; ++k) {
            const int id = k < c.attrs.size() ? c.attrs[k] : 0;
            EXPECT_EQ(data.sInstAttr[k][0], id);
            EXPECT_EQ(data.sInstAttr[k][1], id ? record->GetAttrValue(id) : 0);
        }
        // Energy is compared just for the kind that uses it; for the others this test says nothing
        // about those two fields.
        if (record->sType == CItemCommand::kEnergyKind) {
            EXPECT_EQ(std::make_pair(data.sEnergy[0], data.sEnergy[1]),
                      std::make_pair(record->sEnergy[0], record->sEnergy[1]));
        }
    }
    CItemCommand apple(GetItemRecordInfo(kApple));
    apple.SetTotalNum(7);
    GUI::CNpcTradeMgr::_SetShopInstance(apple);
    EXPECT_EQ(apple.GetTotalNum(), 7) << "another kind keeps its own instance";
}

TEST_F(ShopWindowsTest, TheShopOpensOnItsFirstListWithGoodsBesideTheBag)
{
    testsupport::ScopedLogDir logs;
    // The first row opens on list 1 because list 0 is empty. With nothing in the three lists the
    // last one, 2, is shown. In the third row list 0 counts as filled although its first id is
    // unknown. That row must stay last, as the checks after the loop read the page it leaves open.
    const struct {
        stNetNpcTradePage page;
        int shown;
    } kCases[] = {
        {Shop({{}, {kSword}, {kApple}}), 1},
        {Shop({{}, {}, {}}), 2},
        {Shop({{9999, kSword}, {}, {kApple}}), 0},
    };
    for (const auto& c : kCases) {
        g_stNpcTradeMgr.ShowTradePage(c.page, kNpc);
        EXPECT_EQ(g_stNpcTradeMgr.GetPage()->GetIndex(), c.shown);
    }
    // The list was {9999, sword}, so the sword keeps cell 1 and does not move up. A request names
    // goods by their place in the server's list, and closing the gap would make it point at the
    // wrong entry.
    EXPECT_EQ(At(g_stNpcTradeMgr.GetGrid(0), 1)->GetItemInfo()->lID, kSword) << "cell i shows item i";
    EXPECT_EQ(g_stNpcTradeMgr.GetGrid(0)->GetItem(0), nullptr) << "the unknown id is skipped";
    EXPECT_NE(testsupport::ReadLog("error").find("item index[9999] out of range"), std::string::npos);
    GUI::CForm* shop = g_stNpcTradeMgr.GetForm();
    GUI::CForm* bag = g_stEquipMgr.GetItemForm();
    EXPECT_TRUE(shop->GetIsShow());
    EXPECT_EQ(std::make_pair(shop->GetLeft(), shop->GetTop()), std::make_pair(30, 100));
    EXPECT_TRUE(bag->GetIsShow());
    // The bag's left edge is the shop's right edge and their tops agree, so the two windows stand
    // side by side.
    EXPECT_EQ(std::make_pair(bag->GetLeft(), bag->GetTop()), std::make_pair(shop->GetRight(), shop->GetTop()));
    EXPECT_TRUE(g_stNpcTradeMgr.IsTradeGrid(g_stNpcTradeMgr.GetGrid(2)));
    EXPECT_FALSE(g_stNpcTradeMgr.IsTradeGrid(Bag()));

    g_stNpcTradeMgr.CloseForm();
    EXPECT_FALSE(shop->GetIsShow());
    EXPECT_FALSE(bag->GetIsShow());
}

TEST_F(ShopWindowsTest, BuyingAsksForTheAmountOrAYesAndSendsOperationOne)
{
    g_stNpcTradeMgr.ShowTradePage(Shop({{kSword}, {}, {kApple, kShell}}), kNpc);
    CGoodsGrid* other = g_stNpcTradeMgr.GetGrid(2);
    // These three shells decide the first purchase: the drag aims at cell 9, yet the request must
    // name cell 5, where a stack of the same item already lies.
    Put(Bag(), 5, kShell, 3);

    // With no gold at all the shell can still be bought, so its maximum shows that a zero price
    // skips the division by price.
    GoldArrives(0);
    g_stNpcTradeMgr._BuyFromNpc(other, Bag(), 9, At(other, 1));
    EXPECT_EQ(TradeBoxMaximum(), 255) << "a free stack is capped only by the request's byte";
    Press("frmTrade", "btnYes", "7");

    g_stNpcTradeMgr._BuyFromNpc(other, Bag(), 9, At(other, 0));
    EXPECT_EQ(BoxText("frmError", "labError"), Text(459)) << "short of gold for one apple";
    EXPECT_EQ(Box("frmTrade"), nullptr);
    CloseBoxes();

    // An apple costs 5, so 12 gold pays for two and the remainder of 2 is dropped.
    GoldArrives(12);
    g_stNpcTradeMgr._BuyFromNpc(other, Bag(), 9, At(other, 0));
    EXPECT_EQ(TradeBoxMaximum(), 2) << "gold for two apples";
    Press("frmTrade", "btnYes", "2");

    GoldArrives(1000);
    CGoodsGrid* weapons = g_stNpcTradeMgr.GetGrid(0);
    // The sword does not stack, so a yes or no question naming its price of 120 replaces the
    // amount box, and 1000 gold covers it.
    g_stNpcTradeMgr._BuyFromNpc(weapons, Bag(), 11, At(weapons, 0));
    EXPECT_EQ(BoxText("frmSelect"), FormatMessageText(Text(742), "Short Sword", "120"));
    Press("frmSelect", "btnYes");

    // After the head come operation 1, list, place in the list, bag cell and amount. {1, 2, 1, 5,
    // 7} is thus seven of list 2's second entry into cell 5. The refused apple leaves no trace
    // between the first and second purchase.
    EXPECT_EQ(ItemRequests(), (std::vector<Bytes>{Cat({ItemHead(kNpc), {1, 2, 1, 5, 7}}),
                                                  Cat({ItemHead(kNpc), {1, 2, 0, 9, 2}}),
                                                  Cat({ItemHead(kNpc), {1, 0, 0, 11, 1}})}))
        << "the stack already in the bag is the target; the sword comes one at a time";
}

TEST_F(ShopWindowsTest, SellingAsksAYesForOneItemAndAnAmountForAStack)
{
    g_stNpcTradeMgr.ShowTradePage(Shop({{}, {}, {kApple}}), kNpc);
    CGoodsGrid* shop = g_stNpcTradeMgr.GetGrid(1);
    CItemCommand* apple = Put(Bag(), 3, kApple, 1);
    CItemCommand* apples = Put(Bag(), 4, kApple, 6);
    CItemCommand* licence = Put(Bag(), 6, kLicence);

    // The shop grid and cell dropped on do not reach the request: this sale uses list 1 and the
    // next list 0, yet both send just operation 0, the bag cell and the amount.
    g_stNpcTradeMgr._SellToNpc(shop, Bag(), 0, apple);
    EXPECT_EQ(BoxText("frmSelect"), FormatMessageText(Text(743), "Apple", "2"))
        << "the shop pays half the price of 5, as the bag's hint says";
    Press("frmSelect", "btnYes");

    // The maximum is the stack's own size, 6, and the price on the label is for a single apple.
    g_stNpcTradeMgr._SellToNpc(g_stNpcTradeMgr.GetGrid(0), Bag(), 0, apples);
    EXPECT_EQ(TradeBoxMaximum(), 6);
    EXPECT_EQ(BoxText("frmTrade", "labName"), "Apple[2$]");
    Press("frmTrade", "btnYes", "4");

    CCharacter boat;
    boat.SetWorldID(kBoatID);
    // The licence is priced through the boat it names: 246000 halved gives the 123,000 in the
    // question. The boat has to be registered first, and parameter 1 of the licence must hold its
    // world id.
    boat.GetChaAttr().Set(49, 246000);
    ASSERT_TRUE(g_stBoatMgr.AddBoat(&boat));
    licence->GetData().SetParam(1, static_cast<int32_t>(kBoatID));
    g_stNpcTradeMgr._SellToNpc(shop, Bag(), 0, licence);
    EXPECT_EQ(BoxText("frmSelect"), FormatMessageText(Text(743), licence->GetName(), "123,000"))
        << "half of the boat's attribute 49";
    // Answering no sends nothing, which is why two requests are expected for three drags.
    Press("frmSelect", "btnNo");

    EXPECT_EQ(ItemRequests(), (std::vector<Bytes>{Cat({ItemHead(kNpc), {0, 3, 1}}), Cat({ItemHead(kNpc), {0, 4, 4}})}));
}

TEST_F(ShopWindowsTest, StorageMovesAreBankRequestsAndEveryCloseTellsTheServer)
{
    CGoodsGrid* bank = g_stBankMgr.GetGoodsGrid();
    ASSERT_TRUE(bank->SetContent(4, 6));
    bank->Refresh();
    g_stBankMgr.ShowBank();
    EXPECT_STREQ(dynamic_cast<GUI::CLabel*>(g_stBankMgr.GetForm()->Find("labOwnerName"))->GetCaption(),
                 (std::string("Anna") + Text(440)).c_str());
    EXPECT_TRUE(g_stEquipMgr.GetItemForm()->GetIsShow());

    CItemCommand* apples = Put(Bag(), 2, kApple, 5);
    // The arguments are the source grid, the storage grid, the target cell and the item. The
    // source cell, 2, is found from the item itself and appears in the action.
    g_stBankMgr._PutIn(Bag(), bank, 7, apples);
    EXPECT_EQ(BoxText("frmNumber"), Text(441));
    EXPECT_EQ(BoxNumber("frmNumber"), "5") << "the whole stack offered";
    Press("frmNumber", "btnYes", "3");
    g_stBankMgr._PutIn(Bag(), bank, 7, apples);
    Press("frmNumber", "btnYes", "0");
    // A single sword asks nothing: its action, with amount 1, goes out without a press.
    g_stBankMgr._PutIn(Bag(), bank, 8, Put(Bag(), 4, kSword));
    CItemCommand* stored = Put(bank, 1, kApple, 9);
    g_stBankMgr._TakeOut(bank, Bag(), 12, stored);
    EXPECT_EQ(BoxText("frmNumber"), Text(442));
    EXPECT_EQ(BoxNumber("frmNumber"), "9");
    // No number is typed, so the offered 9 is sent.
    Press("frmNumber", "btnYes");

    bool accept = true;
    // The target cell comes first and the source second: the expected action {26, 1, 1, 0, 1, 5}
    // moves storage cell 1 to storage cell 5. Its amount is 0, as a move inside the storage asks
    // for none.
    bank->evtSwapItem(bank, 5, 1, accept);
    EXPECT_FALSE(accept) << "the grid waits for the server";
    EXPECT_EQ(Box("frmNumber"), nullptr) << "no amount for a move inside";
    g_stBankMgr.CloseForm();
    EXPECT_FALSE(g_stBankMgr.GetForm()->GetIsShow());
    // The window is already hidden here, so this call must send nothing. The form's own Close
    // after reopening must notify the server just as the manager's CloseForm does, which makes two
    // closes in total.
    g_stBankMgr.CloseForm();
    g_stBankMgr.ShowBank();
    g_stBankMgr.GetForm()->Close();

    EXPECT_EQ(BankActions(), (std::vector<std::vector<int>>{{26, 0, 2, 3, 1, 7},
                                                            {26, 0, 4, 1, 1, 8},
                                                            {26, 1, 1, 9, 0, 12},
                                                            {26, 1, 1, 0, 1, 5},
                                                            {27},
                                                            {27}}))
        << "0 typed sends nothing; a closed window closes nothing";
}

// Adds a registered boat with a hold of one by four cells. The hold is that small so a test can
// fill it with a few items and reach the space limit.
class SeaTradeTest : public ShopWindowsTest {
protected:
    void SetUp() override
    {
        ShopWindowsTest::SetUp();
        m_boat = std::make_unique<CCharacter>();
        m_boat->SetWorldID(kBoatID);
        // Registration has to come before Cargo(), which looks up the ship room by the boat's
        // world id and uses the result unchecked.
        ASSERT_TRUE(g_stBoatMgr.AddBoat(m_boat.get()));
        ASSERT_TRUE(Cargo()->SetContent(1, 4));
        Cargo()->Refresh();
    }
    static CGoodsGrid* Cargo() { return g_stBoatMgr.FindShipRoom(kBoatID)->GetGoodsGrid(); }
    // The sale list goes to page 0 and the buy list to page 1. An entry is item id, count, price
    // and licence level: {kSalt, 500, 30, 2} offers 500 salt at 30 for a level 2 licence.
    static stNetNpcTradePage Goods(std::initializer_list<stNetNpcTradePage::stGoods> sale,
                                   std::initializer_list<stNetNpcTradePage::stGoods> buy)
    {
        stNetNpcTradePage page{};
        for (const auto& goods : sale)
            page.Page[0].Goods[page.Page[0].byCount++] = goods;
        for (const auto& goods : buy)
            page.Page[1].Goods[page.Page[1].byCount++] = goods;
        return page;
    }

    // The fixture is destroyed after TearDown, so the boat is still alive when the boat manager is
    // reset.
    std::unique_ptr<CCharacter> m_boat;
};

TEST_F(SeaTradeTest, TheExchangeHoldsTheCargoRoomAndSkipsUnknownEntries)
{
    testsupport::ScopedLogDir logs;
    g_stBourseMgr.ShowBourse(Goods({{kApple, 20, 15, 1}, {9999, 1, 1, 1}, {kSalt, 500, 30, 1}}, {{3, 5, 40, 1}}),
                             kNpc, kBoatID);
    ASSERT_TRUE(g_stBourseMgr.IsShown());
    GUI::CForm* room = g_stBoatMgr.FindShipRoom(kBoatID)->GetForm();
    // The ship room keeps its own form, which is hung into the exchange window. Cargo is therefore
    // dragged in the same grid that the boat manager owns.
    EXPECT_EQ(room->GetParent(), g_stBourseMgr.GetForm());
    EXPECT_EQ(std::make_pair(room->GetLeft(), room->GetTop()), std::make_pair(0, 216));
    EXPECT_EQ(g_stBourseMgr.GetCargoGrid(), Cargo());
    EXPECT_EQ(At(g_stBourseMgr.GetSaleGrid(), 2)->GetItemInfo()->lID, kSalt) << "entries after the unknown id show";
    EXPECT_EQ(At(g_stBourseMgr.GetSaleGrid(), 2)->GetPrice(), 30);
    EXPECT_EQ(At(g_stBourseMgr.GetBuyGrid(), 0)->GetItemInfo()->lID, 3) << "the buy list too";
    EXPECT_NE(testsupport::ReadLog("error").find("item 9999 has no record"), std::string::npos);

    // The arguments are list, place, item, count and price. Place 3 is past the three entries and
    // list 2 does not exist, so both calls must change nothing; the third is valid and takes the
    // apples from 20 to 18. The size of 3 includes the unknown item, which stays in the list
    // although no cell shows it.
    g_stBourseMgr.UpdateGoods(0, 3, kApple, 1, 1);
    g_stBourseMgr.UpdateGoods(2, 0, kApple, 1, 1);
    g_stBourseMgr.UpdateGoods(0, 0, kApple, 18, 16);
    EXPECT_EQ(At(g_stBourseMgr.GetSaleGrid(), 0)->GetTotalNum(), 18);
    EXPECT_EQ(g_stBourseMgr.GetList(0).size(), 3u) << "an update outside the lists adds nothing";
}

TEST_F(SeaTradeTest, BuyingIsGatedByTheLicenceAndLimitedBySpaceCountAndGold)
{
    // The licence level sits in the low byte of the first energy value: 0x0102 is 258 as a whole
    // but must give level 2.
    Put(Bag(), 0, kTradeLicence)->GetData().sEnergy[0] = 0x0102;
    Put(Cargo(), 0, kSword);
    Put(Cargo(), 1, kSword);
    // The entries meet one limit after another: salt is allowed at level 2, shell needs level 3,
    // apple costs nothing, and the sword's count is 0.
    g_stBourseMgr.ShowBourse(Goods({{kSalt, 500, 30, 2}, {kShell, 300, 0, 3}, {kApple, 7, 0, 1}, {kSword, 0, 0, 1}},
                                   {}),
                             kNpc, kBoatID);
    EXPECT_EQ(GUI::CBourseMgr::GetLicenceLevel(), 2);
    CGoodsGrid* sale = g_stBourseMgr.GetSaleGrid();
    EXPECT_TRUE(At(sale, 0)->GetIsValid());
    EXPECT_FALSE(At(sale, 1)->GetIsValid()) << "level 3 above the licence's 2";

    g_stBourseMgr._Buy(sale, Cargo(), 2, At(sale, 1));
    EXPECT_EQ(BoxText("frmError", "labError"), Text(463));
    EXPECT_EQ(Box("frmTrade"), nullptr);
    CloseBoxes();
    g_stBourseMgr._Buy(sale, Cargo(), 2, At(sale, 3));
    EXPECT_EQ(BoxText("frmError", "labError"), Text(458)) << "none left";
    CloseBoxes();

    GoldArrives(100000);
    // Gold would pay for 3333 and the list offers 500, so the space of two free cells at 50 each,
    // 100, is the smallest limit and wins.
    g_stBourseMgr._Buy(sale, Cargo(), 2, At(sale, 0));
    EXPECT_EQ(TradeBoxMaximum(), 100) << "2 free cells of 50";
    Press("frmTrade", "btnYes", "60");
    // At a price of 30, 300 gold allows ten, now less than the space of 100.
    GoldArrives(300);
    g_stBourseMgr._Buy(sale, Cargo(), 3, At(sale, 0));
    EXPECT_EQ(TradeBoxMaximum(), 10) << "gold for ten";
    CloseBoxes();
    GoldArrives(0);
    g_stBourseMgr._Buy(sale, Cargo(), 3, At(sale, 2));
    EXPECT_EQ(TradeBoxMaximum(), 7) << "a free item: the count offered";

    // The hold's four cells are now taken. Gold is still 0 at this point, so the message that
    // follows also shows that lack of space is reported ahead of lack of gold.
    Put(Cargo(), 2, kSword);
    Put(Cargo(), 3, kSword);
    CloseBoxes();
    g_stBourseMgr._Buy(sale, Cargo(), 3, At(sale, 0));
    EXPECT_EQ(BoxText("frmError", "labError"), Text(457)) << "no free cell";

    // Just the confirmed purchase of 60 arrives; the boxes closed unanswered sent nothing. After
    // operation 3 and the boat id come the list, the place in it, the cargo cell 2 and the amount.
    EXPECT_EQ(ItemRequests(), (std::vector<Bytes>{Cat({ItemHead(kNpc), {3}, Be32(kBoatID), {0, 0, 2, 60}})}));
}

TEST_F(SeaTradeTest, CargoDroppedOnEitherListOrRightClickedSellsAtTheBuyListPrice)
{
    CItemCommand* fangs = Put(Cargo(), 1, 3, 8);
    CItemCommand* sword = Put(Cargo(), 2, kSword);
    g_stBourseMgr.ShowBourse(Goods({{kApple, 20, 15, 1}}, {{3, 5, 40, 1}}), kNpc, kBoatID);

    bool accept = true;
    CGoodsGrid* sale = g_stBourseMgr.GetSaleGrid();
    // The sale list takes a cargo drop as an offer to sell. The drop itself is refused, so the
    // item stays in the hold until the server answers. The price of 40 comes from the buy list,
    // while the maximum is the 8 in the hold and not the 5 in the entry.
    sale->evtBeforeAccept(sale, fangs, 0, accept);
    EXPECT_FALSE(accept);
    EXPECT_EQ(TradeBoxMaximum(), 8);
    EXPECT_EQ(static_cast<GUI::stTradeBox*>(Box("frmTrade")->GetPointer())->fPrice, 40.0f);
    Press("frmTrade", "btnYes", "5");

    CGoodsGrid* buy = g_stBourseMgr.GetBuyGrid();
    // The sword is not in the buy list, and the question names 120, the same price the NPC shop
    // asks for it.
    buy->evtBeforeAccept(buy, sword, 0, accept);
    EXPECT_EQ(BoxText("frmSelect"), FormatMessageText(Text(461), GroupedAmount(120), "Short Sword"));
    Press("frmSelect", "btnYes");

    buy->evtBeforeAccept(buy, At(g_stBourseMgr.GetSaleGrid(), 0), 0, accept);
    // A right click on cargo starts the same sale as a drop. The press below answers this box,
    // since the sale entry dropped just before must open none.
    Cargo()->evtRMouseEvent(Cargo(), fangs, 1);
    Press("frmTrade", "btnYes", "1");

    EXPECT_EQ(ItemRequests(), (std::vector<Bytes>{Cat({ItemHead(kNpc), {2}, Be32(kBoatID), {1, 5}}),
                                                  Cat({ItemHead(kNpc), {2}, Be32(kBoatID), {2, 1}}),
                                                  Cat({ItemHead(kNpc), {2}, Be32(kBoatID), {1, 1}})}))
        << "a sale entry dropped on the buy list sells nothing";
}

} // namespace

namespace {

// Installs the gate's answers, so a request changes the gate's own bag and store and the client
// learns of it by message. The tests wait for that change in the window instead of reading the
// request.
class ShopAtTheGateTest : public ShopWindowsTest {
protected:
    void SetUp() override
    {
        ShopWindowsTest::SetUp();
        // The bag comes first because the shop is built on it, and both use the hero's world id so
        // that their changes land in the same place.
        m_bag = gixgate::GateBag::Install(*m_gate);
        m_bag->SetHuman(kHeroID, 1);
        m_shop = gixgate::GateShop::Install(*m_gate, m_bag, kHeroID);
    }

    std::shared_ptr<gixgate::GateBag> m_bag;
    std::shared_ptr<gixgate::GateShop> m_shop;
};

TEST_F(ShopAtTheGateTest, TheStorageRowOpensTheStorageWhoseMovesAndCloseTheGateAnswers)
{
    m_bag->SetItem(gixgate::GateShop::kStoreId, 3, {kApple, 6});
    m_bag->SetItem(kHeroID, 0, {kSword, 1});
    CS_NpcFunction(kNpc, 1, 1);
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return g_stBankMgr.GetForm()->GetIsShow(); }));
    CGoodsGrid* bank = g_stBankMgr.GetGoodsGrid();
    ASSERT_NE(At(bank, 3), nullptr);
    EXPECT_EQ(At(bank, 3)->GetTotalNum(), 6);

    // The gate already holds the sword in the hero's cell 0. The client's bag gets the same item
    // by hand, so both sides mean the same thing by that cell.
    g_stBankMgr._PutIn(Bag(), bank, 5, Put(Bag(), 0, kSword));
    ASSERT_TRUE(testsupport::PumpLinkUntil([&] { return At(bank, 5) != nullptr; }));
    EXPECT_EQ(At(bank, 5)->GetItemInfo()->lID, kSword);
    // The bag is waited for separately, because the storage cell may be filled before the update
    // that empties the bag cell is handled.
    EXPECT_TRUE(testsupport::PumpLinkUntil([] { return Bag()->GetItem(0) == nullptr; })) << "the bag follows the gate";

    g_stBankMgr.CloseForm();
    EXPECT_TRUE(testsupport::PumpLinkUntil([&] { return m_shop->BankCloses() == 1; }));
}

TEST_F(ShopAtTheGateTest, ShopAndSeaTradeRequestsComeBackAsBagAndCargoMessages)
{
    g_stNpcTradeMgr.ShowTradePage(Shop({{kSword}, {2554}, {kApple}}), kNpc);
    GoldArrives(100000);
    // The gate's ledger holds the same money, and the trade licence the sea
    // market asks for.
    m_bag->Earn(100000);
    m_bag->SetItem(kHeroID, 23, {gixgate::kGateTradeLicenceItem, 1, false, 1});
    CGoodsGrid* weapons = g_stNpcTradeMgr.GetGrid(0);
    g_stNpcTradeMgr._BuyFromNpc(weapons, Bag(), 4, At(weapons, 0));
    Press("frmSelect", "btnYes");
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return At(Bag(), 4) != nullptr; }));
    EXPECT_EQ(At(Bag(), 4)->GetItemInfo()->lID, kSword);

    // The item sold is the one the gate placed in cell 4, so this step depends on the purchase
    // having arrived.
    g_stNpcTradeMgr._SellToNpc(weapons, Bag(), 0, At(Bag(), 4));
    Press("frmSelect", "btnYes");
    EXPECT_TRUE(testsupport::PumpLinkUntil([] { return Bag()->GetItem(4) == nullptr; }));

    CCharacter boat;
    boat.SetWorldID(kBoatID);
    ASSERT_TRUE(g_stBoatMgr.AddBoat(&boat));
    // Both sides need the boat: the client's registration creates the room to show the cargo, and
    // the gate's creates the hold it keeps, again with four cells.
    m_bag->AddBoat(kBoatID, 4);
    // The calls are named from the exchange's side: BourseSell loads three apples into cargo cell
    // 2, and BourseBuy takes the same three out again.
    CS_BourseSell(kNpc, kBoatID, 0, 0, 2, 3);
    GUI::CShipRoom* room = g_stBoatMgr.FindShipRoom(kBoatID);
    ASSERT_TRUE(testsupport::PumpLinkUntil([&] { return At(room->GetGoodsGrid(), 2) != nullptr; }));
    EXPECT_EQ(At(room->GetGoodsGrid(), 2)->GetTotalNum(), 3) << "three of the sale list's apples";
    CS_BourseBuy(kNpc, kBoatID, 2, 3);
    EXPECT_TRUE(testsupport::PumpLinkUntil([&] { return room->GetGoodsGrid()->GetItem(2) == nullptr; }));
}

} // namespace

namespace {

// Set for the run in a real window: the folder where it leaves its screenshots.
constexpr const char* kShotVariable = "GIX_SHOP_WINDOWS_SHOT";

class ShopTourTest : public ShopAtTheGateTest {
protected:
    void Frame(const char* name) { NpcWindowsFixture::Frame(kShotVariable, name); }
};

// Goes through the three windows in turn by asking for the NPC's rows 3, 1 and 4. Each is closed
// before the next is opened, so a screenshot shows one window with what belongs to it.
TEST_F(ShopTourTest, TheGatesRowsOpenTheShopTheStorageAndTheExchange)
{
    m_bag->SetItem(kHeroID, 0, {kApple, 12});
    m_bag->SetItem(gixgate::GateShop::kStoreId, 2, {kSword, 1});
    m_bag->SetItem(gixgate::GateShop::kStoreId, 5, {kApple, 30});
    CS_NpcFunction(kNpc, 1, 3);
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return g_stNpcTradeMgr.IsShopOpen(); }));
    EXPECT_TRUE(g_stEquipMgr.GetItemForm()->GetIsShow());
    EXPECT_EQ(g_stEquipMgr.GetItemForm()->GetLeft(), g_stNpcTradeMgr.GetForm()->GetRight());
    Frame("shop.bmp");
    g_stNpcTradeMgr.CloseForm();

    CS_NpcFunction(kNpc, 1, 1);
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return g_stBankMgr.GetForm()->GetIsShow(); }));
    Frame("storage.bmp");
    g_stBankMgr.CloseForm();
    EXPECT_TRUE(testsupport::PumpLinkUntil([&] { return m_shop->BankCloses() == 1; }));

    CCharacter boat;
    // The id is taken from the gate's map, not from kBoatID, because the exchange the gate opens
    // names that boat. It has to be registered before row 4 is requested, so that its room can be
    // placed in the window.
    boat.SetWorldID(gixgate::GateMap{}.boatWorldId);
    ASSERT_TRUE(g_stBoatMgr.AddBoat(&boat));
    m_bag->AddBoat(boat.GetWorldID(), 8);
    m_bag->SetItem(boat.GetWorldID(), 1, {3, 9});
    CS_NpcFunction(kNpc, 1, 4);
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return g_stBourseMgr.IsShown(); }));
    g_pNetIF->PeekPacket(0);
    // The test sends the cargo message itself, then waits for the 9 items in cell 1 so that the
    // screenshot shows a filled hold.
    m_gate->Send(m_bag->BagMessage(boat.GetWorldID()));
    GUI::CShipRoom* room = g_stBoatMgr.FindShipRoom(boat.GetWorldID());
    ASSERT_TRUE(testsupport::PumpLinkUntil([&] { return At(room->GetGoodsGrid(), 1) != nullptr; }));
    EXPECT_EQ(room->GetForm()->GetParent(), g_stBourseMgr.GetForm());
    Frame("exchange.bmp");
    g_stBourseMgr.CloseForm();
}

TEST_F(ShopTourTest, TheShopWindowsShowInARealWindow)
{
    const std::string folder = std::filesystem::current_path().string();
    // Starts at -1 so that a run that never sets the code cannot pass for a success.
    int code = -1;
    // The name must match the tour's fixture and test exactly, as it selects what the second run
    // executes. The folder is handed over through the variable and is where the pictures are
    // looked for afterwards.
    RunTestInRealWindow("ShopTourTest.TheGatesRowsOpenTheShopTheStorageAndTheExchange", kShotVariable, folder, code);
    // A skip or failure inside the helper leaves just the helper, so it is checked here before the
    // exit code and the pictures are judged.
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_EQ(code, 0);
    for (const char* shot : {"shop.bmp", "storage.bmp", "exchange.bmp"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + shot)) << shot;
}

} // namespace
