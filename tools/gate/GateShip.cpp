/*
 * Builds the messages that open and feed the ship, booth and forge windows, and answers the
 * requests that come back from them. InstallShipHandlers makes one Shipyard, one Booth and one
 * Forge, which its handlers keep alive and which each guard their work with a mutex of their own.
 * Money and built ships stay in the gate's ledger, fetched anew for a request and possibly null;
 * the booth holds its own stock, and the forge the window it last asked about. Part choices and
 * picks from the ship list pass through ShipOfParts, which fills a GateBoatInfo, and BoatMessage,
 * which writes it in wire order.
 */
#include "tools/gate/GateShip.h"

#include "tools/gate/Gate.h"
#include "tools/gate/GateBag.h"
#include "net/NetCommands.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GateNpc.h"
#include "tools/gate/GateTrade.h"
#include "tools/gate/GateWares.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace gixgate {

namespace {

// The sample ship table's caravel.
constexpr uint16_t kCaravelShip = 1;
// The forge's value both in the player's request and in the question sent back; make-equip is
// asked as kMakeQuestion instead.
constexpr uint8_t kForgeKind = 1;
constexpr uint8_t kMakeQuestion = 3;
// The window byte of ForgeOutcome, a numbering apart from the question kinds: make-equip is
// question 3 but window 2.
constexpr uint8_t kForgeWindow = 1;
constexpr uint8_t kMakeWindow = 2;

using Replies = std::vector<GateMessage>;

// Both bounds are inclusive and compared with the string's size in bytes. The refusal line in
// Shipyard::Build spells out the same two numbers, so they change together.
constexpr size_t kShortestName = 2;
constexpr size_t kLongestName = 16;

// The chosen entry of the list: the arrows run round the list both ways.
// A list of none gives an empty entry, chosen as the first.
template <typename T>
std::pair<uint8_t, T> Chosen(uint8_t choice, const std::vector<T>& list)
{
    // Without this the modulo below would divide by zero.
    if (list.empty())
        return {0, T{}};
    // With three parts, choice 2 stays 2, choice 3 becomes 0 and choice 4 becomes 1. The result is
    // never above the choice, so it fits the byte.
    const auto index = static_cast<uint8_t>(choice % list.size());
    return {index, list[index]};
}

} // namespace

// Fills all but the boat's id, which stays 0 until a caller that shows a real ship sets it. The
// choices in the result are the indexes after wrapping, not the raw ones asked for, so each index
// matches the part named beside it.
GateBoatInfo ShipOfParts(const GateSloop& sloop, const std::array<uint8_t, 4>& choices)
{
    GateBoatInfo info;
    // A default: PlayerBoat and OwnBoatWindow overwrite this with the ship's own name, while the
    // first text keeps the sloop's.
    info.boatName = sloop.name;
    info.first = sloop.name;
    info.second = sloop.kind;
    info.third = sloop.crew;
    // This field has 16 bits; the whole price travels as the first of the values below.
    info.baseValue = static_cast<uint16_t>(sloop.price);
    info.bodyWord = sloop.hullPart.model;
    info.body = sloop.hullPart.name;
    GateYardPart head;
    // The index goes straight into the block, while the part lands in a local because its model
    // and name belong to two separate fields. An empty list leaves a default part here.
    std::tie(info.headChoice, head) = Chosen(choices[0], sloop.heads);
    info.headWord = head.model;
    info.head = head.name;
    GateYardPart power;
    std::tie(info.powerChoice, power) = Chosen(choices[1], sloop.powers);
    info.powerWord = power.model;
    info.power = power.name;
    // The wire holds as many sub-part words as the block has room for.
    std::copy_n(sloop.rig.begin(), std::min(sloop.rig.size(), info.furtherWords.size()), info.furtherWords.begin());
    std::tie(info.signChoice, info.sign) = Chosen(choices[2], sloop.signs);
    std::tie(info.canonChoice, info.canon) = Chosen(choices[3], sloop.cannons);
    // The price the building takes, which the building form shows under
    // "Price" (a boat's form shows the crew of the third text there instead),
    // and the sloop's values in the ship record's order.
    constexpr uint32_t kNotShown = 0;
    // Twelve values, written one after another with no count before them. One more or one less
    // would shift the capacity that follows, so an unused place is filled with kNotShown and not
    // dropped.
    info.values = {sloop.price, sloop.attackFrom, sloop.attackTo, sloop.hull,    sloop.hullMost,   sloop.speed,
                   kNotShown,   sloop.defence,    sloop.supply,   sloop.supplyMost, sloop.range, sloop.firingRate};
    info.capacity = sloop.capacity;
    return info;
}

