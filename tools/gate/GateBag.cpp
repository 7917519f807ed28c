/*
 * Keeps the bags, ship holds, worn equipment and money behind the gate and answers the client's
 * bag actions from them. The state lives in ledgers, one per name passed to Enter, and m_ledger
 * points at the current one. Public methods take m_lock, which is not recursive, while the private
 * helpers expect it to be held already. m_told remembers what the client was last sent for each
 * grid, so later updates can carry just the cells that differ. Because building an update already
 * records it as told, a message returned from here has to be sent.
 */
#include "tools/gate/GateBag.h"

#include "tools/gate/GateBroadcast.h"
#include "tools/gate/GateWire.h"
#include "net/NetCommands.h"

#include <algorithm>

namespace gixgate {
namespace {

constexpr uint8_t kActionBag = 6;
// The numeric order matters: _OnAction refuses the range from kThrow up to, but not including,
// kInfo while the bag is locked.
constexpr uint8_t kThrow = 9;
constexpr uint8_t kUnfix = 10;
constexpr uint8_t kUse = 11;
constexpr uint8_t kMove = 12;
constexpr uint8_t kDiscard = 13;
constexpr uint8_t kInfo = 14;


// A whole update carries the grid's size ahead of its cells and replaces all that was noted as
// told; the other types only touch the cells they list.
constexpr uint8_t kBagWhole = 0;
constexpr uint8_t kBagPlain = 1;
// Two cells that swapped their contents: the client swaps its cells and
// the fast bar's links follow the items.
constexpr uint8_t kBagSwap = 5;
// Asks _Unfix to pick the first free cell. Other negative targets take the item off without
// putting it in the bag.
constexpr int16_t kUnfixAnyCell = -1;

// Cells and amounts arrive unsigned: 0xFFFF becomes -1, which the range checks then catch or
// _Unfix reads as kUnfixAnyCell.
int16_t Signed(uint16_t value) { return static_cast<int16_t>(value); }

// An equipment slot's item in a look.
void PutItem(GateMessage& message, const GateItem& item)
{
    // The item's id is not written here; _Look sends it just before.
    message.Short(static_cast<uint16_t>(item.num));
    for (int i = 0; i < 4; ++i)
        message.Short(0);
    message.Byte(0).Byte(1);
}

} // namespace

GateMessage NoMoneyMessage() { return GateMessage(CMD_SC_MESSAGE).String("You do not have enough money"); }

// Returns the equipment slot an item is worn in, or -1 if it cannot be worn. Items 1 and 3603
// share slot 9, so wearing one sends the other back to the bag. _Use indexes the equipment with
// this result directly, so each slot listed must be below kLookSlots.
int SampleWearSlot(int16_t itemId)
{
    static const std::map<int16_t, int> kSlots = {{1, 9}, {3603, 9}, {2554, 2}, {2817, 3}, {2818, 4}};
    const auto found = kSlots.find(itemId);
    return found == kSlots.end() ? -1 : found->second;
}

bool IsSampleFood(int16_t itemId) { return itemId == 2; }

// The handlers hold the shared pointer, so the bag lives at least as long as they do.
std::shared_ptr<GateBag> GateBag::Install(Gate& gate)
{
    auto bag = std::make_shared<GateBag>(gate);
    gate.KeepLedger(bag);
    // An empty list still counts as an answer here; only nullopt leaves the turn unanswered.
    gate.Serve(CMD_CS_BEGIN_ACTION, GateStep::kBag, [bag](GatePacket& packet, GateTurn& turn) {
        if (std::optional<std::vector<GateMessage>> replies = bag->_OnAction(packet))
            turn.Answer(*replies);
    });
    gate.Serve(CMD_CS_KITBAG_LOCK, GateStep::kBag, [bag](GatePacket&) {
        std::lock_guard<std::mutex> hold(bag->m_lock);
        bag->m_locked = true;
        return std::vector<GateMessage>{GateMessage(CMD_SC_KITBAG_LOCK_STATE).Byte(1)};
    });
    gate.Serve(CMD_CS_KITBAG_UNLOCK, GateStep::kBag, [bag](GatePacket& packet) {
        // Asked before m_lock is taken, so the bag's lock is not held during the call into the
        // gate.
        const bool unlock = bag->m_gate.IsSecondPassword(packet.String());
        std::lock_guard<std::mutex> hold(bag->m_lock);
        // A wrong password leaves the state as it is, and the reply reports the state that results
        // rather than whether the password matched.
        bag->m_locked = bag->m_locked && !unlock;
        return std::vector<GateMessage>{GateMessage(CMD_SC_KITBAG_LOCK_STATE).Byte(bag->m_locked ? 1 : 0)};
    });
    gate.Serve(CMD_CS_CONFIRM_ANSWER, GateStep::kBag, [bag](GatePacket& packet) {
        std::lock_guard<std::mutex> hold(bag->m_lock);
        // Only the first answer after Ask counts; the question is then closed and further answers
        // are dropped.
        if (bag->m_questionOpen)
            bag->m_answer = packet.Byte();
        bag->m_questionOpen = false;
        return std::vector<GateMessage>{};
    });
    return bag;
}

// Gives the player's grid its size. The id set here is also the one under which money, looks and
// bank contents are sent.
void GateBag::SetHuman(uint32_t worldId, int16_t typeId)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_human = worldId;
    m_typeId = typeId;
    m_ledger->bags[worldId].resize(kDefaultCells);
}

