// The README's promises of the sample world played in the whole program, in
// a real window, against the gate of ./run.sh with its ledger: what the
// player sees and what the gate holds must agree. Each tour leaves
// screenshots; the gate's side is checked after the run.
#include "GateTour.h"

#include "support/Pictures.h"
#include "support/SampleGateWorld.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GateTrade.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kDieReturn = 10;
constexpr uint16_t kAction = 6;

// The talk window's page, where the welcome text shows, and its ground.
constexpr int kPageLeft = 15;
constexpr int kPageTop = 116;
constexpr int kPageRight = 320;
constexpr int kPageBottom = 340;
constexpr uint32_t kPageGround = 0xFFFFFF;

// The minimap's title line.
constexpr int kMinimapTitleLeft = 644;
constexpr int kMinimapTitleTop = 3;
constexpr int kMinimapTitleRight = 796;
constexpr int kMinimapTitleBottom = 20;

// Whether the talk window's page covers its place on the screen.
bool ShowsTalkPage(const testsupport::BmpImage& shot)
{
    const int area = (kPageRight - kPageLeft) * (kPageBottom - kPageTop);
    return shot.CountOtherThan(kPageGround, kPageLeft, kPageTop, kPageRight, kPageBottom) < area / 4;
}

// A click on the broad sword lying on the grass above the house's roof,
// which walks there and picks it up.
const std::string kPickUpTheSword = "click 303 226\nwaitlog FromGateServer 60000 ]507\nwait 20\n";

// The bag (Alt+E) shot under that name, and closed again.
std::string BagShot(const std::string& shot)
{
    return "key alt+e\nwait 10\nshot " + shot + "\nkey alt+e\nwait 5\n";
}

// The welcome page of the first entry and its "Bye"; a click on the broad
// sword lying on the grass above the house's roof, which walks there and
// picks it up, and the bag. "fall" on the say line: the player falls and the
// relive question comes; its "OK" answers yes, the gate makes the character
// anew, without the welcome page, and a click on the ground afterwards walks
// there; the bag again, the mouse away from it.
const std::string kFallTour = std::string(R"(shot welcome.bmp
click frmNPCchat.btnNo
wait 10
)") + kPickUpTheSword + BagShot("picked.bmp") + R"(shot before-fall.bmp
)" + gamerun::FallAndAnswer("fallen.bmp", "btnYes") + R"(wait 40
shot risen.bmp
click 455 480
wait 80
shot walked.bmp
move 300 200
key alt+e
wait 10
shot bag-risen.bmp
quit
)";

// The welcome page's "Bye"; a click on the broad sword, which walks there
// and picks it up, and the bag. Escape, "Change character" of the system
// menu and Marin into the harbour again, where no welcome page greets him:
// the bag, and a click where the sword lay before.
const std::string kComeBackTour = "click frmNPCchat.btnNo\nwait 10\n" + kPickUpTheSword + BagShot("back-picked.bmp") +
                                  "key Escape\nwait 10\n" + gamerun::kChangeCharacter + gamerun::kPlayMarin +
                                  "shot back-again.bmp\n" + BagShot("back-bag.bmp") + "click 303 226\nwait 80\nquit\n";

// The camera and the keys of the README's table. The welcome page's
// "Bye"; a click on the grass below the broad sword, which walks within
// reach of it; the right button dragged across the view turns the camera,
// Home puts it back behind the character; Shift+Down held zooms in and
// Shift+Up held out again; Ctrl+A picks up what lies nearby: the sword, in
// the bag then; PrintScreen writes a screenshot into the game folder.
const char kKeysTour[] = R"(click frmNPCchat.btnNo
wait 10
click 330 262
wait 80
shot keys-start.bmp
rdrag 300 300 500 300
wait 10
shot keys-turned.bmp
key home
wait 20
shot keys-home.bmp
keydown shift+down
wait 40
keyup shift+down
wait 10
shot keys-zoomed-in.bmp
keydown shift+up
wait 60
keyup shift+up
wait 10
shot keys-zoomed-out.bmp
key ctrl+a
waitlog FromGateServer 60000 ]507
wait 20
key alt+e
wait 10
shot keys-picked.bmp
key alt+e
wait 5
key printscreen
wait 20
quit
)";

