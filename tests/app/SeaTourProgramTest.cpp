// The README's promises of the sea, played in the whole program in a real
// window against the gate of ./run.sh: the player walks up to the quay and
// is put on his sloop out at sea, with the ship panel; he sails by clicks on
// the water and comes back ashore at the quay, his guild line over his head
// again; at sea, "Ship trade" of
// Tern's menu opens the trade with the sloop's hold, and Tern's cargo
// arrives there as the gate's ledger has it. Each tour leaves screenshots
// (kept where GIX_SEA_SHOTS names a folder).
#include "GateTour.h"

#include "support/SampleGateWorld.h"
#include "support/Pictures.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GateSea.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t kActionRequest = 6;
constexpr uint8_t kWalk = 1;
constexpr uint8_t kEvent = 18;
constexpr uint16_t kTradeRequest = 312;
constexpr uint8_t kPlayerTrade = 0;
constexpr uint8_t kShipTrade = 1;
constexpr uint16_t kTradeItem = 316;
constexpr uint8_t kOfferItem = 4;
// The first cell of the sloop's hold in the trade's ship form.
constexpr gamerun::Area kFirstHoldCell{12, 372, 40, 400};
// The ship panel below the player's portrait, its window ground.
constexpr gamerun::Area kShipPanel{5, 93, 95, 211};
constexpr uint32_t kWindowGround = 0x202848;
// Beside the player's portrait: his name, level and bars.
constexpr gamerun::Area kNameAndBars{4, 44, 100, 88};
// The trade window beside the ship form.
constexpr gamerun::Area kTradeWindow{450, 100, 730, 480};
// The chat box's hint lines.
constexpr gamerun::Area kChatLines{5, 395, 330, 445};
// The system menu, in the middle of the screen (the sloop rocks under it).
constexpr gamerun::Area kSystemMenu{310, 160, 490, 410};
// The guild line under the player's name over his head, where the camera
// keeps him ashore, and the colour of its thin letters inside their dark
// outline.
constexpr gamerun::Area kOwnGuildLine{345, 251, 455, 267};
constexpr uint32_t kGuildLineColour = 0xDAE8BA;
constexpr int kGuildLineSpread = 12;

// The welcome page's "Bye"; a click on the sand within the quay's reach,
// north-east of the start, up to the gate's answer that hides the
// character (505) and the sloop's first frames on the water.
const std::string kBoarding = R"(click frmNPCchat.btnNo
wait 10
shot sea-shore.bmp
click 381 194
waitlog FromGateServer 60000 ]505
wait 60
shot sea-aboard.bmp
)";

// The tender itself clicked, as a player walks up to it: ashore on its
// hull, up to the gate's answer that hides the character and the sloop's
// first frames on the water; out at sea on its hull again, south-west of
// the sloop, up to the gate's answer that brings the character ashore.
const std::string kTenderClickedTour = R"(click frmNPCchat.btnNo
wait 10
move 428 168
wait 5
click 428 168
waitlog FromGateServer 60000 ]505
wait 60
shot sea-aboard.bmp
move 362 462
wait 5
click 362 462
waitlog FromGateServer 60000 ]505
wait 60
shot sea-landed.bmp
quit
)";

// Out at sea: a right click on Tern's cutter, south-east of the sloop, and
// his menu on the chat box's bar; "Ship trade" of it, the sixth entry.
const std::string kTernsMenu = R"(move 455 352
wait 5
rclick 455 352
wait 10
)";
const std::string kShipTradeEntry = "click frmMain800.mainMouseRight:5\n";
const std::string kShipTradeWithTern = kTernsMenu + kShipTradeEntry;

// Out at sea: a click on the water beside the tender, within the quay's
// reach, and the sloop sailing there, up to the gate's answer that hides the
// sloop, and the character's first frames on the grass.
const std::string kSailAndLand = kBoarding + R"(click 385 420
wait 15
shot sea-sailing.bmp
waitlog FromGateServer 60000 ]505
wait 60
shot sea-landed.bmp
quit
)";