void GateBag::AddBoat(uint32_t worldId, int cells)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // A negative count becomes 0, which would otherwise turn into a huge size in the cast.
    m_ledger->bags[worldId].resize(static_cast<size_t>(std::max(cells, 0)));
}

// Ignores an unknown owner or cell. The client is not told here: the cell now differs from m_told,
// so ChangesMessage picks it up.
void GateBag::SetItem(uint32_t owner, int cell, GateItem item)
{
    std::lock_guard<std::mutex> hold(m_lock);
    Cells* cells = _CellsOf(owner);
    if (cells && cell >= 0 && cell < static_cast<int>(cells->size()))
        (*cells)[static_cast<size_t>(cell)] = item;
}

void GateBag::SetEquip(int slot, int16_t itemId)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (slot >= 0 && slot < kLookSlots)
        m_ledger->equip[slot] = itemId;
}

GateItem GateBag::Item(uint32_t owner, int cell)
{
    std::lock_guard<std::mutex> hold(m_lock);
    Cells* cells = _CellsOf(owner);
    return cells && cell >= 0 && cell < static_cast<int>(cells->size()) ? (*cells)[static_cast<size_t>(cell)]
                                                                         : GateItem{};
}

int16_t GateBag::Equip(int slot)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return slot >= 0 && slot < kLookSlots ? m_ledger->equip[slot] : 0;
}

uint32_t GateBag::Money()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_ledger->money;
}

// Adds up the stacks: cells with 3 and 4 of the item give 7. An owner without a grid gives 0.
int GateBag::Count(uint32_t owner, int16_t itemId)
{
    std::lock_guard<std::mutex> hold(m_lock);
    int count = 0;
    if (const Cells* cells = _CellsOf(owner))
        for (const GateItem& item : *cells)
            count += item.id == itemId ? item.num : 0;
    return count;
}

std::vector<GateShip> GateBag::Ships()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_ledger->ships;
}

std::optional<GateShip> GateBag::AddShip(uint32_t sloopId, const std::string& name, const std::array<uint8_t, 4>& parts)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_ledger->ships.size() >= kMostBuiltShips)
        return std::nullopt;
    // Ids follow the sloop's in building order: with sloopId 100 the first ship gets 101 and the
    // second 102. That range has to be free of other owners, as the ship's id is also the key of
    // its hold.
    const GateShip ship{sloopId + 1 + static_cast<uint32_t>(m_ledger->ships.size()), name, parts};
    m_ledger->ships.push_back(ship);
    m_ledger->bags[ship.worldId] = Cells(kDefaultCells);
    return ship;
}

