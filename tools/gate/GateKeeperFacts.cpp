/*
 * Turns the keeper table of the world script into a GateKeeper, checking the fields as it reads
 * them. The readers nest as the tables do: ReadKeeperFacts opens the section, ReadKeeper chains
 * its parts, and the smaller readers take one entry each. They share the Lua stack, where the
 * table being read must be on top, and one error text. The && chains stop at the first failure, so
 * the error names that entry. All of it is gathered in a local keeper that replaces the caller's
 * only on success.
 */
#include "tools/gate/GateKeeperFacts.h"

#include "tools/gate/GateLua.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace gixgate {
namespace {

// Pages are numbered from 0, so goods may name pages 0 to 3.
constexpr uint8_t kShopPages = 4;
// The client's mission log shows a name whole up to this many bytes.
constexpr size_t kMissionNameBytes = 15;
// In the order of GateOpens and GateMissionRole.
constexpr const char* kOpensWords[] = {"web", "storage", "guilds", "shop", "sea market", "ship building", "forge",
                                       "make equipment"};
constexpr const char* kMissionRoles[] = {"delivery", "errand", "hunt", "story"};

bool ReadPage(GateEntry& entry, GateNpcPage& page)
{
    // All three fields are optional, and one left out keeps the page's default. The page's
    // function texts are filled in later by ReadKeeperFacts.
    return entry.Whole("id", page.npcId, 0, kLongMax) && entry.Whole("number", page.page, 0, kByteMax) &&
           entry.Text("greeting", page.text);
}

bool ReadFunctionRow(GateEntry& entry, GateKeeperRow& row)
{
    size_t opens = 0;
    std::string word;
    // Word lets an absent or empty field pass, so the required Text before it is what forces a
    // word to be there; the text it reads is not used further.
    const bool ok = entry.Text("text", row.text, true) && entry.Text("opens", word, true) &&
                    entry.Word("opens", kOpensWords, opens) && entry.Text("says", row.says);
    // The word's place in kOpensWords becomes the enum value, so the two orders must match. After
    // a failure the value does not matter, since ReadEntries drops the row.
    row.opens = static_cast<GateOpens>(opens);
    return ok;
}

// The monster of that name in sight on the map; null for none.
const GateActor* MonsterNamed(const GateMap& map, const std::string& name)
{
    // The name must match exactly, and the first of several monsters with one name wins. The
    // pointer leads into map.others, so it holds only while that list is unchanged.
    const auto found = std::find_if(map.others.begin(), map.others.end(), [&name](const GateActor& actor) {
        return actor.ctrlType == GateActor::kMonster && actor.name == name;
    });
    return found == map.others.end() ? nullptr : &*found;
}

// One need: a text to read, an item to bring or a monster to fell, with
// the count of the last two.
bool ReadNeed(GateEntry& entry, const GateMap& map, GateMisNeed& need, std::string& error)
{
    std::string monster;
    // The lower bound of 1 keeps 0 free to mean that no item was named, which the count below
    // relies on.
    if (!entry.Text("text", need.text) || !entry.Text("monster", monster) ||
        !entry.Whole("item", need.id, 1, kSignedShortMax))
        return false;
    // { item = 2, count = 3 } adds up to 1 and passes; an item together with a monster gives 2,
    // and a count alone gives 0, so both are refused.
    const int named = (need.text.empty() ? 0 : 1) + (monster.empty() ? 0 : 1) + (need.id == 0 ? 0 : 1);
    if (named != 1) {
        error = entry.Where() + " must name one of text, item or monster";
        return false;
    }
    // A text need is complete here; a count beside it is not looked at.
    if (!need.text.empty()) {
        need.type = GateMisNeed::kText;
        return true;
    }
    if (!entry.Whole("count", need.required, 1, kByteMax, true))
        return false;
    // An item is assumed until a monster's name turns out to be given; the hunt lines below then
    // replace the type.
    need.type = GateMisNeed::kItem;
    if (monster.empty())
        return true;
    const GateActor* found = MonsterNamed(map, monster);
    if (!found)
        return entry.Fail("monster", "the name of a monster of world.map.sight, not \"" + monster + "\"");
    need.type = GateMisNeed::kHunt;
    // The id field serves both kinds: the item's number for an item need, the monster's character
    // id for a hunt. It is still 0 here, as only the monster was named.
    need.id = static_cast<uint16_t>(found->chaId);
    need.monsterId = found->worldId;
    return true;
}

// One reward: money, fame or trade points, or an item and its count.
bool ReadReward(GateEntry& entry, GateMisPrize& prize, std::string& error)
{
    // Each field name is paired with the kind it sets, so one loop can read them all and count how
    // many are present.
    const struct {
        const char* field;
        uint8_t kind;
    } kKinds[] = {{"money", GateMisPrize::kMoney},
                  {"fame", GateMisPrize::kFame},
                  {"trade_points", GateMisPrize::kTradePoints},
                  {"item", GateMisPrize::kItem}};
    int named = 0;
    for (const auto& kind : kKinds) {
        // Starts at 0 in each round, and the lower bound is 1, so a value other than 0 shows that
        // the field was given.
        uint16_t value = 0;
        if (!entry.Whole(kind.field, value, 1, kind.kind == GateMisPrize::kItem ? kSignedShortMax : kShortMax))
            return false;
        // { money = 100 } leaves named at 1 with param1 at 100. With fame = 1 added, the later
        // field would overwrite the kind, but named is then 2 and the reward is refused.
        if (value != 0) {
            ++named;
            prize.kind = kind.kind;
            prize.param1 = value;
        }
    }
    if (named != 1) {
        error = entry.Where() + " must name one of money, fame, trade_points or item";
        return false;
    }
    // Only an item needs a count; for the other kinds a count is ignored and param2 keeps its
    // default.
    return prize.kind != GateMisPrize::kItem || entry.Whole("count", prize.param2, 1, kSignedShortMax, true);
}

// What the role deals with: an errand's first need is an item, a hunt's a
// monster.
bool CheckRoleNeeds(GateEntry& entry, const GateMission& mission)
{
    // Hunt is also the value for the remaining roles, but they leave at the next check before it
    // is used.
    const uint8_t wanted = mission.role == GateMissionRole::kErrand ? GateMisNeed::kItem : GateMisNeed::kHunt;
    if (mission.role != GateMissionRole::kErrand && mission.role != GateMissionRole::kHunt)
        return true;
    // The empty test must come first, since front() may not be called on an empty list. Only the
    // first need is checked; those after it may be of any type.
    if (mission.needs.empty() || mission.needs.front().type != wanted)
        return entry.Fail("needs", wanted == GateMisNeed::kItem ? "a list whose first need is an item, for an errand"
                                                                : "a list whose first need is a monster, for a hunt");
    return true;
}

// Reads the plain fields first, then the nested lists from the same table, which stays on top of
// the stack throughout. The role has to be known before the rest, as it decides whether carries is
// required and what the first need must be.
bool ReadMission(GateEntry& entry, lua_State* L, const GateMap& map, GateMission& mission, std::string& error)
{
    size_t role = 0;
    std::string word;
    bool choose = false;
    if (!entry.Whole("id", mission.id, 1, kShortMax, true) || !entry.Text("role", word, true) ||
        !entry.Word("role", kMissionRoles, role) || !entry.Text("name", mission.name, true) ||
        !entry.Text("text", mission.description) || !entry.Flag("choose", choose))
        return false;
    mission.role = static_cast<GateMissionRole>(role);
    // The flag is stored inverted: choose = true gives 0, while false or an absent field gives 1.
    mission.prizeSelect = choose ? 0 : 1;
    // The size counts bytes, not characters, so letters that take several bytes in the script's
    // encoding use up the limit sooner. A name of 15 bytes passes, one of 16 fails.
    if (mission.name.size() > kMissionNameBytes)
        return entry.Fail("name", "a text of at most " + std::to_string(kMissionNameBytes) +
                                      " bytes, as the mission log shows it whole");
    // Only a delivery must say what it carries. CheckRoleNeeds runs last because it looks at the
    // list of needs read just before.
    return entry.Whole("carries", mission.carried, 1, kSignedShortMax, mission.role == GateMissionRole::kDelivery) &&
           ReadEntries(L, "needs", entry.Where(), mission.needs, error,
                       [&](GateEntry& each, GateMisNeed& need) { return ReadNeed(each, map, need, error); }) &&
           ReadEntries(L, "rewards", entry.Where(), mission.prizes, error,
                       [&](GateEntry& each, GateMisPrize& prize) { return ReadReward(each, prize, error); }) &&
           CheckRoleNeeds(entry, mission);
}

// Each mission of an id no other has: the log finds them by it.
bool CheckMissionIds(const std::vector<GateMission>& missions, std::string& error)
{
    // Compares each mission with those before it. The message counts from 1 as Lua does: i = 2 and
    // j = 0 name missions[3] and missions[1].
    for (size_t i = 0; i < missions.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (missions[j].id == missions[i].id) {
                error = "world.keeper.missions[" + std::to_string(i + 1) + "] has the id of world.keeper.missions[" +
                        std::to_string(j + 1) + "]";
                return false;
            }
    return true;
}

// One entry of the flat goods list in the script, kept with its page until ReadShop groups the
// goods.
struct ShopGoods {
    uint8_t page = 0;
    GateGoods goods;
};

// One entry of the price list, held until ReadShop can check it for repeats.
struct ItemPrice {
    int16_t item = 0;
    uint32_t price = 0;
};

// The shop's goods by page, in the order their pages first come, and its
// prices, each item priced once.
bool ReadShop(GateEntry& entry, lua_State* L, GateKeeper& keeper, std::string& error)
{
    std::vector<ShopGoods> goods;
    std::vector<ItemPrice> prices;
    // Both lists are read in full before the keeper is touched. Goods get only their item id here;
    // their other fields keep their defaults, as prices come from the separate list.
    const bool ok =
        ReadEntries(L, "goods", entry.Where(), goods, error,
                    [](GateEntry& each, ShopGoods& read) {
                        return each.Whole("page", read.page, 0, kShopPages - 1, true) &&
                               each.Whole("item", read.goods.itemId, 1, kSignedShortMax, true);
                    }) &&
        ReadEntries(L, "prices", entry.Where(), prices, error, [](GateEntry& each, ItemPrice& read) {
            return each.Whole("item", read.item, 1, kSignedShortMax, true) &&
                   each.Whole("price", read.price, 0, kLongMax, true);
        });
    if (!ok)
        return false;
    // Goods on pages 2, 0, 2 become page 2 with two goods, then page 0 with one; within a page the
    // script's order stays.
    for (const ShopGoods& each : goods) {
        auto& pages = keeper.shop.pages;
        auto page = std::find_if(pages.begin(), pages.end(), [&each](const auto& p) { return p.first == each.page; });
        // Inserting may move the vector's storage, so the iterator is taken anew from insert
        // before it is used.
        if (page == pages.end())
            page = pages.insert(pages.end(), {each.page, {}});
        page->second.push_back(each.goods);
    }
    // emplace does not overwrite an existing key and reports false for it, which is how a second
    // price for an item is found.
    for (size_t i = 0; i < prices.size(); ++i)
        if (!keeper.prices.emplace(prices[i].item, prices[i].price).second) {
            error = entry.Where() + ".prices[" + std::to_string(i + 1) + "] prices an item priced before";
            return false;
        }
    return true;
}

bool ReadMarketGoods(GateEntry& entry, GateGoods& goods)
{
    return entry.Whole("item", goods.itemId, 1, kSignedShortMax, true) &&
           entry.Whole("amount", goods.amount, 0, kShortMax, true) &&
           entry.Whole("price", goods.price, 0, kLongMax, true) &&
           entry.Whole("level", goods.level, 0, kByteMax);
}

bool ReadMarket(GateEntry& entry, lua_State* L, GateKeeper& keeper, std::string& error)
{
    // Page 0 holds what the market sells, page 1 what it buys. Both must already exist in a fresh
    // keeper, since indexing does not add them.
    return ReadEntries(L, "sells", entry.Where(), keeper.market.pages[0].second, error, ReadMarketGoods) &&
           ReadEntries(L, "buys", entry.Where(), keeper.market.pages[1].second, error, ReadMarketGoods);
}

bool ReadKeeper(lua_State* L, const GateMap& map, GateKeeper& keeper, std::string& error)
{
    const std::string where = "world.keeper";
    // Each part may be absent: a missing section reads nothing and a missing list is empty. The
    // ids are compared right after the missions are read, once the whole list is there.
    return ReadSection(L, "page", where, error, [&](GateEntry& entry) { return ReadPage(entry, keeper.page); }) &&
           ReadEntries(L, "functions", where, keeper.rows, error, ReadFunctionRow) &&
           ReadEntries(L, "missions", where, keeper.missions, error,
                       [&](GateEntry& entry, GateMission& mission) {
                           return ReadMission(entry, L, map, mission, error);
                       }) &&
           CheckMissionIds(keeper.missions, error) &&
           ReadSection(L, "shop", where, error, [&](GateEntry& entry) { return ReadShop(entry, L, keeper, error); }) &&
           ReadSection(L, "market", where, error,
                       [&](GateEntry& entry) { return ReadMarket(entry, L, keeper, error); }) &&
           ReadSection(L, "no_room", where, error, [&](GateEntry& entry) {
               return entry.Text("reward", keeper.noRoomForReward) && entry.Text("carried", keeper.noRoomForCarried);
           });
}

} // namespace

bool ReadKeeperFacts(lua_State* L, const GateMap& map, GateKeeper& keeper, std::string& error)
{
    GateKeeper read;
    // An absent keeper section counts as success, so the caller's keeper is then replaced by a
    // default one.
    if (!ReadSection(L, "keeper", "world", error, [&](GateEntry& entry) {
            return entry.Text("welcome", read.welcome) && ReadKeeper(L, map, read, error);
        }))
        return false;
    // The page's texts are taken from the rows in the same order, so a function's place on the
    // page is also the index of its row.
    for (const GateKeeperRow& row : read.rows)
        read.page.functions.push_back(row.text);
    keeper = std::move(read);
    return true;
}

} // namespace gixgate