// The opening every tour here shares: the welcome page's "Bye" and the bag
// as it came, shot.
const std::string kByeAndBag = R"(click frmNPCchat.btnNo
wait 10
key alt+e
wait 10
shot bag-start.bmp
key alt+e
wait 5
)";

// A click on the harbour keeper beside the player at the start, which
// walks to him, and his page.
const std::string kKeepersPage = R"(click 376 378
waitlog FromGateServer 60000 ]802
wait 10
shot page-before.bmp
)";

// After a talk with the keeper: the bag shot under that name, and the
// keeper's page again where the first talk's walk left him on the screen.
std::string BagAndTheKeepersPageAgain(const std::string& bagShot)
{
    return "key alt+e\nwait 10\nshot " + bagShot + R"(
key alt+e
wait 5
click 392 318
waitlog FromGateServer 60000 ]802
wait 10
shot page-after.bmp
)";
}

// The harbour keeper's missions, storage and shop, each step awaited by the
// gate's answer and shot. The welcome page's "Bye"; the bag (Alt+E) as it
// came; a click on the harbour keeper beside the player and his page; its
// first mission row, the letter, and "Accept" of the offer; the bag with
// the sealed letter; the keeper again, the letter's row and "Complete"; the
// bag with the reward. Then the
// keeper's storage row, which opens the storage beside the bag: the apples
// dragged into the storage and back into another cell, the whole stack
// each question offers and its "OK". Last his "Buy goods" row, which opens
// the shop beside the bag: two apples of its "Other" page bought (the
// amount the question offers erased and 2 typed) and the short sword sold.
// The keeper stands where the first talk's walk leaves him on the screen.
const std::string kLedgerTour = kByeAndBag + kKeepersPage + R"(click frmNPCchat.memCtrl:3
waitlog FromGateServer 60000 ]827
wait 10
click frmNPCMission.btnYes
waitlog FromGateServer 60000 ]825
wait 20
key alt+e
wait 10
shot bag-letter.bmp
key alt+e
wait 5
click 392 318
waitlog FromGateServer 60000 ]802
wait 10
shot page-accepted.bmp
click frmNPCchat.memCtrl:3
waitlog FromGateServer 60000 ]827
wait 10
click frmNPCMission.btnComplete
waitlog FromGateServer 60000 ]509
wait 20
)" + BagAndTheKeepersPageAgain("bag-reward.bmp") + R"(click frmNPCchat.memCtrl:7
waitlog FromGateServer 60000 ]508
wait 20
dragcell frmItem.grdItem:1 frmNPCstorage.grdNPCstorage:0
wait 10
click frmNumber.btnYes
waitlog FromGateServer 60000 ]508
wait 20
move 700 420
wait 5
shot stored.bmp
dragcell frmNPCstorage.grdNPCstorage:0 frmItem.grdItem:5
wait 10
click frmNumber.btnYes
waitlog FromGateServer 60000 ]508
wait 20
move 700 420
wait 5
shot taken.bmp
key Escape
wait 5
key Escape
wait 5
click 392 318
waitlog FromGateServer 60000 ]802
wait 10
click frmNPCchat.memCtrl:9
waitlog FromGateServer 60000 ]805
wait 20
click frmNPCtrade.pgeNPCtradeTab3
wait 10
dragcell frmNPCtrade.grdNPCtradeOther:0 frmItem.grdItem:3
wait 10
key Backspace
key Backspace
type 2
click frmTrade.btnYes
waitlog FromGateServer 60000 ]509
wait 20
move 700 420
wait 5
shot bought.bmp
dragcell frmItem.grdItem:0 frmNPCtrade.grdNPCtradeOther:0
wait 10
click frmSelect.btnYes
waitlog FromGateServer 60000 ]509
wait 20
move 700 420
wait 5
shot sold.bmp
quit
)";

