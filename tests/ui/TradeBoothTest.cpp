// The trade window and the booth window on the sample forms in the world
// scene: what the server's trade and booth messages show, and what the
// player's steps send to the test gate (read back up to a marker request).
#include "support/GameUIFixture.h"
#include "support/PlaceCharacter.h"
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"

#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "scene/CShipFactory.h"
#include "scene/CWorldScene.h"
#include "scene/ShipBuildForm.h"
#include "tables/CItemRecordSet.h"
#include "tables/LookRecord.h"
#include "tables/WordFilter.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateTrade.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoothMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/CTradeMgr.h"
#include "ui/GameUI.h"
#include "ui/social/ChatChannels.h"
#include "world/CCharacter.h"
#include "world/CSkillStateMgr.h"

#include "support/ChatLines.h"
#include "support/GateLink.h"
#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/ShownBox.h"
#include "support/WaitFor.h"
#include "support/Xvfb.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using GUI::CBoothMgr;
using GUI::CGoodsGrid;
using GUI::CItemCommand;
using GUI::CTradeMgr;
using testsupport::ReadLog;

namespace {

constexpr int kWorldTemplete = 1;
constexpr uint32_t kHero = 0x01020304;
// Four different bytes, so the expected requests show the byte order as well: the id goes out as
// 0A 0B 0C 0D, highest byte first.
constexpr uint32_t kPartner = 0x0A0B0C0D;
constexpr int16_t kSword = 1;
constexpr int16_t kApple = 2;
constexpr int16_t kShirt = 2554;
// An item that is kept out of booths.
constexpr int16_t kGold = 194;
// The number of the attribute that holds the hero's money.
constexpr int16_t kAttrGold = 8;
constexpr uint16_t kMarker = CMD_CS_CANCEL_EXIT;
// Set for the run in a real window: the folder where it leaves its screenshots.
constexpr const char* kShotVariable = "GIX_TRADE_SHOT";
// Where the shot of one frame goes in that run.
constexpr const char* kShotFileVariable = "GIX_TRADE_SHOT_FILE";

// The tests drive the global trade, booth and bag managers. The server's side comes as direct
// calls or, in the boat trade and the gate's own trade, as messages over the link; the player's
// side is button clicks, box answers and grid drops. Sent then gives the bytes that left since its
// last call.
class TradeBoothTest : public GameUIFixture {
protected:
    void SetUp() override
    {
        GameUIFixture::SetUp();
        // Written before the scene is made, because the scene's description names this map.
        scenetest::WriteTestMap("trade");
        ASSERT_TRUE(Start()) << ReadLog("gui");
        GUI::CFormMgr::I().SetEnabled(true);
        auto scene = std::make_unique<CWorldScene>(scenetest::MakeDesc("trade", 8, 4, 0, 4));
        ASSERT_TRUE(scene->_InitScene());
        apptest::EnterScene(std::move(scene));
        ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kWorldTemplete));
        CGameScene& world = *CGameApp::GetCurScene();
        m_hero = scenetest::PlaceCharacter(world, 0, 125, 240, CCharacter::kCtrlPlayer);
        m_hero->SetWorldID(kHero);
        m_hero->SetCommID(kHero);
        m_hero->SetCommName("Hero");
        m_hero->SetMainType(1);
        world.SetMainCha(0);
        // The boat manager is global and is handed the hero here; TearDown resets it before the
        // base's TearDown runs.
        g_stBoatMgr.SetHuman(m_hero);
        m_partner = scenetest::PlaceCharacter(world, 1, 300, 240, CCharacter::kCtrlPlayer);
        m_partner->SetWorldID(kPartner);
        m_partner->SetCommID(kPartner);
        m_partner->SetCommName("Anna");
        // The bag gets its size before any test puts items into it; most tests place them by fixed
        // cell numbers.
        ASSERT_TRUE(Bag()->SetContent(6, 7));
        Bag()->Init();
        Bag()->Refresh();
        ASSERT_TRUE(testsupport::LogInAtGate(m_gate.Port()));
        // The login's request goes before every test's own.
        Sent();
    }
    void TearDown() override
    {
        GUI::CBoxMgr::CloseAllBox();
        // Null when SetUp failed before there was a connection.
        if (g_pNetIF)
            CS_Disconnect(0);
        g_stBoatMgr.Reset();
        GameUIFixture::TearDown();
    }

    static CGoodsGrid* Bag() { return g_stEquipMgr.GetGoodsGrid(); }
    // The id and the amount are written by hand, as the data sent and compared is read from them.
    // A refused cell is reported with EXPECT, because ASSERT cannot be used in a function that
    // returns a value.
    static CItemCommand* Put(CGoodsGrid* grid, int cell, int id, int count = 1)
    {
        auto* item = new CItemCommand(GetItemRecordInfo(id));
        item->GetData().sID = static_cast<int16_t>(id);
        item->GetData().sNum = static_cast<int16_t>(count);
        EXPECT_TRUE(grid->SetItem(cell, item));
        return item;
    }
    // The server's word that the character offers the item from its bag cell.
    static void ServerOffers(uint32_t chaId, int16_t itemId, uint8_t tradeCell, uint8_t count, uint8_t bagCell)
    {
        stItemInstance offered{};
        offered.sID = itemId;
        offered.sNum = count;
        // For an offer of the hero, the last cell decides which bag item turns invalid until the
        // offer is withdrawn or the trade ends.
        g_stTradeMgr.DragItemToTrade(chaId, itemId, tradeCell, count, bagCell, &offered, nullptr);
    }
    static CItemCommand* ItemIn(CGoodsGrid* grid, int cell) { return dynamic_cast<CItemCommand*>(grid->GetItem(cell)); }
    template <class T>
    static T* TradeControl(const char* name)
    {
        return dynamic_cast<T*>(g_stTradeMgr.GetForm()->Find(name));
    }
    static std::string TradeLabel(const char* name) { return TradeControl<GUI::CLabel>(name)->GetCaption(); }
    static void PressTrade(const char* name) { TradeControl<GUI::CTextButton>(name)->DoClick(); }
    static void PressBooth(const char* name)
    {
        dynamic_cast<GUI::CTextButton*>(g_stBoothMgr.GetForm()->Find(name))->DoClick();
    }

    static std::string TopBoxText() { return testsupport::TopModalBoxText(); }
    static GUI::CForm* TopBox() { return testsupport::TopModalBox(); }
    // The number is the text typed into the box first; null is for boxes that only ask or tell
    // something. A failed assertion leaves this helper but not the test that called it.
    static void Press(const char* button, const char* number = nullptr)
    {
        ASSERT_TRUE(testsupport::PressTopModalBox(button, number)) << button;
    }

    // The field bytes of every request the gate read since the last call,
    // with its command; a marker request goes out behind them.
    std::vector<std::pair<uint16_t, gixgate::Bytes>> Sent()
    {
        // The marker closes the batch, so everything sent before it has arrived once it is seen.
        CS_CancelExit();
        std::vector<std::pair<uint16_t, gixgate::Bytes>> sent;
        EXPECT_TRUE(m_gate.WaitForCommand(kMarker).has_value());
        // Received() holds every packet since the connection began, so the walk passes over as
        // many markers as there were earlier calls and collects up to the next one. In the second
        // call m_markers is 1: the login and the first marker are skipped, the packets after them
        // are taken, and the second marker ends the loop.
        for (const gixgate::GatePacket& packet : m_gate.Received()) {
            if (packet.Cmd() == kMarker) {
                // Compares before counting: the marker that ends this batch is the one met when
                // m_seen already equals the number of finished calls.
                if (m_seen++ == m_markers)
                    break;
                continue;
            }
            if (m_seen == m_markers)
                sent.emplace_back(packet.Cmd(), packet.Fields());
        }
        ++m_markers;
        m_seen = 0;
        return sent;
    }

    // The trade between the hero and the partner open, the hero second.
    void OpenTrade()
    {
        // The partner is named first, so the check of GetOwnID shows that the own side is found by
        // its id and not by its place in the call.
        g_stTradeMgr.ShowTrade(CTradeMgr::kTradeOnFoot, kPartner, kHero);
        ASSERT_TRUE(g_stTradeMgr.IsTradeShow());
        ASSERT_EQ(g_stTradeMgr.GetOwnID(), kHero);
    }
    // The own stall set up for two rows, the hero not yet selling.
    void SetUpStall()
    {
        // While this permission is set the hero does not count as a shop; a test that needs a
        // running stall resets it after SetupSuccess.
        m_hero->GetPermission().Set(CSkillStateMgr::kPermitNoStall);
        g_stBoothMgr.SetupBooth(2);
        ASSERT_TRUE(g_stBoothMgr.IsShown());
    }
    // Puts the bag item into the own stall through the amount and price boxes.
    void Offer(CItemCommand* item, int cell, const char* amount, const char* price)
    {
        // The amount box appears for a stack only, so callers pass null as the amount for single
        // items. Each box's text is checked before it is answered, so a number cannot end up in
        // the wrong box. If the price is refused, the message box stays open for the caller.
        g_stBoothMgr._PutItem(Bag(), g_stBoothMgr.GetGoodsGrid(), cell, item);
        if (amount) {
            ASSERT_EQ(TopBoxText(), Text(454));
            Press("btnYes", amount);
        }
        ASSERT_EQ(TopBoxText(), Text(450));
        Press("btnYes", price);
    }

    // One frame of the program; with a shot folder set, the screen is
    // left there under the name.
    void Frame(const char* name)
    {
        // Time moves on by 33 with each frame, beginning at 1000, and both the program's tick and
        // the frame step get the same value.
        m_tick += 33;
        CGameApp::SetCurTick(m_tick);
        // The base class versions are called by their full names, so no override of a derived
        // class runs in their place.
        g_pGameApp->Vexlor::VLGameApp::FrameMove(m_tick);
        g_pGameApp->Vexlor::VLGameApp::Render();
        // Set only in the run that TheTradeAndTheBoothShowInARealWindow starts; without it, a
        // frame is drawn and nothing is saved.
        if (const char* folder = std::getenv(kShotVariable)) {
            // CaptureScreen is given the name of a variable rather than a path, so the path for
            // this shot is written there before each call.
            setenv(kShotFileVariable, (std::string(folder) + "/" + name).c_str(), 1);
            CaptureScreen(name, kShotFileVariable);
        }
    }
    // The sample tables are texts.
    testsupport::SavedValue<bool> m_binary{g_bBinaryTable, false};
    uint32_t m_tick = 1000;
    CCharacter* m_hero = nullptr;
    CCharacter* m_partner = nullptr;
    // Built together with the fixture, so its port is known when SetUp logs in.
    gixgate::Gate m_gate{testsupport::WithGateAccount()};
    // How many calls of Sent are finished, and so how many markers the next one has to pass.
    int m_markers = 0;
    // The markers met in the current walk; back at 0 between calls.
    int m_seen = 0;
};