// Switches to the ledger of this name, creating it on first entry, and returns its contents for
// the client. A name that enters again finds its items, money and ships as they were left.
GateKit GateBag::Enter(const std::string& name, uint32_t boatId)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto [entered, isNew] = m_ledgers.try_emplace(name);
    // Must run before m_ledger is switched, because _Fresh takes the grid sizes from the ledger
    // that is still current.
    if (isNew)
        entered->second = _Fresh(boatId);
    m_ledger = &entered->second;
    GateKit kit;
    kit.bag = m_ledger->bags[m_human];
    // What was told under the previous ledger no longer holds. From here m_told mirrors the kit
    // being returned, so the caller has to pass that kit on to the client.
    m_told.clear();
    m_told[m_human] = kit.bag;
    // Without a grid for the boat the hold comes from the starting kit and is not noted as told.
    if (const Cells* hold = _CellsOf(boatId)) {
        kit.hold = *hold;
        m_told[boatId] = kit.hold;
    } else
        kit.hold = m_gate.Wares().kit.hold;
    kit.money = m_ledger->money;
    for (const GateShip& ship : m_ledger->ships) {
        kit.ships.push_back({ship, m_ledger->bags[ship.worldId]});
        m_told[ship.worldId] = kit.ships.back().hold;
    }
    return kit;
}

// Builds a first ledger with the same grids as the current one but none of its contents. Only the
// player's bag and the given boat's hold are filled from the starting kit; other grids stay empty,
// and holds of built ships are left out since the new ledger has no ships.
GateBag::Ledger GateBag::_Fresh(uint32_t boatId) const
{
    const GateKit& start = m_gate.Wares().kit;
    Ledger fresh;
    for (const auto& [owner, cells] : m_ledger->bags) {
        const bool built = std::any_of(m_ledger->ships.begin(), m_ledger->ships.end(),
                                       [owner](const GateShip& ship) { return ship.worldId == owner; });
        if (built)
            continue;
        Cells& filled = fresh.bags[owner];
        filled.resize(cells.size());
        const Cells* kit = owner == m_human ? &start.bag : owner == boatId ? &start.hold : nullptr;
        // Stops at the shorter of the two: a kit of 30 cells over a grid of 24 fills 24 and drops
        // the last 6.
        for (size_t cell = 0; kit && cell < kit->size() && cell < filled.size(); ++cell)
            filled[cell] = (*kit)[cell];
    }
    fresh.money = start.money;
    return fresh;
}

// Takes the whole amount or nothing; nullopt means there was too little. Paying exactly what is
// held is allowed and leaves 0.
std::optional<GateMessage> GateBag::Pay(uint32_t amount)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (amount > m_ledger->money)
        return std::nullopt;
    m_ledger->money -= amount;
    return _Money();
}

GateMessage GateBag::Earn(uint32_t amount)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Added in 64 bits so the sum cannot wrap before it is capped: 2147483000 plus 1000 ends at
    // 2147483647.
    const uint64_t sum = uint64_t{m_ledger->money} + amount;
    m_ledger->money = static_cast<uint32_t>(std::min<uint64_t>(sum, INT32_MAX));
    return _Money();
}

// Carries out both sides of a trade or none of it. The work is done on a copy of the bag, which
// replaces the real one only after each check has passed, so nullopt leaves items and money
// untouched.
std::optional<std::vector<GateMessage>> GateBag::Exchange(const std::vector<std::pair<int, int>>& given,
                                                          uint32_t moneyGiven, const std::vector<GateItem>& received,
                                                          uint32_t moneyReceived)
{
    std::lock_guard<std::mutex> hold(m_lock);
    Cells bag = m_ledger->bags[m_human];
    if (moneyGiven > m_ledger->money)
        return std::nullopt;
    // Checks run against the reduced copy, so a cell listed twice cannot be spent twice: from a
    // stack of 5, giving 3 and 3 fails on the second, where 2 remain.
    for (const auto& [cell, count] : given) {
        if (cell < 0 || cell >= static_cast<int>(bag.size()) || count < 1 || bag[static_cast<size_t>(cell)].num < count)
            return std::nullopt;
        GateItem& item = bag[static_cast<size_t>(cell)];
        item.num = static_cast<int16_t>(item.num - count);
        if (item.num == 0)
            item = {};
    }
    // Runs after the giving, so cells just emptied can take what is received. Each item gets a
    // cell of its own and is not merged into a stack.
    for (const GateItem& item : received) {
        const int cell = _FreeCell(bag);
        if (cell < 0)
            return std::nullopt;
        bag[static_cast<size_t>(cell)] = item;
    }
    m_ledger->bags[m_human] = bag;
    const uint64_t money = uint64_t{m_ledger->money} - moneyGiven + moneyReceived;
    m_ledger->money = static_cast<uint32_t>(std::min<uint64_t>(money, INT32_MAX));
    // The changed cells are worked out before _BagUpdate notes them as told. They include earlier
    // changes to the bag that the client has not yet heard of.
    return std::vector<GateMessage>{_BagUpdate(m_human, kBagPlain, _ChangedCells(m_human), kActionBag), _Money()};
}

