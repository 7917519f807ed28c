// The README's promises of the harbour keeper's page rows and of Marco's
// booth name and menu, played in the whole program in a real window against
// the gate of ./run.sh: the web page row starts the configured browser with
// the page's address (and, with none configured, is logged and refused), the
// guild row brings the guild list with the challenge board under it, and sea
// trade, the ship building form, the forge and make-equip open their
// windows; a right click on Marco's booth name opens his booth, "Whisper"
// of his menu puts his name on the say line, and "Ship trade" stays greyed
// on foot. Each tour leaves screenshots (kept where GIX_KEEPER_SHOTS names
// a folder).
#include "GateTour.h"

#include "support/SampleGateWorld.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "support/WaitFor.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateTrade.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kNpcRequest = 301;
constexpr uint16_t kNpcFunction = 303;
constexpr uint16_t kGuildApply = 402;
constexpr uint16_t kTradeRequest = 312;
constexpr uint16_t kPrivateSay = 6403;
// The keeper's function rows as the gate numbers them.
constexpr uint8_t kGuildsRow = 2;
constexpr uint8_t kSeaTradeRow = 4;
constexpr uint8_t kShipyardRow = 5;
constexpr uint8_t kForgeRow = 6;
constexpr uint8_t kMakeEquipRow = 7;
constexpr const char* kWebPage = "http://127.0.0.1/shop";

// The welcome page's "Bye"; a click on the harbour keeper beside the player,
// which walks to him, and his page.
const std::string kKeepersPage = R"(click frmNPCchat.btnNo
wait 10
click 376 378
waitlog FromGateServer 60000 ]802
wait 10
shot keeper.bmp
)";

// The keeper's page again where the first talk's walk left him, scrolled
// down that many rows with the page's lower step button.
std::string KeepersPageAgain(int scrolled)
{
    std::string steps = "click 392 318\nwaitlog FromGateServer 60000 ]802\nwait 10\n";
    for (int i = 0; i < scrolled; ++i)
        steps += "click 316 339\nwait 5\n";
    return steps;
}

// The page's rows among all its rows: the two lines of its text and a blank,
// the three missions and a blank, then the functions.
constexpr int kWebRow = 7;
constexpr int kGuildsLine = 9;
constexpr int kSeaTradeLine = 11;
constexpr int kShipyardLine = 12;
constexpr int kForgeLine = 13;
constexpr int kMakeEquipLine = 14;

std::string Row(int line) { return "click frmNPCchat.memCtrl:" + std::to_string(line) + "\n"; }

// The gate's messages that open the sea trade and the ship building form.
constexpr int kSeaTradeOpened = 805;
constexpr int kShipyardOpened = 838;

// The keeper's page again, two rows down, the row at that line and the
// window the gate opens with its message, shot, then closed with Escape and
// shot again.
std::string RowWindow(int line, int opened, const std::string& shot)
{
    return KeepersPageAgain(2) + Row(line) + "waitlog FromGateServer 60000 ]" + std::to_string(opened) +
           "\nwait 20\nshot " + shot + ".bmp\nkey Escape\nwait 5\nshot " + shot + "-closed.bmp\n";
}

// Every function row of the keeper's page, each window shot and closed
// with Escape: the web page row; the guilds row, whose list comes with the
// challenge board under it, the first guild of the list clicked and
// "Apply", which the gate refuses (Marin plays in his guild), and one
// Escape for both; sea trade; the ship building form; the forge and make-equip, which open the bag beside
// them.
const std::string kRowsTour = kKeepersPage + Row(kWebRow) + "wait 20\n" + KeepersPageAgain(0) + Row(kGuildsLine) +
                              R"(waitlog FromGateServer 60000 ]905
wait 20
shot guilds.bmp
click frmConAsk.lstAsk:0
wait 5
click frmConAsk.btnApply
waitlog FromGateServer 60000 ]517
wait 10
shot applied.bmp
key Escape
wait 5
shot guilds-closed.bmp
)" + RowWindow(kSeaTradeLine, kSeaTradeOpened, "sea-trade") +
                              RowWindow(kShipyardLine, kShipyardOpened, "shipyard") + KeepersPageAgain(4) +
                              Row(kForgeLine) +
                              R"(waitlog FromGateServer 60000 ]835