// The mission log (Alt+Q) shot under that name, and closed again.
std::string MissionLogShot(const std::string& shot)
{
    return "key alt+q\nwait 10\nshot " + shot + "\nkey alt+q\nwait 5\n";
}

// The harbour keeper's second mission handed in for the item: the welcome
// page's "Bye" and the bag; the mission log; a click on the keeper and his
// page; the Lighthouse row, its page, the sailor shirt chosen among the
// rewards and "Complete", up to the gate's notice; the mission log again;
// the bag with the shirt and the keeper's page again, where the mission is
// no longer offered.
const std::string kLighthouseTour = kByeAndBag + MissionLogShot("log-before.bmp") + kKeepersPage + R"(click frmNPCchat.memCtrl:4
waitlog FromGateServer 60000 ]827
wait 10
shot lighthouse.bmp
click 300 353
wait 10
shot shirt-chosen.bmp
click frmNPCMission.btnComplete
waitlog FromGateServer 60000 ]517
wait 20
shot handed-in.bmp
)" + MissionLogShot("log-after.bmp") + BagAndTheKeepersPageAgain("bag-shirt.bmp") + R"(quit
)";

// The steps Marco's tours share after the opening. A right click on Marco, in sight of the start, and "View stall" of his
// menu, which walks to him and opens his booth beside the bag.
const std::string kOpenMarcosBooth = R"(move 518 295
wait 5
rclick 518 295
wait 10
click frmMain800.mainMouseRight:6
waitlog FromGateServer 60000 ]854
wait 20
)";
// His apples dragged into the bag, three of them (the amount the question
// offers erased), and its "OK".
const std::string kBuyThreeOfMarcosApples = R"(dragcell frmBooth.grdBoothItem:1 frmItem.grdItem:6
wait 10
key Backspace
key Backspace
type 3
click frmTrade.btnYes
)";

// Marco's trade and his booth, each step awaited by the gate's answer and
// shot. After the bag as it came, "Request trade" of Marco's menu: he
// offers and locks at once, the player's "Lock" and "Trade" end it; the
// bag. Then three of his apples bought with that money.
const std::string kMarcoTour = kByeAndBag + R"(move 518 295
wait 5
rclick 518 295
wait 10
click frmMain800.mainMouseRight:0
waitlog FromGateServer 60000 ]811
wait 30
click frmPlayertrade.btnYes
wait 20
click frmPlayertrade.btnTrade
waitlog FromGateServer 60000 ]509
wait 20
key alt+e
wait 10
shot traded.bmp
key alt+e
wait 5
)" + kOpenMarcosBooth + kBuyThreeOfMarcosApples + R"(waitlog FromGateServer 60000 ]509
wait 20
move 700 420
wait 5
shot booth-bought.bmp
quit
)";

// The same purchase at Marco's booth without a coin: the gate refuses it
// with its message, which the box in the middle of the screen shows until
// its "OK"; the bag afterwards.
const std::string kMoneylessTour = kByeAndBag + kOpenMarcosBooth + R"(shot booth-open.bmp
)" + kBuyThreeOfMarcosApples + R"(waitlog FromGateServer 60000 ]503
wait 20
shot refusal.bmp
click frmError.btnYes
wait 10
move 700 420
wait 5
shot refused.bmp
quit
)";

constexpr int16_t kSword = 1;
constexpr int16_t kApple = 2;
constexpr int16_t kSailorShirt = 2554;
constexpr int kBagCells = 24;
constexpr int kGridColumns = 7;
constexpr int kCellPitch = 34;
// The middle of the screen, where a message box stands, and the pixels its
// frame, text and button change at least.
constexpr int kBoxLeft = 300;
constexpr int kBoxRight = 500;
constexpr int kBoxTop = 250;
constexpr int kBoxBottom = 350;
constexpr int kBoxPixels = 2000;