// Out at sea: a right click on Tern's cutter, "Ship trade" of his menu, up
// to the trade window with his cargo; "Lock" and "Trade", up to the
// result, and the sloop's hold.
const std::string kShipTradeTour = kBoarding + kTernsMenu + "shot sea-menu.bmp\n" + kShipTradeEntry + R"(waitlog FromGateServer 60000 ]811
wait 20
shot sea-trade.bmp
click frmPlayertrade.btnYes
wait 10
click frmPlayertrade.btnTrade
wait 60
shot sea-traded.bmp
quit
)";

// Out at sea: "Trade" of Tern's menu, its first entry, the player trade, up
// to the gate's answer.
const std::string kPlayerTradeTour = kBoarding + kTernsMenu + R"(shot sea-menu.bmp
click frmMain800.mainMouseRight:0
waitlog FromGateServer 60000 ]811
wait 20
shot sea-refused.bmp
quit
)";

// A ship trade with Tern in which the player offers the sloop's first hold
// cell, the whole stack the amount box offers, locks and trades, up to the
// sloop's hold update; then the trade opened again, its window shot.
std::string HoldCellTraded(const std::string& shot)
{
    return kShipTradeWithTern + R"(waitlog FromGateServer 60000 ]811
wait 20
dragcell frmShipRoom.grdRoom:0 frmPlayertrade.grdSale:0
wait 10
click frmNumber.btnYes
waitlog FromGateServer 60000 ]811
wait 10
click frmPlayertrade.btnYes
wait 10
click frmPlayertrade.btnTrade
waitlog FromGateServer 60000 ]508
wait 20
)" + kShipTradeWithTern + R"(waitlog FromGateServer 60000 ]811
wait 20
move 700 300
wait 5
shot )" + shot + "\n";
}

// Out at sea: the sea salt in the sloop's hold traded for Tern's fangs, the
// fangs traded back for the salt, and the hold shown after each.
const std::string kRoundTripTour = kBoarding + kShipTradeWithTern + R"(waitlog FromGateServer 60000 ]811
wait 20
move 700 300
wait 5
shot sea-salt.bmp
click frmPlayertrade.btnClose
waitlog FromGateServer 60000 ]811
wait 10
)" + HoldCellTraded("sea-fangs.bmp") + R"(click frmPlayertrade.btnClose
waitlog FromGateServer 60000 ]811
wait 10
)" + HoldCellTraded("sea-salt-again.bmp") + "quit\n";

// Out at sea with no window open: Escape, and Escape again.
const std::string kEscapeAtSeaTour = kBoarding + R"(key Escape
wait 10
shot sea-escape.bmp
key Escape
wait 10
shot sea-escape-again.bmp
quit
)";

class SeaTourProgram : public gamerun::WorldPlayTour {
protected:
    bool Play(const std::string& tour, std::span<const char* const> shots)
    {
        PrepareTour(tour);
        return PlayPrepared("GIX_SEA_SHOTS", shots);
    }

    int PanelPixels(const char* shot)
    {
        return gamerun::PixelsOf(m_shot[shot], kWindowGround, kShipPanel.left, kShipPanel.top, kShipPanel.right,
                                 kShipPanel.bottom);
    }

    // The item offers the gate received.
    size_t OffersMade()
    {
        size_t offers = 0;
        for (gixgate::GatePacket packet : Received(kTradeItem)) {
            packet.Byte();
            packet.Long();
            offers += packet.Byte() == kOfferItem ? 1 : 0;
        }
        return offers;
    }

    // The trade requests the gate received: kind and partner.
    std::vector<std::pair<uint8_t, uint32_t>> TradesAsked()
    {
        std::vector<std::pair<uint8_t, uint32_t>> asked;
        for (gixgate::GatePacket packet : Received(kTradeRequest)) {
            const uint8_t kind = packet.Byte();
            asked.emplace_back(kind, packet.Long());
        }
        return asked;
    }

    // The kinds of the action requests the gate received from that
    // character.
    std::vector<uint8_t> ActionKindsOf(uint32_t worldId)
    {
        std::vector<uint8_t> kinds;
        for (gixgate::GatePacket packet : Received(kActionRequest)) {
            const uint32_t actor = packet.Long();
            packet.Long();
            const uint8_t kind = packet.Byte();
            if (actor == worldId)
                kinds.push_back(kind);
        }
        return kinds;
    }
};

} // namespace