namespace {

// The one layout shared by 838, 839 and 845, which differ just in their command. Field order here
// is the wire's order.
GateMessage BoatMessage(uint16_t cmd, const GateBoatInfo& info)
{
    GateMessage message(cmd);
    message.Long(info.boatId).String(info.boatName).String(info.first).String(info.second).String(info.third);
    message.Byte(info.hasParts).Short(info.baseValue).Long(info.bodyWord).String(info.body);
    // A block without parts leaves out the head, the power and the further words altogether; sign
    // and cannon follow in both cases. The hasParts byte above tells the reader which form it
    // gets.
    if (info.hasParts) {
        message.Byte(info.headChoice).Long(info.headWord).String(info.head);
        message.Byte(info.powerChoice).Long(info.powerWord).String(info.power);
        // No count goes ahead of these words, so the vector must keep the size it is created with;
        // ShipOfParts copies into it without resizing.
        for (uint32_t word : info.furtherWords)
            message.Long(word);
    }
    message.Byte(info.signChoice).String(info.sign).Byte(info.canonChoice).String(info.canon);
    for (uint32_t value : info.values)
        message.Long(value);
    return message.Short(info.capacity);
}

// All entries start with the same five fields, and the kind then decides the rest: a licence
// carries a ship flag and perhaps a ship block, other goods their instance values. A reader relies
// on that kind to know how long the entry is.
void PutBoothEntry(GateMessage& message, const GateBoothEntry& entry)
{
    message.Byte(entry.cell).Short(entry.itemId).Byte(entry.count).Long(entry.price).Short(entry.kind);
    if (entry.kind == kGateShipLicenceKind) {
        message.Byte(entry.hasShip ? 1 : 0);
        if (!entry.hasShip)
            return;
        // The entry's price goes out twice for a licence with a ship: as the cell's price above
        // and as the ship's value at the end of this block.
        PutShipData(message, entry.shipName, entry.shipLevel, entry.price);
        return;
    }
    // The same endurance fills both of the first two words.
    message.Short(entry.endure).Short(entry.endure).Short(0).Short(0);
    message.Byte(entry.forgeLevel).Byte(1).Long(0).Long(0);
    // Just a flag, not a count: the number of pairs is not on the wire, so a list that is not
    // empty must hold exactly kGateBoothAttrs of them.
    message.Byte(entry.attrs.empty() ? 0 : 1);
    for (const auto& [id, value] : entry.attrs)
        message.Short(id).Short(value);
}

} // namespace

// Name, level and value come from the caller; the other figures are the fixed ones below. Like the
// other writers here it appends to the message, so the caller must have written what comes before
// the block.
void PutShipData(GateMessage& message, const std::string& name, uint16_t level, uint32_t value)
{
    // Experience; durability and its most; supplies and their most; attack
    // from and to; defence; sailing speed; firing rate.
    constexpr uint32_t kCaravel[] = {0, 480, 500, 300, 300, 30, 40, 12, 400, 7};
    constexpr uint8_t kHoldUsed = 0;
    constexpr uint8_t kHoldCells = 24;
    message.String(name).Short(kCaravelShip).Short(level);
    for (uint32_t each : kCaravel)
        message.Long(each);
    message.Byte(kHoldUsed).Byte(kHoldCells).Long(value);
}

namespace {

// The player's boat as the shipyard shows it.
GateBoatInfo PlayerBoat(const GateSloop& sloop, const std::string& name)
{
    // No choices are passed, so each list gives its first part, index 0.
    GateBoatInfo info = ShipOfParts(sloop);
    info.boatId = GateMap{}.boatWorldId;
    info.boatName = name;
    return info;
}

} // namespace

// The order fixes the row numbers that OwnBoatWindow takes: row 0 is the sloop, and row n is the
// ledger's ship n - 1.
std::vector<std::string> OwnShipNames(Gate& gate)
{
    const GatePlayer player = gate.Player();
    // An empty name is taken as nobody playing; the list is then empty, and no row of it opens a
    // window.
    if (player.name.empty())
        return {};
    // The name is taken from the actor that SloopActor makes, so the list and that actor use one
    // spelling. The actor itself is dropped.
    std::vector<std::string> names{SloopActor(GateMap{}, gate.Wares().sloop, player.name, 0, 0).name};
    if (const std::shared_ptr<GateBag> ledger = gate.Ledger())
        for (const GateShip& ship : ledger->Ships())
            names.push_back(ship.name);
    return names;
}