// Where the bag window's first cell and its gold line show: the bag alone,
// beside the storage and beside the shop, where a trade left it and beside
// a booth.
struct BagPlace {
    int cellX;
    int cellY;
    int goldX;
    int goldY;
};
constexpr BagPlace kBagAlone{510, 360, 550, 498};
constexpr BagPlace kBagBesideStorage{360, 258, 400, 396};
constexpr BagPlace kBagBesideShop{360, 258, 400, 396};
constexpr BagPlace kBagAfterTrade{10, 258, 50, 396};
constexpr BagPlace kBagBesideBooth{360, 308, 400, 446};
// The fast bar's first three slots, which the sample fills with the
// apples and two skills.
constexpr int kFastBarLeft = 352;
constexpr int kFastBarSkillsLeft = 386;
constexpr int kFastBarRight = 450;
constexpr int kFastBarTop = 566;
constexpr int kFastBarBottom = 598;
int FastBarApart(const testsupport::BmpImage& a, const testsupport::BmpImage& b, int left)
{
    return gamerun::PixelsApart(a, b, left, kFastBarTop, kFastBarRight, kFastBarBottom);
}
// The hint box above the chat box, where the notices show.
constexpr int kHintsLeft = 4;
constexpr int kHintsTop = 390;
constexpr int kHintsRight = 320;
constexpr int kHintsBottom = 450;
// The storage window's first cell.
constexpr int kStorageCellX = 70;
constexpr int kStorageCellY = 134;

// The bag's cells that show an item on the screen.
std::vector<int> ShownCells(const testsupport::BmpImage& shot, const BagPlace& bag)
{
    std::vector<int> cells;
    for (int cell = 0; cell < kBagCells; ++cell)
        if (gamerun::ShowsItemAt(shot, bag.cellX + cell % kGridColumns * kCellPitch,
                        bag.cellY + cell / kGridColumns * kCellPitch))
            cells.push_back(cell);
    return cells;
}

int GoldLinesApart(const testsupport::BmpImage& a, const BagPlace& atA, const testsupport::BmpImage& b,
                   const BagPlace& atB)
{
    constexpr int kWidth = 120;
    constexpr int kHeight = 16;
    int apart = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            apart += a.At(atA.goldX + x, atA.goldY + y) != b.At(atB.goldX + x, atB.goldY + y) ? 1 : 0;
    return apart;
}

// The colour of the state mark before the talk page's mission row: yellow
// "!" on offer, gold "?" to hand in, grey "?" under way, each inside a dark
// outline; the page's ground without a mark.
constexpr uint32_t kMarkOffer = 0xFFD800;
constexpr uint32_t kMarkHandIn = 0xFFB000;
constexpr uint32_t kMarkUnderWay = 0xA0A0A0;
constexpr uint32_t kMarkOutlines[] = {0x503000, 0x383838};
uint32_t MissionMark(const testsupport::BmpImage& shot, int row)
{
    const int top = 181 + row * 20;
    for (int y = top; y < top + 15; ++y)
        for (int x = 28; x < 37; ++x) {
            const uint32_t pixel = shot.At(x, y);
            if (pixel != kPageGround && std::ranges::find(kMarkOutlines, pixel) == std::end(kMarkOutlines))
                return pixel;
        }
    return kPageGround;
}

// The mission log's tree on its white ground, and the least ink a row of
// it leaves there.
constexpr int kLogRowInk = 200;
int MissionLogInk(const testsupport::BmpImage& shot)
{
    return shot.CountOtherThan(kPageGround, 50, 120, 390, 424);
}

// The pictures in the folder; 0 without it.
class PromisesTourProgram : public gamerun::WorldPlayTour {
protected:
    // The player's bag cells that hold an item in the gate's ledger.
    std::vector<int> LedgerCells()
    {
        std::vector<int> cells;
        for (int cell = 0; cell < kBagCells; ++cell)
            if (m_play.bag->Item(m_map.playerWorldId, cell).id != 0)
                cells.push_back(cell);
        return cells;
    }