wait 20
shot forge.bmp
key Escape
wait 5
shot forge-bag-closed.bmp
key Escape
wait 5
shot forge-closed.bmp
)" + KeepersPageAgain(4) + Row(kMakeEquipLine) +
                              R"(waitlog FromGateServer 60000 ]836
wait 20
shot make-equip.bmp
key Escape
wait 5
key Escape
wait 5
shot make-equip-closed.bmp
quit
)";

// The ship building form from the keeper's page: the head arrow turns the
// carved prow into the iron one, a name typed and "Build" asks the gate,
// which answers among the hints (the player holds no Caravel Licence).
const std::string kShipBuildTour = kKeepersPage + KeepersPageAgain(2) + Row(kShipyardLine) +
                                   R"(waitlog FromGateServer 60000 ]838
wait 20
shot yard-carved.bmp
click frmShipBiuld.btnHeadLeft
waitlog FromGateServer 60000 ]839
wait 20
shot yard-iron.bmp
click frmShipBiuld.edtShipName
type Gull
click frmShipBiuld.btnYes
waitlog FromGateServer 60000 ]517
wait 10
shot yard-built.bmp
quit
)";

// Marco's trade for his ship licence (his menu's "Trade", "Lock" and
// "Trade"), then the keeper's ship building form, the name Petrel and
// "Build"; the window row's "Ship" and the list's last row, the new ship.
const std::string kBuiltShipTour = R"(click frmNPCchat.btnNo
wait 10
move 518 295
wait 5
rclick 518 295
wait 10
click frmMain800.mainMouseRight:0
waitlog FromGateServer 60000 ]811
wait 20
click frmPlayertrade.btnYes
wait 10
click frmPlayertrade.btnTrade
waitlog FromGateServer 60000 ]508
wait 20
click 376 378
waitlog FromGateServer 60000 ]802
wait 10
)" + KeepersPageAgain(2) + Row(kShipyardLine) + R"(waitlog FromGateServer 60000 ]838
wait 20
click frmShipBiuld.edtShipName
type Petrel
click frmShipBiuld.btnYes
waitlog FromGateServer 60000 ]517
wait 10
click frmMainFun.btnShip
waitlog FromGateServer 60000 ]841
wait 10
shot ship-list.bmp
click frmNPCShip.memCtrl:3
waitlog FromGateServer 60000 ]845
wait 20
shot built-ship.bmp
quit
)";

// Sea trade from the keeper's page: the sloop's first hold cell, the sea
// salt, dragged onto the market's buy list; "OK" of the trade box with the
// amount it offers, up to the money's update; the bag opened (Alt+E) to
// show the money.
const std::string kSaltSaleTour = kKeepersPage + KeepersPageAgain(2) + Row(kSeaTradeLine) +
                                  R"(waitlog FromGateServer 60000 ]805
wait 20
shot market.bmp
dragcell frmShipRoom.grdRoom:0 frmSeaTrade.grdItemBuy:0
wait 10
shot salt-box.bmp
click frmTrade.btnYes
waitlog FromGateServer 60000 ]509
wait 20
shot salt-sold.bmp
key alt+e
wait 20
shot salt-gold.bmp
quit
)";

// The menu of Marco, in sight of the start, shot with the mouse on its last
// entry, and Escape; with no browser set, the keeper's web page row; then a
// right click on the booth name "Marco's Wares" over his head, where the
// keeper's walk left it, which walks to him and opens his booth.
const std::string kMarcoTour = R"(click frmNPCchat.btnNo
wait 10
move 518 295
wait 5
rclick 518 295
wait 10
move 560 465
wait 5
shot menu.bmp
key Escape
wait 5
click 376 378
waitlog FromGateServer 60000 ]802
wait 10
shot page.bmp
)" + Row(kWebRow) + R"(wait 20
shot page-closed.bmp
move 527 199
wait 5
rclick 527 199
waitlog FromGateServer 60000 ]854
wait 20
shot booth.bmp
quit
)";

// A click on the greyed "Ship trade" of Marco's menu, which leaves the menu
// open; a press on "Whisper" held while the hand slides off over the ground,
// "ahoy" typed after the name it puts on the say line and Return.
const std::string kWhisperTour = R"(click frmNPCchat.btnNo
wait 10
move 518 295
wait 5
rclick 518 295
wait 10
click frmMain800.mainMouseRight:5
wait 10
shot whisper-menu.bmp
drag 560 393 700 393
wait 10
shot whisper.bmp
type ahoy
key Return
wait 30
quit
)";