// With a sloop and one built ship, row 0 shows the sloop, row 1 shows ships[0], and row 2 gives
// nothing. A built ship is drawn from the same sloop data, with its own parts, id and name laid
// over it.
std::optional<GateMessage> OwnBoatWindow(Gate& gate, uint8_t row)
{
    const std::vector<std::string> names = OwnShipNames(gate);
    if (row >= names.size())
        return std::nullopt;
    if (row == 0)
        return ShipFormMode1(PlayerBoat(gate.Wares().sloop, names[0]));
    const std::shared_ptr<GateBag> ledger = gate.Ledger();
    // The ships are read a second time after the names were made, so the row is checked again
    // against this copy before it is used as an index.
    const std::vector<GateShip> ships = ledger ? ledger->Ships() : std::vector<GateShip>{};
    if (static_cast<size_t>(row - 1) >= ships.size())
        return std::nullopt;
    const GateShip& ship = ships[row - 1];
    GateBoatInfo info = ShipOfParts(gate.Wares().sloop, ship.parts);
    info.boatId = ship.worldId;
    info.boatName = ship.name;
    return ShipFormMode1(info);
}

namespace {

// The booth keeper's booth as it stands: a sale lowers its stock and fills the
// player's bag from the ledger's money.
class Booth {
public:
    // Kept by the world's booth keeper, with the world's goods.
    Booth(const GatePerson& keeper, std::vector<GateBoothEntry> goods) : m_keeper(keeper), m_entries(std::move(goods))
    {
    }

    // Needs no lock, since the keeper is const for the booth's whole life.
    uint32_t Owner() const { return m_keeper.id; }

    // The lock keeps a sale in another call from changing the entries while they are written.
    Replies Open()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return {BoothInfo(m_keeper.id, m_keeper.boothName, m_entries)};
    }

    // The lock is held from finding the cell to lowering its stock, so two buys cannot both take
    // the last goods.
    Replies Buy(Gate& gate, uint8_t cell, uint8_t count)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                        [&](const GateBoothEntry& e) { return e.cell == cell; });
        const std::shared_ptr<GateBag> ledger = gate.Ledger();
        // An unknown cell, a count of 0, more than the stock or a missing ledger gets no reply,
        // and nothing changes.
        if (entry == m_entries.end() || count < 1 || count > entry->count || !ledger)
            return {};
        const GateItem item{static_cast<int16_t>(entry->itemId), count, entry->kind == kGateShipLicenceKind};
        Replies replies{BoothSold(m_keeper.id, cell, count)};
        // The sold message is already in the list that goes to Purchase. Both refusals return a
        // list of their own, so the client hears of a sale just when it was done.
        switch (ledger->Purchase(gate.Player().worldId, item, entry->price * count, replies)) {
        case GateBuy::kNoMoney: return {NoMoneyMessage()};
        case GateBuy::kNoRoom: return {};
        case GateBuy::kDone: break;
        }
        // Reached on a completed purchase alone. A stock of 5 becomes 3 after a buy of 2; a
        // further buy of 3 empties the cell and removes it, and later buys of that cell find no
        // entry.
        entry->count = static_cast<uint8_t>(entry->count - count);
        if (entry->count == 0)
            m_entries.erase(entry);
        return replies;
    }

private:
    const GatePerson m_keeper;
    std::mutex m_lock;
    std::vector<GateBoothEntry> m_entries;
};

// The player's part choices as a build request or a part choice carries them.
std::array<uint8_t, 4> ReadChoices(GatePacket& packet)
{
    // A braced list reads its elements in order.
    return {packet.Byte(), packet.Byte(), packet.Byte(), packet.Byte()};
}