using Bytes = gixgate::Bytes;

// ---- trade ----

TEST_F(TradeBoothTest, RequestBoxesCascadeAndOnlyYesAccepts)
{
    // The position is kept from request to request and across tests, so it is first brought back
    // to the top. The positions repeat after six steps, which is why six tries are enough.
    for (int i = 0; i < 6 && CTradeMgr::GetRequestY() != CTradeMgr::kRequestTop; ++i)
        g_stTradeMgr.ShowTradeRequest(0, kPartner);
    ASSERT_EQ(CTradeMgr::GetRequestY(), CTradeMgr::kRequestTop);
    // The position moves before the box is placed: from the top, the first box appears at 110, and
    // after 150 the sixth one wraps to 100.
    for (int y : {110, 120, 130, 140, 150, 100}) {
        g_stTradeMgr.ShowTradeRequest(0, kPartner);
        const testsupport::ShownBox box = testsupport::ShownSelectBox();
        ASSERT_NE(box.form, nullptr);
        EXPECT_EQ(box.form->GetTop(), y);
        EXPECT_EQ(box.form->GetLeft(), CTradeMgr::kRequestX);
        EXPECT_FALSE(box.modal);
        EXPECT_EQ(box.text, FormatMessageText(Text(779), "Anna"));
    }
    int shown = 0;
    for (GUI::CForm* form : GUI::CFormMgr::I().GetShowForms())
        shown += form->GetName().rfind("frmSelect", 0) == 0;
    EXPECT_EQ(shown, 1) << "every earlier box closes first";

    dynamic_cast<GUI::CTextButton*>(testsupport::ShownSelectBox().form->Find("btnNo"))->DoClick();
    // The other kind of request, a trade between boats, has its own text and puts a 1 in front of
    // the answer.
    g_stTradeMgr.ShowTradeRequest(1, kPartner);
    EXPECT_EQ(testsupport::ShownSelectBox().text, FormatMessageText(Text(780), "Anna"));
    dynamic_cast<GUI::CTextButton*>(testsupport::ShownSelectBox().form->Find("btnYes"))->DoClick();
    EXPECT_EQ(testsupport::ShownSelectBox().form, nullptr) << "the answered box closes";
    // The kind comes first, then the requester's id. One entry in the list means that the refused
    // request of kind 0 left nothing behind.
    EXPECT_EQ(Sent(), (std::vector<std::pair<uint16_t, Bytes>>{{CMD_CS_TRADE_ACCEPT, {1, 0x0A, 0x0B, 0x0C, 0x0D}}}))
        << "\"no\" sends nothing";

    g_stTradeMgr.ShowTradeRequest(0, 999);
    EXPECT_EQ(testsupport::ShownSelectBox().form, nullptr) << "a requester outside the scene";
}