    // Plays the tour in a real window and loads its shots (kept where
    // GIX_PROMISE_SHOTS names a folder); false when there is nothing to check.
    bool Play(const std::string& tour, std::span<const char* const> shots)
    {
        PrepareTour(tour);
        return PlayPrepared("GIX_PROMISE_SHOTS", shots);
    }

    // The pick-up requests the gate received.
    int PickUps()
    {
        constexpr uint8_t kPickUp = 8;
        const std::vector<gixgate::GatePacket> actions = Received(kAction);
        return static_cast<int>(std::count_if(actions.begin(), actions.end(), [](gixgate::GatePacket packet) {
            packet.Long();
            packet.Long();
            return packet.Byte() == kPickUp;
        }));
    }

};

TEST_F(PromisesTourProgram, TheItemOnTheGroundIsPickedUpAndAfterAFallThePlayerWalksAgainInARealWindow)
{
    const char* const shots[] = {"welcome.bmp", "picked.bmp", "before-fall.bmp", "fallen.bmp",
                                 "risen.bmp",   "walked.bmp", "bag-risen.bmp"};
    if (!Play(kFallTour, shots))
        return;

    const std::vector<gixgate::GatePacket> answers = Received(kDieReturn);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(gixgate::GatePacket(answers[0]).Byte(), 2) << "yes to the question of kind 2";
    EXPECT_GE(WalksAfterDieReturn(), 1) << "the click on the ground after the relive walks";
    const gixgate::GatePoint at = m_play.fight->PlayerPos();
    EXPECT_TRUE(at.x != m_map.x || at.y != m_map.y) << "the gate moved the player";
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, kApple), 5) << "the fall took none of the apples";
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, m_map.groundItems[0].itemId), 1) << "the sword picked up";

    EXPECT_EQ(ShownCells(m_shot["picked.bmp"], kBagAlone), (std::vector<int>{0, 1, 2, 3, 20}))
        << "the sword in the first free cell";
    EXPECT_EQ(ShownCells(m_shot["bag-risen.bmp"], kBagAlone), LedgerCells()) << "the fall lost nothing";
    EXPECT_TRUE(ShowsTalkPage(m_shot["welcome.bmp"])) << "the welcome page greets the first entry";
    EXPECT_FALSE(ShowsTalkPage(m_shot["risen.bmp"])) << "the welcome page shows once, not again after the relive";
    EXPECT_GT(gamerun::PixelsApart(m_shot["risen.bmp"], m_shot["walked.bmp"], 0, 60, 800, 500), 1000)
        << "the view follows the walk";
    EXPECT_EQ(gamerun::PixelsApart(m_shot["before-fall.bmp"], m_shot["walked.bmp"], kMinimapTitleLeft,
                                   kMinimapTitleTop, kMinimapTitleRight, kMinimapTitleBottom),
              0)
        << "the minimap's title names the place as before the fall";
}

TEST_F(PromisesTourProgram, WhatThePlayerPickedUpIsInHisBagAndOffTheGroundWhenHeComesBackInARealWindow)
{
    const char* const shots[] = {"back-picked.bmp", "back-again.bmp", "back-bag.bmp"};
    if (!Play(kComeBackTour, shots))
        return;

    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, m_map.groundItems[0].itemId), 1);
    EXPECT_EQ(ShownCells(m_shot["back-picked.bmp"], kBagAlone), (std::vector<int>{0, 1, 2, 3, 20}));
    EXPECT_EQ(ShownCells(m_shot["back-bag.bmp"], kBagAlone), LedgerCells()) << "the bag as he left it";
    EXPECT_EQ(PickUps(), 1) << "the sword no longer lies where it was picked up";
}