// A ship is built with a Caravel licence, which the building uses up, and
// the ship's price from the ledger's money.
class Shipyard {
public:
    // The refusals that cost nothing come first: a short packet, a bad name, no ledger, no
    // licence, no free berth. Then the price is paid, the licence taken and the ship added, and
    // the replies carry each of those changes to the client.
    Replies Build(Gate& gate, GatePacket& packet)
    {
        const std::string name = packet.String();
        const std::array<uint8_t, 4> choices = ReadChoices(packet);
        if (packet.IsShort())
            return {};
        if (name.size() < kShortestName || name.size() > kLongestName)
            return {SystemLineMessage("A ship's name has 2 to 16 letters")};
        const std::shared_ptr<GateBag> ledger = gate.Ledger();
        if (!ledger)
            return {};
        const GateMap map;
        const GatePlayer playing = gate.Player();
        const uint32_t player = playing.worldId;
        // Keeps two builds from both passing the berth and licence checks on the same last berth
        // or licence.
        std::lock_guard<std::mutex> hold(m_lock);
        const GateMessage noLicence = SystemLineMessage("Building a ship needs a Caravel Licence");
        if (ledger->Count(player, kGateCaravelLicence) < 1)
            return {noLicence};
        if (ledger->Ships().size() >= GateBag::kMostBuiltShips)
            return {SystemLineMessage("You have no berth for another ship")};
        const uint32_t price = gate.Wares().sloop.price;
        const std::optional<GateMessage> paid = ledger->Pay(price);
        if (!paid)
            return {NoMoneyMessage()};
        // The licence was counted above, but m_lock covers builds only, and other users of the
        // ledger may have taken it since. The price is then paid back, and neither money message
        // is sent, so the client sees no change.
        const std::optional<GateMessage> licence = ledger->TakeItems(player, kGateCaravelLicence, 1);
        if (!licence) {
            ledger->Earn(price);
            return {noLicence};
        }
        const std::optional<GateShip> built = ledger->AddShip(map.boatWorldId, name, choices);
        if (!built)
            return {};
        // The new ship joins the player's own boats, hidden at the harbour,
        // with its empty hold.
        const GateMessage ship =
            ActorRefreshMessage(BuiltShipActor(map, gate.Wares().sloop, playing.name, *built), gate.Wares().sloop,
                                std::vector<GateItem>(GateBag::kDefaultCells));
        return {*licence, *paid, ship,
                SystemLineMessage("The shipyard has built your ship " + name + " for your Caravel Licence and " +
                                  std::to_string(price) + " gold")};
    }

private:
    std::mutex m_lock;
};

// What the forge and make-equip windows asked last, and what they cost.
class Forge {
public:
    explicit Forge(const GateForgeOffer& offer) : m_cost(offer.cost) {}

    // A first byte of 0 is a cancel and closes the window last asked about. Otherwise the second
    // byte names the window: 1 gives window 1 and question 1, any other value gives window 2 and
    // question 3.
    Replies Choose(GatePacket& packet, uint32_t player)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!packet.Byte())
            return {ForgeOutcome(player, m_byWindow, 0)};
        m_byWindow = packet.Byte() == kForgeKind ? kForgeWindow : kMakeWindow;
        return {ForgeQuestion(m_byWindow == kForgeWindow ? kForgeKind : kMakeQuestion, m_cost)};
    }

    // The request does not say which window it answers, so the one remembered by Choose is used.
    // The cost was part of the question; no money is moved here.
    Replies Confirm(GatePacket& packet, uint32_t player)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return {ForgeOutcome(player, m_byWindow, packet.Byte() ? 1 : 0)};
    }

private:
    const uint32_t m_cost;
    std::mutex m_lock;
    // A cancel or an answer that comes before any question is sent for the forge window.
    uint8_t m_byWindow = kForgeWindow;
};

} // namespace

GateMessage ShipFormOpen(const GateBoatInfo& info) { return BoatMessage(CMD_SC_SHIP_FORM_OPEN, info); }
GateMessage ShipFormRefresh(const GateBoatInfo& info) { return BoatMessage(CMD_SC_SHIP_FORM_REFRESH, info); }
GateMessage ShipFormMode1(const GateBoatInfo& info) { return BoatMessage(CMD_SC_SHIP_FORM_OPEN_MODE1, info); }

// The count is one byte and goes before the names; a row in a later pick is a place in this order.
GateMessage NpcShipList(uint32_t npcId, uint8_t kind, const std::vector<std::string>& names)
{
    GateMessage message(CMD_SC_NPC_SHIP_LIST);
    message.Long(npcId).Byte(kind).Byte(static_cast<uint8_t>(names.size()));
    for (const std::string& name : names)
        message.String(name);
    return message;
}

GateMessage BoothInfo(uint32_t ownerId, const std::string& name, const std::vector<GateBoothEntry>& entries)
{
    GateMessage message(CMD_SC_BOOTH_INFO);
    message.Long(ownerId).Byte(static_cast<uint8_t>(entries.size())).String(name);
    for (const GateBoothEntry& entry : entries)
        PutBoothEntry(message, entry);
    return message;
}

// The count is how many were sold, not how many are left.
GateMessage BoothSold(uint32_t ownerId, uint8_t cell, uint8_t count)
{
    return GateMessage(CMD_SC_BOOTH_UPDATE).Long(ownerId).Byte(cell).Byte(count);
}

GateMessage BoothName(uint32_t worldId, const std::string& name)
{
    return GateMessage(CMD_SC_BOOTH_NAME).Long(worldId).String(name);
}

GateMessage ForgeOpen() { return GateMessage(CMD_SC_FORGE_OPEN); }
GateMessage MillingOpen() { return GateMessage(CMD_SC_MILLING_OPEN); }

