#pragma once
// The test gate's ledger and bags: what each character owns (its bag and
// equipment, the cargo of its boats, its storage and its money), the bag
// lock and the server's yes/no question. Every answer of the gate that
// shows the player's goods or money comes from here: the entry into the
// map, bag updates, the storage, the shops, the booth, the trade, mission
// rewards and pick-ups. A character that begins play (Enter) finds its
// ledger as it left it; a character new to the gate starts with the
// world's start kit (GateWares.h).
//
// The gate answers the client's item requests (action kinds 9 to 14 of
// command 6) by changing the owner's bag and sending the changed cells back
// as a bag update (508 kind 6), and the equipment as a look (508 kind 5)
// when a piece goes on or off. A lock request (31) is answered with the
// lock state (553, locked); an unlock (32) with 553, open when it carries
// the account's second-password digest, else still as it was. While the
// bag is locked, every item request but the item's details is refused with
// kGateBagLockedText as a system line (517) and changes nothing. Every other
// action goes on to the steps after the bag in the command table. A question (544)
// waits for its answer (24), which the gate keeps.
#include "tools/gate/Gate.h"
#include "tools/gate/GateWire.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gixgate {

// The system line that refuses an item request while the bag is locked.
inline constexpr const char* kGateBagLockedText = "The bag is locked";

// The message box (503) of a purchase the money does not cover.
GateMessage NoMoneyMessage();
// The equipment slot the sample item goes to when it is used from the bag,
// as the sample item table gives it; -1 for an item that is not worn.
int SampleWearSlot(int16_t itemId);
// Whether using the sample item from the bag eats one of it (the apples);
// any other item that is not worn stays as it is.
bool IsSampleFood(int16_t itemId);

enum class GateBuy { kDone, kNoMoney, kNoRoom };

class GateBag {
public:
    static constexpr int kDefaultCells = 24;

    // Installs the gate's handlers of 6, 24, 31 and 32; they share the bag,
    // which the gate keeps as its ledger (Gate::Ledger).
    static std::shared_ptr<GateBag> Install(Gate& gate);
    explicit GateBag(Gate& gate) : m_gate(gate), m_ledger(&m_ledgers[std::string()]) {}
    GateBag(const GateBag&) = delete;
    GateBag& operator=(const GateBag&) = delete;

    // The player's human character: its bag, equipment and look type.
    void SetHuman(uint32_t worldId, int16_t typeId);
    // A boat of the player with a cargo hold of that many cells.
    void AddBoat(uint32_t worldId, int cells);
    void SetItem(uint32_t owner, int cell, GateItem item);
    void SetEquip(int slot, int16_t itemId);

    GateItem Item(uint32_t owner, int cell);
    int16_t Equip(int slot);
    bool IsLocked();
    uint32_t Money();
    // How many of that item the owner holds in all its cells.
    int Count(uint32_t owner, int16_t itemId);
    // The ships the shipyard built for the character playing, in the order
    // built; its sloop is not among them.
    std::vector<GateShip> Ships();
    // A new ship of that name and those parts joins them, with an empty
    // hold, the world id after the sloop's and the ships' before it;
    // nothing when the character already has kMostBuiltShips.
    std::optional<GateShip> AddShip(uint32_t sloopId, const std::string& name, const std::array<uint8_t, 4>& parts);
    // Besides the sloop, the client keeps the cargo of two more boats.
    static constexpr size_t kMostBuiltShips = 2;