// The guilds row: the list with the board; the list's first guild picked
// and "Apply"; then the list's "Close" and a press on the ground where the
// board stood, which walks.
const std::string kBoardTour = kKeepersPage + KeepersPageAgain(0) + Row(kGuildsLine) +
                               R"(waitlog FromGateServer 60000 ]905
wait 20
shot board-and-list.bmp
click frmConAsk.lstAsk:0
wait 5
click frmConAsk.btnApply
wait 30
shot board-applied.bmp
click frmConAsk.btnClose
wait 10
shot list-closed.bmp
click 400 460
wait 30
shot ground-pressed.bmp
quit
)";

// The screen's areas the windows take.
using gamerun::Area;
constexpr Area kGuildList{190, 160, 600, 200};
constexpr Area kBoard{200, 400, 600, 520};
constexpr Area kSeaTrade{100, 60, 390, 480};
constexpr Area kShipyard{190, 90, 640, 447};
constexpr Area kForge{150, 150, 440, 480};
constexpr Area kHints{4, 390, 334, 450};
// The gold of a hint line's letters.
constexpr uint32_t kHintColour = 0xCD9D05;
constexpr int kHintSpread = 40;
constexpr Area kSayLine{64, 572, 228, 590};
constexpr Area kBooth{0, 60, 800, 530};
constexpr Area kBag{400, 60, 800, 530};
// The rows of Marco's menu, popped up at the right click.
constexpr Area kWhisperEntry{520, 386, 612, 401};
constexpr Area kShipTradeEntry{520, 404, 612, 419};

// The pixels of dark text (every channel below 0x60) inside the area: an
// enabled menu entry's letters; a greyed entry has none.
int DarkTextPixels(const testsupport::BmpImage& shot, Area area)
{
    int pixels = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t rgb = shot.At(x, y);
            pixels += (rgb >> 16 & 0xFF) < 0x60 && (rgb >> 8 & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60 ? 1 : 0;
        }
    return pixels;
}

class KeeperTourProgram : public gamerun::WorldPlayTour {
protected:
    // With a browser set in the copied gix.cfg or without one.
    bool Play(const std::string& tour, std::span<const char* const> shots, bool withBrowser)
    {
        PrepareTour(tour);
        if (withBrowser)
            _SetBrowser();
        return PlayPrepared("GIX_KEEPER_SHOTS", shots);
    }

    // The function rows the player asked the keeper for, in order.
    std::vector<int> FunctionRows()
    {
        std::vector<int> rows;
        for (gixgate::GatePacket packet : Received(kNpcRequest)) {
            packet.Long();
            if (packet.Short() != kNpcFunction)
                continue;
            packet.Byte();
            rows.push_back(packet.Byte());
        }
        return rows;
    }

    int Walks()
    {
        const std::vector<gixgate::GatePacket> received = m_gate->Received();
        return static_cast<int>(std::count_if(received.begin(), received.end(), gamerun::IsWalk));
    }

    // The walks asked after the last request of that command; none when it
    // never came.
    int WalksAfter(uint16_t cmd)
    {
        const std::vector<gixgate::GatePacket> received = m_gate->Received();
        const auto last = std::find_if(received.rbegin(), received.rend(),
                                       [cmd](const gixgate::GatePacket& packet) { return packet.Cmd() == cmd; });
        if (last == received.rend())
            return 0;
        return static_cast<int>(std::count_if(last.base(), received.end(), gamerun::IsWalk));
    }

private:
    // The browser the copied gix.cfg names: a script that writes its
    // arguments into a file of the scratch folder.
    void _SetBrowser()
    {
        const std::filesystem::path script = std::filesystem::absolute("browser.sh");
        std::ofstream(script) << "#!/bin/sh\necho \"$@\" > " << std::filesystem::absolute("browser-args.txt").string()
                              << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        std::ofstream("scripts/gix.cfg", std::ios::app) << "\nbrowser_program = " << script.string() << "\n";
    }
};