TEST_F(TradeBoothTest, ThePartnersOfferStaysHiddenUntilItLocksAndLockingAfterItEnablesTrade)
{
    OpenTrade();
    GUI::CForm* bag = g_stEquipMgr.GetItemForm();
    // The bag opens at the left edge and the trade window joins it on the right, so its left side
    // equals the bag's width.
    EXPECT_TRUE(bag->GetIsShow());
    EXPECT_EQ(bag->GetLeft(), 0);
    EXPECT_EQ(bag->GetTop(), 100);
    EXPECT_EQ(g_stTradeMgr.GetForm()->GetLeft(), bag->GetWidth());
    EXPECT_EQ(g_stTradeMgr.GetForm()->GetTop(), 100);
    EXPECT_EQ(TradeLabel("labPlayertradeName"), "Hero/Anna");
    EXPECT_TRUE(TradeControl<GUI::CTextButton>("btnGold")->GetIsEnabled());
    EXPECT_FALSE(TradeControl<GUI::CTextButton>("btnTrade")->GetIsEnabled());

    stItemInstance sword{};
    sword.sID = kSword;
    sword.sNum = 1;
    // The partner's offer is stored as it comes in; just its display waits for the lock. The label
    // below likewise holds its text while it is hidden.
    g_stTradeMgr.DragItemToTrade(kPartner, kSword, 0, 1, 4, &sword, nullptr);
    g_stTradeMgr.ShowTradeMoney(kPartner, 1234567);
    EXPECT_EQ(g_stTradeMgr.GetBuyGrid()->GetUsedNum(), 1);
    EXPECT_FALSE(g_stTradeMgr.GetBuyGrid()->GetIsShow());
    EXPECT_FALSE(TradeControl<GUI::CLabel>("labOtherGold")->GetIsShow());
    EXPECT_EQ(TradeLabel("labOtherGold"), "1,234,567");

    // The partner's lock reveals its items and money but does not enable the trade button, which
    // needs both locks.
    g_stTradeMgr.ValidateTrade(kPartner);
    EXPECT_TRUE(g_stTradeMgr.GetBuyGrid()->GetIsShow());
    EXPECT_TRUE(TradeControl<GUI::CLabel>("labOtherGold")->GetIsShow());
    EXPECT_TRUE(TradeControl<GUI::CCheckBox>("chkYes")->GetIsChecked());
    EXPECT_FALSE(TradeControl<GUI::CTextButton>("btnTrade")->GetIsEnabled()) << "the own offer is still open";

    // The second lock. It also closes the own offer, so the money button goes off.
    PressTrade("btnYes");
    EXPECT_TRUE(TradeControl<GUI::CTextButton>("btnTrade")->GetIsEnabled());
    EXPECT_FALSE(TradeControl<GUI::CTextButton>("btnGold")->GetIsEnabled());
    // The partner's confirmation only ticks its box; the trade still waits for the own click.
    g_stTradeMgr.ConfirmTrade(kPartner);
    EXPECT_TRUE(TradeControl<GUI::CCheckBox>("chkTrade")->GetIsChecked());
    // The button goes off with the click, so the confirmation cannot be sent twice.
    PressTrade("btnTrade");
    EXPECT_FALSE(TradeControl<GUI::CTextButton>("btnTrade")->GetIsEnabled());
    const std::vector<std::pair<uint16_t, Bytes>> sent = Sent();
    // Both requests carry the kind, 0 for a trade on foot, and the partner's id. The partner's own
    // lock and confirmation caused no request.
    EXPECT_EQ(sent, (std::vector<std::pair<uint16_t, Bytes>>{{CMD_CS_TRADE_VALIDATE, {0, 0x0A, 0x0B, 0x0C, 0x0D}},
                                                             {CMD_CS_TRADE_CONFIRM, {0, 0x0A, 0x0B, 0x0C, 0x0D}}}));
}