// Both checks come before any change, and money is checked first, so kNoMoney is the result when
// room is lacking too. The item lands in the first free cell, and replies grows only on success.
GateBuy GateBag::Purchase(uint32_t owner, GateItem item, uint32_t cost, std::vector<GateMessage>& replies)
{
    std::lock_guard<std::mutex> hold(m_lock);
    Cells* cells = _CellsOf(owner);
    const int cell = cells ? _FreeCell(*cells) : -1;
    if (cost > m_ledger->money)
        return GateBuy::kNoMoney;
    if (cell < 0)
        return GateBuy::kNoRoom;
    m_ledger->money -= cost;
    (*cells)[static_cast<size_t>(cell)] = item;
    replies.push_back(_BagUpdate(owner, kBagPlain, {cell}, kActionBag));
    replies.push_back(_Money());
    return GateBuy::kDone;
}

std::optional<GateMessage> GateBag::TakeItems(uint32_t owner, int16_t itemId, int count)
{
    std::lock_guard<std::mutex> hold(m_lock);
    Cells* cells = _CellsOf(owner);
    if (!cells || count < 1)
        return std::nullopt;
    // Counting first makes this all or nothing. Asked for 5 with stacks of 3 and 4, the loop below
    // empties the first and leaves 2 in the second; asked for 8, nothing is touched.
    int held = 0;
    for (const GateItem& item : *cells)
        held += item.id == itemId ? item.num : 0;
    if (held < count)
        return std::nullopt;
    std::vector<int> changed;
    for (int cell = 0; cell < static_cast<int>(cells->size()) && count > 0; ++cell) {
        GateItem& item = (*cells)[static_cast<size_t>(cell)];
        if (item.id != itemId)
            continue;
        const int taken = std::min<int>(count, item.num);
        item.num = static_cast<int16_t>(item.num - taken);
        if (item.num == 0)
            item = {};
        count -= taken;
        changed.push_back(cell);
    }
    return _BagUpdate(owner, kBagPlain, changed, kActionBag);
}

// Removes up to amount and returns what was really taken, or an empty item if that is none. From a
// stack of 4, asking for 10 gives 4. It builds no message, so the caller follows with BagMessage
// or ChangesMessage.
GateItem GateBag::Take(uint32_t owner, int cell, int amount)
{
    std::lock_guard<std::mutex> hold(m_lock);
    Cells* cells = _CellsOf(owner);
    if (!cells || cell < 0 || cell >= static_cast<int>(cells->size()))
        return {};
    GateItem& there = (*cells)[static_cast<size_t>(cell)];
    GateItem taken = there;
    taken.num = static_cast<int16_t>(std::clamp(amount, 0, static_cast<int>(there.num)));
    there.num = static_cast<int16_t>(there.num - taken.num);
    if (there.num == 0)
        there = {};
    return taken.num > 0 ? taken : GateItem{};
}

// Puts the item into an empty cell or adds it to a stack of the same id. On false nothing was
// stored and the item is still the caller's to place. Like Take, it does not tell the client.
bool GateBag::Give(uint32_t owner, int cell, GateItem item)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!_Fits(owner, cell, item.id))
        return false;
    GateItem& there = (*_CellsOf(owner))[static_cast<size_t>(cell)];
    if (there.id == item.id)
        item.num = static_cast<int16_t>(item.num + there.num);
    there = item;
    return true;
}

bool GateBag::Fits(uint32_t owner, int cell, int16_t itemId)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return _Fits(owner, cell, itemId);
}

bool GateBag::HasFreeCell(uint32_t owner)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const Cells* cells = _CellsOf(owner);
    return cells && _FreeCell(*cells) >= 0;
}

// The version for callers that already hold m_lock; Fits would lock it a second time. Id 0 marks
// an empty cell and so does not fit anywhere.
bool GateBag::_Fits(uint32_t owner, int cell, int16_t itemId)
{
    Cells* cells = _CellsOf(owner);
    if (!cells || cell < 0 || cell >= static_cast<int>(cells->size()) || itemId == 0)
        return false;
    const GateItem& there = (*cells)[static_cast<size_t>(cell)];
    return there.id == 0 || there.id == itemId;
}