TEST_F(PromisesTourProgram, MissionsStorageAndShopShowWhatTheGatesLedgerHoldsInARealWindow)
{
    const char* const shots[] = {"bag-start.bmp", "page-before.bmp", "bag-letter.bmp", "page-accepted.bmp",
                                 "bag-reward.bmp", "page-after.bmp",  "stored.bmp",     "taken.bmp",
                                 "bought.bmp",     "sold.bmp"};
    if (!Play(kLedgerTour, shots))
        return;

    // The sample kit: the sword, the apples and the bag lock in the first
    // three cells, and no money.
    EXPECT_EQ(ShownCells(m_shot["bag-start.bmp"], kBagAlone), (std::vector<int>{0, 1, 2, 20}));

    // The letter on offer, accepted, handed in for 200.
    EXPECT_EQ(MissionMark(m_shot["page-before.bmp"], 0), kMarkOffer);
    EXPECT_EQ(MissionMark(m_shot["page-before.bmp"], 1), kMarkHandIn);
    EXPECT_EQ(MissionMark(m_shot["page-before.bmp"], 2), kMarkUnderWay);
    EXPECT_EQ(MissionMark(m_shot["page-accepted.bmp"], 0), kMarkHandIn) << "the letter accepted is to hand in";
    EXPECT_EQ(ShownCells(m_shot["bag-letter.bmp"], kBagAlone), (std::vector<int>{0, 1, 2, 3, 20}))
        << "the sealed letter comes with the mission";
    EXPECT_EQ(ShownCells(m_shot["bag-reward.bmp"], kBagAlone), (std::vector<int>{0, 1, 2, 20})) << "and leaves at the hand-in";
    EXPECT_EQ(MissionMark(m_shot["page-after.bmp"], 0), kMarkHandIn) << "the letter handed in leaves the page";
    EXPECT_EQ(MissionMark(m_shot["page-after.bmp"], 1), kMarkUnderWay);
    EXPECT_EQ(MissionMark(m_shot["page-after.bmp"], 2), kPageGround);
    EXPECT_GT(GoldLinesApart(m_shot["bag-start.bmp"], kBagAlone, m_shot["bag-reward.bmp"], kBagAlone), 20)
        << "the reward shows in the bag's gold";
    EXPECT_EQ(GoldLinesApart(m_shot["bag-reward.bmp"], kBagAlone, m_shot["taken.bmp"], kBagBesideStorage), 0)
        << "the storage costs nothing";

    // The apples into the storage and back into the sixth cell.
    EXPECT_EQ(ShownCells(m_shot["stored.bmp"], kBagBesideStorage), (std::vector<int>{0, 2, 20}));
    EXPECT_TRUE(gamerun::ShowsItemAt(m_shot["stored.bmp"], kStorageCellX, kStorageCellY)) << "the apples are in the storage";
    EXPECT_EQ(ShownCells(m_shot["taken.bmp"], kBagBesideStorage), (std::vector<int>{0, 2, 5, 20}));
    EXPECT_FALSE(gamerun::ShowsItemAt(m_shot["taken.bmp"], kStorageCellX, kStorageCellY)) << "the storage is empty again";
    EXPECT_EQ(FastBarApart(m_shot["bag-start.bmp"], m_shot["taken.bmp"], kFastBarSkillsLeft), 0)
        << "the skills stay on the fast bar when the apples leave the bag";

    // Two apples bought onto the stack, the sword sold: the gold shown
    // changes at each, and the bag shown is the ledger's.
    EXPECT_GT(GoldLinesApart(m_shot["bag-reward.bmp"], kBagAlone, m_shot["bought.bmp"], kBagBesideShop), 20);
    EXPECT_GT(GoldLinesApart(m_shot["bought.bmp"], kBagBesideShop, m_shot["sold.bmp"], kBagBesideShop), 20);
    const std::vector<int> ledgerCells = LedgerCells();
    EXPECT_EQ(ShownCells(m_shot["sold.bmp"], kBagBesideShop), ledgerCells);
    EXPECT_EQ(ledgerCells, (std::vector<int>{2, 5, 20}));
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, kApple), 7) << "five kept through the storage, two bought";
    EXPECT_EQ(m_play.bag->Money(), 200 - 2 * testsupport::SampleWorldFacts().keeper.Price(kApple) + testsupport::SampleWorldFacts().keeper.Price(1) / 2)
        << "the shop pays half the sword's price, as the bag's hint says";
}