TEST_F(TradeBoothTest, OffersTakeBacksMoneyAndCancelCarryTheirBytes)
{
    // The money typed below is 9999; these 5000 are what it is cut down to.
    m_hero->GetChaAttr().Set(kAttrGold, 5000);
    CItemCommand* sword = Put(Bag(), 2, kSword);
    // An amount that does not fit the single byte the request has for it.
    CItemCommand* apples = Put(Bag(), 5, kApple, 300);
    OpenTrade();
    // The sword goes out without a question, while the stack of apples opens the amount box.
    g_stTradeMgr._OfferItem(Bag(), g_stTradeMgr.GetSaleGrid(), 3, sword);
    g_stTradeMgr._OfferItem(Bag(), g_stTradeMgr.GetSaleGrid(), 4, apples);
    ASSERT_NE(TopBox(), nullptr);
    Press("btnYes", "300");

    // Offering just sends a request. The item appears in the sale grid, and the bag item turns
    // invalid, when the server's word arrives.
    ServerOffers(kHero, kSword, 3, 1, 2);
    EXPECT_FALSE(sword->GetIsValid()) << "an offered bag item";
    ASSERT_NE(ItemIn(g_stTradeMgr.GetSaleGrid(), 3), nullptr);
    // The request asks for bag cell 7, but the server's answer names cell 2, where the sword has
    // been all along; that item becomes valid again.
    g_stTradeMgr._TakeBackItem(g_stTradeMgr.GetSaleGrid(), Bag(), 7, ItemIn(g_stTradeMgr.GetSaleGrid(), 3));
    g_stTradeMgr.RemoveTradeItem(kHero, 3, 2);
    EXPECT_TRUE(sword->GetIsValid());
    EXPECT_EQ(g_stTradeMgr.GetSaleGrid()->GetUsedNum(), 0);

    PressTrade("btnGold");
    ASSERT_EQ(TopBoxText(), Text(781));
    Press("btnYes", "9999");
    g_stTradeMgr.ShowTradeMoney(kHero, 5000);
    EXPECT_EQ(TradeLabel("labSelfGold"), "5,000");
    // Cancelling turns the lock button off, so no lock can follow the cancel request.
    PressTrade("btnNo");
    EXPECT_FALSE(TradeControl<GUI::CTextButton>("btnYes")->GetIsEnabled());

    const Bytes partner = {0x0A, 0x0B, 0x0C, 0x0D};
    // Puts the partner's id between the leading kind and the rest of the fields, the layout all
    // five requests share.
    auto with = [&](std::initializer_list<uint8_t> head, std::initializer_list<uint8_t> tail) {
        Bytes bytes(head);
        bytes.insert(bytes.end(), partner.begin(), partner.end());
        bytes.insert(bytes.end(), tail);
        return bytes;
    };
    const std::vector<std::pair<uint16_t, Bytes>> expected = {
        {CMD_CS_TRADE_ITEM, with({0}, {4, 3, 2, 1})},
        {CMD_CS_TRADE_ITEM, with({0}, {4, 4, 5, 255})},
        {CMD_CS_TRADE_ITEM, with({0}, {3, 3, 7, 0})},
        {CMD_CS_TRADE_MONEY, with({0}, {6, 0, 0, 0x13, 0x88})},
        {CMD_CS_TRADE_CANCEL, with({0}, {})},
    };
    EXPECT_EQ(Sent(), expected) << "a typed amount past one byte is capped; money past the gold too";
}