TEST_F(SeaTourProgram, TheQuayPutsThePlayerOnHisSloopWhichSailsAndBringsHimBackAshoreInARealWindow)
{
    const char* const shots[] = {"sea-shore.bmp", "sea-aboard.bmp", "sea-sailing.bmp", "sea-landed.bmp"};
    if (!Play(kSailAndLand, shots))
        return;
    EXPECT_FALSE(m_play.sea->IsAtSea()) << "back ashore";
    const std::vector<uint8_t> human = ActionKindsOf(m_map.playerWorldId);
    const std::vector<uint8_t> sloop = ActionKindsOf(m_map.boatWorldId);
    EXPECT_NE(std::find(human.begin(), human.end(), kEvent), human.end()) << "the quay's event on foot";
    EXPECT_NE(std::find(sloop.begin(), sloop.end(), kWalk), sloop.end()) << "the sloop sailed";
    EXPECT_NE(std::find(sloop.begin(), sloop.end(), kEvent), sloop.end()) << "the quay's event from the sea";
    EXPECT_LT(PanelPixels("sea-shore.bmp"), 1000) << "no ship panel on foot";
    EXPECT_GT(PanelPixels("sea-aboard.bmp"), 5000) << "the ship panel at sea";
    EXPECT_GT(PanelPixels("sea-sailing.bmp"), 5000) << "the ship panel while sailing";
    EXPECT_LT(PanelPixels("sea-landed.bmp"), 1000) << "the ship panel gone ashore";
    EXPECT_LT(Apart("sea-shore.bmp", "sea-landed.bmp", kNameAndBars), 20) << "ashore with his level, life and mana";
    const auto guildLine = [this](const char* shot) {
        return gamerun::PixelsNear(m_shot[shot], kGuildLineColour, kGuildLineSpread, kOwnGuildLine);
    };
    EXPECT_GT(guildLine("sea-shore.bmp"), 10) << "the guild line over his head on foot";
    EXPECT_GT(guildLine("sea-landed.bmp"), 10) << "and again once he has landed";
}

// A click on the tender does what walking up to it does, on foot and at
// sea: the quay's event goes out from the character and then the sloop.
TEST_F(SeaTourProgram, AClickOnTheTenderBoardsTheSloopAndAtSeaBringsThePlayerAshoreInARealWindow)
{
    const char* const shots[] = {"sea-aboard.bmp", "sea-landed.bmp"};
    if (!Play(kTenderClickedTour, shots))
        return;
    const std::vector<uint8_t> human = ActionKindsOf(m_map.playerWorldId);
    const std::vector<uint8_t> sloop = ActionKindsOf(m_map.boatWorldId);
    EXPECT_NE(std::find(human.begin(), human.end(), kEvent), human.end()) << "the quay's event on foot";
    EXPECT_NE(std::find(sloop.begin(), sloop.end(), kEvent), sloop.end()) << "the quay's event from the sea";
    EXPECT_FALSE(m_play.sea->IsAtSea()) << "back ashore";
    EXPECT_GT(PanelPixels("sea-aboard.bmp"), 5000) << "the ship panel at sea";
    EXPECT_LT(PanelPixels("sea-landed.bmp"), 1000) << "the ship panel gone ashore";
}

TEST_F(SeaTourProgram, ShipTradeWithTernAtSeaBringsHisCargoIntoTheSloopsHoldInARealWindow)
{
    const char* const shots[] = {"sea-shore.bmp", "sea-aboard.bmp", "sea-menu.bmp", "sea-trade.bmp", "sea-traded.bmp"};
    if (!Play(kShipTradeTour, shots))
        return;
    EXPECT_EQ(TradesAsked(), (std::vector<std::pair<uint8_t, uint32_t>>{{kShipTrade, testsupport::SampleShipAtSea()}}))
        << "the menu's ship trade was enabled and asked";
    EXPECT_GT(Apart("sea-menu.bmp", "sea-trade.bmp", kTradeWindow), 20000) << "the trade window opened";
    // Tern's cargo went over into the sloop's hold, and nothing else moved.
    const gixgate::GateItem fangs = testsupport::SampleTernCargo().at(0);
    EXPECT_EQ(m_play.bag->Count(m_map.boatWorldId, fangs.id), fangs.num);
    EXPECT_TRUE(m_play.sea->TernHold().empty());
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, fangs.id), 0) << "not into the bag";
    EXPECT_GT(Apart("sea-trade.bmp", "sea-traded.bmp", kTradeWindow), 20000) << "the trade window closed";
}