TEST_F(PromisesTourProgram, MarcosTradeAndBoothShowWhatTheGatesLedgerHoldsInARealWindow)
{
    const char* const shots[] = {"bag-start.bmp", "traded.bmp", "booth-bought.bmp"};
    if (!Play(kMarcoTour, shots))
        return;

    // His sword and ship licence come after the kit, every cell of it kept,
    // and his money shows.
    EXPECT_EQ(ShownCells(m_shot["traded.bmp"], kBagAfterTrade), (std::vector<int>{0, 1, 2, 3, 4, 20}));
    EXPECT_GT(GoldLinesApart(m_shot["bag-start.bmp"], kBagAlone, m_shot["traded.bmp"], kBagAfterTrade), 20);
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, kSword), 2);
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, testsupport::SampleTrade().goods.at(1).itemId), 1);
    EXPECT_EQ(FastBarApart(m_shot["bag-start.bmp"], m_shot["traded.bmp"], kFastBarLeft), 0)
        << "the apples the trade left in the bag stay on the fast bar";

    // Three of his apples bought with that money.
    EXPECT_GT(GoldLinesApart(m_shot["traded.bmp"], kBagAfterTrade, m_shot["booth-bought.bmp"], kBagBesideBooth), 20);
    EXPECT_EQ(ShownCells(m_shot["booth-bought.bmp"], kBagBesideBooth), LedgerCells());
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, kApple), 8);
    EXPECT_EQ(m_play.bag->Money(), testsupport::SampleTrade().money - 3 * testsupport::SampleWorldFacts().keeper.Price(kApple));
}

TEST_F(PromisesTourProgram, APurchaseTheMoneyDoesNotCoverIsRefusedAndChangesNothingInARealWindow)
{
    const char* const shots[] = {"bag-start.bmp", "booth-open.bmp", "refusal.bmp", "refused.bmp"};
    if (!Play(kMoneylessTour, shots))
        return;

    // The refusal's box stands in the middle of the screen until its "OK";
    // the bag and its gold line show as before it, and the ledger holds the
    // sample kit and no money.
    EXPECT_GT(gamerun::PixelsApart(m_shot["refusal.bmp"], m_shot["refused.bmp"], kBoxLeft, kBoxTop, kBoxRight,
                                   kBoxBottom),
              kBoxPixels);
    EXPECT_EQ(ShownCells(m_shot["booth-open.bmp"], kBagBesideBooth), (std::vector<int>{0, 1, 2, 20}));
    EXPECT_EQ(ShownCells(m_shot["refused.bmp"], kBagBesideBooth), (std::vector<int>{0, 1, 2, 20}));
    EXPECT_EQ(GoldLinesApart(m_shot["bag-start.bmp"], kBagAlone, m_shot["refused.bmp"], kBagBesideBooth), 0);
    EXPECT_EQ(LedgerCells(), (std::vector<int>{0, 1, 2, 20}));
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, kApple), 5);
    EXPECT_EQ(m_play.bag->Money(), 0u);
}