GateMessage GateBag::_Money()
{
    GateMessage message(CMD_SC_SYN_ATTR);
    // Sends the new balance itself, not the difference.
    message.Long(m_human).Byte(kKindChange).Short(1).Byte(kAttrGold).Long(m_ledger->money);
    return message;
}

bool GateBag::IsLocked()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_locked;
}

// Sends only the differences for a grid the client knows, which may be an empty list;
// ChangesMessage is the variant that stays silent then.
GateMessage GateBag::BagMessage(uint32_t owner)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_told.count(owner))
        return _BagUpdate(owner, kBagPlain, _ChangedCells(owner), kActionBag);
    // A grid the client was never told of takes its size with the whole.
    std::vector<int> all;
    if (Cells* cells = _CellsOf(owner))
        for (int i = 0; i < static_cast<int>(cells->size()); ++i)
            all.push_back(i);
    return _BagUpdate(owner, kBagWhole, all, kActionBag);
}

std::optional<GateMessage> GateBag::ChangesMessage(uint32_t owner)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_told.count(owner) && _ChangedCells(owner).empty())
            return std::nullopt;
    }
    // The lock is released by the closing brace above because BagMessage takes it itself. The
    // differences are worked out again there, under its own lock.
    return BagMessage(owner);
}

std::vector<int> GateBag::_ChangedCells(uint32_t owner)
{
    std::vector<int> changed;
    const Cells* cells = _CellsOf(owner);
    if (!cells)
        return changed;
    // This lookup creates an empty entry for an owner not yet told of, which would then pass for a
    // known grid. BagMessage and ChangesMessage therefore test count first.
    const Cells& told = m_told[owner];
    for (size_t i = 0; i < cells->size(); ++i) {
        const GateItem& now = (*cells)[i];
        // Cells beyond what was told compare as empty, so in a grid that has grown only the filled
        // new cells are reported.
        const GateItem before = i < told.size() ? told[i] : GateItem{};
        if (now.id != before.id || now.num != before.num || now.licence != before.licence ||
            now.energy != before.energy)
            changed.push_back(static_cast<int>(i));
    }
    return changed;
}

GateMessage GateBag::BankMessage(uint32_t store)
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<int> all;
    if (Cells* cells = _CellsOf(store))
        for (int i = 0; i < static_cast<int>(cells->size()); ++i)
            all.push_back(i);
    // Addressed to the player instead of the store, which also keeps it out of m_told; each call
    // sends the whole store again.
    return _BagUpdate(store, kBagWhole, all, kActionBank, m_human);
}

bool GateBag::Ask(const std::string& name, uint32_t value)
{
    {
        // The old answer is cleared before the question goes out, so a quick reply cannot be
        // wiped. The lock ends with this block, because the handler that stores the answer needs
        // it.
        std::lock_guard<std::mutex> hold(m_lock);
        m_questionOpen = true;
        m_answer.reset();
    }
    return m_gate.Send(QuestionMessage(name, value));
}

// Stays nullopt until the client has answered; reading does not clear it.
std::optional<uint8_t> GateBag::Answer()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_answer;
}

// Holds m_lock while the action runs, so the handlers below must use the private helpers and not
// the public methods. An unknown owner or action gives nullopt, which is different from an empty
// list.
std::optional<std::vector<GateMessage>> GateBag::_OnAction(GatePacket& packet)
{
    const uint32_t owner = packet.Long();
    packet.Long();
    const uint8_t kind = packet.Byte();
    std::lock_guard<std::mutex> hold(m_lock);
    if (!_CellsOf(owner))
        return std::nullopt;
    // Asking for a cell's contents still works while locked, since it changes nothing.
    if (m_locked && kind >= kThrow && kind < kInfo)
        return std::vector<GateMessage>{GateMessage(CMD_SC_SYSTEM_TEXT).String(kGateBagLockedText)};
    switch (kind) {
    case kThrow: return _Throw(owner, packet);
    case kUnfix: return _Unfix(packet);
    case kUse: return _Use(packet);
    case kMove: return _Move(owner, packet);
    case kDiscard: return _Discard(owner, packet);
    case kInfo: return _Info(packet);
    default: return std::nullopt;
    }
}