// The player's own offer: the salt leaves the sloop's hold for Tern's as
// the fangs come in, and the fangs go back for the salt; the hold shown
// agrees with the ledger at each step, and nothing is made or lost.
TEST_F(SeaTourProgram, TheSloopsSaltGoesToTernForHisFangsAndComesBackForThemInARealWindow)
{
    const char* const shots[] = {"sea-salt.bmp", "sea-fangs.bmp", "sea-salt-again.bmp"};
    if (!Play(kRoundTripTour, shots))
        return;
    EXPECT_EQ(OffersMade(), 2u) << "the player offered a hold cell in each trade";
    const gixgate::GateItem salt = testsupport::SampleWares().kit.hold.at(0);
    EXPECT_EQ(m_play.bag->Count(m_map.boatWorldId, salt.id), salt.num) << "the salt back in the hold";
    const gixgate::GateItem fangs = testsupport::SampleTernCargo().at(0);
    EXPECT_EQ(m_play.bag->Count(m_map.boatWorldId, fangs.id), 0) << "the fangs back with Tern";
    const std::vector<gixgate::GateItem> tern = m_play.sea->TernHold();
    ASSERT_EQ(tern.size(), 1u);
    EXPECT_EQ(tern[0].id, fangs.id);
    EXPECT_EQ(tern[0].num, fangs.num);
    EXPECT_GT(Apart("sea-salt.bmp", "sea-fangs.bmp", kFirstHoldCell), 50) << "the fangs shown where the salt lay";
    EXPECT_LT(Apart("sea-salt.bmp", "sea-salt-again.bmp", kFirstHoldCell), 10) << "the salt shown again";
}

// Tern trades only cargo between the boats: the player trade his menu
// offers at sea is answered with his cancel, named in the chat, and
// nothing opens.
TEST_F(SeaTourProgram, APlayerTradeAskedOfTernAtSeaIsAnsweredWithHisCancelInARealWindow)
{
    const char* const shots[] = {"sea-shore.bmp", "sea-aboard.bmp", "sea-menu.bmp", "sea-refused.bmp"};
    if (!Play(kPlayerTradeTour, shots))
        return;
    EXPECT_EQ(TradesAsked(),
              (std::vector<std::pair<uint8_t, uint32_t>>{{kPlayerTrade, testsupport::SampleShipAtSea()}}))
        << "the menu's trade was enabled and asked";
    EXPECT_GT(Apart("sea-menu.bmp", "sea-refused.bmp", kChatLines), 100) << "the cancel named in the chat";
    EXPECT_LT(Apart("sea-aboard.bmp", "sea-refused.bmp", kTradeWindow), 1000) << "no trade window";
    EXPECT_EQ(m_play.sea->TernHold().size(), 1u) << "his cargo stays with him";
}

// The ship panel is part of the HUD at sea: Escape with no window open
// opens the system menu and leaves the panel, and the next Escape closes
// the menu, the panel still there.
TEST_F(SeaTourProgram, EscapeAtSeaOpensTheSystemMenuAndKeepsTheShipPanelInARealWindow)
{
    const char* const shots[] = {"sea-aboard.bmp", "sea-escape.bmp", "sea-escape-again.bmp"};
    if (!Play(kEscapeAtSeaTour, shots))
        return;
    EXPECT_GT(PanelPixels("sea-escape.bmp"), 5000) << "the ship panel stays through Escape";
    EXPECT_GT(Apart("sea-aboard.bmp", "sea-escape.bmp", kSystemMenu), 20000) << "the system menu opened";
    EXPECT_GT(PanelPixels("sea-escape-again.bmp"), 5000) << "the ship panel stays through the second Escape";
    EXPECT_LT(Apart("sea-aboard.bmp", "sea-escape-again.bmp", kSystemMenu), 8000) << "the system menu closed";
}