// The gate opens a trade of the main boat with a player's ship: the ship
// form shows the boat's cargo room in its trade view, and cargo goes on
// offer from there. The gate's partner sends the pieces it would send.
TEST_F(TradeBoothTest, ABoatTradeOffersCargoFromTheShipForm)
{
    constexpr uint32_t kOwnBoat = 1002;
    constexpr uint32_t kOtherShip = 2005;
    CGameScene& world = *CGameApp::GetCurScene();
    // Adds a ship to the scene and gives it its ids and names. The main type is 1 for the player's
    // boat and 0 for the other. A failed AddShip is returned as null for the caller to assert on.
    auto sloop = [&](uint32_t worldId, const char* name, int mainType) {
        stNetChangeChaPart look{};
        look.sTypeID = 301;
        const int16_t parts[] = {301, 1, 2, 0, 3, 0, 0};
        // Seven shorts are copied over SLink from its first element on, the first of them
        // repeating the type id.
        std::memcpy(&look.SLink[0], parts, sizeof(parts));
        CCharacter* boat = world.AddShip(look);
        if (boat) {
            boat->SetWorldID(worldId);
            boat->SetCommID(worldId);
            boat->SetName(name);
            boat->SetCommName(name);
            boat->SetMainType(mainType);
        }
        return boat;
    };
    CCharacter* own = sloop(kOwnBoat, "Gull", 1);
    ASSERT_NE(own, nullptr) << ReadLog("error");
    ASSERT_NE(sloop(kOtherShip, "Tern", 0), nullptr);
    ASSERT_TRUE(own->IsBoat());
    // The boat takes the hero's place as the main character, as the trade is between the two
    // ships.
    world.SetMainCha(own->GetID());
    ASSERT_TRUE(g_stBoatMgr.AddBoat(own));
    CGoodsGrid* cargo = g_stBoatMgr.FindShipRoom(kOwnBoat)->GetGoodsGrid();
    // At least one column, also when the room reports none yet; otherwise the cargo would have no
    // cell for the sword.
    ASSERT_TRUE(cargo->SetContent(8, std::max(cargo->GetCol(), 1)));
    cargo->Init();
    CItemCommand* sword = Put(cargo, 2, kSword);

    const auto trade = [](uint16_t sub) { return gixgate::GateMessage(CMD_SC_TRADE).Short(sub); };
    ASSERT_TRUE(m_gate.Send(trade(CMD_SC_TRADE_START).Byte(CTradeMgr::kTradeBoats).Long(kOwnBoat).Long(kOtherShip)));
    // The message travels over a real connection, so the link is pumped until the window opens; if
    // it never does, the trade log goes into the failure text.
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return g_stTradeMgr.IsTradeShow(); })) << ReadLog("Trade");
    ShipBuildForm& ship = dynamic_cast<CWorldScene&>(world).GetShipFactory()->GetBuildForm();
    EXPECT_EQ(ship.GetType(), ShipBuildForm::kTradeView);
    EXPECT_EQ(ship.GetBoatID(), static_cast<int32_t>(kOwnBoat));
    EXPECT_TRUE(ship.IsShown());
    EXPECT_EQ(ship.GetForm()->GetLeft(), 0);
    EXPECT_EQ(ship.GetForm()->GetTop(), 100);
    EXPECT_EQ(g_stTradeMgr.GetForm()->GetLeft(), ship.GetForm()->GetWidth());
    // In a boat trade, the grid that items are offered from is the cargo room and not the hero's
    // bag.
    EXPECT_EQ(g_stTradeMgr.GetBagGrid(), cargo);
    EXPECT_EQ(g_stTradeMgr.GetOwnID(), kOwnBoat);
    EXPECT_EQ(g_stTradeMgr.GetPartnerID(), kOtherShip);
    EXPECT_FALSE(TradeControl<GUI::CTextButton>("btnGold")->GetIsEnabled()) << "no money between boats";

    // From here the steps are the same as on foot, but with the boats' ids in place of the
    // characters'.
    g_stTradeMgr._OfferItem(g_stTradeMgr.GetBagGrid(), g_stTradeMgr.GetSaleGrid(), 3, sword);
    ServerOffers(kOwnBoat, kSword, 3, 1, 2);
    EXPECT_FALSE(sword->GetIsValid()) << "the offered cargo";
    ASSERT_NE(ItemIn(g_stTradeMgr.GetSaleGrid(), 3), nullptr);
    Frame("boat-trade.bmp");
    PressTrade("btnYes");
    // The kind is 1, and the id is the other ship's: 0x07D5 is 2005. The sword went from cargo
    // cell 2 to trade cell 3 with amount 1.
    EXPECT_EQ(Sent(), (std::vector<std::pair<uint16_t, Bytes>>{
                          {CMD_CS_TRADE_ITEM, {1, 0, 0, 0x07, 0xD5, 4, 3, 2, 1}},
                          {CMD_CS_TRADE_VALIDATE, {1, 0, 0, 0x07, 0xD5}},
                      }));

    // The other ship cancels. Closing the trade also has to close the ship form and make the
    // offered sword valid again.
    ASSERT_TRUE(m_gate.Send(trade(CMD_SC_TRADE_CANCEL).Long(kOtherShip)));
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return !g_stTradeMgr.IsTradeShow(); }));
    EXPECT_FALSE(ship.IsShown());
    EXPECT_TRUE(sword->GetIsValid()) << "the cargo comes back";
}

TEST_F(TradeBoothTest, AnItemForAFilledCellIsRefusedAndTheOldOneKept)
{
    OpenTrade();
    stItemInstance first{};
    first.sID = kSword;
    first.sNum = 1;
    g_stTradeMgr.DragItemToTrade(kPartner, kSword, 1, 1, 0, &first, nullptr);
    stItemInstance second{};
    second.sID = kApple;
    second.sNum = 7;
    // Aims at the cell that already holds the sword. The cell must keep its item, since the hero
    // would otherwise look at something else than what was offered first.
    g_stTradeMgr.DragItemToTrade(kPartner, kApple, 1, 7, 0, &second, nullptr);
    ASSERT_NE(ItemIn(g_stTradeMgr.GetBuyGrid(), 1), nullptr);
    EXPECT_EQ(ItemIn(g_stTradeMgr.GetBuyGrid(), 1)->GetData().sID, kSword);
    EXPECT_NE(ReadLog("trade").find("[MSG]Trade Error\n"), std::string::npos) << "the log's form of \"msgTrade Error\"";

    // Two more offers that cannot be shown, a cell outside the grid and an id without an item
    // record; each is dropped with its own line in the protocol log.
    g_stTradeMgr.DragItemToTrade(kPartner, kApple, 200, 7, 0, &second, nullptr);
    EXPECT_NE(ReadLog("protocol").find("SetItem return false"), std::string::npos) << "a cell past the grid";
    g_stTradeMgr.DragItemToTrade(kPartner, 4321, 2, 1, 0, &second, nullptr);
    EXPECT_NE(ReadLog("protocol").find("GetItemRecordInfo return NULL"), std::string::npos);
}

