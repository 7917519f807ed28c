#pragma once
// The gate's NPC talk and missions: the messages of the harbour keeper
// (his function page, notices, mission offer and hand-in pages, his shop
// and sea trade) and of the mission log, and the answers. What he shows,
// sells and asks is the world script's keeper section (GateKeeper). The
// gate answers a details request (326) with the mission's details (829)
// and an abandon request (327) with the mission's removal (831).
//
// Talking to any NPC (301 with 302) shows the keeper's page under that
// NPC's id. Its function rows (301 with 303, by row) answer with what the
// row opens: a web page is never asked of the gate; the storage (where the
// shop of GateShop.h is not installed, the row's line, 801); the guild list
// and the challenge board (902, 905, Gate::GuildListAndBoard); the shop
// (805 kind 1); the sea market of GateShop.h; the ship building form (838);
// the forge (835); make-equip (836).
//
// A character's first entry since the gate started brings the keeper's
// welcome page (804), which the client shows while no talk is open.
//
// His missions, as the talk page's rows show them (1 on offer, 2 under
// way, 4 ready to hand in): a delivery, offered (827 kind 6) and, once
// accepted, ready to hand in (7); an errand, ready to hand in while the
// player's bag holds the items it asks and under way (8) otherwise; a hunt,
// under way (8) until the monster it names, felled in the fight (the
// turn's monsterFelled, a world id), brings its count (826 kind 2, shown as
// the monster dies) to what it asks, and then ready to hand in, which the
// log shows too (830). Accepting a delivery (operation 6) puts its item
// into the bag, adds it to the log (832), closes the talk (803) and marks
// the NPC yellow (825); handing a mission in (operation 7) takes what it
// asks from the bag, gives its reward (the chosen one, or all) from the
// ledger, names it done in a notice (517), takes it off the page and out
// of the log (831); a delivery also takes the mark off. A begin play lists
// the missions taken and not handed in (828). A mission abandoned in the
// log (327) leaves it (831) and is on offer again, its offer's "Accept"
// taking it back into the log (832). The log's details (829) show the
// same counts. The shop's buy and sell (308, operations 0 and 1) answer
// with a trade result (806); the sea market's (2 and 3) are GateShop.h's.
#include "tools/gate/GateMessage.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gixgate {

class Gate;

struct GateNpcPage {
    uint32_t npcId = 0;
    uint8_t page = 0;
    std::string text;
    std::vector<std::string> functions;
    // Text and state byte of each mission row.
    std::vector<std::pair<std::string, uint8_t>> missions;
};

struct GateMisNeed {
    static constexpr uint8_t kItem = 0;
    static constexpr uint8_t kHunt = 1;
    static constexpr uint8_t kText = 5;

    uint8_t type = 0;
    uint16_t id = 0;
    uint16_t required = 0;
    uint8_t current = 0;
    // Type 5 only.
    std::string text;
    // A hunt's: the world id of the monster that counts; id is its record.
    uint32_t monsterId = 0;
};

struct GateMisPrize {
    static constexpr uint8_t kItem = 0;
    static constexpr uint8_t kMoney = 1;
    static constexpr uint8_t kFame = 2;
    static constexpr uint8_t kTradePoints = 3;

    uint8_t kind = 0;
    uint16_t param1 = 0;
    uint16_t param2 = 0;
};

// One entry of a goods page; amount, price and level count for sea trade only.
struct GateGoods {
    uint16_t itemId = 0;
    uint16_t amount = 0;
    uint32_t price = 0;
    uint8_t level = 0;
};

// The goods of an NPC by page index (0 to 3).
struct GateGoodsPages {
    std::vector<std::pair<uint8_t, std::vector<GateGoods>>> pages;
};

// How the keeper deals with a mission: a delivery is offered and carries
// an item to its hand-in; an errand (items to bring) and a hunt (a monster
// to fell) are under way from the start; a story is only told in the log's
// details.
enum class GateMissionRole : uint8_t { kDelivery, kErrand, kHunt, kStory };

struct GateMission {
    uint16_t id = 0;
    GateMissionRole role = GateMissionRole::kStory;
    // A delivery's item, in the bag from its acceptance to its hand-in.
    int16_t carried = 0;
    std::string name;
    std::string description;
    std::vector<GateMisNeed> needs;
    // 1 gives every reward; any other value lets the player pick one.
    uint8_t prizeSelect = 1;
    std::vector<GateMisPrize> prizes;
};

// What a function row of the keeper's page opens.
enum class GateOpens : uint8_t { kWeb, kStorage, kGuilds, kShop, kSeaMarket, kShipBuilding, kForge, kMakeEquipment };

struct GateKeeperRow {
    std::string text;
    GateOpens opens = GateOpens::kWeb;
    // The line he answers with where nothing serves what the row opens.
    std::string says;
};

// The harbour keeper as the world script tells of him (world.keeper): his
// talk page, its function rows, his missions, the shop and its prices,
// the sea market as the world starts and his lines for a full bag.
struct GateKeeper {
    // The page's function rows come from rows; its mission rows from the
    // player's missions.
    GateNpcPage page;
    std::vector<GateKeeperRow> rows;
    std::vector<GateMission> missions;
    GateGoodsPages shop;
    std::map<int16_t, uint32_t> prices;
    // Page 0 what the market sells, page 1 what it buys.
    GateGoodsPages market = {{{0, {}}, {1, {}}}};
    std::string noRoomForReward;
    std::string noRoomForCarried;
    // The page a character's first entry shows, in the talk window while no
    // talk is open ("_" breaks the line); empty, none.
    std::string welcome;

    // 0 for an item without a price.
    uint32_t Price(int16_t itemId) const;
    // Null for an id he does not know.
    const GateMission* Mission(uint16_t id) const;
    // What the row opens; nothing for a row the page does not have.
    std::optional<GateOpens> Opens(uint8_t row) const;
};

GateMessage NpcTalkPage(const GateNpcPage& page);
GateMessage NpcTalkText(uint32_t npcId, const std::string& text);
GateMessage NpcTalkClose(uint32_t npcId);
// 805 (or 808 for a refresh) of that kind; entries carry amount, price and
// level only for kind 2.
GateMessage NpcGoods(uint16_t cmd, uint32_t npcId, uint8_t kind, uint32_t boatId, const GateGoodsPages& goods);
GateMessage NpcGoodsUpdate(uint32_t npcId, uint8_t list, uint8_t index, const GateGoods& goods);
GateMessage NpcMark(uint32_t worldId, uint8_t flags);
GateMessage MissionNotice(uint8_t kind, uint16_t value1, uint16_t value2, uint16_t value3);
// Kinds 0, 1 and 3 carry the text, kind 2 the value.
GateMessage NpcNotice(uint8_t kind, const std::string& text, uint16_t value = 0);
// Kind 6 offers the mission, 7 takes it in, 8 says it is not done yet.
GateMessage MissionPage(uint8_t kind, uint32_t npcId, const GateMission& mission);
// Mission id and state of each entry.
GateMessage MisLogList(const std::vector<std::pair<uint16_t, uint8_t>>& entries);
GateMessage MisLogInfo(const GateMission& mission);
GateMessage MisLogClear(uint16_t id);
GateMessage MisLogAdd(uint16_t id, uint8_t state);
GateMessage MisLogState(uint16_t id, uint8_t state);

// The NPC's answers to 301 and 308, the log's to 326 and 327; an unknown
// mission gets no details.
void InstallNpcHandlers(Gate& gate);

} // namespace gixgate