std::vector<GateMessage> GateBag::_Throw(uint32_t owner, GatePacket& packet)
{
    const int cell = Signed(packet.Short());
    const int amount = Signed(packet.Short());
    Cells& cells = *_CellsOf(owner);
    if (packet.IsShort() || cell < 0 || cell >= static_cast<int>(cells.size()) || amount < 1)
        return {};
    GateItem& item = cells[static_cast<size_t>(cell)];
    // More than the stack holds simply empties the cell: 10 thrown from a stack of 4 leaves 0.
    item.num = static_cast<int16_t>(std::max(item.num - amount, 0));
    if (item.num == 0)
        item = {};
    return {_BagUpdate(owner, kBagPlain, {cell}, kActionBag)};
}

// Takes a worn item off into a free cell. The slot is cleared first and filled again if no cell
// can take the item, so a full bag changes nothing.
std::vector<GateMessage> GateBag::_Unfix(GatePacket& packet)
{
    const int slot = packet.Byte();
    int target = Signed(packet.Short());
    Cells& bag = m_ledger->bags[m_human];
    if (packet.IsShort() || slot >= kLookSlots || m_ledger->equip[slot] == 0)
        return {};
    const int16_t id = m_ledger->equip[slot];
    m_ledger->equip[slot] = 0;
    if (target < 0) {
        // The ground keeps what is dropped there.
        if (target != kUnfixAnyCell)
            return {_Look()};
        target = _FreeCell(bag);
    }
    // Also catches the full bag, where _FreeCell has returned -1. A named cell must be empty, as
    // items are not swapped here.
    if (target < 0 || target >= static_cast<int>(bag.size()) || bag[static_cast<size_t>(target)].id != 0) {
        m_ledger->equip[slot] = id;
        return {};
    }
    bag[static_cast<size_t>(target)] = {id, 1, false};
    return {_Look(), _BagUpdate(m_human, kBagPlain, {target}, kActionBag)};
}

// Wears an item that has a slot, or eats one piece of a food item; other items do nothing. It
// works on the player's bag whichever owner the packet named.
std::vector<GateMessage> GateBag::_Use(GatePacket& packet)
{
    const int cell = Signed(packet.Short());
    Cells& bag = m_ledger->bags[m_human];
    if (packet.IsShort() || cell < 0 || cell >= static_cast<int>(bag.size()) || bag[static_cast<size_t>(cell)].id == 0)
        return {};
    GateItem& item = bag[static_cast<size_t>(cell)];
    const int slot = SampleWearSlot(item.id);
    if (slot < 0) {
        if (!IsSampleFood(item.id))
            return {};
        if (--item.num <= 0)
            item = {};
        return {_BagUpdate(m_human, kBagPlain, {cell}, kActionBag)};
    }
    // Read before the slot is overwritten, so the worn item can take the freed cell. Using 3603
    // while 1 is worn leaves 3603 in slot 9 and item 1 in the cell.
    const int16_t worn = m_ledger->equip[slot];
    m_ledger->equip[slot] = item.id;
    item = worn ? GateItem{worn, 1, false} : GateItem{};
    return {_Look(), _BagUpdate(m_human, kBagPlain, {cell}, kActionBag)};
}

std::vector<GateMessage> GateBag::_Move(uint32_t owner, GatePacket& packet)
{
    const int source = Signed(packet.Short());
    const int amount = Signed(packet.Short());
    const int target = Signed(packet.Short());
    Cells& cells = *_CellsOf(owner);
    const int size = static_cast<int>(cells.size());
    if (packet.IsShort() || source < 0 || source >= size || target < 0 || target >= size || source == target)
        return {};
    GateItem& from = cells[static_cast<size_t>(source)];
    GateItem& to = cells[static_cast<size_t>(target)];
    // Only part of a stack, going to an empty cell or one with the same item, is split off;
    // everything else swaps the two cells. Moving 3 of 10 to an empty cell leaves 7 and 3, while
    // an amount of 10 or 0 swaps.
    if (amount <= 0 || amount >= from.num || (to.id != 0 && to.id != from.id)) {
        std::swap(from, to);
        return {_BagUpdate(owner, kBagSwap, {source, target}, kActionBag)};
    }
    to = {from.id, static_cast<int16_t>(to.num + amount), from.licence, from.energy};
    from.num = static_cast<int16_t>(from.num - amount);
    return {_BagUpdate(owner, kBagPlain, {source, target}, kActionBag)};
}