TEST_F(TradeBoothTest, ASuccessShortOfBagRoomWarnsFirstAndTheBagComesBack)
{
    // Leaves exactly two cells of the bag free.
    for (int cell = 0; cell < Bag()->GetMaxNum() - 2; ++cell)
        Put(Bag(), cell, kSword);
    OpenTrade();
    // The hero offers the sword of cell 0. It stays in its cell but is invalid until the trade is
    // over.
    g_stTradeMgr.DragItemToTrade(kHero, kSword, 0, 1, 0, nullptr, nullptr);
    EXPECT_FALSE(ItemIn(Bag(), 0)->GetIsValid());
    // Three apples come in for two free cells. The offered sword still fills its own cell, so the
    // warning is expected even though that cell is about to be given away.
    for (uint8_t cell = 0; cell < 3; ++cell)
        g_stTradeMgr.DragItemToTrade(kPartner, kApple, cell, 1, 0, nullptr, nullptr);
    g_stTradeMgr.TradeSuccess();
    const std::vector<std::string> lines = testsupport::ChatTexts();
    // Keeps the step back by two from the end inside the list.
    ASSERT_GE(lines.size(), 2u);
    // The order matters: the warning comes first and the line about the finished trade second. The
    // warning also goes to the centre of the screen.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), (std::vector<std::string>{Text(783), Text(784)}));
    EXPECT_STREQ(g_pGameApp->GetCenterText(), Text(783));
    EXPECT_FALSE(g_stTradeMgr.IsTradeShow());
    EXPECT_FALSE(g_stEquipMgr.GetItemForm()->GetIsShow());
    EXPECT_TRUE(ItemIn(Bag(), 0)->GetIsValid()) << "the trade's end gives the bag back";
}

TEST_F(TradeBoothTest, EscLeavesTheTradeAndCloseFormCancelsIt)
{
    OpenTrade();
    char esc = 27;
    // The key is reported as not handled and leaves the trade open, so a stray Esc cannot end it.
    EXPECT_FALSE(OnUIEscKey(esc));
    EXPECT_TRUE(g_stTradeMgr.IsTradeShow());
    // Closes the window at once and sends the cancel, without waiting for the server's reply.
    g_stTradeMgr.CloseForm();
    EXPECT_FALSE(g_stTradeMgr.IsTradeShow());
    EXPECT_EQ(Sent(), (std::vector<std::pair<uint16_t, Bytes>>{{CMD_CS_TRADE_CANCEL, {0, 0x0A, 0x0B, 0x0C, 0x0D}}}));
    // The reply then meets a window that is already closed and still has to leave its chat line.
    g_stTradeMgr.CancelTrade(kPartner);
    EXPECT_EQ(testsupport::ChatTexts().back(), Text(787));
}

// ---- booths ----

TEST_F(TradeBoothTest, TheStallRefusesPricesThatReachTheLimit)
{
    const struct {
        const char* price;
        const char* amount;
        bool placed;
    } kCases[] = {{"5000000", "20", false}, {"4999999", "20", true}, {"1000000000", "3", false}, {"0", "3", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.price) + " x " + c.amount);
        // Set up anew for each case, because CloseBooth ends the stall at the end of the one
        // before.
        SetUpStall();
        CItemCommand* apples = Put(Bag(), 0, kApple, 20);
        Offer(apples, 0, c.amount, c.price);
        const GUI::stBoothItem* entry = g_stBoothMgr.GetEntry(0);
        EXPECT_EQ(entry != nullptr, c.placed);
        if (c.placed) {
            EXPECT_EQ(entry->nCount, 20);
            EXPECT_EQ(ItemIn(g_stBoothMgr.GetGoodsGrid(), 0)->GetPrice(), 4999999);
            EXPECT_FALSE(apples->GetIsValid());
        } else {
            // A refused price leaves a message box open: text 451 for a price of 0, text 452 for a
            // total that reaches the limit.
            EXPECT_EQ(TopBoxText(), Text(std::string(c.price) == "0" ? 451 : 452));
            Press("btnYes");
        }
        g_stBoothMgr.CloseBooth();
        // Closing gives back what was on offer; in the refused cases the apples never left the
        // bag.
        EXPECT_TRUE(apples->GetIsValid());
        // Cell 0 has to be empty again for the next case's apples.
        Bag()->DelItem(0);
    }
}