TEST_F(KeeperTourProgram, EveryRowOfTheKeepersPageOpensWhatItNamesInARealWindow)
{
    const char* const shots[] = {"keeper.bmp",           "guilds.bmp",          "applied.bmp",
                                 "guilds-closed.bmp",   "sea-trade.bmp",
                                 "sea-trade-closed.bmp", "shipyard.bmp",        "shipyard-closed.bmp",
                                 "forge.bmp",            "forge-bag-closed.bmp", "forge-closed.bmp",
                                 "make-equip.bmp",       "make-equip-closed.bmp"};
    if (!Play(kRowsTour, shots, true))
        return;

    // The web page row goes to the browser with its address, never to the
    // gate; every other row is asked of the gate.
    EXPECT_TRUE(testsupport::WaitFor([] { return std::filesystem::exists("browser-args.txt"); }));
    EXPECT_EQ(testsupport::ReadFile("browser-args.txt"), std::string(kWebPage) + "\n");
    EXPECT_EQ(FunctionRows(), (std::vector<int>{kGuildsRow, kSeaTradeRow, kShipyardRow, kForgeRow, kMakeEquipRow}));

    // The guild list with its board: a click on its first guild lets
    // "Apply" ask to join it, and the gate's refusal shows among the hints.
    EXPECT_GT(Apart("keeper.bmp", "guilds.bmp", kGuildList), 2000);
    ASSERT_EQ(Received(kGuildApply).size(), 1u);
    EXPECT_GT(Apart("guilds.bmp", "applied.bmp", kHints), 100);

    EXPECT_GT(Apart("sea-trade-closed.bmp", "sea-trade.bmp", kSeaTrade), 20000);
    EXPECT_GT(Apart("shipyard-closed.bmp", "shipyard.bmp", kShipyard), 20000);
    EXPECT_GT(Apart("forge-closed.bmp", "forge.bmp", kForge), 20000);
    EXPECT_GT(Apart("make-equip-closed.bmp", "make-equip.bmp", kForge), 20000);
}

// The board comes with the list and stands clear of it: a guild of the
// list is picked and applied to with the board open, and the list's "Close"
// takes the board away with it, leaving the ground under it free.
TEST_F(KeeperTourProgram, TheChallengeBoardLeavesWithItsGuildListAndHidesNoClickInARealWindow)
{
    const char* const shots[] = {"board-and-list.bmp", "board-applied.bmp", "list-closed.bmp", "ground-pressed.bmp"};
    if (!Play(kBoardTour, shots, false))
        return;
    EXPECT_EQ(Received(kGuildApply).size(), 1u) << "the first press on Apply asks to join";
    EXPECT_GT(Apart("board-and-list.bmp", "list-closed.bmp", kBoard), 20000) << "no window left there";
    EXPECT_GT(WalksAfter(kGuildApply), 0) << "the press on the ground walks";
}

// Each head arrow's answer shows its prow in the preview; "Build" sends the
// name with the choices, closes the form and the gate's answer shows.
TEST_F(KeeperTourProgram, TheShipyardsArrowsChangeThePreviewAndBuildIsAnsweredInARealWindow)
{
    constexpr uint16_t kShipBuild = 338;
    const char* const shots[] = {"yard-carved.bmp", "yard-iron.bmp", "yard-built.bmp"};
    if (!Play(kShipBuildTour, shots, false))
        return;
    std::vector<gixgate::GatePacket> built = Received(kShipBuild);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].String(), "Gull");
    EXPECT_EQ(built[0].Byte(), 1) << "the iron prow";
    EXPECT_GT(Apart("yard-carved.bmp", "yard-iron.bmp", kShipyard), 200) << "the preview shows the other prow";
    EXPECT_GT(Apart("yard-iron.bmp", "yard-built.bmp", kShipyard), 20000) << "Build closes the form";
    EXPECT_GT(Apart("yard-iron.bmp", "yard-built.bmp", kHints), 100) << "the gate's answer among the hints";
}

// The ship built is kept among the player's ships: the list names it after
// the sloop, and its row opens its window.
TEST_F(KeeperTourProgram, AShipBuiltAtTheYardIsListedAndItsRowOpensItsWindowInARealWindow)
{
    constexpr uint16_t kShipListPick = 308;
    const char* const shots[] = {"ship-list.bmp", "built-ship.bmp"};
    if (!Play(kBuiltShipTour, shots, false))
        return;
    const std::vector<gixgate::GateShip> ships = m_play.bag->Ships();
    ASSERT_EQ(ships.size(), 1u) << "the ledger keeps the ship";
    EXPECT_EQ(ships[0].name, "Petrel");
    std::vector<int> rows;
    for (gixgate::GatePacket packet : Received(kShipListPick)) {
        packet.Long();
        packet.Short();
        if (packet.Byte() == 4)
            rows.push_back(packet.Byte());
    }
    EXPECT_EQ(rows, std::vector<int>{1}) << "the list's second ship picked";
    EXPECT_GT(Apart("ship-list.bmp", "built-ship.bmp", kShipyard), 20000) << "its window opens";
}