    // The character of that name begins play: the ledger it left is taken
    // up again, or the sample kit for a character new to the gate; the one
    // playing before is kept. What it carries into the map, the hold of
    // that boat with it.
    GateKit Enter(const std::string& name, uint32_t boatId);
    // The money changes by the amount: the money's update (509) for the
    // human; nothing, and nothing paid, when it does not cover a payment.
    std::optional<GateMessage> Pay(uint32_t amount);
    GateMessage Earn(uint32_t amount);
    // A trade ends: the given (cell, count) pairs and money leave the
    // human's bag, the received items fill free cells and the money comes
    // in; the whole bag and the money's update. Nothing, and nothing moved,
    // when the bag lacks what is given, the money, or the free cells.
    std::optional<std::vector<GateMessage>> Exchange(const std::vector<std::pair<int, int>>& given,
                                                     uint32_t moneyGiven, const std::vector<GateItem>& received,
                                                     uint32_t moneyReceived);
    // The item bought for the cost goes into the owner's first free cell:
    // the bag update of that cell and the money's update join the replies.
    // Without the money or a free cell nothing changes.
    GateBuy Purchase(uint32_t owner, GateItem item, uint32_t cost, std::vector<GateMessage>& replies);
    // That many of the item leave the owner's cells: the bag update of the
    // cells changed; nothing, and nothing taken, when there are fewer.
    std::optional<GateMessage> TakeItems(uint32_t owner, int16_t itemId, int count);
    // Takes up to that amount from the owner's cell; what was taken.
    GateItem Take(uint32_t owner, int cell, int amount);
    // Adds to the cell's stack of the same item or fills it when empty;
    // false, and nothing added, when another item is there or the owner has
    // no such cell.
    bool Give(uint32_t owner, int cell, GateItem item);
    // Whether Give would take the item into that cell: a purchase asks
    // before it is paid.
    bool Fits(uint32_t owner, int cell, int16_t itemId);
    // Whether Gain would find a cell for an item.
    bool HasFreeCell(uint32_t owner);

    // The cells of the owner's bag or hold that changed since the client
    // was last told (a plain update, so that the client keeps its items and
    // the fast bar's links to them); the whole grid (type 0) when it was
    // never told. And the human's look.
    GateMessage BagMessage(uint32_t owner);
    // The same, but nothing when the client was told of the grid and none
    // of its cells changed since: an update without changes still sounds.
    std::optional<GateMessage> ChangesMessage(uint32_t owner);
    // The cells kept under the store's id as the human's whole storage (26).
    GateMessage BankMessage(uint32_t store);
    // The item goes into the owner's first free cell: the bag update of
    // that cell, of that type (6 a pick-up); nothing without a free cell.
    std::optional<GateMessage> Gain(uint32_t owner, GateItem item, uint8_t type);
    // Sends the question (544) and waits for nothing: the answer is kept.
    bool Ask(const std::string& name, uint32_t value);
    // The answer to the last question: 1 yes, 0 no; nothing before one.
    std::optional<uint8_t> Answer();

private:
    using Cells = std::vector<GateItem>;
    // What one character owns.
    struct Ledger {
        std::map<uint32_t, Cells> bags;
        std::array<int16_t, kLookSlots> equip{};
        uint32_t money = 0;
        std::vector<GateShip> ships;
    };

    // Nothing for a kind or an owner the bag does not answer.
    std::optional<std::vector<GateMessage>> _OnAction(GatePacket& packet);
    // Under the lock; each returns the replies of its kind.
    std::vector<GateMessage> _Throw(uint32_t owner, GatePacket& packet);
    std::vector<GateMessage> _Unfix(GatePacket& packet);
    std::vector<GateMessage> _Use(GatePacket& packet);
    std::vector<GateMessage> _Move(uint32_t owner, GatePacket& packet);
    std::vector<GateMessage> _Discard(uint32_t owner, GatePacket& packet);
    std::vector<GateMessage> _Info(GatePacket& packet);
    // The cells of the owner under the id of `to` when it is given.
    GateMessage _BagUpdate(uint32_t owner, uint8_t type, const std::vector<int>& cells, uint8_t result,
                           uint32_t to = 0);
    // The owner's cells that differ from what the client was last told.
    std::vector<int> _ChangedCells(uint32_t owner);
    GateMessage _Look();
    GateMessage _Money();
    Cells* _CellsOf(uint32_t owner);
    // Under the lock: Fits.
    bool _Fits(uint32_t owner, int cell, int16_t itemId);
    int _FreeCell(const Cells& cells);
    // The sample kit in the bag and that boat's hold, the other cells of the
    // current ledger's sizes empty.
    Ledger _Fresh(uint32_t boatId) const;

    Gate& m_gate;
    std::mutex m_lock;
    uint32_t m_human = 0;
    int16_t m_typeId = 1;
    // The ledgers of the characters that began play, by name; before any
    // did, one without a name, whose sizes a new character's takes.
    std::map<std::string, Ledger> m_ledgers;
    // The one of the character playing.
    Ledger* m_ledger;
    // The bags and holds as the client was last told, by owner.
    std::map<uint32_t, Cells> m_told;
    bool m_locked = false;
    bool m_questionOpen = false;
    std::optional<uint8_t> m_answer;
    uint32_t m_serial = 0;
};

} // namespace gixgate