TEST_F(TradeBoothTest, SettingUpNeedsANameAGoodWordAndAnItemAndListsCellsInOrder)
{
    ASSERT_TRUE(AddFilterText(kNameFilterList, "cursedword"));
    SetUpStall();
    GUI::CEdit* name = dynamic_cast<GUI::CEdit*>(g_stBoothMgr.GetForm()->Find("edtBoothName"));
    // The checks run in a fixed order: a missing name is reported first, then a filtered word in
    // it. A stall without items is turned down silently, with neither a box nor a request.
    PressBooth("btnSetupBooth");
    EXPECT_EQ(TopBoxText(), Text(447));
    Press("btnYes");
    name->SetCaption("my cursedword shop");
    PressBooth("btnSetupBooth");
    EXPECT_EQ(TopBoxText(), Text(448));
    Press("btnYes");
    name->SetCaption("Fine Goods");
    PressBooth("btnSetupBooth");
    EXPECT_EQ(TopBox(), nullptr);
    EXPECT_TRUE(Sent().empty()) << "no item placed";

    CItemCommand* sword = Put(Bag(), 4, kSword);
    CItemCommand* shirt = Put(Bag(), 9, kShirt);
    CItemCommand* gold = Put(Bag(), 10, kGold);
    // Placed in cell 5 before cell 1, so the request below can show that entries go out by cell
    // and not by the time they were added.
    Offer(shirt, 5, nullptr, "300");
    Offer(sword, 1, nullptr, "70000");
    g_stBoothMgr._PutItem(Bag(), g_stBoothMgr.GetGoodsGrid(), 2, gold);
    EXPECT_EQ(TopBox(), nullptr) << "an item kept out of booths asks nothing";
    EXPECT_EQ(g_stBoothMgr.GetEntry(2), nullptr);
    PressBooth("btnSetupBooth");
    // The name's length is 11, ten characters and the closing zero, followed by the number of
    // entries. Each entry has the stall cell, the price in four bytes, the amount and the bag
    // cell: 0x00011170 is 70000 for the sword from bag cell 4, and 0x012C is 300 for the shirt
    // from cell 9.
    const Bytes expected = {0x00, 0x0B, 'F', 'i', 'n', 'e', ' ', 'G', 'o', 'o', 'd', 's', 0x00, 2,
                            1,    0x00, 0x01, 0x11, 0x70, 1, 4,
                            5,    0x00, 0x00, 0x01, 0x2C, 1, 9};
    EXPECT_EQ(Sent(), (std::vector<std::pair<uint16_t, Bytes>>{{CMD_CS_BOOTH_SETUP, expected}}));
}

TEST_F(TradeBoothTest, AFilledCellGivesItsItemBackAndARunningStallSurvivesCloseForm)
{
    SetUpStall();
    CItemCommand* sword = Put(Bag(), 0, kSword);
    CItemCommand* shirt = Put(Bag(), 1, kShirt);
    Offer(sword, 3, nullptr, "10");
    EXPECT_FALSE(sword->GetIsValid());
    // The same stall cell again: the shirt takes the sword's place, so the sword must become valid
    // or it would stay locked in the bag.
    Offer(shirt, 3, nullptr, "20");
    EXPECT_TRUE(sword->GetIsValid()) << "the earlier item of the cell is back in the bag";
    EXPECT_FALSE(shirt->GetIsValid());
    ASSERT_NE(g_stBoothMgr.GetEntry(3), nullptr);
    EXPECT_EQ(g_stBoothMgr.GetEntry(3)->sItemID, kShirt);

    g_stBoothMgr._TakeItem(g_stBoothMgr.GetGoodsGrid(), Bag(), 1, ItemIn(g_stBoothMgr.GetGoodsGrid(), 3));
    EXPECT_EQ(g_stBoothMgr.GetEntry(3), nullptr);
    EXPECT_TRUE(shirt->GetIsValid());
    // Offered once more, so the stall has an item when it starts to run.
    Offer(shirt, 3, nullptr, "20");

    g_stBoothMgr.SetupSuccess();
    // SetupSuccess switches the window to the running stall, while the permission makes the hero
    // count as a shop. The test changes both, since no server is there to send the state.
    m_hero->GetPermission().Reset(CSkillStateMgr::kPermitNoStall);
    ASSERT_TRUE(m_hero->IsShop());
    EXPECT_FALSE(g_stBoothMgr.GetForm()->Find("btnSetupBooth")->GetIsShow());
    EXPECT_TRUE(g_stBoothMgr.GetForm()->Find("btnPullStakes")->GetIsShow());
    // The stall on screen is the hero's, so a sale reported for the partner must not take the
    // shirt out of it.
    g_stBoothMgr.SoldItem(kPartner, 3, 1);
    EXPECT_NE(g_stBoothMgr.GetEntry(3), nullptr) << "a sale of another owner's stall";
    // Closing the windows leaves a running stall open; it ends with its own button below.
    g_stBoothMgr.CloseForm();
    EXPECT_TRUE(g_stBoothMgr.IsShown());

    PressBooth("btnPullStakes");
    EXPECT_FALSE(g_stBoothMgr.IsShown());
    EXPECT_TRUE(shirt->GetIsValid());
    // The request has no fields. The offers and the take-back were local steps, as nothing goes to
    // the server about items before the stall is set up.
    EXPECT_EQ(Sent(), (std::vector<std::pair<uint16_t, Bytes>>{{CMD_CS_BOOTH_CLOSE, {}}}));
}