std::vector<GateMessage> GateBag::_Discard(uint32_t owner, GatePacket& packet)
{
    const int cell = Signed(packet.Short());
    Cells& cells = *_CellsOf(owner);
    if (packet.IsShort() || cell < 0 || cell >= static_cast<int>(cells.size()))
        return {};
    // Clears the cell whatever its count, unlike _Throw, which takes an amount.
    cells[static_cast<size_t>(cell)] = {};
    return {_BagUpdate(owner, kBagPlain, {cell}, kActionBag)};
}

std::vector<GateMessage> GateBag::_Info(GatePacket& packet)
{
    packet.Byte();
    const int cell = Signed(packet.Short());
    const Cells& bag = m_ledger->bags[m_human];
    if (packet.IsShort() || cell < 0 || cell >= static_cast<int>(bag.size()))
        return {};
    // Changes nothing and just sends the cell again, as it stands in the player's bag.
    return {_BagUpdate(m_human, kBagPlain, {cell}, kActionBag)};
}

// Builds the bag messages for all callers and keeps m_told in step with them. An owner without a
// grid gives a message without contents and leaves m_told alone. A non-zero to replaces the owner
// in the header and skips the bookkeeping.
GateMessage GateBag::_BagUpdate(uint32_t owner, uint8_t type, const std::vector<int>& which, uint8_t result,
                               uint32_t to)
{
    static const Cells kNone;
    const Cells* cells = _CellsOf(owner);
    GateMessage message(CMD_SC_ACTION);
    message.Long(to ? to : owner).Long(++m_serial).Byte(result).Byte(type);
    if (type == kBagWhole)
        message.Short(static_cast<uint16_t>(cells ? cells->size() : 0));
    PutBagCells(message, cells ? *cells : kNone, which);
    if (cells && !to) {
        Cells& told = m_told[owner];
        // The client starts over with a whole grid, so cells that are not listed count as empty
        // from now on.
        if (type == kBagWhole)
            told.assign(cells->size(), GateItem{});
        // Grows the record when the grid has grown but does not shrink it, so the cells written
        // below always exist.
        told.resize(std::max(told.size(), cells->size()));
        for (int cell : which)
            if (cell >= 0 && cell < static_cast<int>(cells->size()))
                told[static_cast<size_t>(cell)] = (*cells)[static_cast<size_t>(cell)];
    }
    return message.Short(0xFFFF);
}

// Sends the player's complete outfit, not only the slot that changed. It draws on the same
// m_serial as the bag updates, so the two kinds of message share one running number.
GateMessage GateBag::_Look()
{
    GateMessage message(CMD_SC_ACTION);
    message.Long(m_human).Long(++m_serial).Byte(kActionLook);
    message.Byte(kSynFull).Short(static_cast<uint16_t>(m_typeId)).Byte(0).Short(0);
    for (int16_t id : m_ledger->equip) {
        message.Short(static_cast<uint16_t>(id));
        // An empty slot consists of its zero id alone; the item data follows only for a worn item.
        if (id == 0)
            continue;
        PutItem(message, {id, 1, false});
        message.Byte(0);
    }
    return message;
}

// Uses find so that asking about an unknown owner does not create a grid. Needs m_lock held, and
// the pointer is good only for the current ledger.
GateBag::Cells* GateBag::_CellsOf(uint32_t owner)
{
    auto found = m_ledger->bags.find(owner);
    return found == m_ledger->bags.end() ? nullptr : &found->second;
}

// Puts the item in the first free cell without merging, and the caller picks the type of update
// sent. With no grid or no room it returns nullopt and stores nothing.
std::optional<GateMessage> GateBag::Gain(uint32_t owner, GateItem item, uint8_t type)
{
    std::lock_guard<std::mutex> hold(m_lock);
    Cells* cells = _CellsOf(owner);
    const int cell = cells ? _FreeCell(*cells) : -1;
    if (cell < 0)
        return std::nullopt;
    (*cells)[static_cast<size_t>(cell)] = item;
    return _BagUpdate(owner, type, {cell}, kActionBag);
}

// A cell is free when its id is 0; the lowest such index wins, and -1 means the grid is full or
// has no cells.
int GateBag::_FreeCell(const Cells& cells)
{
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].id == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace gixgate