TEST_F(PromisesTourProgram, TheLighthouseKeeperTakesThreeApplesForTheChosenShirtInARealWindow)
{
    const char* const shots[] = {"bag-start.bmp", "log-before.bmp", "page-before.bmp", "lighthouse.bmp",
                                 "shirt-chosen.bmp", "handed-in.bmp", "log-after.bmp", "bag-shirt.bmp",
                                 "page-after.bmp"};
    if (!Play(kLighthouseTour, shots))
        return;

    // The log lists the two missions the keeper's page shows as taken, each
    // under its group; handed in, the lighthouse keeper's leaves it.
    const int before = MissionLogInk(m_shot["log-before.bmp"]);
    const int after = MissionLogInk(m_shot["log-after.bmp"]);
    EXPECT_GT(after, kLogRowInk) << "the wolves' mission stays";
    EXPECT_GT(before, after + kLogRowInk) << "the lighthouse keeper's mission and its group leave";

    // Ready to hand in with the five apples of the kit; the shirt chosen
    // shows on the page.
    EXPECT_EQ(MissionMark(m_shot["page-before.bmp"], 1), kMarkHandIn);
    EXPECT_GT(gamerun::PixelsApart(m_shot["lighthouse.bmp"], m_shot["shirt-chosen.bmp"], 210, 260, 590, 360), 50)
        << "the chosen reward is marked";

    // Three apples gone for the shirt, not the money; the bag shown is the
    // ledger's.
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, kApple), 2);
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, kSailorShirt), 1);
    EXPECT_EQ(m_play.bag->Money(), 0u);
    EXPECT_EQ(ShownCells(m_shot["bag-shirt.bmp"], kBagAlone), LedgerCells());
    EXPECT_EQ(LedgerCells(), (std::vector<int>{0, 1, 2, 3, 20}));
    EXPECT_EQ(GoldLinesApart(m_shot["bag-start.bmp"], kBagAlone, m_shot["bag-shirt.bmp"], kBagAlone), 0);

    // The notice of the mission done shows among the hints, and the keeper
    // offers the letter and the wolves, no longer the lighthouse.
    EXPECT_GT(gamerun::PixelsApart(m_shot["shirt-chosen.bmp"], m_shot["handed-in.bmp"], kHintsLeft, kHintsTop,
                                   kHintsRight, kHintsBottom),
              100);
    EXPECT_EQ(MissionMark(m_shot["page-after.bmp"], 0), kMarkOffer);
    EXPECT_EQ(MissionMark(m_shot["page-after.bmp"], 1), kMarkUnderWay);
    EXPECT_EQ(MissionMark(m_shot["page-after.bmp"], 2), kPageGround);
}

TEST_F(PromisesTourProgram, TheCameraTurnsAndZoomsCtrlAPicksUpAndPrintScreenWritesAPictureInARealWindow)
{
    const char* const shots[] = {"keys-start.bmp",     "keys-turned.bmp",    "keys-home.bmp",
                                 "keys-zoomed-in.bmp", "keys-zoomed-out.bmp", "keys-picked.bmp"};
    const std::filesystem::path sourceShots = std::filesystem::path(GIX_SOURCE_DIR) / "gamedata" / "screenshot";
    const int sourcePictures = gamerun::Pictures(sourceShots);
    if (!Play(kKeysTour, shots))
        return;

    // The view below the window bars turns away and comes back with Home;
    // the held keys zoom in and back out to the farthest, where it started.
    const auto apart = [this](const char* a, const char* b) {
        return gamerun::PixelsApart(m_shot[a], m_shot[b], 240, 200, 640, 500);
    };
    const int turned = apart("keys-start.bmp", "keys-turned.bmp");
    EXPECT_GT(turned, 20000) << "the right drag turns the camera";
    EXPECT_LT(3 * apart("keys-start.bmp", "keys-home.bmp"), turned) << "Home brings it back behind the character";
    const int zoomedIn = apart("keys-home.bmp", "keys-zoomed-in.bmp");
    EXPECT_GT(zoomedIn, 20000) << "Shift+Down held zooms in";
    EXPECT_LT(3 * apart("keys-home.bmp", "keys-zoomed-out.bmp"), zoomedIn)
        << "Shift+Up held zooms out to the farthest again";

    // Ctrl+A took the sword: the ledger and the bag shown agree.
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, m_map.groundItems[0].itemId), 1);
    EXPECT_EQ(ShownCells(m_shot["keys-picked.bmp"], kBagAlone), (std::vector<int>{0, 1, 2, 3, 20}));

    // PrintScreen's picture is in the game folder's "screenshot", nowhere
    // in the source tree.
    EXPECT_EQ(gamerun::Pictures("screenshot"), 1);
    EXPECT_EQ(gamerun::Pictures(sourceShots), sourcePictures);
}

} // namespace