TEST_F(TradeBoothTest, AnotherPlayersStallSellsByAmountOrByQuestion)
{
    stItemInstance apples{};
    apples.sID = kApple;
    apples.sNum = 9;
    stItemInstance sword{};
    sword.sID = kSword;
    sword.sNum = 1;
    g_stBoothMgr.OpenBooth(kPartner, "Anna's");
    ASSERT_TRUE(g_stBoothMgr.IsShown());
    // The values after the cell are the item id, the amount and the price: nine apples at 5 each,
    // then one sword for 1,234,567.
    g_stBoothMgr.AddItem(0, kApple, 9, 5, apples);
    g_stBoothMgr.AddItem(1, kSword, 1, 1234567, sword);
    g_stBoothMgr.AddItem(40, kSword, 1, 1, sword);
    EXPECT_EQ(g_stBoothMgr.GetGoodsGrid()->GetUsedNum(), 2) << "a cell past the stall";
    EXPECT_EQ(dynamic_cast<GUI::CLabel*>(g_stBoothMgr.GetForm()->Find("lblOwnerName"))->GetCaption(),
              std::string("Anna"));

    CGoodsGrid* grid = g_stBoothMgr.GetGoodsGrid();
    // A stack asks how many to buy, and the answer 4 goes straight into the request. The single
    // sword next opens a question that names the price.
    g_stBoothMgr._TakeItem(grid, Bag(), 0, ItemIn(grid, 0));
    Press("btnYes", "4");
    g_stBoothMgr._TakeItem(grid, Bag(), 0, ItemIn(grid, 1));
    EXPECT_EQ(TopBoxText(), FormatMessageText(Text(455), "1,234,567", "", ItemIn(grid, 1)->GetName()));
    // The sword is sold to someone else while the question is still open, so the answer has to
    // look the entry up again. It finds nothing, shows text 453 and sends no request.
    g_stBoothMgr.SoldItem(kPartner, 1, 1);
    EXPECT_EQ(g_stBoothMgr.GetEntry(1), nullptr);
    Press("btnYes");
    EXPECT_EQ(TopBoxText(), Text(453)) << "sold out while the question was open";
    Press("btnYes");
    // The owner's id, the stall cell and the amount. The single entry is the purchase of the
    // apples.
    EXPECT_EQ(Sent(), (std::vector<std::pair<uint16_t, Bytes>>{{CMD_CS_BOOTH_BUY, {0x0A, 0x0B, 0x0C, 0x0D, 0, 4}}}));

    // A stall closes only when the owner named is the one whose stall is shown.
    g_stBoothMgr.CloseByOwner(kHero);
    EXPECT_TRUE(g_stBoothMgr.IsShown());
    g_stBoothMgr.CloseByOwner(kPartner);
    EXPECT_FALSE(g_stBoothMgr.IsShown());
}

// ---- the window tour at the gate ----

TEST_F(TradeBoothTest, TheGatesPartnerTradesAndItsBoothOpens)
{
    // The gate speaks of its own player and booth keeper, so the two characters take over those
    // ids; its messages would otherwise name nobody in this scene.
    m_hero->SetCommID(gixgate::kGatePlayerWorldId);
    m_partner->SetWorldID(testsupport::SampleBoothKeeper().id);
    m_partner->SetCommID(testsupport::SampleBoothKeeper().id);
    m_partner->SetCommName(testsupport::SampleBoothKeeper().name.c_str());
    // The gate's ledger takes the partner's side into the player's bag.
    const gixgate::GateMap map = testsupport::SampleGateOptions().map;
    const gixgate::GatePlay play = gixgate::InstallPlay(m_gate, map);
    play.bag->Enter("Anna", map.boatWorldId);

    ASSERT_TRUE(m_gate.TradePartnerAsks());
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return testsupport::ShownSelectBox().form != nullptr; }));
    Frame("trade-request.bmp");
    dynamic_cast<GUI::CTextButton*>(testsupport::ShownSelectBox().form->Find("btnYes"))->DoClick();
    // The buy grid shows once the partner has locked, so waiting for it also covers the items and
    // the money sent before the lock.
    ASSERT_TRUE(testsupport::PumpLinkUntil(
        [] { return g_stTradeMgr.IsTradeShow() && g_stTradeMgr.GetBuyGrid()->GetIsShow(); }));
    EXPECT_EQ(g_stTradeMgr.GetBuyGrid()->GetUsedNum(), 2) << "the sword and the licence";
    EXPECT_EQ(TradeLabel("labOtherGold"), "1,234,567");
    EXPECT_TRUE(g_stEquipMgr.GetItemForm()->GetIsShow());
    Frame("trade-window.bmp");

    PressTrade("btnYes");
    EXPECT_TRUE(TradeControl<GUI::CTextButton>("btnTrade")->GetIsEnabled()) << "the partner had locked first";
    PressTrade("btnTrade");
    // The gate ends the trade after both confirmations, so the window is left to close through the
    // link and not by a call from the test.
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return !g_stTradeMgr.IsTradeShow(); }));
    EXPECT_EQ(testsupport::ChatTexts().back(), Text(784));
    // The ledger is the gate's own count, so this checks the result on the server's side and not
    // just what the window showed.
    EXPECT_EQ(play.bag->Money(), testsupport::SampleTrade().money) << "the partner's money reached the ledger";

    CS_BoothOpen(testsupport::SampleBoothKeeper().id);
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return g_stBoothMgr.IsShown(); }));
    EXPECT_EQ(g_stBoothMgr.GetGoodsGrid()->GetUsedNum(), 3) << "a licence without its boat is left out";
    Frame("booth.bmp");
    EXPECT_EQ(dynamic_cast<GUI::CLabel*>(g_stBoothMgr.GetForm()->Find("lblOwnerName"))->GetCaption(),
              std::string(testsupport::SampleBoothKeeper().name));
}

TEST_F(TradeBoothTest, TheTradeAndTheBoothShowInARealWindow)
{
    const std::string folder = std::filesystem::current_path().string();
    // Starts with a value that is not success, so the check below cannot pass if no run took
    // place.
    int code = -1;
    // The two names, joined by a colon, form a filter that runs both tests; between them they take
    // all four shots.
    RunTestInRealWindow("TradeBoothTest.TheGatesPartnerTradesAndItsBoothOpens:"
                        "TradeBoothTest.ABoatTradeOffersCargoFromTheShipForm",
                        kShotVariable, folder, code);
    // A skip or a failure inside the helper returns only from the helper, so this test has to stop
    // by itself before it looks at the code.
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_EQ(code, 0);
    // Three of the shots come from the gate's trade and booth, the last one from the boat trade.
    for (const char* shot : {"trade-request.bmp", "trade-window.bmp", "booth.bmp", "boat-trade.bmp"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + shot)) << shot;
}

} // namespace