// A kind not listed falls back to kind 2, which is also the default argument.
GateMessage MakeEquipOpen(int kind)
{
    switch (kind) {
    case 4: return GateMessage(CMD_SC_MAKE_EQUIP_OPEN_KIND4);
    case 5: return GateMessage(CMD_SC_MAKE_EQUIP_OPEN_KIND5);
    case 6: return GateMessage(CMD_SC_MAKE_EQUIP_OPEN_KIND6);
    default: return GateMessage(CMD_SC_MAKE_EQUIP_OPEN_KIND2);
    }
}

GateMessage ForgeQuestion(uint8_t kind, uint32_t value)
{
    return GateMessage(CMD_SC_FORGE_RESULT).Byte(kind).Long(value);
}

GateMessage ForgeOutcome(uint32_t chaId, uint8_t window, uint8_t result)
{
    return GateMessage(CMD_SC_FORGE_UPDATE).Long(chaId).Byte(window).Byte(result);
}

GateMessage ExitCountdown(uint32_t ms) { return GateMessage(CMD_SC_EXIT_COUNTDOWN).Long(ms); }
GateMessage ExitCancelled() { return GateMessage(CMD_SC_EXIT_CANCELLED); }

// The handlers hold the yard, booth and forge by shared pointer, so these live on after this
// function returns. The gate is held by reference and must outlive its handlers.
void InstallShipHandlers(Gate& gate)
{
    auto yard = std::make_shared<Shipyard>();
    gate.Serve(CMD_CS_SHIP_BUILD, GateStep::kShip,
               [yard, &gate](GatePacket& packet) { return yard->Build(gate, packet); });
    gate.Serve(CMD_CS_SHIP_SELECT_PARTS, GateStep::kShip, [&gate](GatePacket& packet) {
        const std::array<uint8_t, 4> choices = ReadChoices(packet);
        return packet.IsShort() ? Replies{} : Replies{ShipFormRefresh(ShipOfParts(gate.Wares().sloop, choices))};
    });
    for (uint16_t pick : {CMD_CS_NPC_SHIP_PICK_A, CMD_CS_NPC_SHIP_PICK_B, CMD_CS_NPC_SHIP_PICK_C})
        gate.Serve(pick, GateStep::kShip, [&gate, pick](GatePacket& packet) {
            packet.Long();
            // This pick has one more byte ahead of the row; without skipping it, that byte would
            // be read as the row.
            if (pick == CMD_CS_NPC_SHIP_PICK_C)
                packet.Byte();
            const uint8_t row = packet.Byte();
            if (packet.IsShort())
                return Replies{};
            const std::optional<GateMessage> window = OwnBoatWindow(gate, row);
            return window ? Replies{*window} : Replies{};
        });
    // The list holds the player's own ships: his sloop and those built.
    gate.Serve(CMD_CS_SHIP_FORM_REQUEST, GateStep::kShip, [&gate](GatePacket&) {
        const std::vector<std::string> names = OwnShipNames(gate);
        return names.empty() ? Replies{} : Replies{NpcShipList(gate.Keeper().page.npcId, 0, names)};
    });
    // The booth takes the goods by value, so its sales lower its own stock and leave the gate's
    // wares as they were.
    auto booth = std::make_shared<Booth>(GatePersonWithRole(gate.People(), kGateBoothKeeper), gate.Wares().booth);
    gate.Serve(CMD_CS_BOOTH_OPEN, GateStep::kShip, [booth](GatePacket& packet) {
        return packet.Long() == booth->Owner() ? booth->Open() : Replies{};
    });
    gate.Serve(CMD_CS_BOOTH_BUY, GateStep::kShip, [booth, &gate](GatePacket& packet) {
        // Each field is read in a statement of its own, because the order in which function
        // arguments are evaluated is not fixed.
        const uint32_t owner = packet.Long();
        const uint8_t cell = packet.Byte();
        const uint8_t count = packet.Byte();
        return owner == booth->Owner() && !packet.IsShort() ? booth->Buy(gate, cell, count) : Replies{};
    });
    auto forge = std::make_shared<Forge>(gate.Wares().forge);
    gate.Serve(CMD_CS_FORGE_ITEMS, GateStep::kShip,
               [forge, &gate](GatePacket& packet) { return forge->Choose(packet, gate.Player().worldId); });
    gate.Serve(CMD_CS_FORGE_CONFIRM, GateStep::kShip,
               [forge, &gate](GatePacket& packet) { return forge->Confirm(packet, gate.Player().worldId); });
}

} // namespace gixgate