// The market buys the salt at its buy list's price: the sacks leave the
// hold, the money comes in, and the market's list and the bag show it.
TEST_F(KeeperTourProgram, SaltSoldAtSeaTradeLeavesTheHoldAndPaysItsPriceInARealWindow)
{
    constexpr int16_t kSeaSalt = 3501;
    constexpr uint32_t kSaltPrice = 35;
    const char* const shots[] = {"market.bmp", "salt-box.bmp", "salt-sold.bmp", "salt-gold.bmp"};
    if (!Play(kSaltSaleTour, shots, false))
        return;
    const int sold = 10 - m_play.bag->Count(m_map.boatWorldId, kSeaSalt);
    EXPECT_GE(sold, 1) << "the salt left the hold";
    EXPECT_EQ(m_play.bag->Money(), kSaltPrice * static_cast<uint32_t>(sold)) << "and was paid for";
    EXPECT_GT(Apart("salt-box.bmp", "salt-sold.bmp", kSeaTrade), 50) << "the hold and the list show the sale";
    EXPECT_GT(Apart("salt-sold.bmp", "salt-gold.bmp", kBag), 20000) << "the bag opens with the money";
}

TEST_F(KeeperTourProgram, MarcosShipTradeStaysGreyedOnFootTheWebRowNeedsABrowserAndHisBoothNameOpensHisBoothInARealWindow)
{
    const char* const shots[] = {"menu.bmp", "page.bmp", "page-closed.bmp", "booth.bmp"};
    if (!Play(kMarcoTour, shots, false))
        return;

    // "Ship trade" is greyed on foot, "Whisper" above it is not.
    EXPECT_GT(DarkTextPixels(m_shot["menu.bmp"], kWhisperEntry), 30);
    EXPECT_EQ(DarkTextPixels(m_shot["menu.bmp"], kShipTradeEntry), 0);
    EXPECT_TRUE(Received(kTradeRequest).empty());

    // Without a browser the web page row is refused with a log line and a
    // line in the chat box that says why, and asks nothing of the gate.
    EXPECT_TRUE(gamerun::Holds(gamerun::RunLog("error"), "program [browser] not started")) << gamerun::RunLog("error");
    const auto hintLetters = [this](const char* shot) {
        return gamerun::PixelsNear(m_shot[shot], kHintColour, kHintSpread, kHints);
    };
    EXPECT_LT(hintLetters("page.bmp"), 10);
    EXPECT_GT(hintLetters("page-closed.bmp"), 100) << "the chat box names the missing browser";
    EXPECT_TRUE(FunctionRows().empty());

    EXPECT_GT(Apart("page-closed.bmp", "booth.bmp", kBooth), 20000) << "his booth opens";
}

TEST_F(KeeperTourProgram, WhisperPutsMarcosNameOnTheSayLineAndNoMenuClickWalksInARealWindow)
{
    const char* const shots[] = {"whisper-menu.bmp", "whisper.bmp"};
    if (!Play(kWhisperTour, shots, false))
        return;

    // Both presses were the menu's, never the ground's under it, however
    // long the button stayed down; the greyed entry asked nothing and left
    // the menu open.
    EXPECT_EQ(Walks(), 0);
    EXPECT_TRUE(Received(kTradeRequest).empty());
    EXPECT_GT(DarkTextPixels(m_shot["whisper-menu.bmp"], kWhisperEntry), 30);

    const std::vector<gixgate::GatePacket> whispers = Received(kPrivateSay);
    ASSERT_EQ(whispers.size(), 1u);
    gixgate::GatePacket whisper = whispers.front();
    EXPECT_EQ(whisper.String(), testsupport::SampleBoothKeeper().name);
    EXPECT_EQ(whisper.String(), "ahoy");
    EXPECT_GT(Apart("whisper-menu.bmp", "whisper.bmp", kSayLine), 50) << "his name on the say line";
}

} // namespace
