/*
 * Turns the ship, kit, booth, trade and forge sections of the script's world table into one wares
 * value, and reads the cargo lists of ships on the map. ReadWares runs the section readers in a
 * fixed order and stops at the first that fails. The order matters because the sloop's capacity
 * sets how many cells the kit's hold has. The readers work on the Lua table on top of the stack
 * and must leave the stack as they found it. They may leave half-filled values behind on failure,
 * so ReadWares collects into a value of its own and hands it over only when every section was
 * read.
 */
#include "tools/gate/GateWorldWares.h"

#include <string>
#include <vector>

namespace gixgate {
namespace {

// A sloop's seven part ids; a rig has at most four sub-parts.
constexpr size_t kSloopPartCount = 7;
constexpr size_t kMostRigParts = 4;

// The entry's list of whole numbers within the bounds, at most `most` of them.
template <class Int>
bool ReadNumbers(GateEntry& entry, lua_State* L, const char* field, std::vector<Int>& numbers, lua_Number low,
                 lua_Number high, size_t most)
{
    // Collected apart, so that a list refused halfway leaves the caller's numbers untouched.
    std::vector<Int> read;
    const bool ok = ReadList(L, field, [&] {
        // The type is tested first because lua_tonumber would also convert a string such as "5",
        // which is to be refused. The size is tested before the push: with a most of 4, the fifth
        // number finds four already held and fails the list.
        if (lua_type(L, -1) != LUA_TNUMBER || !IsWholeIn(lua_tonumber(L, -1), low, high) || read.size() >= most)
            return false;
        // The cast is sound only after the range check above, as long as the bounds passed in fit
        // Int.
        read.push_back(static_cast<Int>(lua_tonumber(L, -1)));
        return true;
    });
    if (!ok)
        return entry.Fail(field, "a list of at most " + std::to_string(most) + " whole numbers from " +
                                     std::to_string(static_cast<long long>(low)) + " to " +
                                     std::to_string(static_cast<long long>(high)));
    numbers = std::move(read);
    return true;
}

bool ReadYardPart(GateEntry& entry, GateYardPart& part)
{
    // Serves the sloop's body as well as each entry of its heads and powers. Both fields must be
    // given, though a model of 0 is accepted.
    return entry.Whole("model", part.model, 0, kLongMax, true) && entry.Text("name", part.name, true);
}

// world.ships.sloop: its texts, record and parts, its values, and the parts
// the shipyard offers.
bool ReadSloop(GateEntry& entry, lua_State* L, GateSloop& sloop, std::string& error)
{
    const std::string& where = entry.Where();
    if (!entry.Text("name", sloop.name, true) || !entry.Text("kind", sloop.kind) || !entry.Text("crew", sloop.crew) ||
        !entry.Whole("record", sloop.record, 1, kSignedShortMax, true) ||
        !ReadNumbers(entry, L, "parts", sloop.parts, 0, kSignedShortMax, kSloopPartCount))
        return false;
    // ReadNumbers only caps the count, so a list of six ids passes it and is stopped here.
    if (sloop.parts.size() != kSloopPartCount)
        return entry.Fail("parts", "a list of " + std::to_string(kSloopPartCount) + " part ids");
    // The capacity must be at least 1, since ReadKit takes a capacity of 0 to mean that the world
    // has no sloop.
    return entry.Whole("price", sloop.price, 0, kShortMax, true) &&
           entry.Whole("attack_from", sloop.attackFrom, 0, kIntMax) && entry.Whole("attack_to", sloop.attackTo, 0, kIntMax) &&
           entry.Whole("hull", sloop.hull, 0, kIntMax) && entry.Whole("hull_most", sloop.hullMost, 0, kIntMax) &&
           entry.Whole("speed", sloop.speed, 0, kIntMax) && entry.Whole("defence", sloop.defence, 0, kIntMax) &&
           entry.Whole("supply", sloop.supply, 0, kIntMax) && entry.Whole("supply_most", sloop.supplyMost, 0, kIntMax) &&
           entry.Whole("range", sloop.range, 0, kIntMax) &&
           entry.Whole("firing_rate", sloop.firingRate, 1, kIntMax, true) &&
           entry.Whole("capacity", sloop.capacity, 1, kShortMax, true) &&
           ReadSection(L, "body", where, error, [&](GateEntry& body) { return ReadYardPart(body, sloop.hullPart); }) &&
           ReadEntries(L, "heads", where, sloop.heads, error, ReadYardPart) &&
           ReadEntries(L, "powers", where, sloop.powers, error, ReadYardPart) &&
           ReadNumbers(entry, L, "rig", sloop.rig, 0, kLongMax, kMostRigParts) &&
           entry.Texts("signs", sloop.signs) && entry.Texts("cannons", sloop.cannons);
}

// An item of a hold or a bag: its record in the client's item table, how
// many, and its energy (a trade licence's level).
bool ReadWareItem(GateEntry& entry, GateItem& item)
{
    // Set before the reading, so that an entry without a count stands for one item.
    item.num = 1;
    return entry.Whole("item", item.id, 1, kSignedShortMax, true) && entry.Whole("count", item.num, 1, kSignedShortMax) &&
           entry.Whole("energy", item.energy, 0, kSignedShortMax);
}

// The items of the list `field`, each in the cell it names, into cells of
// that many.
bool ReadCells(lua_State* L, const char* field, const std::string& where, size_t cells, std::vector<GateItem>& filled,
               std::string& error)
{
    // Every cell exists from the start, and those the script doesn't name stay empty items. A
    // position in the vector is thus the cell number itself.
    filled.assign(cells, GateItem{});
    // Only gives ReadEntries somewhere to put its entries; the result is what the callback places
    // in the cells.
    std::vector<GateItem> items;
    return ReadEntries(L, field, where, items, error, [&](GateEntry& entry, GateItem& item) {
        size_t cell = 0;
        // With 24 cells the allowed range is 0 to 23. The conversion to lua_Number comes before
        // the subtraction so that 0 cells give an upper bound of -1, which no cell meets, instead
        // of wrapping round to a huge size_t.
        if (!entry.Whole("cell", cell, 0, static_cast<lua_Number>(cells) - 1, true) || !ReadWareItem(entry, item))
            return false;
        // An id of 0 marks a free cell, which works because ReadWareItem accepts no item id below
        // 1.
        if (filled[cell].id != 0)
            return entry.Fail("cell", "a cell no other item of " + where + "." + field + " takes");
        filled[cell] = item;
        return true;
    });
}

// world.kit: the money, the bag and the sloop's hold, whose cells the
// sloop's capacity gives.
bool ReadKit(GateEntry& entry, lua_State* L, size_t holdCells, GateKit& kit, std::string& error)
{
    // Looks only at whether the field is there, then pops it so that the kit's table is on top
    // again for the readers below.
    lua_getfield(L, -1, "hold");
    const bool withHold = !lua_isnil(L, -1);
    lua_pop(L, 1);
    // Even an empty hold table is refused without a sloop. When the hold is left out, ReadCells
    // simply makes a hold of no cells.
    if (withHold && holdCells == 0)
        return entry.Fail("hold", "left out of a world without world.ships.sloop, whose capacity gives its cells");
    size_t bagCells = 0;
    return entry.Whole("money", kit.money, 0, kLongMax) && entry.Whole("bag_cells", bagCells, 1, kShortMax, true) &&
           ReadCells(L, "bag", entry.Where(), bagCells, kit.bag, error) &&
           ReadCells(L, "hold", entry.Where(), holdCells, kit.hold, error);
}

// The pair holds the attribute's id first and its value second.
bool ReadBoothAttr(GateEntry& entry, std::pair<uint16_t, uint16_t>& attr)
{
    return entry.Whole("id", attr.first, 0, kShortMax, true) && entry.Whole("value", attr.second, 0, kShortMax, true);
}

// A cell of the booth: an item with its instance values, or a ship licence
// with the boat it names or none.
bool ReadBoothGood(GateEntry& entry, lua_State* L, GateBoothEntry& good, std::string& error)
{
    if (!entry.Whole("cell", good.cell, 0, 255, true) || !entry.Whole("item", good.itemId, 1, kSignedShortMax, true) ||
        !entry.Whole("count", good.count, 1, 255, true) || !entry.Whole("price", good.price, 0, kLongMax, true) ||
        !entry.Whole("kind", good.kind, 0, kShortMax, true) || !entry.Text("ship", good.shipName) ||
        !entry.Whole("ship_level", good.shipLevel, 0, kShortMax) || !entry.Whole("endure", good.endure, 0, kShortMax) ||
        !entry.Whole("forge_level", good.forgeLevel, 0, 255) ||
        !ReadEntries(L, "attrs", entry.Where(), good.attrs, error, ReadBoothAttr))
        return false;
    // Derived from the name alone: a licence without a ship name is valid and names no boat.
    good.hasShip = !good.shipName.empty();
    if (good.hasShip && good.kind != kGateShipLicenceKind)
        return entry.Fail("ship", "left out of a good not of the ship licence's kind " +
                                      std::to_string(kGateShipLicenceKind));
    // Attributes come as a full set or not at all; a partial list is refused.
    if (!good.attrs.empty() && good.attrs.size() != kGateBoothAttrs)
        return entry.Fail("attrs", "a list of none or " + std::to_string(kGateBoothAttrs) + " attributes");
    return true;
}

bool ReadTradeGood(GateEntry& entry, GateTradeGood& good)
{
    // No cell or count is read here, as a good's place in the list is all that positions it.
    return entry.Whole("item", good.itemId, 1, kSignedShortMax, true) && entry.Text("ship", good.shipName) &&
           entry.Whole("ship_level", good.shipLevel, 0, kShortMax);
}

// The trade offer's goods fill the trade's cells.
bool ReadTradeOffer(GateEntry& entry, lua_State* L, GateTradeOffer& offer, std::string& error)
{
    if (!entry.Whole("money", offer.money, 0, kLongMax) ||
        !ReadEntries(L, "goods", entry.Where(), offer.goods, error, ReadTradeGood))
        return false;
    // Checked once the whole list is read, so a refused offer still holds the surplus goods;
    // ReadWares then drops it.
    if (offer.goods.size() > kGateTradeCells)
        return entry.Fail("goods", "a list of at most " + std::to_string(kGateTradeCells) + " goods");
    return true;
}

} // namespace

bool ReadCargo(GateEntry& entry, lua_State* L, std::vector<GateItem>& cargo, std::string& error)
{
    // Unlike the kit's hold, these items name no cell and simply follow one another in the list's
    // order.
    return ReadEntries(L, "cargo", entry.Where(), cargo, error, ReadWareItem);
}

bool ReadWares(lua_State* L, GateWares& wares, std::string& error)
{
    // Starts from fresh wares, not from the caller's, so a section the script leaves out doesn't
    // keep what the caller had there.
    GateWares read;
    const bool ok =
        ReadSection(L, "ships", "world", error,
                    [&](GateEntry& ships) {
                        // The sloop lies one table deeper than the other sections, hence a section
                        // read within a section.
                        return ReadSection(L, "sloop", ships.Where(), error, [&](GateEntry& sloop) {
                            return ReadSloop(sloop, L, read.sloop, error);
                        });
                    }) &&
        ReadSection(L, "kit", "world", error,
                    [&](GateEntry& kit) { return ReadKit(kit, L, read.sloop.capacity, read.kit, error); }) &&
        ReadEntries(L, "booth", "world", read.booth, error,
                    [&](GateEntry& good, GateBoothEntry& each) { return ReadBoothGood(good, L, each, error); }) &&
        ReadSection(L, "trade", "world", error,
                    [&](GateEntry& trade) { return ReadTradeOffer(trade, L, read.trade, error); }) &&
        ReadSection(L, "forge", "world", error,
                    [&](GateEntry& forge) { return forge.Whole("cost", read.forge.cost, 0, kLongMax, true); });
    // On failure the caller's wares stay as they were, and the error tells which entry was
    // refused.
    if (ok)
        wares = std::move(read);
    return ok;
}

} // namespace gixgate
